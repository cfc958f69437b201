/*
 * Implements the range updates: each ranged command first checks both ends with RangeTaken, then
 * writes the crop's batches in Omg with every value bound, returning Conn.changes() or a count.
 * RangeUpdateColumn reads one column of a query as trimmed texts, and the range proposals, start
 * lists, product codes and lane crops are built on it. MoveRangePlanting and ChangeRangeCropCode
 * read their batches first and then write inside one transaction. The other commands are single
 * UPDATE statements. Range ends are compared as texts, so they are trimmed before binding.
 */
#include "devplan/rules/batchrangeupdates.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/time/period.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <vector>

namespace brumeo {

namespace {

// Both ends are period texts; else the refusal is shown.
bool RangeTaken(const QString &From, const QString &To)
{
    // A zero code from ParsePeriodText means the text is no period. Both ends are parsed, so the
    // refusal comes before any write.
    if (ParsePeriodText(From) != 0 && ParsePeriodText(To) != 0)
        return true;
    ShowInfoText(UndefinedPeriodMessage());
    return false;
}

// Steps the statement and collects column 0 of every row, trimmed. No rows gives an empty list,
// which RangeFirstAndLast turns into nothing.
QStringList RangeUpdateColumn(Connection &Conn, const QString &Sql, const SqlParams &Params)
{
    Statement q = Conn.prepare(Sql);
    q.bind(Params);
    QStringList out;
    while (q.step())
        out << q.columnText(0).trimmed();
    return out;
}

// Column and Order are spliced into the SQL text and only the crop key is bound. The callers pass
// fixed column names. With a single batch, From equals To.
std::optional<PeriodRange> RangeFirstAndLast(Connection &Conn, const QString &Column,
                                        const QString &Order, const CropKey &Crop)
{
    const QStringList values = RangeUpdateColumn(
        Conn,
        QStringLiteral("SELECT %1 FROM Omg WHERE HGrupp=? AND IDK=? ORDER BY %2").arg(Column, Order),
        {Crop.HGrupp, Crop.IDK});
    if (values.isEmpty())
        return std::nullopt;
    return PeriodRange{values.first(), values.last()};
}

// The calendar day a time point of the plan begins on (a week's Monday, a
// month's 1st), so that days between two points count in any plan.
std::optional<int> RangeDayOfText(const QString &Text)
{
    // A text that parses to 0 gives nothing, so MoveRangePlanting leaves BkTid unchanged rather
    // than counting from a wrong day.
    const int code = ParsePeriodText(Text.trimmed());
    if (code == 0)
        return std::nullopt;
    return Period::OfPlanCode(code).FirstDay().Number();
}

} // namespace

std::optional<PeriodRange> CropEndRange(Connection &Conn, const CropKey &Crop)
{
    // Ends are ordered by Rnum, the planning order, so From is the first batch's end, which need
    // not be the earliest end.
    return RangeFirstAndLast(Conn, QStringLiteral("TmSSlut"), QStringLiteral("Rnum"), Crop);
}

std::optional<PeriodRange> CropStartRange(Connection &Conn, const CropKey &Crop)
{
    // Starts are ordered by themselves, so the range runs from the earliest start to the latest.
    return RangeFirstAndLast(Conn, QStringLiteral("TmSStart"), QStringLiteral("TmSStart"), Crop);
}

QStringList CropBatchStarts(Connection &Conn, const CropKey &Crop)
{
    QStringList starts = RangeUpdateColumn(
        Conn, QStringLiteral("SELECT TmSStart FROM Omg WHERE HGrupp=? AND IDK=? ORDER BY ID"),
        {Crop.HGrupp, Crop.IDK});
    // removeDuplicates keeps each first occurrence, so the identifier order of first appearances
    // is kept.
    starts.removeDuplicates();
    return starts;
}

QStringList ProductCodes(Connection &Conn)
{
    return RangeUpdateColumn(
        Conn, QStringLiteral("SELECT DISTINCT ProduktKod FROM Produkter ORDER BY ProduktKod"), {});
}

std::vector<CropKey> LaneCrops(Connection &Conn, const QString &HGrupp)
{
    std::vector<CropKey> crops;
    // The lane is trimmed both in the query and in each returned key, so the keys match what Klt
    // holds.
    for (const QString &code : RangeUpdateColumn(
             Conn, QStringLiteral("SELECT IDK FROM Klt WHERE HGrupp=? ORDER BY IDK"),
             {HGrupp.trimmed()}))
        crops.push_back({HGrupp.trimmed(), code});
    return crops;
}

std::optional<int> SetRangeMarketLimits(Connection &Conn, const CropKey &Crop, const QString &From,
                                        const QString &To, double MarknMin, double MarknMax)
{
    if (!RangeTaken(From, To))
        return std::nullopt;
    // A maximum above the threshold of no bound is that bound, as a post
    // stores it.
    if (MarknMax > kOpenMarketFrom)
        MarknMax = kOpenMarketBound;
    Conn.execute(QStringLiteral("UPDATE Omg SET MarknMin=?, MarknMax=? WHERE HGrupp=? AND IDK=?"
                                " AND TmSSlut >= ? AND TmSSlut <= ?"),
                 {MarknMin, MarknMax, Crop.HGrupp, Crop.IDK, From.trimmed(), To.trimmed()});
    // changes() counts the rows of the last statement: the batches ending in the range, or 0 when
    // none do.
    return Conn.changes();
}

std::optional<int> SetRangePriceGroup(Connection &Conn, const CropKey &Crop, const QString &From,
                                      const QString &To, const QString &IDP)
{
    if (!RangeTaken(From, To))
        return std::nullopt;
    // The price group is selected by TmSStart, unlike the market limits, which go by TmSSlut.
    Conn.execute(QStringLiteral("UPDATE Omg SET IDP=? WHERE HGrupp=? AND IDK=?"
                                " AND TmSStart >= ? AND TmSStart <= ?"),
                 {IDP, Crop.HGrupp, Crop.IDK, From.trimmed(), To.trimmed()});
    return Conn.changes();
}

int SetCropLighting(Connection &Conn, const CropKey &Crop)
{
    // TmSBel1b takes the time point of batch row 2 through a correlated subquery, and COALESCE
    // gives '' without that row. TmSBel1s becomes the batch's own end.
    Conn.execute(QStringLiteral(
                     "UPDATE Omg SET TmSBel1b = COALESCE((SELECT OmgRad.TmSTPkt FROM OmgRad"
                     " WHERE OmgRad.OmgRnum = Omg.Recnum AND OmgRad.RadNr = 2), ''),"
                     " TmSBel1s = TmSSlut WHERE HGrupp=? AND IDK=?"),
                 {Crop.HGrupp, Crop.IDK});
    return Conn.changes();
}

int SetCropProduct(Connection &Conn, const CropKey &Crop, const QString &IDP)
{
    Conn.execute(QStringLiteral("UPDATE Omg SET IDP=? WHERE HGrupp=? AND IDK=?"),
                 {IDP, Crop.HGrupp, Crop.IDK});
    return Conn.changes();
}

std::optional<PlantingMoveReport> MoveRangePlanting(Connection &Conn, const CropKey &Crop,
                                                   const QString &From, const QString &To,
                                                   int Steps, bool DayCounts)
{
    if (!RangeTaken(From, To))
        return std::nullopt;
    struct Planting {
        int Recnum;
        QString Name, Start, Old;
    };
    std::vector<Planting> batches;
    {
        Statement q = Conn.prepare(
            QStringLiteral("SELECT Recnum, IDK, ID, TmSStart, TmSDel2 FROM Omg WHERE HGrupp=?"
                           " AND IDK=? AND TmSSlut >= ? AND TmSSlut <= ? ORDER BY TmSStart"));
        q.bind({Crop.HGrupp, Crop.IDK, From.trimmed(), To.trimmed()});
        while (q.step())
            batches.push_back({static_cast<int>(q.columnInt(0)),
                               q.columnText(1).trimmed() + QLatin1Char(' ')
                                   + q.columnText(2).trimmed(),
                               q.columnText(3).trimmed(), q.columnText(4).trimmed()});
    }
    PlantingMoveReport report;
    Transaction tx(Conn);
    for (const Planting &b : batches) {
        if (b.Old.isEmpty())
            continue; // no second move: nothing to plant
        const int old = PeriodTextToIndex(b.Old);
        const int moved = old + Steps;
        // Example: Old at axis index 10 with Steps -3 gives 7, which is written. Steps -12 gives
        // -2, which is below 1, so the batch is named in OffAxis. An index of 0 means Old is not
        // on the axis.
        if (old == 0 || moved < 1 || moved > TimeAxisCount()) {
            report.OffAxis << b.Name;
            continue;
        }
        // TimeAxis is read at indexes 1..TimeAxisCount(), the range the check above allows.
        const QString point = TimeAxis[static_cast<std::size_t>(moved)].TmSW;
        Conn.execute(QStringLiteral("UPDATE Omg SET TmSDel2=?, TmSSdel2=? WHERE Recnum=?"),
                     {point, PeriodTextToShort(point), b.Recnum});
        // Example: a start on day 100 and planting on day 135 give a BkTid of 35. This only
        // happens with DayCounts and when both texts parse.
        const std::optional<int> start = RangeDayOfText(b.Start);
        const std::optional<int> planting = RangeDayOfText(point);
        if (DayCounts && start && planting)
            Conn.execute(QStringLiteral("UPDATE Omg SET BkTid=? WHERE Recnum=?"),
                         {*planting - *start, b.Recnum});
        // Only rows standing on the old planting point move; the batch's other rows keep their
        // points.
        Conn.execute(QStringLiteral("UPDATE OmgRad SET TmSTPkt=? WHERE OmgRnum=? AND TmSTPkt=?"),
                     {point, b.Recnum, b.Old});
        ++report.Moved;
    }
    tx.commit();
    return report;
}

std::optional<int> ChangeRangeCropCode(Connection &Conn, const QString &HGrupp,
                                       const QString &FromIDK, const QString &ToIDK,
                                       const QString &From, const QString &To)
{
    if (!RangeTaken(From, To))
        return std::nullopt;
    const QString lane = HGrupp.trimmed();
    const QString target = ToIDK.trimmed();
    // The target crop must exist on the lane. Without its Klt row the command is refused before
    // any batch is read.
    if (Conn.queryValue(QStringLiteral("SELECT 1 FROM Klt WHERE HGrupp=? AND IDK=?"),
                        {lane, target})
            .isNull()) {
        ShowInfoText(ProgramText("Kulturen %1 finns inte på denna bana.",
                                 "The crop %1 is not on this lane.")
                         .arg(target));
        return std::nullopt;
    }
    std::vector<qint64> moved;
    {
        Statement q = Conn.prepare(QStringLiteral("SELECT Recnum FROM Omg WHERE HGrupp=? AND IDK=?"
                                                  " AND TmSStart >= ? AND TmSStart <= ?"
                                                  " ORDER BY Rnum, Recnum"));
        q.bind({lane, FromIDK.trimmed(), From.trimmed(), To.trimmed()});
        while (q.step())
            moved.push_back(q.columnInt(0));
    }
    // For the same code (compared case-insensitively) nothing is written, yet the count of batches
    // in the range is returned.
    if (target.compare(FromIDK.trimmed(), Qt::CaseInsensitive) == 0)
        return static_cast<int>(moved.size());
    // Each batch takes the next number of the crop it goes to (a number is
    // its batch's own within the crop); its rows follow their batch's key
    // (the rows' relation cascades the update) and take its number.
    Transaction tx(Conn);
    // Numbers run on from NextBatchNumber in Rnum order: if the next number is 5, three batches
    // get 5, 6 and 7.
    int number = NextBatchNumber(Conn, lane, target);
    for (const qint64 recnum : moved)
        SetBatchNumber(Conn, recnum, number++, target);
    tx.commit();
    return static_cast<int>(moved.size());
}

} // namespace brumeo
