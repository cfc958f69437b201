#pragma once

// The weekly prognosis and production of one product of a line-production
// plan (table VeckoProd, one row per product and ISO week "YYYY-WW"):
// the week rows themselves, the planned production and the production of
// one lane from the batches of table Omg, the lanes in use per week, and
// the sales prognosis pasted as a column of figures.
//
// Each computation is one operation on the plan's connection and runs in
// one transaction: it makes the missing week rows, resets its column in the
// rows from the plan start's week on, books the batches of the product that
// end at or after the plan start, and writes the column back; nothing is
// half-written when a statement fails. Week datasets that show these rows
// are requeried by the caller afterwards.
//
// The plan start's week is the ISO week of the plan's first day; the rows
// from it on are the ones computed (row weeks compare as texts, which orders
// them in time). Every value is bound.
//
// These routines read the plan header (Gnd) and the time axis of the open
// plan. Its periods are read in their own kind (core/time/period.h): a
// batch's time point stands on its period's first day (in a plan of days
// the day itself), and the plan runs from its first period's first day to
// its last period's last day.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace brumeo {

class Connection;

// Shows progress while a computation runs (the status line); may be empty.
using WeekStatusFn = std::function<void(const QString &Text)>;

// Inserts the missing week rows of product IDP: Round(D / 7 + 10) + 1 weeks
// from the plan's first day on, D the plan's days (its PlanLength in a plan
// of days), each with TDag (the Sunday on or
// before the day it was made from, as days since 30 December 1899) and its
// four figures 0. Returns the number of rows inserted.
int MakeVeckoProdLines(Connection &Conn, const QString &IDP, const WeekStatusFn &Status = {});

// Planned production ("Beräkna produktion") or, with a lane, the production
// of that lane ("Hämta banprod."): per week, the sum of Antal * NoSoldTotalt
// of the product's batches (of the lane) ending in that harvest week (a
// Sunday counts to the week after, Day::HarvestWeek), written
// into ProdProg (no lane) or BanProd (a lane). On the way each batch's sold
// share per 1000 (NoSoldTotalt, NoSoldInPer) is set from its crop's waste
// rows and its outcome: 1000 * product of (100 - Svinn) / 100 * Utfall /
// 100. Without a lane the product's VeckoAktuell becomes true.
void CalcWeekProduction(Connection &Conn, const QString &IDP, const QString &Lane = {},
                        const WeekStatusFn &Status = {});

// Lanes in use per week ("Räkna banor"): the product's batches with a
// quantity are counted per lane and per week (Sunday to Saturday, the
// weeks counted from the Sunday before the first computed row's Monday); a
// lane with 4 or more batches ending in a week counts 1, with 1 to 3 a
// half. A week's sum is stored in Banor as a whole number, a half counted
// up, so that a used lane never shows as none.
void CountLanes(Connection &Conn, const QString &IDP, const WeekStatusFn &Status = {});

// The figure a pasted line holds: the trimmed line up to its first tab,
// else up to its first blank, trimmed; empty for an empty line; "0" when
// it is not a whole number.
QString PastedFigure(const QString &Line);
// Writes the figures of Lines into SaljProg of product IDP, the first line
// into week FirstWeek and each further line into the week after the one
// before (also after an empty line, which changes nothing). A week without
// a row changes nothing. One transaction. Returns the rows changed.
int PasteSalesProg(Connection &Conn, const QString &IDP, const QString &FirstWeek,
                   const QStringList &Lines);
// The line trimmed, with its first blank removed ("1 234" -> "1234").
QString StripFirstBlank(const QString &Line);

// The lanes (HGrupp) the product's batches stand in, in code order.
QStringList LanesOfProduct(Connection &Conn, const QString &IDP);

} // namespace brumeo
