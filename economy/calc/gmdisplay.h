#pragma once

// What the gross-margin display shows of the batch the engine computed last,
// worked out without widgets: the calculation rows, the table of income and
// costs, the bars and titles of its three charts, the area and yield lines
// and the block of unit prices by quality. The window (economy/gmshow.h)
// puts these texts into its controls; the gross-margin sheet prints them.
//
// Everything is read from CurrentBatch, CurrentCrop, CurrentWorkRows, the
// plan header Gnd and the engine's result block; nothing is written.

#include "core/model/gmresult.h"
#include "core/planfile/recordfields.h"

#include <QString>

#include <array>
#include <vector>

namespace brumeo {

// One calculation row (headlines 9..31 of the plan's calculation headings).
struct CalcRowType {
    QString Text;         // the headline, at most 28 characters
    double Value = 0;     // per production unit
    bool Alltid = false;  // shown always
    bool OmFinns = false; // shown when not 0
};
using CalcRowTable = IndexedArray<CalcRowType, 9, 31>;

// The headlines with their flags and, when the plan has a batch, the values
// of CurrentBatch and the engine's result block. Headline 10 is never shown
// and holds 0.
CalcRowTable FillCalcRows(bool HasBatch, const GMResultType &GMResult);

// Value in fixed notation with Digits decimals, blanks in front up to Width + 1
// characters when the text is Width characters or shorter; empty for 0.
QString FormatPrice(int Digits, int Width, double Value);

// The area-time unit and the unit per area-time, by Gnd.ComparisonDays.
struct AreaTimeUnitTexts {
    QString Unit;    // "dygn*m²", "vecko m²", "års m²" or "????"
    QString PerUnit; // "/d*m²", "/v*m²", "/å*m²" or "??"
};
AreaTimeUnitTexts AreaTimeUnits(int ComparisonDays, bool English);

// The window's caption by whether the area planning is done.
QString GMDisplayCaption(bool AreaPlanDone, bool English);

// A table cell as drawn: a number in the locale's currency format without
// decimals (red when negative); any other text unchanged.
struct GMCellText {
    QString Text;
    bool Negative = false;
};
GMCellText GMCellDisplay(const QString &Text);
// Whether cell (Col, Row) of a table of RowCount rows is drawn bold: the
// first column, the heading row, the income and the last two values.
bool GMCellBold(int Col, int Row, int RowCount);

// One bar of a chart: its height, its label on the bottom axis and whether
// it is drawn red instead of in the series colour.
struct GMBar {
    double Y = 0;
    QString Label;
    bool Red = false;
};

// Everything the window shows of one batch. Row 0 of the table is its
// heading: an empty cell and UnitHeading; Rows are rows 1.. with the text
// of column 0 and column 1.
struct GMDisplayView {
    bool HasBatch = false;
    // The engine's block holds the calculation of CurrentBatch (not one
    // refused or off the axis, nor another batch's): the figures are the
    // batch's as the plan stands.
    bool Calculated = false;
    QString Caption;
    QString UnitHeading;
    std::vector<std::array<QString, 2>> Rows;
    CalcRowTable CalcRows;

    // Only when HasBatch: charts, area line, yield line and prices.
    std::vector<GMBar> Lighting; // Series3 of the energy chart (kWh)
    std::vector<GMBar> Fuel;     // Series4 stacked on it (heat x 1000)
    std::vector<GMBar> Labour;   // Series1 of the labour chart
    std::vector<GMBar> Sales;    // Series2 of the sales chart
    QString EnergyTitle, LabourTitle, SalesTitle;
    QString Label5, Label6;            // margin per net and per gross area-time unit
    QString Label12, Label13;          // net and gross area-time
    QString Label25, Label26, Label27; // yield caption, yield, second quality
    // Price block: forecast price (14, 15, 20), price at zero margin (10,
    // 21, 23), cost price (11, 22, 24) of the first and second quality and
    // the average.
    QString Label10, Label11, Label14, Label15, Label20, Label21, Label22, Label23, Label24;
    // No saleable quantity: the prices could not be worked out.
    bool NoSales = false;
    // The product and the sale periods without a price (the prices above
    // then say "Saknas"); empty when every sale period has its price.
    QString MissingPrice;
};

GMDisplayView BuildGMDisplay(const GMResultType &GMResult, bool HasBatch, bool English);

// Messages of the display.
QString NoBatchMessage(bool English);
// Why the gross-margin sheet of a batch that has no calculation of its own
// in the engine's block prints nothing (its calculation was refused and
// said why, or the batch was read since it was calculated).
QString NotCalculatedMessage(const QString &Batch, bool English);
QString NoSalesMessage(bool English);

} // namespace brumeo
