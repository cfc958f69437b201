/*
 * Draws the fuel chart as rows of text and optionally writes the same per-period figures to a
 * semicolon-separated file. BranslePlot reads only the fuel, empty-area fuel and outdoor
 * temperature already stored in TimeAxis over PlanChartPeriods, so RefreshFuelAxis must run first
 * to recompute them. SumFuel runs before any row is written, because its largest period volume
 * fixes the scale shared by every bar. Each row's CSV line is collected alongside it. The file is
 * written only after the document is closed.
 */
#include "print/budget/fuelchart.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periodlabels.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/numformat.h"
#include "print/budget/budgetprintouts.h"
#include "print/budget/textchart.h"
#include "print/core/utskrifter.h"
#include "print/economic/csvtext.h"
#include "print/economic/reportcells.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// The temperature characters from -26 to 26 degrees.
const QString kGlyphs = QStringLiteral("zyxwvutsrqponmlkjihgfedcba0ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// How many characters the full scale spans; a period at the chart top fills all of them.
constexpr int kFuelColumns = 100;
constexpr double kFuelLabelBox = 100;
// The fuel chart carries the number of the labour chart in its header.
constexpr int kFuelChartNumber = 8;

// A fuel volume with three decimals, however large (never an exponent
// form: a plan that counts its fuel in kWh uses millions).
QString Volume(double value)
{
    return PlainNumber(value, 3);
}

// Fuel units of an amount of heat.
struct FuelUnits {
    // Heat in MWh is turned into fuel units by dividing by the energy per unit and by the
    // efficiency as a fraction: 50 MWh at 10 MWh per unit and 80 % is 50 / 10 / 80 * 100 = 6.25
    // units. A zero in either field yields 0 rather than a division by zero.
    double energy = 0;     // MWh in one unit of fuel
    double efficiency = 0; // per cent
    bool Valid() const { return energy != 0 && efficiency != 0; }
    double Of(double heat) const { return Valid() ? heat / energy / efficiency * 100 : 0; }
};

// The top is the largest volume of any single period, used for the scale; volume and empty are
// totals for the legend.
struct FuelSums {
    double top = 0, volume = 0, empty = 0;
};

// Walks the periods from first through first + count - 1, the same range the chart rows use, so
// the top matches the longest bar.
FuelSums SumFuel(const ChartPeriods &periods, const FuelUnits &units)
{
    FuelSums s;
    for (int i = periods.first; i < periods.first + periods.count; ++i) {
        const TimeAxisType &t = TimeAxis[i];
        // A period's volume counts the crop fuel and the empty-area fuel together, which is also
        // the figure printed after the bar.
        const double volume = units.Of(double(t.Bransle) + t.TomBransle);
        s.volume += volume;
        s.empty += units.Of(t.TomBransle);
        s.top = std::max(s.top, volume);
    }
    return s;
}

QString KeyEntry(int temperature)
{
    return QString(TemperatureGlyph(temperature)) + QStringLiteral(" = ")
           + QString::number(temperature);
}

// The key of the temperature characters: 14 .. 26, 1 .. 13, zero, -1 ..
// -13 and -14 .. -26, a row each.
void TemperatureKey(TUtskrifter &form, ReportCells &cells)
{
    // Writes an indented row of 13 key entries, starting at from and moving by step degrees each
    // time.
    const auto keyRow = [&](int from, int step) {
        cells.Row({LeftCell(150, QStringLiteral(" "))});
        for (int n = 0; n < 13; ++n)
            cells.Append(LeftCell(100, KeyEntry(from + n * step)));
    };
    form.NewLine();
    form.VPEngine1.SetFont(QStringLiteral("Ariel"), 8);
    keyRow(14, 1);
    keyRow(1, 1);
    // Zero gets its own row between the positive and the negative rows.
    cells.Row({LeftCell(150, QStringLiteral(" ")), LeftCell(100, QStringLiteral("0 = ±0"))});
    keyRow(-1, -1);
    keyRow(-14, -1);
}

} // namespace

QChar TemperatureGlyph(double T)
{
    const double whole = std::trunc(T);
    // Positions run from 1 to 53 and index kGlyphs from 0. For example, T = -3.7 truncates to -3,
    // giving position 24 and index 23, which is "c". T = 0.9 truncates to 0, giving position 27
    // and "0".
    const int position = whole < -26 ? 1 : whole > 26 ? 53 : int(whole) + 27;
    return kGlyphs[position - 1];
}

double FuelChartTop(double largest)
{
    // The top always rises above the largest value: 12 gives trunc(3.4) * 5 = 15, and an exact 15
    // gives 20. A largest of 0 gives 5, so the scale division never divides by zero.
    return std::trunc(largest / 5 + 1) * 5;
}

QString FuelCsvPath(const QString &PlanFile)
{
    // The last four characters are dropped: "plan.xyz" becomes "plan.csv". Names shorter than four
    // characters leave only ".csv".
    return PlanFile.left(std::max<qsizetype>(PlanFile.size() - 4, 0)) + QStringLiteral(".csv");
}

QString FuelWithoutEnergyText()
{
    return ProgramText("Bränslets energiinnehåll eller verkningsgraden är 0: "
                       "bränsleåtgången visas som 0.",
                       "The fuel's energy content or the heating efficiency is 0: "
                       "the fuel need is shown as 0.");
}

