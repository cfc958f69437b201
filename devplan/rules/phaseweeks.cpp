/*
 * Reads and writes the house choice, phases and house-row texts of the batch or growing template a
 * dataset stands on. It keeps them in sync with the CropFormHouses the form holds. Each read fills
 * H from the dataset's Hval and move points, or clears H when the dataset has no row. Each take
 * works in this order: it puts the dataset into edit, lets the phases in H follow the new move
 * points or house row, and writes Hval and HusVal0..2 back from H. Posting is left to the caller,
 * except in HamtaVecka, which shifts and posts batches itself.
 */
#include "devplan/rules/phaseweeks.h"

#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchshift.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/moveweeks.h"
#include "devplan/data/devdatamodule.h"
#include "platform/db/dataset.h"

namespace brumeo {

namespace {

// A null field gives an empty text rather than the text of a null value.
QString Trimmed(const Dataset &Ds, const char *Name)
{
    const Field &f = Ds.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

// The house-row texts of phases 1..3 (HusVal0..2) as H builds them.
void WriteHouseRowTexts(Dataset &Ds, const CropFormHouses &H)
{
    // Phase i's text (HouseRowText[i]) goes into field HusVal{i}, so HusVal0 holds phase 1.
    for (int i = 0; i < 3; ++i)
        Ds.FieldByName(QStringLiteral("HusVal%1").arg(i))
            .SetAsString(H.HouseRowText[static_cast<std::size_t>(i)].trimmed());
}

// The template's Del1..Del5 are taken as raw values, nulls included, in that order.
MovePoints MovePointsOfTemplate(const Dataset &Odl)
{
    const auto v = [&Odl](const char *n) { return Odl.FieldByName(QString::fromLatin1(n)).Value(); };
    return {v("Del1"), v("Del2"), v("Del3"), v("Del4"), v("Del5")};
}

// HR row 0 is not a phase row. Rows 1..3 become HouseRowText 0..2. This must run after H.HVal and
// H.Phases have changed, or the texts show the old houses.
void RebuildRows(CropFormHouses &H)
{
    HouseRowTexts(H.HR, H.HVal, H.Phases);
    for (int r = 0; r < 3; ++r)
        H.HouseRowText[static_cast<std::size_t>(r)] = H.HR[r + 1].trimmed();
}

} // namespace

// An inactive or empty dataset resets H to its defaults, so the form shows no houses left over
// from the previous row.
void ReadBatchHouses(const Dataset &Batch, CropFormHouses &H)
{
    if (!Batch.Active() || Batch.IsEmpty()) {
        H = CropFormHouses{};
        return;
    }
    ReadFormHouses(H, Trimmed(Batch, "Hval"), MovePointsOfBatch(Batch));
}

void ReadTemplateHouses(const Dataset &Odl, CropFormHouses &H)
{
    if (!Odl.Active() || Odl.IsEmpty()) {
        H = CropFormHouses{};
        return;
    }
    ReadFormHouses(H, Trimmed(Odl, "Hval"), MovePointsOfTemplate(Odl));
}

// There are three outcomes. Refused (Changed false, Refused true); unchanged or no row (all
// defaults); or changed, with LeftOut naming the houses FollowPhases could not place.
MovesTaken TakeMoveWeeks(Dataset &Batch, const QString &Short1, const QString &Short2,
                         CropFormHouses &H)
{
    if (!Batch.Active() || Batch.IsEmpty())
        return {};
    const TypedMovesTaken typed = TakeTypedMoves(*Batch.GetConnection(), Batch, Short1, Short2);
    if (!typed.Taken)
        return {false, {}, true};
    if (!typed.Changed)
        return {};
    // The move points are read after TakeTypedMoves has written them. FollowPhases must run before
    // RebuildRows because the rows are built from the phases it leaves in H.
    MovesTaken taken{true, FollowPhases(H, MovePointsOfBatch(Batch), GlobSettings.EngelskText)};
    RebuildRows(H);
    // chopped(1) drops the choice text's last character. The template path writes the text whole.
    Batch.FieldByName(QStringLiteral("Hval")).SetAsString(HouseChoiceText(H.HVal).chopped(1));
    WriteHouseRowTexts(Batch, H);
    return taken;
}

namespace {

// A null Start or Slut counts as row 0.
TemplateMovesTyped TypedTemplateMoves(const Dataset &Odl, const QString &Typed1,
                                      const QString &Typed2, int LastRow,
                                      const std::array<QString, 2> &Fields)
{
    const auto row = [&Odl](const char *name) {
        const Field &f = Odl.FieldByName(QString::fromLatin1(name));
        return f.IsNull() ? 0 : f.AsInteger();
    };
    return ReadTemplateMoves(Typed1, Typed2, LastRow, row("Start"), row("Slut"), Fields,
                             GlobSettings.EngelskText);
}

} // namespace

// Runs the same check as TakeTemplateMoveRows but writes nothing and shows no warning. An inactive
// or empty dataset yields an empty text.
QString TemplateMoveRowsProblem(const Dataset &Odl, const QString &Typed1, const QString &Typed2,
                                int LastRow, const std::array<QString, 2> &Fields)
{
    if (!Odl.Active() || Odl.IsEmpty())
        return {};
    return TypedTemplateMoves(Odl, Typed1, Typed2, LastRow, Fields).Refused;
}

MovesTaken TakeTemplateMoveRows(Dataset &Odl, const QString &Typed1, const QString &Typed2,
                                int LastRow, const std::array<QString, 2> &Fields,
                                CropFormHouses &H)
{
    if (!Odl.Active() || Odl.IsEmpty())
        return {};
    const TemplateMovesTyped typed = TypedTemplateMoves(Odl, Typed1, Typed2, LastRow, Fields);
    if (!typed.Refused.isEmpty()) {
        ShowWarning(typed.Refused);
        return {false, {}, true};
    }
    // Only the two typed moves are used. The other three elements start at 0, so Del3..Del5
    // compare as 0 and are cleared when written.
    const std::array<int, 5> v{typed.Moves[0], typed.Moves[1]};
    bool same = true;
    // A null Del counts as 0, so a null field and a typed 0 are equal. Example: Del1=5, Del2 null,
    // typed {5, 0} means nothing changes.
    for (int k = 0; k < 5; ++k) {
        const Field &f = Odl.FieldByName(QStringLiteral("Del%1").arg(k + 1));
        same = same && (f.IsNull() ? 0 : f.AsInteger()) == v[static_cast<std::size_t>(k)];
    }
    if (same)
        return {};
    // A dataset already in edit or insert stays in that state.
    if (Odl.State() == DatasetState::Browse)
        Odl.Edit();
    for (int k = 0; k < 5; ++k) {
        Field &f = Odl.FieldByName(QStringLiteral("Del%1").arg(k + 1));
        // A move of 0 is stored as null, not as 0.
        if (v[static_cast<std::size_t>(k)] == 0)
            f.Clear();
        else
            f.SetAsInteger(v[static_cast<std::size_t>(k)]);
    }
    // The template's points are read back after the loop above, so FollowPhases sees the new Del
    // values.
    MovesTaken taken{true, FollowPhases(H, MovePointsOfTemplate(Odl), GlobSettings.EngelskText)};
    RebuildRows(H);
    Odl.FieldByName(QStringLiteral("Hval")).SetAsString(HouseChoiceText(H.HVal));
    WriteHouseRowTexts(Odl, H);
    return taken;
}

namespace {

// The house row Row typed for Ds (a batch or a template) with the move
// points Del: the houses it names become those of its phase, and Ds is put
// into edit with its house choice and house-row texts.
bool TakeTypedHouseRow(Dataset &Ds, int Row, const QString &Text, CropFormHouses &H,
                       const MovePoints &Del, bool ChopLastBlank)
{
    // Returns false without touching Ds when Row is out of 0..2. It does the same when the text
    // matches the shown row apart from spacing, e.g. " A1  A2" against "A1 A2".
    if (!Ds.Active() || Ds.IsEmpty() || Row < 0 || Row > 2
        || Text.simplified() == H.HouseRowText[static_cast<std::size_t>(Row)].simplified())
        return false;
    if (Ds.State() == DatasetState::Browse)
        Ds.Edit();
    // H is changed first, so the Hval and HusVal texts below are built from the new houses.
    TakeHouseRow(H, Row, Text, Del);
    const QString choice = HouseChoiceText(H.HVal);
    Ds.FieldByName(QStringLiteral("Hval")).SetAsString(ChopLastBlank ? choice.chopped(1) : choice);
    WriteHouseRowTexts(Ds, H);
    return true;
}

} // namespace

// The batch and template versions differ only in where the move points come from and whether Hval
// loses its last character.
bool TakeBatchHouseRow(Dataset &Batch, int Row, const QString &Text, CropFormHouses &H)
{
    return TakeTypedHouseRow(Batch, Row, Text, H, MovePointsOfBatch(Batch), true);
}

bool TakeTemplateHouseRow(Dataset &Odl, int Row, const QString &Text, CropFormHouses &H)
{
    return TakeTypedHouseRow(Odl, Row, Text, H, MovePointsOfTemplate(Odl), false);
}

// ShiftBatchTimes posts each shifted batch through the lambda. The rows dataset is read again only
// when something moved and it is open.
bool HamtaVecka(TDevData &Data, int Steps)
{
    const bool shifted =
        ShiftBatchTimes(Data.TbOmg, Steps, [](Dataset &Batch) { Batch.Post(); });
    if (shifted && Data.TbOmgR.Active())
        Data.TbOmgR.Refresh();
    return shifted;
}

} // namespace brumeo
