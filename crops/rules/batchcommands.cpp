/*
 * Carries out the commands that touch many batches at once: a series of copies of one batch,
 * deleting a crop's batches that start in a period range, and shifting every batch along the time
 * axis. Each checks its refusals first and shows a message, then does its writes in one
 * transaction. When a command is abandoned, the transaction is rolled back and ForgetRolledBack
 * requeries the open batch datasets and closes the builder's dataset. During a series,
 * CountersGuard also puts back the batch counter and OmgSeqPos. The series drives the builder
 * through InsertOmg and times each copy from the template or by shifting it.
 */
#include "crops/rules/batchcommands.h"
#include "crops/rules/plandatamarks.h"

#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "core/rules/ordernumbers.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchorder.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchproposals.h"
#include "crops/rules/batchshift.h"
#include "crops/rules/batchstate.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

// The batch counters and the order place as they were before a command,
// put back when it is abandoned.
struct CountersGuard {
    // Captured when the guard is made, before any batch of the command is inserted.
    GNTyp batches = Gnd.GN[kGNBatches];
    int seqPos = OmgSeqPos;
    bool done = false;
    ~CountersGuard()
    {
        // Unless done is set at the very end of a finished series, leaving scope restores both
        // values, also when an exception passes through.
        if (!done) {
            Gnd.GN[kGNBatches] = batches;
            OmgSeqPos = seqPos;
        }
    }
};

// The batch datasets saw rows that a rollback took away.
void ForgetRolledBack(TMastData &Mast)
{
    // Only open datasets are requeried. The builder's TbOmgK is closed instead, so its next user
    // reopens it through PositionOn.
    for (Dataset *ds : {&Mast.TbOmg, &Mast.TbAllaOmg, &Mast.TbOmgR})
        if (ds->Active())
            ds->Requery();
    if (KData)
        KData->TbOmgK.Close();
}

QString Text(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

bool SeriesSourceReady(Connection &Conn, const QString &HGrupp, const QString &IDK, bool HasBatch)
{
    if (!HasBatch) {
        ShowInfoText(ProgramText("Minst en omgång måste finnas om kopiering ska kunna utföras!",
                                 "At least one batch must be created before copying!"));
        return false;
    }
    const int templates =
        Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Odl WHERE HGrupp=? AND IDK=?"),
                        {HGrupp, IDK})
            .toInt();
    if (templates == 0) {
        ShowInfoText(ProgramText("Odlingsmall saknas för denna kultur!",
                                 "Growing pattern is missing for this crop!"));
        return false;
    }
    return true;
}

QString SeriesOrderProblem(const QString &First, const QString &Last)
{
    const int first = PeriodTextToIndex(First.trimmed());
    const int last = PeriodTextToIndex(Last.trimmed());
    // No message when either text is unknown (0) or the order is fine; only a last period before
    // the first is refused. Equal periods give one pass.
    if (first == 0 || last == 0 || last >= first)
        return {};
    return ProgramText("Den sista perioden %1 ligger före den första %2: serien ger inga "
                       "omgångar.",
                       "The last period %1 lies before the first %2: the series makes no "
                       "batches.")
        .arg(Last.trimmed(), First.trimmed());
}

