#pragma once

// Calculated fields of the batch datasets (TMastData::TbOmg, TbAllaOmg),
// of the batch-row price view TbOmgPris, and the price view's move to the
// batch's first harvest period. They write nothing to the database.
//
// In line production a batch shows its quantities in trays (Brickor,
// LPBrickor, MinBrickor, MaxBrickor: the whole count, "#" without a tray
// size, "<n" or ">n" when the trays are not whole, ">>" for an open market
// bound), its place in the dataset (Rad), and its start and end as dates
// (Startdat, Slutdat) and weekday with week (Startdag, Slutdag).
// A harvest row's mark Sell ("s") wants a price in its period.

#include <QString>
#include <QVariant>

namespace brumeo {

class Connection;
class Dataset;
class TMastData;

// Adds the calculated fields to the closed datasets of Mast.
void AddBatchCalculatedFields(TMastData &Mast);

void TbOmgCalcFields(TMastData &Mast, Dataset &DataSet);
void TbOmgPrisCalcFields(TMastData &Mast, Dataset &DataSet);
// Moves the price view TbOmgPris to the price row of the batch's product in
// the period of its first harvest row.
void ScrollPrices(TMastData &Mast, Dataset &DataSet);

// True when the price list has no price of Product in Period: a batch row
// that sells in that period would sell for nothing.
bool SalePriceMissing(Connection &Conn, const QString &Product, const QString &Period);

// The text of Value thousand plants in trays of PerTray plants (PerTray
// above 0): x = Value * 1000 / PerTray, n = x rounded (half to even); n
// when x lies within 0.0001 of a whole number, else "<n" when n >= x and
// ">n" when n < x. A count outside the 32-bit range gives "#". The count is
// never cut: 10 000 trays read "10000".
QString TrayText(double Value, double PerTray);
// The same of a stored quantity (null: none) and plants per tray (null or
// 0: none), "#" when either is missing.
QString TrayText(const QVariant &Value, const QVariant &PerTray);
// The same for the upper market bound: ">>" above 998 ("#" still without a
// tray size).
QString MaxTrayText(const QVariant &Value, const QVariant &PerTray);
// Room of a calculated tray field: "<" and any 32-bit count.
inline constexpr int kTrayTextWidth = 12;

} // namespace brumeo
