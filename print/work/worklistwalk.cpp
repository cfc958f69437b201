/*
 * Builds the work lists' content in two stages over the current house group's batches. MarkBatches
 * reads each selected batch once. For each batch it sets a bit for every period offset from the
 * plan start P_ where the batch has a task row, a move or continuous work, and it seeds the
 * harvest, routine and moved sets for the first printed period. Walk then visits the periods in
 * ascending order and rereads each marked batch. It writes task, move, sales and routine lines
 * through the WorkListWriter, while RowStates and WriteLine update the same sets, so they carry
 * from one period into the next. MarkBatches must run first, with Beg the first period Walk lists,
 * since the states it seeds describe that period.
 */
#include "print/work/worklistwalk.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// Texts of the special work list are cut to this length.
constexpr int kSpecialTextLength = 28;
// The status line names the batch being marked at most this often (ms).
constexpr int kMarkStatusInterval = 100;

// Blank or whitespace-only period text maps to 0, the value every caller here treats as "not on
// the axis".
int AxisIndex(const QString &Text)
{
    return Text.trimmed().isEmpty() ? 0 : PeriodTextToIndex(Text.trimmed());
}

// Continuous work of a row: every period from the row's time point to the
// next row's is marked.
bool ContinuousWork(int KulturTyp, const WorkRowType &Row)
{
    // Whether a row's work runs over its whole span rather than at its point: crop type 1 when it
    // harvests, types 2 and 3 when any routine column is positive, type 5 only on the first
    // routine column, any other type never.
    switch (KulturTyp) {
    case 1:
        return Row.Skord > 0;
    case 2:
    case 3:
        return Row.RutArb1 > 0 || Row.RutArb2 > 0 || Row.RutArb3 > 0;
    case 5:
        return Row.RutArb1 > 0;
    default:
        return false;
    }
}

// The last phase a batch stands in from phase First on before it moves
// again: move point k leads into phase k + 1, and one that is empty or off
// the axis is never made, so its phase goes with the phase before it.
int LastPhaseBeforeMove(const OmgType &Batch, int First)
{
    // Example: from First 2 with TmSDel2 empty and TmSDel3 on the axis, k = 2 is skipped and 3 is
    // returned, so phases 2..3 count as one stay; with no later move on the axis the result is 6.
    const QString *const del[] = {&Batch.TmSDel1, &Batch.TmSDel2, &Batch.TmSDel3, &Batch.TmSDel4,
                                  &Batch.TmSDel5};
    for (int k = std::max(1, First); k <= 5; ++k)
        if (AxisIndex(*del[k - 1]) > 0)
            return k;
    return 6;
}

void SetMember(BatchSet &Set, int Batch, bool In)
{
    if (In)
        Set.Include(Batch);
    else
        Set.Exclude(Batch);
}

} // namespace

// P_ is the axis index of the plan start; every mark offset is a period index minus P_, and each
// marking step checks the index against P_, so no period before the plan start is marked.
WorkListWalk::WorkListWalk(const WorkListChoice &Choice, WorkListWriter &Writer)
    : choice_(Choice), writer_(Writer), batches_(CurrentGroupBatches()),
      marks_(static_cast<int>(batches_.size())), states_(static_cast<int>(batches_.size())),
      P_(PeriodCodeToIndex(Gnd.PlanStart))
{}

int WorkListWalk::T(int k) const
{
    // Row 0 and rows past the read batch's last row give 0, the "no time" value.
    return k >= 1 && k < static_cast<int>(rowTimes_.size()) ? rowTimes_[static_cast<std::size_t>(k)]
                                                             : 0;
}

void WorkListWalk::LoadRowTimes()
{
    // Clamping keeps the vector size non-negative and within MaxRowNumber; with 0 only the unused
    // slot 0 exists, and no row is walked.
    const int sista = std::clamp(CurrentCrop.Sista, 0, MaxRowNumber);
    rowTimes_.assign(static_cast<std::size_t>(sista) + 1, 0);
    for (int k = 1; k <= sista; ++k)
        rowTimes_[static_cast<std::size_t>(k)] = AxisIndex(CurrentBatchRows[k].TmSTPkt);
}