BatchSeriesResult MakeBatchSeries(TMastData &Mast, const BatchSeriesRequest &Request)
{
    Connection &conn = Mast.ADOConn;
    BatchSeriesResult result;
    // Refused below 1, which also keeps the division in passes from dividing by zero.
    if (Request.Interval < 1) {
        ShowInfoText(
            ProgramText("Intervallet måste vara minst 1.", "The interval must be at least 1."));
        return result;
    }
    const int iF = PeriodTextToIndex(Request.First.trimmed());
    const int iL = PeriodTextToIndex(Request.Last.trimmed());
    if (iF == 0 || iL == 0) {
        ShowInfoText(UndefinedPeriodMessage());
        return result;
    }
    if (const QString problem = SeriesOrderProblem(Request.First, Request.Last);
        !problem.isEmpty()) {
        ShowInfoText(problem);
        return result;
    }
    Statement src = conn.prepare(
        QStringLiteral("SELECT HGrupp, IDK, TmSStart, TmSSlut, Antal FROM Omg WHERE Recnum=?"));
    src.bind({Request.Source});
    if (!src.step())
        throw ModelError(QStringLiteral("Omgången som skulle kopieras finns inte i planen."));
    const QString group = Text(src.columnValue(0));
    const QString crop = Text(src.columnValue(1));
    const int S = PeriodTextToIndex(Text(src.columnValue(2)));
    const int E = PeriodTextToIndex(Text(src.columnValue(3)));
    const double antal = src.columnDouble(4);
    src.reset();
    if (S == 0 || E == 0) {
        ShowInfoText(UndefinedPeriodMessage());
        return result;
    }
    // The axis must reach past the last copy. For source start S 20, end E 30 and last period iL
    // 100, it needs more than 30 + 100 − 20 + 10 = 120 entries.
    if (!(E + iL - S + 10 < TimeAxisCount())) {
        ShowInfoText(ProgramText("Tidsaxeln MÅSTE förlängas. Kopieringen kan ej utföras",
                                 "Time axis MUST be be extended before copying can be made"));
        return result;
    }
    // For example, iF 10, iL 20 and interval 3 give 10 / 3 + 1 = 4 passes, at periods 10, 13, 16
    // and 19.
    const int passes = (iL - iF) / Request.Interval + 1;
    // The whole series or nothing: every copy its passes make must fit.
    int copies = 0;
    // Only passes on a chosen weekday make a copy. The limit check counts copies, while the room
    // made in the order counts passes.
    for (int i = 0; i < passes; ++i)
        copies += WeekdayChosen(Request.Weekdays,
                                TimeAxis[static_cast<std::size_t>(iF + i * Request.Interval)].TmSW)
                      ? 1
                      : 0;
    if (const QString refusal = BatchRoomRefusal(
            ProgramText("Skapa omgångar för rullande kulturer", "Create batches of rolling crops"),
            BatchRoomOf(conn, copies));
        !refusal.isEmpty()) {
        ShowInfoText(refusal);
        return result;
    }
    const bool templates = Gnd.MallTyp > 0;
    // The template of the source batch's own crop (its group and code),
    // whichever group is current.
    if (templates && !DataModule3->LoadOdl(crop, group))
        return result;

    // One below the crop's next free number, so each copy takes lastNr + 1.
    int lastNr = NextBatchNumber(conn, group, crop) - 1;
    CountersGuard counters;
    Transaction tx(conn);
    // CopyingOmg is set while the copies are made; both undo and the success path restore its
    // earlier value.
    const bool copying = CopyingOmg;
    CopyingOmg = true;
    // Restores the flag, rolls back, drops the rolled-back rows from the open datasets and clears
    // the status line.
    const auto undo = [&] {
        CopyingOmg = copying;
        tx.rollback();
        ForgetRolledBack(Mast);
        ShowStatus(QString());
    };
    bool abandoned = false;
    std::vector<NewBatchStart> made;
    try {
        // Room for every copy the series may make: the batches from the
        // place on move up by that many, whatever their numbers.
        MakeRoomInOrder(conn, Request.Place, passes);
        // The first copy takes the place itself; the builder's after-insert event advances
        // OmgSeqPos for each batch.
        OmgSeqPos = Request.Place;
        // Each copy is made from the copy before it; the first is made from the source batch.
        int org = Request.Source;
        for (int i = 0; i < passes && !abandoned; ++i) {
            ShowStatus(QStringLiteral("Omgång ") + QString::number(i + 1)
                       + QStringLiteral(" skapas. Vänta ....."));
            const int t = iF + i * Request.Interval;
            if (!WeekdayChosen(Request.Weekdays, TimeAxis[static_cast<std::size_t>(t)].TmSW))
                continue;
            // Refused at the limit (its message) all the same, the series
            // is not left half made.
            if (!InsertOmg(org, lastNr + 1)) {
                abandoned = true;
                break;
            }
            ++lastNr;
            TKData &k = *KData;
            // The batch just made becomes the source of the next copy.
            org = k.TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
            if (templates) {
                // The template is reloaded when the loaded one is no longer of the source's group
                // and crop; a failed load abandons the series.
                if (!TDataModule3::TemplateIsOf(group, crop)
                    && !DataModule3->LoadOdl(crop, group))
                    abandoned = true;
                else
                    abandoned = !k.HamtaMallVardenK(TimeAxis[static_cast<std::size_t>(t)].W, true,
                                                    antal, Request.DataView);
            } else {
                // The clone starts where the copy before it started: move it
                // to its own reference period.
                const int cloneStart = PeriodTextToIndex(
                    k.TbOmgK.FieldByName(QStringLiteral("TmSStart")).AsString().trimmed());
                // For example, pass period t 40 and clone start 37 shift the clone by 3 periods.
                abandoned = !k.HamtaVeckaK(t - cloneStart);
            }
            if (abandoned)
                break;
            // ID and start of each copy, kept for the warning about copies timed outside the plan.
            made.push_back({Text(k.TbOmgK.FieldValue(QStringLiteral("ID"))),
                            Text(k.TbOmgK.FieldValue(QStringLiteral("TmSStart")))});
            ++result.Made;
            // The counters rise only for copies that are made and timed; the guard takes them back
            // if the series is abandoned.
            ++Gnd.GN[kGNBatches].N;
            ++Gnd.GN[kGNBatches].L;
        }
        if (!abandoned) {
            // PackaRnum runs only for a complete series, inside the transaction before the commit.
            PackaRnum();
            tx.commit();
        }
    } catch (...) {
        // Any exception, SilentAbort from the template timing included, rolls everything back
        // before it is passed on.
        undo();
        throw;
    }
    if (abandoned) {
        undo();
        // Even copies counted in Made are discarded with the rollback, so the default result is
        // given.
        return BatchSeriesResult{};
    }
    CopyingOmg = copying;
    counters.done = true;
    if (KData)
        KData->TbOmgK.Close();
    ShowStatus(QString());
    result.Done = true;
    // The number of the last copy made.
    result.LastOmgNr = lastNr;
    // Copies timed outside the plan are kept, and the grower told so once.
    if (const QString outside = SeriesOutsidePlanText(made); !outside.isEmpty())
        ShowWarning(outside);
    return result;
}

