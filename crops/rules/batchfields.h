#pragma once

// Calculated fields of the batch datasets (TMastData::TbOmg, TbAllaOmg),
// of the batch-row price view TbOmgPris, and the price view's move to the
// batch's first harvest period. They write nothing to the database.
//
// In line production a batch shows its quantities in trays (Brickor,
// LPBrickor, MinBrickor, MaxBrickor: four characters, "#" without a tray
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

// Quantity Value (thousands of plants; null: none) in trays of PerTray
// plants (null or 0: none), at most four characters.
QString TrayText(const QVariant &Value, const QVariant &PerTray);
// The same for the upper market bound: ">>" above 998.
QString MaxTrayText(const QVariant &Value, const QVariant &PerTray);

} // namespace brumeo