bool WorkListWalk::ReadBatch(int b, bool status)
{
    // b is the 1-based batch number; batches_ maps it to its BatchList entry.
    const BatchListType &entry = BatchList[batches_[static_cast<std::size_t>(b - 1)]];
    if (status)
        ShowStatus(ProgramText("Kultur ", "Crop ") + QStringLiteral(" %1 ").arg(b)
                   + ProgramText(" av ", " of ")
                   + QStringLiteral("%1: %2 %3").arg(BatchCount()).arg(entry.IDK, entry.ID));
    // On a failed read rowTimes_ keeps the previous batch's times; every caller skips the batch on
    // false.
    if (!DataModule3->ReadOmgR(entry.Rnum, entry.Recnum))
        return false;
    LoadRowTimes();
    return true;
}

bool WorkListWalk::Selected(const BatchListType &Entry) const
{
    return Entry.Status == 3 || Entry.Status == 4;
}

void WorkListWalk::MarkBatches(int Beg)
{
    // Both passes over the batches read in one read transaction each, not
    // a lock per statement.
    const ReadPass pass(MastData->ADOConn);
    // Marks and states are rebuilt from nothing, so a second call keeps none of the previous run's
    // bits or sets.
    marks_.ClearWorkMarks();
    states_ = WorkStates(BatchCount());
    // The chosen products by code, the chosen crops by their key (house
    // group and code): a crop chosen in one lane leaves another lane's crop
    // of the same code out.
    QSet<QString> keys;
    if (choice_.PrProdukt) {
        // The product count is capped at MaxProducts before ProductList is indexed.
        const int n = std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts);
        for (int i = 1; i <= n; ++i)
            if (choice_.Alla || ProductList[i].ValdMark == u'X')
                keys.insert(ProductList[i].ProduktKod.trimmed());
    } else {
        for (int i = 1; i <= CropCount; ++i)
            if (choice_.Alla || CropList[i].ValdMark == u'X')
                keys.insert(CropKeyText(CropList[i].HGrupp, CropList[i].IDK));
    }
    QElapsedTimer statusTimer;
    statusTimer.start();
    bool firstStatus = true;
    for (int b = 1; b <= BatchCount(); ++b) {
        const BatchListType &entry = BatchList[batches_[static_cast<std::size_t>(b - 1)]];
        // A batch must have status 3 or 4 and match a chosen key: its product code when choosing
        // by product, else its house group and crop code.
        if (!Selected(entry)
            || !keys.contains(choice_.PrProdukt ? entry.IDP.trimmed()
                                                : CropKeyText(entry.HGrupp, entry.IDK)))
            continue;
        // The status line names the first listed batch, then at most one batch per 100 ms, since
        // ReadBatch shows it only when status is true.
        const bool status = firstStatus || statusTimer.elapsed() >= kMarkStatusInterval;
        if (status) {
            statusTimer.restart();
            firstStatus = false;
        }
        // Batches that fail to read or have Antal 0 or less get no marks, so Walk never lists
        // them.
        if (!ReadBatch(b, status) || CurrentBatch.Antal <= 0)
            continue;
        if (choice_.Special)
            MarkSpecialBatch(b);
        else
            MarkWorkBatch(b, Beg);
    }
}