namespace {

// The range is compared on the start texts of the crop's batches in the group, both ends included.
const char *const kRangeWhere =
    " FROM Omg WHERE HGrupp=? AND IDK=? AND TmSStart >= ? AND TmSStart <= ?";

int BatchesInRange(Connection &Conn, const BatchRangeDeleteRequest &Request)
{
    return Conn
        .queryValue(QStringLiteral("SELECT COUNT(*)") + QLatin1String(kRangeWhere),
                    {Request.HGrupp, Request.IDK, Request.From.trimmed(), Request.To.trimmed()})
        .toInt();
}

} // namespace

BatchRangeDeleteProblem BatchRangeDeleteRefusal(Connection &Conn,
                                                const BatchRangeDeleteRequest &Request)
{
    using Field = BatchRangeDeleteProblem::Field;
    const QString from = Request.From.trimmed();
    const QString to = Request.To.trimmed();
    // An unknown period is pinned to the field that holds it.
    if (ParsePeriodText(from) == 0)
        return {Field::From, UndefinedPeriodMessage()};
    if (ParsePeriodText(to) == 0)
        return {Field::To, UndefinedPeriodMessage()};
    if (QString problem = RangeOrderProblem(
            from, to, false, ProgramText("ingen omgång raderas.", "no batch would be deleted."));
        !problem.isEmpty())
        return {Field::To, problem};
    // A valid range with no batch in it is refused on the From field.
    if (BatchesInRange(Conn, Request) == 0)
        return {Field::From, ProgramText("Ingen omgång av kulturen startar mellan ",
                                         "No batch of the crop starts between ")
                                 + from + ProgramText(" och ", " and ") + to + QStringLiteral(".")};
    return {};
}

