/*
 * Computes the two LP proposals of a line-production crop from the current rows of TbKlt, TbOdl
 * and TbUtvTid, formats them for the form, and stores them. The text and store functions each call
 * MaxIncreaseProposal or NewBatchMarketMin again, so what is shown and what is written come from
 * the same rule. Storing goes through StoreAndPost, which gives the field back its old value when
 * the post is refused.
 */
#include "devplan/rules/lanefigures.h"

#include "core/planfile/globsettings.h"
#include "devplan/data/devdatamodule.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace brumeo {

namespace {

// A closed or empty dataset counts as having no current row, so none of the figures is computed
// from it.
bool HasRow(const Dataset &Ds)
{
    return Ds.Active() && !Ds.IsEmpty();
}

// A stored value read as a whole number from its text; none when it is
// null or holds anything else.
std::optional<int> WholeNumberOf(const Dataset &Ds, const char *Name)
{
    const Field &f = Ds.FieldByName(QString::fromLatin1(Name));
    if (f.IsNull())
        return std::nullopt;
    const double v = f.AsFloat();
    // 10.5 gives none. So does anything beyond ±2e9, which keeps the cast below within int range.
    if (v != std::trunc(v) || std::abs(v) > 2e9)
        return std::nullopt;
    return static_cast<int>(v);
}

// Writes Value into field Name of the current row of Ds and posts it.
// When the post is refused the field is given back its value: an edit this
// began is dropped, one the grower had open stays open with what they
// typed.
bool StoreAndPost(Dataset &Ds, const char *Name, double Value)
{
    // An edit is opened only from Browse. In insert or edit state the grower's open edit is
    // written into and posted instead.
    const bool began = Ds.State() == DatasetState::Browse;
    if (began)
        Ds.Edit();
    Field &field = Ds.FieldByName(QString::fromLatin1(Name));
    const QVariant before = field.Value();
    field.SetAsFloat(Value);
    try {
        Ds.Post();
    } catch (const SilentAbort &) {
        if (began)
            Ds.Cancel();
        else
            field.SetValue(before);
        return false;
    }
    return true;
}

} // namespace

std::optional<double> MaxIncreaseProposal(TDevData &Data)
{
    if (!HasRow(Data.TbOdl) || !HasRow(Data.TbKlt))
        return std::nullopt;
    const Field &min = Data.TbOdl.FieldByName(QStringLiteral("MarknMin"));
    const Field &perTray = Data.TbKlt.FieldByName(QStringLiteral("AntPerBratt"));
    if (min.IsNull() || perTray.IsNull() || perTray.AsFloat() == 0)
        return std::nullopt;
    const double p = perTray.AsFloat();
    // Example: MarknMin 10 and AntPerBratt 54 give 10 × 1000 / 54 / 4 = 46.296 trays. Trunc gives
    // 46, and 46 × 54 / 1000 = 2.484.
    const double trays = min.AsFloat() * 1000 / p / 4;
    // An infinite or huge tray count is refused before it is truncated.
    if (!std::isfinite(trays) || std::abs(trays) > 1e15)
        return std::nullopt;
    return static_cast<double>(Trunc(trays)) * p / 1000;
}

std::optional<double> NewBatchMarketMin(TDevData &Data)
{
    if (!HasRow(Data.TbUtvTid) || !HasRow(Data.TbKlt))
        return std::nullopt;
    const std::optional<int> low = WholeNumberOf(Data.TbUtvTid, "SimLPLowBound");
    const std::optional<int> perTray = WholeNumberOf(Data.TbKlt, "AntPerBratt");
    if (!low || !perTray || *perTray == 0)
        return std::nullopt;
    // Example: SimLPLowBound 10 and AntPerBratt 54 give 10 × 54 / 1000 = 0.540.
    return static_cast<double>(*low) * *perTray / 1000;
}

QString MaxIncreaseProposalText(TDevData &Data)
{
    const std::optional<double> p = MaxIncreaseProposal(Data);
    if (!p)
        return QString();
    return ProgramText("(Förslag: ", "(Proposal: ") + Format(QStringLiteral("%.3n"), {*p}) +
           QLatin1Char(')');
}

QString NewBatchMarketMinText(TDevData &Data, const QString &Prefix)
{
    const std::optional<double> min = NewBatchMarketMin(Data);
    if (!min)
        return QString();
    // This holds a value because NewBatchMarketMin just succeeded on the same rows.
    const int low = *WholeNumberOf(Data.TbUtvTid, "SimLPLowBound");
    return Prefix + Format(QStringLiteral("%.3n"), {*min}) +
           ProgramText(" plantor = ", " plants = ") +
           CountTexts{"%1 brätt)", "%1 tray)", "%1 brätt)", "%1 trays)"}.Of(low);
}

bool StoreNewBatchMarketMin(TDevData &Data)
{
    const std::optional<double> min = NewBatchMarketMin(Data);
    // The figure is written into the template row, so that row must exist as well as the rows it
    // is computed from.
    if (!min || !HasRow(Data.TbOdl))
        return false;
    return StoreAndPost(Data.TbOdl, "MarknMin", *min);
}

bool StoreMaxIncrease(TDevData &Data)
{
    const std::optional<double> p = MaxIncreaseProposal(Data);
    if (!p)
        return false;
    // MaxIncreaseProposal already required a TbKlt row, so no further check is needed before
    // writing StraffPris.
    return StoreAndPost(Data.TbKlt, "StraffPris", *p);
}

} // namespace brumeo
