#pragma once

// The grower's diary of the open plan: one entry per period of the time
// axis (table Dagbok) with three free texts, and for each period two logs,
// the plant-protection log (Sprutbok) and the fertiliser-water log
// (Vattenbok), whose rows are numbered 1, 2, 3 ... within their period
// (RadNr, unique per period).
//
// Rules of the logs:
// - A row inserted on a row takes that row's number; the rows from there on
//   move up by one. The move waits for the new row's post: cancelling the
//   row undoes it.
// - A row appended after the last takes the next number and is kept only
//   with a day (Datum). Posted without one it is dropped; when something
//   else was typed into it the user is asked first, and "No" keeps it open.
// - Deleting a row closes the gap; the row and the renumbering are written
//   together.
// Changing the period (or leaving the diary) first posts every pending row,
// so nothing typed is dropped without the user's word.

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QDate>
#include <QString>

namespace brumeo {

class Connection;

enum class DiaryLog { PlantProtection, FertiliserWater };

class DiaryBook {
public:
    explicit DiaryBook(Connection &Conn);
    DiaryBook(const DiaryBook &) = delete;
    DiaryBook &operator=(const DiaryBook &) = delete;

    Dataset TbDagbok;     // Dagbok, by TPkt
    Dataset TbSprutbok;   // Sprutbok, detail of TbDagbok (TPkt), by RadNr
    Dataset TbVattenbok;  // Vattenbok, detail of TbDagbok (TPkt), by RadNr
    DataSource DagbokSrc; // the entry the logs follow

    Dataset &Log(DiaryLog Which);

    // Opens the datasets that are closed; closes all three (pending rows
    // are dropped: settle them first).
    void Open();
    void Close();
    bool Active() const { return TbDagbok.Active(); }

    // The period of the current entry; empty when the diary is empty.
    QString Period() const;

    // Posts every pending row: the logs' rows, then the entry. False when
    // a row stays open because the user chose to keep it (a log row
    // without a day). Errors of a post pass on, the row still open.
    bool Settle();

    // Goes to the entry of Period, creating it when missing, after
    // settling the pending rows. False (nothing moved) when a row stays
    // open. The period is taken as given: the caller offers periods of
    // the time axis.
    bool GoToPeriod(const QString &Period);
    // GoToPeriod(the current period: today's when it lies within the plan,
    // else the plan's first, PlanViewPeriodText).
    bool GoToCurrentPeriod();
    // Where the diary opens: the current period's entry when there is one,
    // else the last entry.
    void ShowToday();

    // A log row with its number (RadNr) of the current period, or none.
    bool LocateRow(DiaryLog Which, int RadNr);

private:
    void AttachLogRules(DiaryLog Which);
    void LogBeforeInsert(DiaryLog Which);
    void LogAfterInsert(DiaryLog Which);
    void LogBeforePost(DiaryLog Which);
    void LogAfterPost(DiaryLog Which);
    void LogBeforeDelete(DiaryLog Which);
    void LogAfterDelete(DiaryLog Which);

    Connection &conn_;
    struct PendingRow {
        int RadNr = 0;
        bool appended = false; // kept only with a day
        bool inPlace = false;  // the rows after it moved up, held until its post
    };
    PendingRow pending_[2];
    int deletedRadNr_[2] = {0, 0};
};

// The table of a log.
const char *LogTable(DiaryLog Which);

// Moves every row of Period in the log whose number is From or more by
// Delta (+1 opens a gap, -1 closes one). The numbers are unique within a
// period, so the rows pass through negative numbers on the way.
void ShiftLogRows(Connection &Conn, DiaryLog Which, const QString &Period, int From, int Delta);

// The next free number of the log in Period (1 when it has no rows).
int NextLogRadNr(Connection &Conn, DiaryLog Which, const QString &Period);

// A day as a log keeps it: two-digit year, month and day ("110315").
QString LogDayText(QDate Day);

// The caption of the diary on the entry of Period: in a plan of days
// "Dagbok " + the weekday + " vecka " + the ISO week ("Dagbok onsdag
// vecka 11"), otherwise "Dagbok".
QString DiaryCaption(const QString &Period, int PeriodsPerYear);

} // namespace brumeo
