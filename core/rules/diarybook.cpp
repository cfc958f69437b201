/*
 * Runs the diary: a dataset of entries, one per period, with the two logs as its detail datasets,
 * plus the rules that keep each log's RadNr dense within a period. AttachLogRules hooks every
 * log's insert, post, cancel and delete. An insert records a PendingRow that the post hooks read
 * and then clear. Deletes write through the connection inside a transaction and then requery.
 * GoToPeriod settles pending rows before it moves, and it moves nowhere when a row stays open.
 */
#include "core/rules/diarybook.h"

#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

#include <utility>

namespace brumeo {

namespace {

// Slot of a log in pending_ and deletedRadNr_: 0 for the plant-protection log, 1 for the
// fertiliser-water log.
int Index(DiaryLog Which)
{
    return Which == DiaryLog::PlantProtection ? 0 : 1;
}

// A row counts as pending while its dataset is open and in Edit or Insert.
bool Pending(const Dataset &ds)
{
    return ds.Active() && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert);
}

// Whether anything but the row's period, number and day was typed.
bool HasContentBesidesDay(const Dataset &Log)
{
    for (int i = 0; i < Log.FieldCount(); ++i) {
        const Field &f = Log.Fields(i);
        const QString name = f.FieldName();
        if (f.Kind() != FieldKind::Data
            || name.compare(QLatin1String("Recnum"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("TPkt"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("RadNr"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0)
            continue;
        // Only data fields count, and a value of blanks alone counts as nothing typed.
        if (!f.IsNull() && !f.AsString().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

const char *LogTable(DiaryLog Which)
{
    return Which == DiaryLog::PlantProtection ? "Sprutbok" : "Vattenbok";
}

void ShiftLogRows(Connection &Conn, DiaryLog Which, const QString &Period, int From, int Delta)
{
    const QString table = QString::fromLatin1(LogTable(Which));
    Transaction transaction(Conn);
    // Both passes run in one transaction. The first gives each moved row the negative of its new
    // number, so with From 3 and Delta +1 rows 3 and 4 become -4 and -5 and never collide with a
    // positive number. The second pass turns every negative row back, giving 4 and 5.
    Conn.execute(QStringLiteral("UPDATE %1 SET RadNr = -(RadNr + ?) WHERE TPkt = ? AND RadNr >= ?")
                     .arg(table),
                 {Delta, Period, From});
    Conn.execute(
        QStringLiteral("UPDATE %1 SET RadNr = -RadNr WHERE TPkt = ? AND RadNr < 0").arg(table),
        {Period});
    transaction.commit();
}

int NextLogRadNr(Connection &Conn, DiaryLog Which, const QString &Period)
{
    const QVariant last = Conn.queryValue(QStringLiteral("SELECT MAX(RadNr) FROM %1 WHERE TPkt = ?")
                                              .arg(QString::fromLatin1(LogTable(Which))),
                                          {Period});
    // MAX over no rows is NULL, so an empty period starts at 1; a period whose highest row is 7
    // gives 8.
    return last.isNull() ? 1 : last.toInt() + 1;
}

QString LogDayText(QDate Day)
{
    // The year modulo 100 keeps its last two digits, and each part is zero-padded to two digits.
    return QStringLiteral("%1%2%3")
        .arg(Day.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(Day.month(), 2, 10, QLatin1Char('0'))
        .arg(Day.day(), 2, 10, QLatin1Char('0'));
}

QString DiaryCaption(const QString &Period, int PeriodsPerYear)
{
    const QString title = TextInLanguage("Dagbok", "Diary");
    // Only a plan of days gets a weekday; in other plans, or when the text gives no valid day, the
    // plain title is returned.
    const Day day = PeriodKindOf(PeriodsPerYear) == PeriodKind::Day
                        ? Period::FromText(PeriodKind::Day, Period).AsDay()
                        : Day();
    if (!day.IsValid())
        return title;
    static const char *const swedish[] = {"måndag", "tisdag", "onsdag", "torsdag",
                                          "fredag", "lördag", "söndag"};
    static const char *const english[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
    // Both name tables run Monday to Sunday, so Weekday is used as an index 0 to 6 from Monday.
    const int weekday = day.Weekday();
    return title + QLatin1Char(' ') + TextInLanguage(swedish[weekday], english[weekday])
           + TextInLanguage(" vecka ", " week ") + QString::number(day.Week().Number());
}

// ---- The diary -------------------------------------------------------------

DiaryBook::DiaryBook(Connection &Conn)
    : TbDagbok(&Conn), TbSprutbok(&Conn), TbVattenbok(&Conn), conn_(Conn)
{
    TbDagbok.Name = QStringLiteral("TbDagbok");
    TbDagbok.SetSQL(QStringLiteral("SELECT * FROM Dagbok ORDER BY TPkt"));
    TbSprutbok.Name = QStringLiteral("TbSprutbok");
    TbSprutbok.SetSQL(QStringLiteral("SELECT * FROM Sprutbok ORDER BY TPkt, RadNr"));
    TbVattenbok.Name = QStringLiteral("TbVattenbok");
    TbVattenbok.SetSQL(QStringLiteral("SELECT * FROM Vattenbok ORDER BY TPkt, RadNr"));
    DagbokSrc.SetDataSet(&TbDagbok);
    for (DiaryLog which : {DiaryLog::PlantProtection, DiaryLog::FertiliserWater}) {
        // Each log follows the current entry by TPkt, so it shows only that period's rows.
        Log(which).SetMasterSource(&DagbokSrc, QStringLiteral("TPkt"), QStringLiteral("TPkt"));
        AttachLogRules(which);
    }
    // A new entry is the current period's; a second entry for a period is
    // refused.
    TbDagbok.BeforeInsert = [](Dataset &ds) {
        // A non-null lookup means the current period already has an entry; the insert ends with no
        // message.
        if (!ds.Lookup(QStringLiteral("TPkt"), {PlanViewPeriodText().trimmed()},
                       QStringLiteral("TPkt"))
                 .isNull())
            throw SilentAbort{};
    };
    TbDagbok.OnNewRecord = [](Dataset &ds) {
        ds.FieldByName(QStringLiteral("TPkt")).SetAsString(PlanViewPeriodText());
    };
    TbDagbok.AfterDelete = [this](Dataset &) {
        // The logs of the entry went with it.
        for (Dataset *log : {&TbSprutbok, &TbVattenbok})
            if (log->Active())
                log->Requery();
    };
}

Dataset &DiaryBook::Log(DiaryLog Which)
{
    return Which == DiaryLog::PlantProtection ? TbSprutbok : TbVattenbok;
}

void DiaryBook::Open()
{
    for (Dataset *ds : {&TbDagbok, &TbSprutbok, &TbVattenbok})
        if (!ds->Active())
            ds->Open();
}

void DiaryBook::Close()
{
    for (Dataset *ds : {&TbSprutbok, &TbVattenbok, &TbDagbok})
        ds->Close();
    // Forgets both logs' insert state so the next open starts clean.
    pending_[0] = pending_[1] = PendingRow{};
}

QString DiaryBook::Period() const
{
    if (!TbDagbok.Active() || TbDagbok.IsEmpty())
        return {};
    return TbDagbok.FieldByName(QStringLiteral("TPkt")).AsString().trimmed();
}

bool DiaryBook::Settle()
{
    for (Dataset *log : {&TbSprutbok, &TbVattenbok}) {
        if (!Pending(*log))
            continue;
        try {
            // A SilentAbort from the post rules, such as the user keeping a dayless row, is
            // swallowed here; the row still being pending afterwards is what reports it. Any other
            // error passes on.
            log->CheckBrowseMode();
        } catch (const SilentAbort &) {}
        if (Pending(*log))
            return false;
    }
    // The entry is posted only after both logs have left edit.
    if (Pending(TbDagbok))
        TbDagbok.Post();
    return true;
}

bool DiaryBook::GoToPeriod(const QString &Period)
{
    const QString period = Period.trimmed();
    if (period.isEmpty() || !Settle())
        return false;
    if (TbDagbok.Locate(QStringLiteral("TPkt"), period))
        return true;
    // A missing entry is inserted straight through the connection, then requeried so the dataset
    // can locate it.
    conn_.execute(QStringLiteral("INSERT INTO Dagbok (TPkt) VALUES (?)"), {period});
    TbDagbok.Requery();
    TbDagbok.Locate(QStringLiteral("TPkt"), period);
    return true;
}

bool DiaryBook::GoToCurrentPeriod()
{
    return GoToPeriod(PlanViewPeriodText());
}

void DiaryBook::ShowToday()
{
    // Unlike GoToPeriod, this neither settles rows nor creates an entry.
    if (!TbDagbok.Locate(QStringLiteral("TPkt"), PlanViewPeriodText().trimmed()))
        TbDagbok.Last();
}

bool DiaryBook::LocateRow(DiaryLog Which, int RadNr)
{
    return Log(Which).Locate(QStringLiteral("RadNr"), RadNr);
}

// ---- Rules of the logs -------------------------------------------------------

void DiaryBook::AttachLogRules(DiaryLog Which)
{
    Dataset &log = Log(Which);
    log.BeforeInsert = [this, Which](Dataset &) { LogBeforeInsert(Which); };
    log.AfterInsert = [this, Which](Dataset &) { LogAfterInsert(Which); };
    log.BeforePost = [this, Which](Dataset &) { LogBeforePost(Which); };
    log.AfterPost = [this, Which](Dataset &) { LogAfterPost(Which); };
    // A cancelled insert leaves no number behind for the next post.
    log.AfterCancel = [this, Which](Dataset &) { pending_[Index(Which)] = PendingRow{}; };
    log.BeforeDelete = [this, Which](Dataset &) { LogBeforeDelete(Which); };
    log.AfterDelete = [this, Which](Dataset &) { LogAfterDelete(Which); };
}

void DiaryBook::LogBeforeInsert(DiaryLog Which)
{
    // A row belongs to a stored entry.
    if (TbDagbok.IsEmpty() || TbDagbok.State() == DatasetState::Insert)
        throw SilentAbort{};
    Dataset &log = Log(Which);
    PendingRow &row = pending_[Index(Which)];
    row = PendingRow{};
    const QString period = Period();
    // An appended row takes the table's highest number for the period plus one.
    if (log.IsAppending() || log.IsEmpty()) {
        row.RadNr = NextLogRadNr(conn_, Which, period);
        row.appended = true;
        return;
    }
    // In place: inserting on row 3 of rows 1 to 5 gives the new row 3, and the old rows 3 to 5
    // become 4 to 6. The shift is held until the post, so a cancel undoes it; locating the old
    // row, now 4, makes the new row go before it.
    row.RadNr = log.FieldByName(QStringLiteral("RadNr")).AsInteger();
    row.inPlace = true;
    log.HoldChangesUntilPost();
    ShiftLogRows(conn_, Which, period, row.RadNr, +1);
    // The new row goes before the row that now carries the next number.
    log.Requery();
    LocateRow(Which, row.RadNr + 1);
}

void DiaryBook::LogAfterInsert(DiaryLog Which)
{
    // Writes the number chosen in LogBeforeInsert into the new row.
    Log(Which).FieldByName(QStringLiteral("RadNr")).SetAsInteger(pending_[Index(Which)].RadNr);
}

void DiaryBook::LogBeforePost(DiaryLog Which)
{
    Dataset &log = Log(Which);
    // Only appended rows need a day; edits and in-place inserts post as typed.
    if (log.State() != DatasetState::Insert || !pending_[Index(Which)].appended)
        return;
    const Field &day = log.FieldByName(QStringLiteral("Datum"));
    if (!day.IsNull() && !TrimDash(day.AsString()).isEmpty())
        return;
    // The question's Yes (the default button) is the answer that loses
    // nothing: the row stays open for its day; only No removes it.
    if (HasContentBesidesDay(log)
        && Notices().Ask(TextInLanguage(
               "Raden saknar dag och kan inte sparas utan en. Ska raden behållas så att dagen "
               "kan fyllas i?",
               "The row has no day and cannot be saved without one. Keep the row to enter its "
               "day?"))
               != NoticeAnswer::No)
        throw SilentAbort{}; // stays open for the day
    // With nothing else typed, or on No, the row is cancelled and SilentAbort ends the post, so
    // nothing is written.
    log.Cancel();
    throw SilentAbort{};
}

void DiaryBook::LogAfterPost(DiaryLog Which)
{
    // The pending state is cleared before the refresh, whatever the refresh does.
    const PendingRow row = std::exchange(pending_[Index(Which)], PendingRow{});
    if (row.inPlace) {
        // The rows it moved show their new numbers.
        Log(Which).Refresh();
    }
}

void DiaryBook::LogBeforeDelete(DiaryLog Which)
{
    Dataset &log = Log(Which);
    // The number is read before the row is gone, for the shift and for LogAfterDelete.
    const int radNr = log.FieldByName(QStringLiteral("RadNr")).AsInteger();
    const QString period = Period();
    // The row and the closing of its gap are one change; the dataset's own
    // delete then finds nothing left.
    Transaction transaction(conn_);
    // The row's bookmark is used as its Recnum. Deleting row 3 of rows 1 to 5 shifts 4 and 5 down,
    // leaving 1 to 4.
    conn_.execute(
        QStringLiteral("DELETE FROM %1 WHERE Recnum = ?").arg(QString::fromLatin1(LogTable(Which))),
        {log.GetBookmark()});
    ShiftLogRows(conn_, Which, period, radNr + 1, -1);
    transaction.commit();
    deletedRadNr_[Index(Which)] = radNr;
}

void DiaryBook::LogAfterDelete(DiaryLog Which)
{
    // On the row that took the deleted one's number, or on the new last.
    Dataset &log = Log(Which);
    log.Requery();
    // Goes to the row now carrying the deleted number; when the last row was deleted no row has
    // it, so the dataset moves to the new last row.
    if (!LocateRow(Which, deletedRadNr_[Index(Which)]))
        log.Last();
}

} // namespace brumeo
