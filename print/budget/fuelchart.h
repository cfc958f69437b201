#pragma once

// "Bränsleåtgång": per planning period a bar of the heating fuel the plan
// consumes, whose characters also tell the period's outdoor temperature,
// with stars for the fuel spent on empty house area; a legend with the
// totals and the key of the temperature characters. On request the weekly
// figures go to the fuel file beside the plan (the plan file's name with
// ".csv"): Windows-1252, CR LF, every field followed by ";".

#include <QChar>
#include <QString>

namespace brumeo {

class TUtskrifter;

// The character of an outdoor temperature: "0" for -1 < T < 1, "A" .. "Z"
// for 1 .. 26 and "a" .. "z" for -1 .. -26 by the whole degrees towards
// zero; temperatures beyond take the end characters.
QChar TemperatureGlyph(double T);

// The full scale in fuel units: the next multiple of 5 above the largest.
double FuelChartTop(double largest);

// The fuel file of a plan header file: its name without the last four
// characters, followed by ".csv".
QString FuelCsvPath(const QString &PlanFile);

// Mode 0 shows the preview, any other value prints (the printer dialog
// first when PrSetup). With SkrivTillFil the fuel file is written and named
// in a closing message; a file that cannot be written is reported with its
// path instead, and the printout stands.
void BranslePlot(TUtskrifter &form, int Mode, bool PrSetup, bool SkrivTillFil);

// What the menu does first: the plan reloaded and the budget computed,
// which refills the fuel of the time axis over the budget periods. A
// budget that refuses stops the printout (BudgetForPrintout): the time
// axis then holds no fuel of this plan, and nothing is drawn or written.
void RefreshFuelAxis();

// The message when the fuel's energy content or the heating efficiency is
// 0: every volume is then 0.
QString FuelWithoutEnergyText();

} // namespace brumeo
