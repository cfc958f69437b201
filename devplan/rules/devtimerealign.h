#pragma once

// Realigning line-production batches to their crop's development-time
// table. A batch is anchored at its end (harvest) day TmSSlut; its start
// and its first two move points follow from the table's row for its harvest
// week (HarvestWeekText: the week of the day it shows as its harvest, a
// Sunday counted to the following week), as a new batch's: start = end -
// UtvTid days, first move = start + TidIGro, second move = start +
// UtvInnanRannor, the days counted in the plan's own periods as a new
// batch's are (a week or month plan rounds them to whole periods). The end
// never changes.
//
// Every command is one transaction and works on one lane and crop key
// (HGrupp, IDK) with bound values. A batch whose end is not on the time
// axis, or whose new points would leave it, is left as it is and named in
// the command's report; the other batches are realigned.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brumeo {

class Connection;

// The days of one development-time row.
struct DevTimes {
    int UtvTid = 0;         // start to harvest
    int TidIGro = 0;        // in the germination chamber
    int UtvInnanRannor = 0; // before the gutters
};

// The row of crop (HGrupp, IDK) for the harvest week of the end period Slut;
// nothing when the crop has no such row or Slut is no period.
std::optional<DevTimes> DevTimesOfHarvest(Connection &Conn, const QString &HGrupp,
                                          const QString &IDK, const QString &Slut);

enum class RealignOutcome { Done, NoBatch, OffAxis };

// JusteraOmg: realigns batch Recnum to Times. Its house rows 1, 2 and 3 (as
// far as it has them) get the start, the first and the second move; the
// batch gets its identifier from the new start and its end, TmSStart and
// TmSUtv0, TmSDel1/TmSSdel1, TmSDel2/TmSSdel2 and TmSBel1b (the first move)
// and, with DayCounts, UtvTid and BkTid (days from the start to the end and
// to the second move). Two moves in one period keep the first alone (the
// second is closed up; row 3 still gets its time). A second move before
// the first, or one past the batch's end or a later move of it, breaks the
// rule of a batch's time points (core/rules/batchtimes.h): the plan's
// database refuses the write (DbError), and nothing is written. When the
// two moves change the batch's number of
// phases, each phase keeps its houses in its new slot range (its house
// choice, house-row texts and used slots are stored) and HousesLeftOut gets
// the note naming the houses a phase had no room for. Nothing is written
// when the batch is missing or a point would leave the axis.
RealignOutcome JusteraOmg(Connection &Conn, int Recnum, const DevTimes &Times, bool DayCounts,
                          QString *HousesLeftOut = nullptr);

// What a realignment did: the batches realigned, those left because a
// point would leave the axis ("IDK ID"), the batch without a
// development-time row that stopped the command, with nothing changed, and
// its harvest week, and the houses that a realigned batch's phases had no
// more room for ("IDK ID: " and the note).
struct RealignReport {
    int Realigned = 0;
    QStringList OffAxis;
    QString MissingRow;
    QStringList HousesLeftOut;
    QString MissingWeek;
};

// The closing message of a report: "Utvecklingstidsrad saknas för
// skördevecka " (naming the week and the batch), or the batches left off the
// axis and the houses left out; empty when all went well.
QString RealignMessage(const RealignReport &Report);

// "Justera aktuell omgång": batch Recnum with the row of its harvest week.
RealignReport RealignBatch(Connection &Conn, int Recnum, bool DayCounts);

// "Justera alla omgångar": every batch of lane Lane in end order, each with
// its own crop's row. A batch without a row stops the command and nothing
// is changed. Status gets "IDK" + "ID" of each batch.
RealignReport RealignLaneBatches(Connection &Conn, const QString &Lane,
                                 const std::function<void(const QString &)> &Status = {});

// "Synkronisera med omgångar": every batch of crop (HGrupp, IDK) harvested
// in week Week (the batches whose own realignment takes that week's row: in
// a day plan those ending from the Sunday before the week to its Saturday),
// with Times. Nothing when Week is no week text.
RealignReport SyncWeekBatches(Connection &Conn, const QString &HGrupp, const QString &IDK,
                              const QString &Week, const DevTimes &Times);

// "Omräkning av kulturtid": stores UtvTid (start to end) and BkTid (start to
// house row 3) of every batch of lane Lane where they differ. A batch
// without row 3 or with a point that is no day keeps its counts. Returns
// the number of batches changed.
int RecountLaneDayCounts(Connection &Conn, const QString &Lane,
                         const std::function<void(const QString &)> &Status = {});

} // namespace brumeo
