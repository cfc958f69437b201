/*
 * Turns CurrentBatch, CurrentCrop, CurrentWorkRows, the plan header Gnd and the engine's result
 * block into the texts, flags and chart bars of one GMDisplayView. BuildGMDisplay runs the steps
 * in a fixed order: the calculation rows first, then the table, which reads those rows back from
 * the view. Only when there is a batch does it go on to the charts, the area and yield lines and
 * the price block. FillPrices divides every unit price by the quantity SaleableQuantity works out.
 * Each helper writes only its own fields of the view, and nothing outside the view is changed.
 */
#include "economy/calc/gmdisplay.h"

#include "core/model/croptypes.h"
#include "core/model/missingprices.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periodlabels.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/text/numformat.h"

#include <cmath>

namespace brumeo {

namespace {

// Digits is the number of decimals; Precision caps the significant digits at 15 unless a caller
// asks for fewer.
QString Fixed(double Value, int Digits, int Precision = 15)
{
    return FloatToStrF(Value, FloatFormat::Fixed, Precision, Digits);
}

// Picks the English or the Swedish literal and decodes it as UTF-8, because the Swedish texts hold
// characters such as Ä.
QString Text(bool English, const char *Swedish, const char *EnglishText)
{
    return QString::fromUtf8(English ? EnglishText : Swedish);
}

// a / b, 0 where b is 0: the window shows no figure it cannot work out.
double Quotient(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

// The plan's currency text with surrounding blanks trimmed, so it can be joined with "/" and units
// without gaps.
QString Currency()
{
    return Gnd.Valuta.str().trimmed();
}

// The table: heading, income, labour, the shown calculation rows, the sum of
// special costs and the gross margin.
void FillTable(GMDisplayView &View, bool HasBatch, bool English)
{
    // UnitHeading reads as currency per crop-type unit, because every value in column 1 is per
    // production unit.
    const OmgType &b = CurrentBatch;
    View.UnitHeading = Currency() + QStringLiteral("/") + CropTypeUnit(CurrentCrop.KulturTyp);
    // Without a batch the rows keep their captions but get empty value cells.
    const auto value = [HasBatch](double v) { return HasBatch ? Fixed(v, 2) : QString(); };
    View.Rows.push_back({Text(English, "INTÄKTER", "INCOME"), value(b.Intakt)});
    View.Rows.push_back({Text(English, "KOSTNADER", "COSTS"), QString()});
    View.Rows.push_back({Text(English, "Arbete", "Labor"), value(b.Arbete)});
    // Only headlines that are always shown, or shown when present and nonzero, become rows; a row
    // that passes only because of Alltid shows an empty cell when its value is 0.
    for (int i = 9; i <= 31; ++i) {
        const CalcRowType &row = View.CalcRows[i];
        if (!row.Alltid && !(row.OmFinns && row.Value != 0))
            continue;
        QString shown;
        if (row.Value != 0) {
            shown = Fixed(row.Value, 0);
            // Headline 12 carries b.PlantKost (values[12 - 9] in FillCalcRows), so with own plants
            // the plant cost is shown in parentheses followed by the currency.
            if (i == 12 && b.EgnaPlant)
                shown = QStringLiteral("(") + shown + QStringLiteral(") ") + Currency();
        }
        View.Rows.push_back({row.Text, shown});
    }
    // The special costs are derived as income minus gross margin rather than summed from the rows
    // above, so the two bottom lines always add up to the income.
    View.Rows.push_back({Text(English, "S:A SÄRKOSTN.", "SUM SP. COSTS"), value(b.Intakt - b.TB)});
    View.Rows.push_back({Text(English, "TÄCKN.BIDRAG", "GROSS MARGIN"), value(b.TB)});
}

// Period code, number and year of time-axis slot Index (0 when off the
// axis).
int PeriodCode(int Index)
{
    // TimeAxis is indexed from 1; any index outside 1..TimeAxisCount() yields code 0, so number
    // and year come out 0.
    return Index >= 1 && Index <= TimeAxisCount() ? TimeAxis[Index].W : 0;
}
int PeriodNumber(int Index)
{
    // The low 16 bits hold the period number and the bits above hold the year; for example, a code
    // of (Y << 16) | 37 gives number 37 and year Y.
    return PeriodCode(Index) & 0xFFFF;
}
int PeriodYear(int Index)
{
    return PeriodCode(Index) >> 16;
}

void FillCharts(GMDisplayView &View, const GMResultType &g, bool English)
{
    const OmgType &b = CurrentBatch;
    const int first = g.FirstIdx;
    // Bars run from FirstIdx to LastIdx inclusive, capped by the series bound: with FirstIdx 5 and
    // LastIdx 20 there are 16 bars. A FirstIdx below 1 means no bars at all.
    const int count = first >= 1 ? std::min(g.LastIdx - first, GMSeries::high()) + 1 : 0;
    // The period kind is chosen from PeriodsPerYear alone; every kind other than Week goes to
    // BarPeriodLabel.
    const bool weeks = PeriodKindOf(Gnd.PeriodsPerYear) == PeriodKind::Week;
    for (int k = 0; k < count; ++k) {
        QString number, labour;
        if (weeks) {
            // Every tenth week by its number; the labour chart names the
            // year at its first week and leaves week 50 blank.
            const int p = PeriodNumber(first + k);
            // A week number of 0 (off the axis) is never labelled, even though 0 % 10 is 0.
            const bool tenth = p != 0 && p % 10 == 0;
            number = tenth ? QString::number(p) : QString();
            if (p == 50)
                labour.clear();
            else if (p == 1)
                labour = QString::number(PeriodYear(first + k));
            else if (tenth)
                labour = number;
            else if (k == 0)
                labour = QStringLiteral(" ");
        } else {
            // Months by their names, days by their dates: a month or a day
            // numbered within its year says nothing on its own.
            const int code = PeriodCode(first + k);
            number = BarPeriodLabel(code, k, Gnd.PeriodsPerYear, false, English);
            labour = BarPeriodLabel(code, k, Gnd.PeriodsPerYear, true, English);
        }
        View.Lighting.push_back({g.SerBelysnKWh[k], number, false});
        // The fuel series is scaled by 1000 to share the energy chart with the lighting kWh.
        View.Fuel.push_back({g.SerBransle[k] * 1000, QString(), false});
        View.Labour.push_back({g.SerArbete[k], labour, false});
        // A sales bar turns red when something is sold in the period but that period brings no
        // income.
        View.Sales.push_back({g.SerSalt[k], number, g.SerSalt[k] > 0 && g.SerIntakt[k] == 0});
    }
    View.LabourTitle = Text(English, "Arbete: ", "Work: ") + Fixed(b.ArbetsSumma, 1)
                       + Text(English, " tim", " hours");
    // Fuel amount = fuel total / energy content / efficiency × 100; for example, 1000 / 10 / 80 ×
    // 100 = 125. A zero energy content or efficiency gives 0 instead of a division error.
    const double fuel =
        Quotient(Quotient(b.BransleSumma, Gnd.Energiinnehall), Gnd.Verkningsgrad) * 100;
    View.EnergyTitle = Text(English, "Bränsle: ", "Fuel: ") + Fixed(fuel, 3) + QStringLiteral(" ")
                       + Gnd.Bransleenhet.str().trimmed()
                       + Text(English, "    Belysningsel:", "    Lighting:")
                       + Fixed(b.BelysnKWh, 0, 7) + QStringLiteral(" kWh");
    View.SalesTitle = Text(English, "Försäljning", "Sale");
}

void FillAreaAndYield(GMDisplayView &View, bool English)
{
    const OmgType &b = CurrentBatch;
    // Only comparison periods of 1, 7 and 365 days have unit texts; any other length shows
    // question marks.
    const AreaTimeUnitTexts units = AreaTimeUnits(Gnd.ComparisonDays, English);
    // The engine counts area-time in m² x days and the margin per m² and
    // day; they are shown in the plan's area-time unit, as the gross-margin
    // reports write them: the area-time in whole units (tenths from a
    // fortnight on), the margin per unit.
    const int days = Gnd.ComparisonDays;
    const int areaDecimals = days >= 14 ? 1 : 0;
    // NettoTB is per m² and day, so multiplying by the days gives the margin per area-time unit;
    // for example, 0.5 × 7 = 3.50 per week m².
    View.Label5 = Fixed(b.NettoTB * days, 2) + QStringLiteral(" ") + Currency() + units.PerUnit;
    View.Label6 = Fixed(b.BruttoTB * days, 2) + QStringLiteral(" ") + Currency() + units.PerUnit;
    View.Label12 =
        Fixed(Quotient(b.ArealSummaN, days), areaDecimals) + QStringLiteral(" ") + units.Unit;
    View.Label13 =
        Fixed(Quotient(b.ArealSummaB, days), areaDecimals) + QStringLiteral(" ") + units.Unit;

    // Proc1 is the share of first quality in percent; for example, 80 shows "20.0 % 2:or".
    View.Label27 = b.Proc1 == 100
                       ? Text(English, "inga 2:or", "no 2nd qu")
                       : Fixed(100 - b.Proc1, 1, 3) + Text(English, " % 2:or", " % 2nd qu");

    struct Yield {
        const char *caption;
        const char *unit;
    };
    static const Yield yields[] = {{"Skörd", "kg/m²"},
                                   {"Skörd", "st/m²"},
                                   {"Skörd", "kg/ha"},
                                   {"Utbyte", "% utbyte"},
                                   {"Utbyte/sängm", "st/sängm."},
                                   {"Skörd", "stickl/planta"}};
    const int type = CurrentCrop.KulturTyp;
    // Crop types 1 and 8 show the sales loss, 100 minus Utfall. Types 2..7 index the yield table
    // at type - 2, so type 2 maps to kg/m² and type 7 to cuttings per plant.
    if (type == 1 || type == 8) {
        View.Label25 = Text(English, "Försäljningssvinn:", "Sales loss:");
        View.Label26 = Fixed(100 - b.Utfall, 1) + QStringLiteral(" %");
    } else if (type >= 2 && type <= 7) {
        View.Label25 = QString::fromUtf8(yields[type - 2].caption);
        View.Label26 =
            Fixed(b.Utfall, 1) + QStringLiteral(" ") + QString::fromUtf8(yields[type - 2].unit);
    } else {
        View.Label25.clear();
        View.Label26 = Fixed(b.Utfall, 1);
    }
}

// Saleable units per production unit.
double SaleableQuantity()
{
    const OmgType &b = CurrentBatch;
    const KltType &crop = CurrentCrop;
    const int type = crop.KulturTyp;
    // Only type 5 is counted in boxes of AntPerLada units; a zero per-box count falls back to 1 so
    // that the quantity does not become 0.
    double perBox = type == 5 ? crop.AntPerLada : 1;
    if (perBox == 0)
        perBox = 1;
    const int rows = Gnd.GN[kGNWorkRows].N;
    // Returns 0 for an unknown crop type, a work-row count out of range or a first row with no
    // plants. FillPrices reads that 0 as "no sales".
    if (type < 1 || type > 8 || rows < 1 || rows > MaxRowNumber || CurrentWorkRows[1].AktAntal == 0)
        return 0;
    // Utfall is scaled by the survival from the first to the last work row; for example, 900
    // plants alive at the end out of 1000 at the start keeps 90 % of the yield.
    return b.Utfall * perBox / TypeUnitFactor[type] * 1000 * CurrentWorkRows[rows].AktAntal
           / CurrentWorkRows[1].AktAntal;
}

void FillPrices(GMDisplayView &View, bool English)
{
    const OmgType &b = CurrentBatch;
    const KltType &crop = CurrentCrop;
    const int type = crop.KulturTyp;
    const double area = b.ArealSummaN;
    // The ratio of gross to net area; a net area of about zero gives 0 instead of dividing by it.
    const double ratio = area > 1e-6 ? b.ArealSummaB / area : 0;
    const double q = SaleableQuantity();
    // The required margin over the batch's gross area-time.
    const auto required = [&](int kind) {
        // Because area × ratio is ArealSummaB, this works out as TBKrav[kind] × gross area-time /
        // days: the required margin for the batch's gross area.
        return Quotient(Gnd.TBKrav[kind] * area * ratio, Gnd.ComparisonDays);
    };

    double zeroAvg = 0, zero1 = 0, zero2 = 0, costAvg = 0, cost1 = 0, cost2 = 0;
    const double e1 = b.Proc1 * b.Pris1, e2 = (100 - b.Proc1) * b.Pris2;
    View.NoSales = q == 0;
    if (q > 0 && type != 7) {
        // The special costs without the sales cost ForsKost, which k adds back as a percentage of
        // the price.
        const double c = b.Intakt - b.TB - b.ForsKost;
        // When the batch is not sold internally, the price is grossed up by the sales commission;
        // for example, Forsaljning 20 gives k = 1 / 0.8 = 1.25.
        const double k = b.IntSell ? 1 : Quotient(1, 1 - crop.Forsaljning / 100);
        double w1 = 0, w2 = 0;
        if (b.Proc1 == 0) {
            w2 = 1;
        } else if (b.Proc1 == 100) {
            w1 = 1;
        } else if (e1 + e2 == 0) {
            w1 = 100 / b.Proc1;
            w2 = 100 / (100 - b.Proc1);
        } else {
            // The weights split the average price by each quality's share of forecast income. For
            // example, Proc1 80, Pris1 10 and Pris2 5 give e1 = 800, e2 = 100, w1 ≈ 1.111 and w2 ≈
            // 0.556, and 0.8 × w1 + 0.2 × w2 = 1.
            w1 = e1 / (e1 + e2) * 100 / b.Proc1;
            w2 = e2 / (e1 + e2) * 100 / (100 - b.Proc1);
        }
        zeroAvg = c * k / q;
        zero1 = w1 * zeroAvg;
        zero2 = w2 * zeroAvg;
        // Each crop type takes its required margin from a different TBKrav entry. Only types 1 and
        // 3 get an average and a second-quality cost price; type 5 adds TBKrav[3] without area
        // scaling; types 8 and above get no cost price.
        switch (type) {
        case 1:
        case 3:
            costAvg = (c + required(0)) * k / q;
            cost1 = w1 * costAvg;
            cost2 = w2 * costAvg;
            break;
        case 2:
            cost1 = w1 * (c + required(2)) * k / q;
            break;
        case 4:
            cost1 = w1 * (c + Gnd.TBKrav[1] * ratio) * k / q;
            break;
        case 5:
            cost1 = w1 * (c + Gnd.TBKrav[3]) * k / q;
            break;
        case 6:
            cost1 = w1 * (c + Gnd.TBKrav[4] * ratio) * k / q;
            break;
        default:
            break;
        }
    } else if (q > 0) {
        // For type 7, zero1 leaves out the sales, packaging, freight and miscellaneous sales costs
        // entirely and is not grossed up. zero2 puts back the crop's own rates for the
        // miscellaneous, packaging and freight costs per unit of yield before the commission is
        // applied.
        const double c7 = b.Intakt - b.TB - b.ForsKost - b.EmbKost - b.FraktKost - b.DivforsKost;
        const double c7s =
            c7 + (crop.Diverse + crop.Emballage + crop.Frakt) * b.Utfall / TypeUnitFactor[7];
        const double k = Quotient(1, 1 - crop.Forsaljning / 100);
        zero1 = c7 / q;
        zero2 = c7s * k / q;
        cost1 = (required(0) + c7) * k / q;
        cost2 = (required(0) + c7s) * k / q;
    }

    const auto price = [](double v) { return FormatPrice(2, 5, v); };
    const auto bracketed = [](double v) {
        return QStringLiteral("(") + Fixed(v, 2) + QStringLiteral(")");
    };
    // Shows a single figure when both prices round to the same text, otherwise "first : second".
    const auto joined = [](double a, double c) {
        const QString first = Fixed(a, 2), second = Fixed(c, 2);
        return first == second ? first : first + QStringLiteral(" : ") + second;
    };
    // The average prices are filled even when prices are missing, because the return below happens
    // only after they are set.
    View.Label23 = type == 7 ? QString() : price(zeroAvg);
    View.Label24 = type == 7 ? QString() : price(costAvg);
    if (!b.PrisOK) {
        const QString missing = Text(English, "Saknas", "Missing");
        for (QString *label : {&View.Label10, &View.Label11, &View.Label14, &View.Label15,
                               &View.Label20, &View.Label21, &View.Label22})
            *label = missing;
        return;
    }
    if (type == 7) {
        View.Label10 = joined(zero1, zero2);
        View.Label11 = joined(cost1, cost2);
        View.Label14 = Fixed(b.Pris1, 2);
        View.Label15 = b.Pris2 > 0 ? bracketed(b.Pris2) : QString();
        View.Label20.clear();
        View.Label21.clear();
        View.Label22.clear();
        return;
    }
    View.Label10 = price(zero1);
    View.Label21 = price(zero2);
    View.Label11 = price(cost1);
    View.Label22 = price(cost2);
    if (b.IntSell) {
        View.Label14 = bracketed(b.Pris1);
        View.Label15 = b.Pris2 > 0 ? bracketed(b.Pris2) : QString();
        View.Label20.clear();
    } else {
        View.Label14 = price(b.Pris1);
        View.Label15 = b.Pris2 > 0 ? price(b.Pris2) : QString();
        // The average forecast price is the quality-weighted mean; with the example above, (800 +
        // 100) / 100 = 9.00.
        View.Label20 = price((e1 + e2) / 100);
    }
}

} // namespace

CalcRowTable FillCalcRows(bool HasBatch, const GMResultType &GMResult)
{
    CalcRowTable rows;
    for (int i = 9; i <= 31; ++i) {
        // Headline texts are cut to 28 characters.
        rows[i].Text = Gnd.KalkRubNamn[i].str().left(28);
        rows[i].Value = 0;
        // Headline 10 is never shown because its value slot is a fixed 0.
        rows[i].Alltid = i != 10 && Gnd.KalkRubAlltid[i];
        rows[i].OmFinns = Gnd.KalkRubOmFinns[i];
    }
    if (!HasBatch)
        return rows;
    const OmgType &b = CurrentBatch;
    // These are 23 values, one for each headline 9..31, in headline order; values[i - 9] belongs
    // to headline i.
    const double values[] = {b.BransleKost,       0,
                             b.BelysKost,         b.PlantKost,
                             b.RoyaltyKost,       b.KrukKost,
                             b.JordKost,          b.GodselKost,
                             b.CO2Kost,           b.KemikalKost,
                             b.RetardKost,        b.BioBekKost,
                             b.UppbindKost,       b.AnnatmatKost,
                             GMResult.MaskinKost, GMResult.DrKapKost,
                             b.EtikettKost,       b.EmbKost,
                             b.PasKost,           b.FraktKost,
                             b.DivforsKost,       b.OmgforsKost,
                             b.ForsKost};
    for (int i = 9; i <= 31; ++i)
        rows[i].Value = values[i - 9];
    return rows;
}

QString FormatPrice(int Digits, int Width, double Value)
{
    if (Value == 0)
        return QString();
    // For example, 3.5 with Digits 2 and Width 5 gives "3.50", which is padded on the left to 6
    // characters. A text longer than Width is left unpadded.
    QString text = Fixed(Value, Digits);
    if (text.size() <= Width)
        text = text.rightJustified(Width + 1, QLatin1Char(' '));
    return text;
}

AreaTimeUnitTexts AreaTimeUnits(int ComparisonDays, bool English)
{
    switch (ComparisonDays) {
    case 1:
        return {Text(English, "dygn*m²", "day*m²"), QStringLiteral("/d*m²")};
    case 7:
        return {Text(English, "vecko m²", "week m²"), Text(English, "/v*m²", "/w*m²")};
    case 365:
        return {Text(English, "års m²", "year m²"), Text(English, "/å*m²", "/y*m²")};
    default:
        return {QStringLiteral("????"), QStringLiteral("??")};
    }
}

QString GMDisplayCaption(bool AreaPlanDone, bool English)
{
    if (AreaPlanDone)
        return Text(English, "Bidragskalkyl per kulturomgång - Valda ytor",
                    "GM calculation per crop batch - Chosen areas");
    return Text(English, "Bidragskalkyl per kulturomgång - Medelytor",
                "GM calculation per crop batch - Average areas");
}

GMCellText GMCellDisplay(const QString &Text)
{
    double value = 0;
    // Empty or non-numeric text goes back unchanged and is never marked negative.
    if (Text.isEmpty() || !TryStrToFloat(Text, value))
        return {Text, false};
    const FormatSettings fs = CurrentFormatSettings().WithCurrency(Currency());
    // Numbers are redrawn in the locale's currency format with the plan's currency and no
    // decimals.
    return {FloatToStrF(value, FloatFormat::Currency, 15, 0, fs), value < 0};
}

bool GMCellBold(int Col, int Row, int RowCount)
{
    // The last two table rows are the special-cost sum and the gross margin; for example, with
    // RowCount 10, column 1 is bold in rows 1, 8 and 9.
    return Col == 0 || Row == 0 || (Col == 1 && (Row == 1 || Row >= RowCount - 2));
}

GMDisplayView BuildGMDisplay(const GMResultType &GMResult, bool HasBatch, bool English)
{
    GMDisplayView view;
    view.HasBatch = HasBatch;
    // A result block for another batch, or one without a record number, leaves Calculated false
    // even though all the figures below are still filled.
    view.Calculated = HasBatch && GMResult.Rnum != 0 && GMResult.Rnum == CurrentBatch.RNum;
    view.Caption = GMDisplayCaption(IsCalcFlag(kAreaPlanDone), English);
    // Must come before FillTable, which reads view.CalcRows.
    view.CalcRows = FillCalcRows(HasBatch, GMResult);
    FillTable(view, HasBatch, English);
    if (!HasBatch)
        return view;
    FillCharts(view, GMResult, English);
    FillAreaAndYield(view, English);
    FillPrices(view, English);
    // The missing-price line is added only when the engine listed the periods without a price.
    if (!CurrentBatch.PrisOK && !GMResult.PricesMissing.empty())
        view.MissingPrice =
            MissingPriceLine(BatchProductText(), GMResult.PricesMissing, English)
            + Text(English, " (intäkten räknas som 0)", " (the income counts as 0)");
    return view;
}

QString NoBatchMessage(bool English)
{
    return Text(English, "Ingen omgång finns i planen!", "There is no batch in the plan!");
}

QString NotCalculatedMessage(const QString &Batch, bool English)
{
    return Text(English,
                "Bidragskalkylen för %1 kunde inte beräknas och skrivs inte ut. Rätta det som "
                "sades när den beräknades och räkna om den.",
                "The gross margin of %1 could not be calculated and is not printed. Mend what "
                "was reported when it was calculated and calculate it again.")
        .arg(Batch);
}

QString NoSalesMessage(bool English)
{
    return Text(English, "Ingen försäljning av denna kultur? Kolla indata!",
                "No sales of this crop? Check the input data!");
}

} // namespace brumeo