void BranslePlot(TUtskrifter &form, int Mode, bool PrSetup, bool SkrivTillFil)
{
    const FuelUnits units{Gnd.Energiinnehall, Gnd.Verkningsgrad};
    // Zero energy or efficiency only raises a notice; the chart is still drawn, with every volume
    // and bar at 0.
    if (!units.Valid())
        ShowInfo(0, FuelWithoutEnergyText());
    TVPEngine &e = form.VPEngine1;
    ReportCells cells(form);
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(QStringLiteral("Bränsleåtgång"), kFuelChartNumber, page);
    form.NewLine();
    const ChartPeriods periods = PlanChartPeriods();
    const FuelSums s = SumFuel(periods, units);
    const double top = FuelChartTop(s.top);
    // Columns per fuel unit: with a top of 15, each unit takes 100 / 15 columns.
    const double scale = kFuelColumns / top;
    const QString unit = Gnd.Bransleenhet.str();

    ChartFont(form, QStringLiteral("Ariel"), 7);
    cells.Row({{1800, QStringLiteral("Bränsleåtgång, ") + unit}});
    cells.Row({LeftCell(kFuelLabelBox, PeriodColumnHeading(Gnd.PeriodsPerYear))});
    const QString axis = ChartAxis(10, 10);
    const QString widest = axis + QStringLiteral("  ") + Volume(top);
    // The font is fitted against the widest row the chart can hold, the full axis followed by the
    // top volume.
    FittedLineDrawFont(form, 7, e.nLeftMargin() + kFuelLabelBox, widest);

    CsvText csv;
    // The header is written only when a file is requested; the rows below then add one line per
    // chart row.
    if (SkrivTillFil) {
        csv << QStringList{PeriodColumnHeading(Gnd.PeriodsPerYear), QStringLiteral("volym"),
                           QStringLiteral("MWh netto"), QStringLiteral("MWh brutto")};
        csv.EndLine();
    }
    ChartScaleLabels(cells, 290, top, 5);
    cells.Row({LeftCell(kFuelLabelBox, QStringLiteral(" ")), LeftCell(ChartRowBox, axis)});
    for (int k = 0; k < periods.count; ++k) {
        const TimeAxisType &t = TimeAxis[periods.first + k];
        const double volume = units.Of(double(t.Bransle) + t.TomBransle);
        // Crop fuel and empty-area fuel are converted to columns separately, so the bar shows the
        // two parts side by side.
        const int batchColumns = ChartColumns(units.Of(t.Bransle) * scale);
        const int emptyColumns = ChartColumns(units.Of(t.TomBransle) * scale);
        const QString row = ChartMarker(k) + QString(batchColumns, TemperatureGlyph(t.YtterTemp))
                            + QString(emptyColumns, u'*') + QStringLiteral("  ") + Volume(volume);
        cells.Row({LeftCell(kFuelLabelBox, ChartPeriodLabel(k, t.W)), LeftCell(ChartRowBox, row)});
        if (SkrivTillFil) {
            // Net MWh is the heat delivered (volume × energy × efficiency / 100) and gross MWh the
            // fuel's energy (volume × energy). For 6.25 units at 10 MWh and 80 %, that is 50 and
            // 62.5.
            csv << PeriodCodeToShort(t.W) << Volume(volume)
                << Volume(volume * units.energy * units.efficiency / 100)
                << Volume(volume * units.energy);
            csv.EndLine();
        }
    }
    cells.Row({LeftCell(kFuelLabelBox, QStringLiteral(" ")), LeftCell(ChartRowBox, axis)});
    cells.Row({LeftCell(kFuelLabelBox, QStringLiteral(" "))});
    // The scale labels are repeated below the closing axis.
    ChartScaleLabels(cells, 290, top, 5);

    for (int i = 0; i < 3; ++i)
        form.NewLine();
    ChartFont(form, QStringLiteral("Ariel"), 10);
    const auto total = [](double v) { return GroupedNumber(v, 1); };
    cells.Row({LeftCell(150, QStringLiteral(" ")),
               LeftCell(1000, QStringLiteral("Markeringarna anger bränsleåtgång resp. vacka")),
               LeftCell(800, total(s.volume) + QStringLiteral("  ") + unit
                                 + QStringLiteral("  förbrukas under perioden"))});
    cells.Row({LeftCell(150, QStringLiteral(" ")),
               LeftCell(1000, QStringLiteral("Stjärna (*) markerar bränsleåtgång för tomma ytor")),
               LeftCell(800, QStringLiteral("varav ") + total(s.empty) + QStringLiteral("  ") + unit
                                 + QStringLiteral("  för tomma ytor"))});
    cells.Row({LeftCell(150, QStringLiteral(" ")),
               LeftCell(1000, QStringLiteral(
                                  "Tecknen anger också yttertemperaturen (°C) enligt nedan:"))});
    TemperatureKey(form, cells);
    form.CloseVPEDoc(Mode, PrSetup);

    if (!SkrivTillFil)
        return;
    // The file is written after the document is closed. On a write failure the warning is shown
    // and the success notice is skipped.
    const QString path = FuelCsvPath(PlanFile);
    try {
        WriteCsvFile(path, csv.Bytes());
    } catch (const FileError &error) {
        ShowWarning(error.message());
        return;
    }
    ShowInfo(0, ProgramText("Bränsleberäkningen har skrivits till filen ",
                            "The fuel calculation has been written to the file ")
                    + path);
}

// The order matters: the data is reread, the budget matrix is marked due, and only then is the
// budget recomputed unconditionally, which refills the time axis fuel.
void RefreshFuelAxis()
{
    DataModule3->ReadAccessData();
    SetCalcFlag(kBudgetMatrixDue);
    BudgetForPrintout(BudgetRun::Always);
}

} // namespace brumeo
