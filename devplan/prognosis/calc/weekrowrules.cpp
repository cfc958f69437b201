/*
 * Applies the week-row rules as event handlers that the constructor hooks onto TbProd's scrolling
 * and onto the insert, post and calculation events of TBVeckoProd. An insert runs in two steps
 * that share first_, append_, week_, tdag_ and figures_: BeforeInsert reads them from the row the
 * cursor stands on and may refuse the insert with SilentAbort, and AfterInsert writes them into
 * the new row, so the two run as a pair. BeforePost checks the week and whether it is unique,
 * querying the plan's connection.
 */
#include "devplan/prognosis/calc/weekrowrules.h"

#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devdatamodule.h"
#include "platform/db/silentabort.h"
#include "platform/notify/usernotices.h"

namespace brumeo {

namespace {

const char *const kWeekFigures[4] = {"SaljProg", "ProdProg", "Salj", "Prod"};

Field &WeekField(const Dataset &Rows, const char *Name)
{
    return Rows.FieldByName(QString::fromLatin1(Name));
}

QString WeekOfRow(const Dataset &Rows)
{
    return WeekField(Rows, "TmSVecka").AsString().trimmed();
}

} // namespace

// The module is the QObject parent, so the rules are destroyed with it; the calculated fields are
// added here because they must exist before the dataset is opened.
WeekRowRules::WeekRowRules(TMarvoData &Data) : QObject(&Data), data_(Data)
{
    Dataset &rows = data_.TBVeckoProd;
    rows.AddCalculatedField(QStringLiteral("BanBehov"), FieldType::Float).DisplayFormat =
        QStringLiteral("#0.00");
    rows.AddCalculatedField(QStringLiteral("Saldo"), FieldType::Float).DisplayFormat =
        QStringLiteral("#0");
    data_.TbProd.AfterScroll = [this](Dataset &prod) { TbProdAfterScroll(prod); };
    rows.BeforeInsert = [this](Dataset &r) { BeforeInsert(r); };
    rows.AfterInsert = [this](Dataset &r) { AfterInsert(r); };
    rows.BeforePost = [this](Dataset &r) { BeforePost(r); };
    rows.OnCalcFields = [this](Dataset &r) { CalcFields(r); };
}

QString WeekRowRules::DuplicateWeekText()
{
    return QStringLiteral("Rad för denna vecka finns redan!");
}

QString WeekRowRules::AxisEndText()
{
    return QStringLiteral("Tidsaxeln slut");
}

bool WeekRowRules::VPExist(const QString &Pkod, const QString &TmS) const
{
    // Both codes are trimmed before they are bound; COUNT(*) always yields a number, so no
    // matching row gives 0 and false.
    return data_.Conn()
        .queryValue(QStringLiteral("SELECT COUNT(*) FROM VeckoProd WHERE IDP=? AND TmSVecka=?"),
                    {Pkod.trimmed(), TmS.trimmed()})
        .toInt() > 0;
}

void WeekRowRules::TbProdAfterScroll(Dataset &Prod)
{
    // An empty product table counts as not computed, so the signal carries true then.
    const bool computed = !Prod.IsEmpty() && Prod.FieldByName(QStringLiteral("VeckoAktuell")).AsBoolean();
    emit ProductionNotComputed(!computed);
}

bool WeekRowRules::pastAxisEnd(const QString &Week) const
{
    // The rows need the week after it on the axis, eight days on from its
    // Monday, whatever the plan's periods are.
    const int count = TimeAxisCount();
    const IsoWeek week = IsoWeek::FromText(Week);
    // An unreadable week or an empty axis never counts as past the end, so fast entry is not
    // stopped by this check then.
    if (!week.IsValid() || count < 1)
        return false;
    const Day axisEnd = Period::OfPlanCode(TimeAxis[static_cast<std::size_t>(count)].W).LastDay();
    // Monday + 8 is the Tuesday of the following week; the row passes the axis when that day lies
    // after the last day of axis entry count.
    return week.Monday() + 8 > axisEnd;
}

QString WeekRowRules::fastWeek(bool Forward) const
{
    const IsoWeek week = IsoWeek::FromText(week_);
    if (!week.IsValid())
        return {};
    return (Forward ? week.Next() : week.Previous()).Text();
}

void WeekRowRules::BeforeInsert(Dataset &Rows)
{
    first_ = Rows.IsEmpty();
    // Appending also covers an insert with the cursor past the last row, so the new week goes
    // forward then.
    append_ = Rows.IsAppending() || Rows.Eof();
    if (first_) {
        // The plan's first harvest week: the week of its first day, a
        // Sunday counting to the week after.
        week_ = Period::OfPlanCode(Gnd.PlanStart).FirstDay().HarvestWeek().Text();
        tdag_ = 0;
        std::fill(std::begin(figures_), std::end(figures_), 0.0);
        return;
    }
    week_ = WeekOfRow(Rows);
    tdag_ = WeekField(Rows, "TDag").AsInteger();
    // The copied row keeps its TDag and all four figures, so a new week starts with its
    // neighbour's prognoses.
    for (int i = 0; i < 4; ++i)
        figures_[i] = WeekField(Rows, kWeekFigures[i]).AsFloat();
    if (!FastWeekRows)
        return;
    if (append_ && pastAxisEnd(week_))
        throw SilentAbort{};
    const QString next = fastWeek(append_);
    // The product is the one TbProd stands on; with TbProd closed or empty, the cursor row's own
    // IDP is used.
    const QString product = data_.TbProd.Active() && !data_.TbProd.IsEmpty()
                                ? data_.TbProd.FieldByName(QStringLiteral("ProduktKod")).AsString()
                                : WeekField(Rows, "IDP").AsString();
    if (next.isEmpty() || VPExist(product, next))
        throw SilentAbort{};
}

void WeekRowRules::AfterInsert(Dataset &Rows)
{
    Field &week = WeekField(Rows, "TmSVecka");
    if (first_) {
        week.SetAsString(week_);
    } else if (FastWeekRows) {
        if (append_ && pastAxisEnd(week_))
            Notices().ShowCaptioned(AxisEndText(), AxisEndText());
        else
            week.SetAsString(fastWeek(append_));
    }
    WeekField(Rows, "TDag").SetAsInteger(tdag_);
    for (int i = 0; i < 4; ++i)
        WeekField(Rows, kWeekFigures[i]).SetAsFloat(figures_[i]);
    // The signal fires only when a week was set, so a slow-entry row shows nothing in the status
    // line.
    if (!WeekOfRow(Rows).isEmpty())
        emit WeekRowStarted(WeekOfRow(Rows));
}

void WeekRowRules::BeforePost(Dataset &Rows)
{
    const QString week = TrimDash(WeekOfRow(Rows));
    if (week.isEmpty()) {
        Rows.Cancel();
        throw SilentAbort{};
    }
    // Null prognoses are zeroed before the week check, so even a refused post leaves them as 0 in
    // the open row.
    for (const char *name : {"SaljProg", "ProdProg"})
        if (WeekField(Rows, name).IsNull())
            WeekField(Rows, name).SetAsFloat(0);
    if (!IsoWeek::FromText(week).IsValid())
        throw SilentAbort{};
    const QString product = WeekField(Rows, "IDP").AsString().trimmed();
    const qint64 own =
        Rows.State() == DatasetState::Insert ? -1 : WeekField(Rows, "Recnum").AsLargeInt();
    const QVariant found = data_.Conn().queryValue(
        QStringLiteral("SELECT Recnum FROM VeckoProd WHERE IDP=? AND TmSVecka=? AND Recnum<>?"),
        {product, week, own});
    if (found.isValid() && !found.isNull()) {
        // One row per product and week: the row stays open for another week.
        ShowInfo(0, DuplicateWeekText());
        throw SilentAbort{};
    }
}

void WeekRowRules::CalcFields(Dataset &Rows)
{
    const Field &salj = WeekField(Rows, "SaljProg");
    const Field &banProd = WeekField(Rows, "BanProd");
    const Field &prod = WeekField(Rows, "ProdProg");
    // BanBehov stays unset when either figure is null or BanProd is 0; for example SaljProg 1200
    // and BanProd 400 give 3.00.
    if (!salj.IsNull() && !banProd.IsNull() && banProd.AsFloat() != 0)
        WeekField(Rows, "BanBehov").SetAsFloat(salj.AsFloat() / banProd.AsFloat());
    // Saldo is ProdProg minus SaljProg, for example 1000 - 1200 = -200, which the weekly grid
    // shows in red.
    if (!salj.IsNull() && !prod.IsNull())
        WeekField(Rows, "Saldo").SetAsFloat(prod.AsFloat() - salj.AsFloat());
}

} // namespace brumeo