std::optional<int> DeleteBatchRange(Connection &Conn, const BatchRangeDeleteRequest &Request)
{
    if (const BatchRangeDeleteProblem problem = BatchRangeDeleteRefusal(Conn, Request);
        problem.At != BatchRangeDeleteProblem::Field::None) {
        ShowInfoText(problem.Text);
        return std::nullopt;
    }
    const QString from = Request.From.trimmed();
    const QString to = Request.To.trimmed();
    const SqlParams range{Request.HGrupp, Request.IDK, from, to};
    const QString where = QLatin1String(kRangeWhere);
    const int count = BatchesInRange(Conn, Request);
    const QString question = count == 1 ? ProgramText("Ska 1 omgång av ", "Delete 1 batch of ")
                                        : ProgramText("Ska ", "Delete ") + QString::number(count)
                                              + ProgramText(" omgångar av ", " batches of ");
    if (!AskYes(question + Request.IDK + ProgramText(" raderas?", "?")))
        return std::nullopt;

    ShowStatus(QStringLiteral("Raderar omgångar "));
    // Read before the delete: the order place of the crop's last batch before the current one is
    // handed back, or 1 when there is none.
    const QVariant before = Conn.queryValue(
        QStringLiteral("SELECT MAX(Rnum) FROM Omg WHERE HGrupp=? AND IDK=? AND Rnum < ?"),
        {Request.HGrupp, Request.IDK, Request.CurrentRnum});
    Transaction tx(Conn);
    Conn.execute(QStringLiteral("DELETE") + where, range);
    // The batch order is renumbered in the same transaction as the delete.
    RenumberDense(Conn, OrderTable::Batches);
    tx.commit();
    ShowStatus(QString());
    return before.isNull() ? 1 : before.toInt();
}

std::optional<int> ShiftAllBatches(TMastData &Mast, int Steps)
{
    // A shift by nothing moves nothing: no batch is stored, so no mark of
    // the plan (the area planning done among them) changes.
    if (Steps == 0)
        return 0;
    Connection &conn = Mast.ADOConn;
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    Dataset batches(&conn);
    batches.Name = QStringLiteral("ShiftedBatches");
    // The first condition lets every batch through when the current group is '0'; otherwise only
    // that group's batches pass. Rows come in crop order, then batch order.
    batches.SetSQL(QStringLiteral("SELECT * FROM Omg WHERE ?='0' OR HGrupp=?"
                                  " ORDER BY (SELECT Klt.Rnum FROM Klt WHERE Klt.HGrupp=Omg.HGrupp"
                                  " AND Klt.IDK=Omg.IDK), Rnum"),
                   {group, group});
    // Each post runs the batch post rules wrapped by MarkingAhead, and the after-post rule follows
    // it.
    batches.BeforePost =
        MarkingAhead(CropDataChange::Post, [&Mast](Dataset &ds) { TbOmgBeforePost(Mast, ds); });
    batches.AfterPost = [&Mast](Dataset &ds) { TbOmgAfterPost(Mast, ds); };
    batches.Open();
    int moved = 0;
    Transaction tx(conn);
    try {
        for (batches.First(); !batches.Eof(); batches.Next()) {
            ++moved;
            ShowStatus(QStringLiteral("Flyttar ")
                       + batches.FieldByName(QStringLiteral("IDK")).AsString().trimmed()
                       + QLatin1Char(' ')
                       + batches.FieldByName(QStringLiteral("ID")).AsString().trimmed());
            // A refusal names the batch with its lane where another lane
            // has a crop of the code.
            const auto head = [&conn, &batches] {
                return TextInLanguage("Omgång %1 kan inte flyttas.\n",
                                      "Batch %1 cannot be moved.\n")
                    .arg(BatchNameOf(conn, batches));
            };
            // One batch that cannot move rolls back every shift made before it and gives no count.
            if (!ShiftBatchTimes(batches, Steps, PostShiftedBatch, head)) {
                tx.rollback();
                ForgetRolledBack(Mast);
                ShowStatus(QString());
                return std::nullopt;
            }
        }
        tx.commit();
    } catch (...) {
        tx.rollback();
        ForgetRolledBack(Mast);
        ShowStatus(QString());
        throw;
    }
    ShowStatus(QString());
    // BatchesWritten is called only when at least one batch was moved.
    if (moved > 0)
        Mast.BatchesWritten();
    return moved;
}

} // namespace brumeo