void WorkListWalk::MarkWorkBatch(int b, int Beg)
{
    const int kt = CurrentCrop.KulturTyp;
    const int sista = static_cast<int>(rowTimes_.size()) - 1;
    for (int k = 1; k <= sista; ++k) {
        const WorkRowType &row = CurrentWorkRows[k];
        const int tk = T(k);
        // A row's own time point is marked when it lies on the axis at or after the plan start.
        if (tk > 0 && tk >= P_)
            marks_.SetWorkMark(tk - P_, b);
        if (k == sista)
            continue;
        const int tn = T(k + 1);
        // Work under way when the first printed period starts seeds the sets, since Walk only
        // starts them on rows beginning in a listed period. Example: rows at 10 and 14, Beg 12,
        // RutArb1 > 0 puts b in Routine1, so period 12 lists the routine line with no row starting
        // there.
        if (tk <= Beg && Beg < tn) {
            if (row.Skord > 0)
                states_.Harvest.Include(b);
            if (row.RutArb1 > 0)
                states_.Routine1.Include(b);
            if (row.RutArb2 > 0)
                states_.Routine2.Include(b);
            if (row.RutArb3 > 0)
                states_.Routine3.Include(b);
        }
        // Marks each period from the row's point through the next row's point inclusive, clipped
        // below to the plan start: tk 10, tn 13, P_ 8 gives offsets 2..5. When the next row has no
        // time (tn 0), nothing is marked.
        if (ContinuousWork(kt, row))
            for (int i = std::max({tk, P_, 1}); i <= tn; ++i)
                marks_.SetWorkMark(i - P_, b);
    }
    // Each move is marked and, when made before the first printed period,
    // counted as made; a batch with one move only is no exception.
    const int d1 = AxisIndex(CurrentBatch.TmSDel1);
    const int d2 = AxisIndex(CurrentBatch.TmSDel2);
    const int e = AxisIndex(CurrentBatch.TmSSlut);
    if (d2 > 0 && d2 >= P_) {
        marks_.SetWorkMark(d2 - P_, b);
        // A move made before Beg while the batch still stands at Beg is counted, so the first
        // listed line shows the houses of the phase after it.
        if (d2 < Beg && Beg <= e)
            states_.Moved2.Include(b);
    }
    if (d1 > 0 && d1 >= P_) {
        marks_.SetWorkMark(d1 - P_, b);
        if (d1 < Beg && Beg <= e)
            states_.Moved1.Include(b);
    }
}

void WorkListWalk::MarkSpecialBatch(int b)
{
    const int sista = static_cast<int>(rowTimes_.size()) - 1;
    for (int k = 1; k <= sista; ++k) {
        const int tk = T(k);
        const int type = CurrentWorkRows[k].MomTyp;
        // Only rows whose task type lies in 0..255 and is chosen are marked; moves and continuous
        // work are not marked for the special list.
        if (tk > 0 && tk >= P_ && type >= 0 && type <= 255
            && choice_.Types.test(static_cast<std::size_t>(type)))
            marks_.SetWorkMark(tk - P_, b);
    }
}

void WorkListWalk::Walk(int First, int Last)
{
    // An invalid or empty range writes nothing, not even a period start.
    if (First < 1 || Last < First)
        return;
    const ReadPass pass(MastData->ADOConn);
    for (int s = First; s <= Last; ++s)
        Period(s);
}

void WorkListWalk::Period(int s)
{
    periodFirst_ = true;
    sums_ = {};
    writer_.StartPeriod(s);
    // StartBatch is called for every batch, marked or not, so the writer can break pages only
    // between batches.
    for (int b = 1; b <= BatchCount(); ++b) {
        batchFirst_ = true;
        writer_.StartBatch();
        if (marks_.IsWorkMarked(s - P_, b))
            BatchInPeriod(b, s);
    }
    const TimeAxisType &period = TimeAxis[static_cast<std::size_t>(s)];
    // The period's computed labour not covered by listed culture and harvest hours becomes the
    // tending figure. Arbete 40, Culture 30.5, Harvest 9.47 gives 0.03; that is below 0.05 and so
    // becomes 0, and the writers list no tending line.
    sums_.Passning = period.Arbete - sums_.Culture - sums_.Harvest;
    if (std::fabs(sums_.Passning) < 0.05)
        sums_.Passning = 0;
    sums_.Available = period.EgetArbete + period.FastArbete;
    writer_.EndPeriod(s, sums_);
}

