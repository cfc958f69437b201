/*
 * Fills and updates one product's rows in the weekly production table VeckoProd from its batches
 * in Omg. CalcWeekProduction and CountLanes each first call MakeVeckoProdLines inside their own
 * transaction, so that every week from the plan start on has a row. They then read those rows with
 * ComputedRows, total their batches per week and write one column of every row with WriteColumn.
 * PasteSalesProg writes a pasted column of figures, read by PastedFigure, into the sales prognosis
 * week by week, and Status, when set, gets progress texts and then an empty text.
 */
#include "devplan/prognosis/calc/weekproduction.h"

#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "platform/calendar/calendar.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/rounding.h"

#include <QHash>
#include <QMap>

#include <cmath>
#include <cstdlib>

namespace brumeo {

namespace {

// Day number of 30 December 1899, day 0 of the stored TDag.
constexpr int kTDagEpoch = JulDay(1899, 12, 30);

// The day number of a time point of the plan (its period's first day); 0
// when it is no period.
int WeekDayOfText(const QString &Text)
{
    return Period::OfPlanText(Text).FirstDay().Number();
}

QString WeekTextOf(int DayNumber)
{
    return Day::OfNumber(DayNumber).Week().Text();
}

// The plan's first day.
int PlanStartDay()
{
    return Period::OfPlanCode(Gnd.PlanStart).FirstDay().Number();
}

// The plan's days, from its first period's first day to its last period's
// last day (PlanLength in a plan of days).
int PlanDayCount()
{
    // Example: in a plan of weeks with PlanLength 52, the last period is first.Plus(51), and the
    // count runs from the first week's first day to the 52nd week's last day, 364 days.
    const Period first = Period::OfPlanCode(Gnd.PlanStart);
    return first.Plus(static_cast<int>(Gnd.PlanLength) - 1).LastDay() - first.FirstDay() + 1;
}

void Say(const WeekStatusFn &Status, const QString &Text)
{
    if (Status)
        Status(Text);
}

// The rows of the product from the plan start's week on: week text to
// Recnum, in week order.
QMap<QString, qint64> ComputedRows(Connection &Conn, const QString &IDP)
{
    // Keys are trimmed so they match the texts made by WeekTextOf and HarvestWeek; the QMap keeps
    // them sorted, so firstKey is the lowest week text.
    QMap<QString, qint64> rows;
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT TmSVecka, Recnum FROM VeckoProd WHERE IDP=? AND TmSVecka>=? ORDER BY TmSVecka"));
    q.bind({IDP, WeekTextOf(PlanStartDay())});
    while (q.step())
        rows.insert(q.columnText(0).trimmed(), q.columnInt(1));
    return rows;
}

// Sets Column of every computed row to its value in Values (0 when none).
template <class Value>
void WriteColumn(Connection &Conn, const QMap<QString, qint64> &Rows, const char *Column,
                 const QHash<QString, Value> &Values)
{
    // Column is put into the statement text rather than bound, and every row is written, so a week
    // missing from Values gets Value{}, which is 0, replacing any earlier figure.
    Statement u = Conn.prepare(QStringLiteral("UPDATE VeckoProd SET %1=? WHERE Recnum=?")
                                   .arg(QLatin1String(Column)));
    for (auto it = Rows.cbegin(); it != Rows.cend(); ++it) {
        u.reset();
        u.bind({Values.value(it.key(), Value{}), it.value()});
        u.run();
    }
}

// Plants sold per 1000 started of a crop: 1000 less the waste of each of
// its work rows.
double AlivePerThousand(Connection &Conn, const QString &HGrupp, const QString &IDK)
{
    // Example: work rows with waste 10 and 20 give 1000 × 0.9 × 0.8 = 720; a waste that is null or
    // 0 changes nothing, and a crop with no rows gives 1000.
    double f = 1000;
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT Svinn FROM ArbRad WHERE HGrupp=? AND IDK=? ORDER BY RadNr"));
    q.bind({HGrupp, IDK});
    while (q.step()) {
        const double svinn = q.isNull(0) ? 0 : q.columnDouble(0);
        if (svinn != 0)
            f = f * (100 - svinn) / 100;
    }
    return f;
}

} // namespace

int MakeVeckoProdLines(Connection &Conn, const QString &IDP, const WeekStatusFn &Status)
{
    // Returns the number of rows inserted. This is 0 without a plan start or a product code, and
    // also when every week already has a row.
    const int d0 = PlanStartDay();
    if (d0 == 0 || IDP.trimmed().isEmpty())
        return 0;
    // Example: a 364-day plan gives 364 / 7 + 10 = 62, and k runs from 0 to 62, 63 weeks reaching
    // ten past the plan's end.
    const int weeks = static_cast<int>(Round(PlanDayCount() / 7.0 + 10));
    Say(Status, QStringLiteral("Vänta!"));
    Statement exists = Conn.prepare(
        QStringLiteral("SELECT 1 FROM VeckoProd WHERE IDP=? AND TmSVecka=? LIMIT 1"));
    Statement insert = Conn.prepare(
        QStringLiteral("INSERT INTO VeckoProd(IDP,TmSVecka,TDag,SaljProg,ProdProg,Salj,Prod)"
                       " VALUES (?,?,?,0,0,0,0)"));
    int made = 0;
    Transaction tx(Conn);
    for (int k = 0; k <= weeks; ++k) {
        const int d = d0 + 7 * k;
        const QString week = WeekTextOf(d);
        exists.reset();
        exists.bind({IDP, week});
        // A week that already has a row keeps it and its figures; only missing weeks are added,
        // with zero figures.
        if (exists.step())
            continue;
        Say(Status, QStringLiteral("Rad för vecka ") + week + QStringLiteral(" görs"));
        // Days since Sunday: DayOfWeek counts 0 Monday .. 6 Sunday.
        const int sunday = d - (DayOfWeek(d) + 1) % 7;
        insert.reset();
        insert.bind({IDP, week, sunday - kTDagEpoch});
        insert.run();
        ++made;
    }
    tx.commit();
    Say(Status, QString());
    return made;
}

void CalcWeekProduction(Connection &Conn, const QString &IDP, const QString &Lane,
                        const WeekStatusFn &Status)
{
    // When a lane is given, only its batches are read, BanProd is written instead of ProdProg, and
    // Produkter is left alone.
    const bool lane = !Lane.trimmed().isEmpty();
    Transaction tx(Conn);
    // The rows are made first, so each week the batches can reach, up to ten weeks past the plan,
    // has a row to add to.
    MakeVeckoProdLines(Conn, IDP, Status);
    const QMap<QString, qint64> rows = ComputedRows(Conn, IDP);
    QHash<QString, double> produced;

    QString sql = QStringLiteral("SELECT Recnum, HGrupp, IDK, ID, TmSSlut, Antal, Utfall,"
                                 " NoSoldTotalt FROM Omg WHERE IDP=? AND TmSSlut>=?");
    SqlParams params{IDP, PeriodCodeToText(Gnd.PlanStart)};
    if (lane) {
        sql += QStringLiteral(" AND HGrupp=?");
        params.push_back(Lane.trimmed());
    }
    sql += QStringLiteral(" ORDER BY HGrupp, IDK, TmSSlut");
    Statement batches = Conn.prepare(sql);
    batches.bind(params);
    Statement writeSold = Conn.prepare(
        QStringLiteral("UPDATE Omg SET NoSoldTotalt=?, NoSoldInPer=? WHERE Recnum=?"));
    QString cropKey;
    double alive = 1000;
    // Batches come sorted by lane and crop, so AlivePerThousand runs once per crop and its figure
    // serves the following batches of that crop.
    while (batches.step()) {
        const QString hgrupp = batches.columnText(1).trimmed();
        const QString idk = batches.columnText(2).trimmed();
        Say(Status, idk + batches.columnText(3).trimmed());
        const QString key = hgrupp + QLatin1Char('\t') + idk;
        if (key != cropKey) {
            cropKey = key;
            alive = AlivePerThousand(Conn, hgrupp, idk);
        }
        // Example: alive 720 and Utfall 90 give 720 × 90 / 100 = 648. The batch is written only
        // when its stored figure is null or differs, and both of its sold columns get the same
        // number.
        const double noSold = alive * (batches.isNull(6) ? 0 : batches.columnDouble(6)) / 100;
        if (batches.isNull(7) || batches.columnDouble(7) != noSold) {
            writeSold.reset();
            writeSold.bind({noSold, noSold, batches.columnInt(0)});
            writeSold.run();
        }
        // A batch without Antal still gets its sold figure but adds nothing to the weeks.
        if (batches.isNull(5))
            continue;
        const int end = WeekDayOfText(batches.columnText(4));
        if (end == 0)
            continue;
        // Produced in the batch's harvest week (a Sunday harvest in the week
        // after), the week its development-time row is found by.
        const QString week = Day::OfNumber(end).HarvestWeek().Text();
        // A harvest week with no computed row (before the plan start's week or past the last row)
        // adds nothing; otherwise Antal × noSold is added to it.
        if (rows.contains(week))
            produced[week] += batches.columnDouble(5) * noSold;
    }
    Say(Status, QStringLiteral("Uppdaterar veckoproduktionstabell!"));
    // Every row is written, so a week with no batch gets 0.
    WriteColumn(Conn, rows, lane ? "BanProd" : "ProdProg", produced);
    if (!lane)
        Conn.execute(QStringLiteral("UPDATE Produkter SET VeckoAktuell=1 WHERE ProduktKod=?"),
                     {IDP});
    tx.commit();
    Say(Status, QString());
}

void CountLanes(Connection &Conn, const QString &IDP, const WeekStatusFn &Status)
{
    Transaction tx(Conn);
    MakeVeckoProdLines(Conn, IDP, Status);
    const QMap<QString, qint64> rows = ComputedRows(Conn, IDP);
    QHash<QString, int> lanes;
    if (!rows.isEmpty()) {
        const QString first = rows.firstKey();
        // The first row's week text gives the year from its first four characters and the week
        // from characters 5 and 6. Its Monday less one is the Sunday from which the batches are
        // grouped in 7-day steps.
        const int sunday = IsoWeekMonday(first.left(4).toInt(), first.mid(5, 2).toInt()) - 1;
        // Batches per lane and week offset from that Sunday.
        QHash<QString, QHash<int, int>> counts;
        Statement batches = Conn.prepare(
            QStringLiteral("SELECT HGrupp, TmSSlut, IDK, ID FROM Omg WHERE IDP=? AND TmSSlut>=?"
                           " AND Antal IS NOT NULL AND Antal>0 ORDER BY HGrupp, TmSSlut"));
        batches.bind({IDP, PeriodCodeToText(Gnd.PlanStart)});
        while (batches.step()) {
            Say(Status, batches.columnText(2).trimmed() + batches.columnText(3).trimmed());
            const int end = WeekDayOfText(batches.columnText(1));
            if (end == 0)
                continue;
            // Example: a harvest 10 days after that Sunday falls in offset 1.
            ++counts[batches.columnText(0).trimmed()][std::abs(end - sunday) / 7];
        }
        QHash<int, double> sums;
        for (const QHash<int, int> &lane : std::as_const(counts))
            for (auto it = lane.cbegin(); it != lane.cend(); ++it)
                sums[it.key()] += it.value() >= 4 ? 1.0 : 0.5;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            lanes.insert(WeekTextOf(sunday + 7 * it.key() + 1),
                         static_cast<int>(std::ceil(it.value())));
    }
    Say(Status, QStringLiteral("Uppdaterar veckoproduktionstabell!"));
    // Weeks where no lane has a batch get 0; with no rows, nothing is written.
    WriteColumn(Conn, rows, "Banor", lanes);
    tx.commit();
    Say(Status, QString());
}

// Keeps the first field of a pasted line, cut at a tab or, when there is none, at the first blank.
// Example: "120\t5" gives "120", "12 x" gives "12", "abc" gives "0", and a blank line gives an
// empty text.
QString PastedFigure(const QString &Line)
{
    QString value = Line.trimmed();
    const qsizetype tab = value.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        value = value.left(tab);
    else if (const qsizetype blank = value.indexOf(QLatin1Char(' ')); blank >= 0)
        value = value.left(blank);
    value = value.trimmed();
    if (value.isEmpty())
        return value;
    bool ok = false;
    value.toInt(&ok);
    return ok ? value : QStringLiteral("0");
}

// Line i goes to the week i weeks after FirstWeek. An empty figure leaves its week unchanged and
// still takes up a week. The count returned is the number of rows actually updated, so weeks
// without a VeckoProd row add nothing.
int PasteSalesProg(Connection &Conn, const QString &IDP, const QString &FirstWeek,
                   const QStringList &Lines)
{
    Statement u = Conn.prepare(
        QStringLiteral("UPDATE VeckoProd SET SaljProg=? WHERE IDP=? AND TmSVecka=?"));
    IsoWeek week = IsoWeek::FromText(FirstWeek);
    int changed = 0;
    Transaction tx(Conn);
    for (const QString &line : Lines) {
        if (!week.IsValid())
            break; // not a week: nothing further has a week either
        const QString value = PastedFigure(line);
        if (!value.isEmpty()) {
            u.reset();
            u.bind({value.toInt(), IDP, week.Text()});
            u.run();
            changed += Conn.changes();
        }
        week = week.Next();
    }
    tx.commit();
    return changed;
}

// Removes only the first blank after trimming: "1 200" becomes "1200", and "1 2 3" becomes "12 3".
QString StripFirstBlank(const QString &Line)
{
    QString line = Line.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        line.remove(blank, 1);
    return line;
}

// The lane names of the product's batches, each once and sorted; the product code is trimmed
// before matching.
QStringList LanesOfProduct(Connection &Conn, const QString &IDP)
{
    QStringList lanes;
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT DISTINCT HGrupp FROM Omg WHERE IDP=? AND HGrupp IS NOT NULL ORDER BY HGrupp"));
    q.bind({IDP.trimmed()});
    while (q.step())
        lanes << q.columnText(0).trimmed();
    return lanes;
}

} // namespace brumeo
