/*
 * Checks and completes a batch row before it is stored, and keeps the crop form, the batch list
 * and the area views in step after posts, scrolls, opens and deletes. Before a post, the batch's
 * row times are read from OmgRad: start and end are checked against them, the identifier is
 * stamped, the form's house choice is taken and the development window is widened over them, and
 * then the time-point rule is applied. Four flags shape the post: BulkUpdate skips all of this,
 * NoStartCheck skips only the start and end check, TemplatePost skips the form houses and the
 * window, and TemplatePost is cleared by every post. Refusals show their text and throw
 * SilentAbort, which stops the post. DeletedRnum carries the deleted batch's place from the
 * before-delete rule to the after-delete rule.
 */
#include "crops/rules/batchpostrules.h"

#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "crops/rules/batchfields.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/plandatamarks.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/text/typednumber.h"

#include <QDate>

#include <vector>

namespace brumeo {

namespace {

// Quantities above this are tray counts in line production.
constexpr double kTrayCountFrom = 60000;

// Written by TbOmgBeforeDelete and read by TbOmgAfterDelete; a value of 0 or 1 leaves the views
// where the requery put them.
int DeletedRnum = 0;

// Time points of the batch's rows in RadNr order (empty texts included).
std::vector<QString> RowTimes(Connection &Conn, int Recnum)
{
    std::vector<QString> times;
    // A Recnum of 0 gives an empty list, and the post then skips both the row checks and the
    // development window.
    if (Recnum == 0)
        return times;
    Statement q =
        Conn.prepare(QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum=? ORDER BY RadNr"));
    q.bind({Recnum});
    while (q.step())
        times.push_back(q.isNull(0) ? QString() : q.columnText(0).trimmed());
    return times;
}

// The SilentAbort stops the post with nothing stored; HamtaVecka catches it to report a refused
// move as false.
[[noreturn]] void Refuse(const char *Swedish, const char *English)
{
    ShowInfo(0, ProgramText(Swedish, English));
    throw SilentAbort{};
}

// Needs at least one row. The checks run in order and only the first failure is shown; an index of
// 0 means the text could not be read as a period. Only the start is bounded by the rows: with rows
// from index 10 to 20, a start of 8 or 25 is refused, while an end of 30 passes and later widens
// the window. No sales (Utfall 0) only warns.
void CheckStartAndEnd(const Dataset &Batch, const std::vector<QString> &Rows)
{
    const int s = PeriodTextToIndex(TrimmedText(Batch, "TmSStart"));
    if (s == 0)
        Refuse("Startveckan måste anges!", "Starting week must be given!");
    const int e = PeriodTextToIndex(TrimmedText(Batch, "TmSSlut"));
    if (e == 0)
        Refuse("Slutveckan måste anges!", "Ending week must be given!");
    if (e < s)
        Refuse("Startveckan måste ligga före slutveckan!",
               "Starting week must be before ending week!");
    if (s < PeriodTextToIndex(Rows.front()))
        Refuse("Startveckan får ej ligga före första arbetsraden!",
               "Starting week may not be before the first work row!");
    if (PeriodTextToIndex(Rows.back()) < s)
        Refuse("Startveckan får ej ligga efter sista arbetsraden!",
               "Starting week may not be after the last work row!");
    if (NumberOf(Batch, "Utfall") == 0)
        ShowInfo(0, ProgramText("Ingen försäljning av denna kultur? Kolla indata!",
                                "No sales of this crop? Check the input!"));
}

// The house choice the crop form holds for the batch becomes the batch's:
// the move points and house rows typed on the batch page taken first (each
// phase keeps its houses when their number changes), then the house rows
// typed into the batch grid.
void TakeFormHouses(Dataset &Batch)
{
    // With no form houses for this batch, HVal and the house rows stay as stored.
    CropFormHouses *h = CropForm().Houses(Batch);
    if (!h)
        return;
    // The typed phase rows go in first, so a changed grid row below can still replace its phase's
    // houses.
    CropForm().TakeTypedPhaseRows(Batch);
    const MovePoints del = MovePointsOfBatch(Batch);
    if (const QString leftOut = FollowPhases(*h, del, GlobSettings.EngelskText);
        !leftOut.isEmpty())
        ShowInfo(0, leftOut);
    // A house row changed in the grid names the houses of its phase (an
    // emptied one none).
    if (OmgGridActive)
        for (int i = 0; i < 3; ++i) {
            const Field &row = Batch.FieldByName(QStringLiteral("HusVal%1").arg(i));
            const QString text = row.AsString().trimmed();
            // Only a grid row whose text differs from its stored value is applied, so rows left
            // alone never overwrite what the batch page set.
            if (text != row.OldValue().toString().trimmed())
                HousesFromPhaseText(h->Phases, h->Slots, h->HVal, 6 + i, text, del);
        }
    // HR[1..3] is rebuilt from the final HVal and written both to the form's HouseRowText and to
    // HusVal0..HusVal2, so the form and the row agree after the post.
    HouseRowTexts(h->HR, h->HVal, h->Phases);
    for (int i = 0; i < 3; ++i)
        h->HouseRowText[static_cast<std::size_t>(i)] = h->HR[i + 1];
    Batch.FieldByName(QStringLiteral("HVal")).SetAsString(HouseChoiceText(h->HVal));
    for (int i = 0; i < 3; ++i)
        Batch.FieldByName(QStringLiteral("HusVal%1").arg(i)).SetAsString(h->HR[i + 1]);
}

// TmSUtv0..TmSUtv9: the rows' window, widened to the start and end.
void SetDevelopmentWindow(Dataset &Batch, const std::vector<QString> &Rows)
{
    // Only TmSUtv0 and TmSUtv9 are written. With the first row at index 8, a start at 5 becomes
    // TmSUtv0, while a start at 9 leaves the first row's text there; the end against the last row
    // works the same way.
    const QString start = TrimmedText(Batch, "TmSStart");
    const QString slut = TrimmedText(Batch, "TmSSlut");
    const int s = PeriodTextToIndex(start);
    const int e = PeriodTextToIndex(slut);
    const int f = PeriodTextToIndex(Rows.front());
    const int l = PeriodTextToIndex(Rows.back());
    Batch.FieldByName(QStringLiteral("TmSUtv0"))
        .SetAsString(s > 0 && (f == 0 || s < f) ? start : Rows.front());
    Batch.FieldByName(QStringLiteral("TmSUtv9"))
        .SetAsString(e > 0 && (l == 0 || e > l) ? slut : Rows.back());
}

void LineProductionValues(TMastData &Mast, Dataset &Batch)
{
    // A quantity above kTrayCountFrom is read as trays and becomes v × AntPerBratt / 1000. For
    // example, Antal 72000 with 50 per tray gives 3600. MarknMax is converted only below
    // kOpenMarketFrom, so the open-market bound set earlier in the post stays as it is.
    const double perTray = CropOfBatch(Mast.ADOConn, Batch).AntPerBratt.toDouble();
    auto trays = [&](const char *column, bool openBound) {
        Field &f = Batch.FieldByName(QString::fromLatin1(column));
        const double v = f.IsNull() ? 0.0 : f.AsFloat();
        if (v > kTrayCountFrom && (!openBound || v < kOpenMarketFrom))
            f.SetAsFloat(v * perTray / 1000);
    };
    trays("Antal", false);
    trays("MarknMin", false);
    trays("MarknMax", true);
    const QString id = TrimmedText(Batch, "ID");
    const std::optional<int> periods = DevelopmentPeriods(id, Gnd.PeriodsPerYear);
    // An identifier whose periods cannot be read refuses the whole post, not just UtvTid.
    if (!periods) {
        ShowInfo(0, ProgramText("Omgångens utvecklingstid kan inte läsas ur dess ID \"%1\". "
                                "Kontrollera start och slut.",
                                "The development time of the batch cannot be read from its ID "
                                "\"%1\". Check start and end.")
                        .arg(id));
        throw SilentAbort{};
    }
    Batch.FieldByName(QStringLiteral("UtvTid")).SetAsInteger(*periods);
}

} // namespace

void FollowUsedSlots(Dataset &Batch)
{
    const Field &hval = Batch.FieldByName(QStringLiteral("HVal"));
    const QString text = hval.AsString().trimmed();
    // A new batch always gets its Till; a stored batch gets one only when HVal changed.
    if (Batch.State() != DatasetState::Insert && text == hval.OldValue().toString().trimmed())
        return;
    ValWeekNY houses{};
    PhaseSlotsType ranges{};
    std::uint8_t phases = 1;
    // The text is parsed with no move points, so every house of every phase counts toward the used
    // slots.
    HValFromText(text, houses, ranges, phases, {});
    Batch.FieldByName(QStringLiteral("Till")).SetAsString(UsedSlotsText(UsedSlots(houses)));
}

QString TypedAntalProblem(Connection &Conn, const Dataset &Batch, const QString &Text,
                          const QString &Caption)
{
    // An unreadable number gives no range problem here; TypedQuantityRefusal then judges the text
    // itself.
    const auto range = [&]() -> QString {
        double value = 0;
        if (!ReadTypedNumber(Text.trimmed(), value))
            return {};
        if (Gnd.Linjeproduktion && value > kTrayCountFrom) {
            // With no positive per-tray count, the typed value is checked as it stands.
            const double perTray = CropOfBatch(Conn, Batch).AntPerBratt.toDouble();
            if (perTray > 0)
                return BatchQuantityProblem(value * perTray / 1000, Caption, perTray);
        }
        return BatchQuantityProblem(value, Caption);
    };
    return TypedQuantityRefusal(Conn, Batch, Text, Caption, range());
}

MovePoints MovePointsOfBatch(const Dataset &Batch)
{
    // Values are raw, TmSDel1 to TmSDel5 in order, Null included.
    auto del = [&Batch](int n) { return Batch.FieldValue(QStringLiteral("TmSDel%1").arg(n)); };
    return {del(1), del(2), del(3), del(4), del(5)};
}

std::optional<int> DevelopmentPeriods(const QString &ID, int PeriodsPerYear)
{
    // The layout is two digits of year and three of period for the start, one separator character,
    // then the same for the end. "24012·24020", for example, reads 24, 12, 24 and 20.
    if (ID.size() != 11)
        return std::nullopt;
    int parts[4];
    const int from[4] = {0, 2, 6, 8};
    const int count[4] = {2, 3, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const QString digits = ID.mid(from[i], count[i]);
        bool ok = false;
        parts[i] = digits.toInt(&ok);
        for (QChar c : digits)
            ok = ok && c.isDigit();
        if (!ok)
            return std::nullopt;
    }
    const PeriodKind kind = PeriodKindOf(PeriodsPerYear);
    // The period code is the full year shifted 16 bits left plus the period number, so 24 and 012
    // give (2024 << 16) + 12.
    const Period first = Period::OfCode(kind, ((2000 + parts[0]) << 16) + parts[1]);
    const Period last = Period::OfCode(kind, ((2000 + parts[2]) << 16) + parts[3]);
    if (first.IsEmpty() || last.IsEmpty())
        return std::nullopt;
    return first.PeriodsTo(last);
}

void TbOmgBeforePost(TMastData &Mast, Dataset &DataSet)
{
    // In a bulk update none of the checks, the identifier, the houses or the window run, but the
    // field fills below still do.
    if (!BulkUpdate) {
        const std::vector<QString> rows = RowTimes(Mast.ADOConn, BatchRecnum(DataSet));
        // NoStartCheck skips only this check; the identifier and the time-point rule below still
        // apply.
        if (!rows.empty() && !NoStartCheck)
            CheckStartAndEnd(DataSet, rows);
        DataSet.FieldByName(QStringLiteral("ID"))
            .SetAsString(
                MakeOmgID(TrimmedText(DataSet, "TmSStart"), TrimmedText(DataSet, "TmSSlut")));
        if (!TemplatePost) {
            TakeFormHouses(DataSet);
            if (!rows.empty())
                SetDevelopmentWindow(DataSet, rows);
        }
        // Start, moves and end keep the rule of a batch's time points.
        if (const QString problem = PostedBatchTimesProblem(Mast.ADOConn, DataSet);
            !problem.isEmpty()) {
            ShowInfo(0, problem);
            throw SilentAbort{};
        }
    }
    // Cleared on every post, a bulk one included; PostMovedBatch relies on this and only clears it
    // itself when no post happened.
    TemplatePost = false;
    FollowUsedSlots(DataSet);
    Field &max = DataSet.FieldByName(QStringLiteral("MarknMax"));
    // Any open-market value above kOpenMarketFrom is stored as kOpenMarketBound.
    if (!max.IsNull() && max.AsFloat() > kOpenMarketFrom)
        max.SetAsFloat(kOpenMarketBound);
    for (const char *column : {"Plantor", "Royalty", "OmgDiv"}) {
        Field &f = DataSet.FieldByName(QString::fromLatin1(column));
        if (f.IsNull())
            f.SetAsFloat(0);
    }
    if (Gnd.Linjeproduktion)
        LineProductionValues(Mast, DataSet);
}

void TbOmgAfterPost(TMastData &Mast, Dataset &DataSet)
{
    OmgCacheKey = QStringLiteral("-+");
    MarkCropDataChanged();
    // The batch page shows the houses stored, whatever view they were
    // typed in.
    if (CropForm().Houses(DataSet))
        emit CropEvents().BatchHousesChanged(DataSet);
    const int recnum = BatchRecnum(DataSet);
    // A batch without a place, or an empty batch list, leaves the list untouched.
    if (DataSet.FieldByName(QStringLiteral("Rnum")).IsNull() || BatchCount == 0)
        return;
    BatchListType *entry = nullptr;
    // BatchList is searched from 1 to BatchCount by Recnum; a batch not in it is skipped quietly.
    for (int i = 1; i <= BatchCount && !entry; ++i)
        if (BatchList[i].Recnum == recnum)
            entry = &BatchList[i];
    if (!entry)
        return;
    entry->Antal = NumberOf(DataSet, "Antal");
    const MovePoints del = MovePointsOfBatch(DataSet);
    PhaseSlotsType phaseSlots{};
    std::uint8_t phases = 1;
    // HVal is cleared first so that no house of the earlier choice survives the parse.
    entry->HVal = {};
    HValFromText(TrimmedText(DataSet, "HVal"), entry->HVal, phaseSlots, phases, del);
    Mast.Loader().OverforAllaHus(entry->Till, entry->HVal, TrimmedText(DataSet, "TmSDel1"),
                                 TrimmedText(DataSet, "TmSDel2"), TrimmedText(DataSet, "TmSDel3"),
                                 TrimmedText(DataSet, "TmSDel4"), TrimmedText(DataSet, "TmSDel5"));
    emit CropEvents().BatchAreaChanged(DataSet.FieldByName(QStringLiteral("Rnum")).AsInteger(),
                                       BatchRecnum(DataSet), TrimmedText(DataSet, "TmSStart"),
                                       TrimmedText(DataSet, "TmSSlut"));
}

void TbOmgBeforeScroll(Dataset &)
{
    // Any time adjustment offered for the batch left behind is withdrawn before the dataset moves.
    TimeAdjustPossible = false;
    emit CropEvents().TimeAdjustmentChanged(QString());
}

void TbOmgAfterScroll(TMastData &Mast, Dataset &DataSet)
{
    if (!DataSet.Active())
        return;
    const bool empty = DataSet.IsEmpty();
    Dataset &klt = Mast.TbKlt;
    if (!empty) {
        const QString group = TrimmedText(DataSet, "HGrupp");
        const QString crop = TrimmedText(DataSet, "IDK");
        // The crop dataset is moved only while it is browsing and shows another crop or group
        // (compared case-insensitively), so a crop being edited is never pulled away.
        if (klt.Active() && klt.State() == DatasetState::Browse
            && (TrimmedText(klt, "IDK").compare(crop, Qt::CaseInsensitive) != 0
                || TrimmedText(klt, "HGrupp").compare(group, Qt::CaseInsensitive) != 0))
            klt.Locate(QStringLiteral("HGrupp;IDK"), {group, crop});
        emit CropEvents().OutcomeMarked(NumberOf(DataSet, "Utfall") == 0);
    }
    // While a batch is copied or a crop inserted, the form, position text and prices are not
    // refreshed.
    if (CopyingOmg || klt.State() == DatasetState::Insert)
        return;

    if (CropFormHouses *h = CropForm().Houses(DataSet)) {
        // A batch without a house choice has no houses (never those of the
        // batch shown before).
        ReadFormHouses(*h, empty ? QString() : TrimmedText(DataSet, "HVal"),
                       MovePointsOfBatch(DataSet));
        emit CropEvents().BatchHousesChanged(DataSet);
        h->MoveEntry = h->MoveText;
    }

    {
        const QString rnum =
            empty ? QString()
                  : QString::number(DataSet.FieldByName(QStringLiteral("Rnum")).AsInteger());
        const QString blanks(15, QLatin1Char(' '));
        // With RecNo 3 of 40 rows, 120 batches in the header and Rnum 57, this shows "Batch no. 3
        // of 40 of 120", fifteen blanks, then "No. 57".
        emit CropEvents().BatchPositionChanged(
            ProgramText("Omgång ", "Batch no. ") + QString::number(DataSet.RecNo())
            + ProgramText(" av ", " of ") + QString::number(DataSet.RecordCount())
            + ProgramText(" av ", " of ") + QString::number(Gnd.GN[kGNBatches].N) + blanks
            + ProgramText("Nr ", "No. ") + rnum
            + ProgramText(" i planeringsordning", " i sequential order"));
    }
    if (empty)
        return;
    // The picture is left alone while the row grid has focus.
    if (!CropForm().RowGridFocused())
        emit CropEvents().PictureChanged(TrimmedText(DataSet, "Bild"));
    if (!TrimmedText(DataSet, "IDP").isEmpty())
        ScrollPrices(Mast, DataSet);
    emit CropEvents().BatchAreaChanged(DataSet.FieldByName(QStringLiteral("Rnum")).AsInteger(),
                                       BatchRecnum(DataSet), TrimmedText(DataSet, "TmSStart"),
                                       TrimmedText(DataSet, "TmSSlut"));
}

// The entries start from the stored house row texts with no move typed; an empty dataset or a form
// without houses changes nothing.
void TbOmgAfterOpen(Dataset &DataSet)
{
    CropFormHouses *h = CropForm().Houses(DataSet);
    if (!h || DataSet.IsEmpty())
        return;
    h->HouseRowEntry = h->HouseRowText;
    h->MoveEntry = {};
}

// The batch goes (its rows with it, through the cascading key) and the
// order closes behind it, together.
void TbOmgBeforeDelete(TMastData &Mast, Dataset &DataSet)
{
    // The place is read before the row goes, since the after-delete rule can no longer read it.
    DeletedRnum = DataSet.FieldByName(QStringLiteral("Rnum")).AsInteger();
    DeleteBatch(Mast.ADOConn, BatchRecnum(DataSet));
}

void TbOmgAfterDelete(TMastData &Mast, Dataset &)
{
    MarkCropDataChanged();
    RequeryBatchViews(Mast);
    // After deleting the batch at place 7, the views stand on place 6; deleting place 1 leaves
    // them where the requery put them.
    if (DeletedRnum > 1)
        for (Dataset *ds : {&Mast.TbOmg, &Mast.TbAllaOmg})
            if (ds->Active())
                ds->Locate(QStringLiteral("Rnum"), DeletedRnum - 1);
    Mast.Loader().LoadOmgNames(true);
}

} // namespace brumeo