void WorkListWalk::BatchInPeriod(int b, int s)
{
    if (!ReadBatch(b, false))
        return;
    const OmgType &batch = CurrentBatch;
    cells_.IDK = names_(BatchList[batches_[static_cast<std::size_t>(b - 1)]].HGrupp, batch.IDK);
    cells_.ID = batch.ID.trimmed();
    // A batch moving in this period first gets a line with no text; WriteLine puts its cells and
    // the move on it before any task line.
    if (AxisIndex(batch.TmSDel1) == s || AxisIndex(batch.TmSDel2) == s)
        WriteLine(b, s, {});
    const int kt = CurrentCrop.KulturTyp;
    const bool tractor = Gnd.Produktionstyp >= 4 && Gnd.Produktionstyp <= 6;
    const QString start = batch.TmSStart.trimmed();
    // -999 stands for "no previous row"; writers treat anything below -100 as none, so the first
    // row shows only its own temperature.
    double previousNattemp = -999;
    const int sista = static_cast<int>(rowTimes_.size()) - 1;
    for (int k = 1; k <= sista; ++k) {
        const WorkRowType &row = CurrentWorkRows[k];
        const int tk = T(k);
        // Only rows whose point is this period become task lines. The row whose time text equals
        // the batch's start text gets StartRowText instead of its task name and harvest text.
        if (tk > 0 && tk >= P_ && tk == s) {
            const HarvestFigures h = CalcHarvestText(row, batch, kt);
            WorkLine line;
            line.Text = CurrentBatchRows[k].TmSTPkt.trimmed() == start
                            ? StartRowText(row.Mom, batch.Antal, kt)
                            : row.Mom.trimmed() + h.Text;
            if (choice_.Special)
                line.Text = line.Text.left(kSpecialTextLength);
            line.MomTyp = row.MomTyp;
            // Culture hours scale with the batch: Timmar 0.2 with Antal 500 gives 100.
            line.Kulturtim = row.Timmar * batch.Antal;
            line.Skordtim = h.Hours;
            WriteLine(b, s, line);
            // Tractor hours count only for production types 4..6; other types pass 0 and add
            // nothing to the sum.
            const double tractorHours = tractor ? row.RutArb3 * batch.Antal : 0;
            sums_.Tractor += tractorHours;
            writer_.TaskLineEnd(row.Nattemp, previousNattemp, tractorHours);
        }
        // RowStates runs for every row, listed or not, so the row whose span covers this period
        // updates the sets and writes its sales and routine lines; previousNattemp follows the row
        // before in the batch, not the last listed one.
        RowStates(b, s, k);
        previousNattemp = row.Nattemp;
    }
    // After the end period's lines the batch leaves the harvest and both moved sets.
    if (AxisIndex(batch.TmSSlut) == s) {
        states_.Harvest.Exclude(b);
        states_.Moved1.Exclude(b);
        states_.Moved2.Exclude(b);
    }
}

void WorkListWalk::WriteLine(int b, int s, const WorkLine &line)
{
    cells_.FirstOfBatch = batchFirst_;
    cells_.FirstOfPeriod = periodFirst_;
    cells_.Move = false;
    cells_.MovedTo.clear();
    // Houses and move are worked out only on the batch's first line of the period; its later lines
    // reuse the cells with FirstOfBatch false.
    if (batchFirst_) {
        const OmgType &batch = CurrentBatch;
        const bool moved1 = states_.Moved1.Contains(b);
        const bool moved2 = states_.Moved2.Contains(b);
        // The first move leads into phase 2, the second into phase 3,
        // whatever slots the batch's number of phases gives them.
        const int phase = moved2 ? 3 : moved1 ? 2 : 1;
        // The houses are those of the phase the batch stands in before any move of this period,
        // through its last phase before the next move. With only Moved1 set, TmSDel2 empty and
        // TmSDel3 on the axis, they are phases 2..3.
        cells_.Houses = BatchHouseNames(batch, phase, LastPhaseBeforeMove(batch, phase));
        const int d1 = AxisIndex(batch.TmSDel1);
        const int d2 = AxisIndex(batch.TmSDel2);
        // A move already counted, before Beg or earlier in the walk, is not shown again; when both
        // move points fall in this period, the first one (into phase 2) is taken.
        cells_.Move = (d2 == s && !moved2) || (d1 == s && !moved1);
        if (cells_.Move) {
            const int into = d1 == s ? 2 : 3;
            (into == 2 ? states_.Moved1 : states_.Moved2).Include(b);
            cells_.MovedTo = BatchHouseNames(batch, into, LastPhaseBeforeMove(batch, into));
        }
    }
    writer_.Line(cells_, line);
    // Only lines with text add to the sums, and only their positive hours; the empty move line
    // adds nothing.
    if (!line.Text.isEmpty()) {
        if (line.Kulturtim > 0)
            sums_.Culture += line.Kulturtim;
        if (line.Skordtim > 0)
            sums_.Harvest += line.Skordtim;
    }
    batchFirst_ = false;
    periodFirst_ = false;
}

void WorkListWalk::RowStates(int b, int s, int k)
{
    const int sista = static_cast<int>(rowTimes_.size()) - 1;
    const int tk = T(k);
    // Only the span of row k counts, tk ≤ s < T(k + 1); the last row has no span.
    if (k >= sista || !(tk <= s && s < T(k + 1)))
        return;
    const WorkRowType &row = CurrentWorkRows[k];
    const OmgType &batch = CurrentBatch;
    const int kt = CurrentCrop.KulturTyp;
    // Crop type 1 stays in the harvest set over a harvesting row's whole span. Types 2..7 are in
    // it only in the span's first period, and any other type keeps its earlier state.
    if (kt == 1)
        SetMember(states_.Harvest, b, row.Skord > 0);
    else if (kt >= 2 && kt <= 7)
        SetMember(states_.Harvest, b, tk == s && row.Skord > 0);
    // Routine sets change only in a span's first period, so sets seeded by MarkBatches for Beg
    // hold until the batch reaches a row starting in a listed period.
    if (tk == s && (kt == 2 || kt == 3 || kt == 5)) {
        SetMember(states_.Routine1, b, row.RutArb1 > 0);
        if (kt != 5) {
            SetMember(states_.Routine2, b, row.RutArb2 > 0);
            SetMember(states_.Routine3, b, row.RutArb3 > 0);
        }
    }
    const auto continuous = [&](const QString &text, int type, double kult, double skord) {
        WorkLine line;
        line.Text = choice_.Special ? text.left(kSpecialTextLength) : text;
        line.MomTyp = type;
        line.Kulturtim = kult;
        line.Skordtim = skord;
        WriteLine(b, s, line);
        writer_.ContinuousLineEnd();
    };
    // A sales line comes only after the span's first period, where the row's own task line carries
    // the harvest text.
    if (states_.Harvest.Contains(b) && tk < s) {
        const HarvestFigures h = CalcHarvestText(row, batch, kt);
        continuous(QStringLiteral("Försäljning") + h.Text, 9, 0, h.Hours);
    }
    // Routine lines take the fixed types 91, 92 and 93 (the sales line takes 9), with the row's
    // routine figure times Antal as culture hours; type 5 uses a fixed text instead of RutRub1.
    if (states_.Routine1.Contains(b))
        continuous(kt == 5 ? QStringLiteral("Skötsel VH.   ") : CurrentCrop.RutRub1, 91,
                   row.RutArb1 * batch.Antal, 0);
    if (states_.Routine2.Contains(b))
        continuous(CurrentCrop.Rutrub2, 92, row.RutArb2 * batch.Antal, 0);
    if (states_.Routine3.Contains(b))
        continuous(CurrentCrop.Rutrub3, 93, row.RutArb3 * batch.Antal, 0);
}

} // namespace brumeo
