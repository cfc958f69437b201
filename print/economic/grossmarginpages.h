#pragma once

// What the pages and files of the two gross-margin reports share: the page
// state of a pass (page counter, line counter, the pass's heading on every
// new page), the start of a batch line, the own-use line, and the texts of
// the cells whose content depends on the crop type.
//
// Crop types outside 1..7 have no revenue, per-area or yield value; their
// cells are written empty, so that the cells after them stay under their
// headings.

#include "print/economic/grossmarginbatches.h"
#include "print/economic/reportcells.h"

#include "print/economic/csvtext.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brumeo {

class TUtskrifter;

// Title of a pass: "BIDRAGSKALKYL " (first pass) or "SÄRKOSTNADER " (the
// others), H, the caption by plan type and the grouping.
QString PassTitle(const GrossMarginReport &r, const QString &H, bool firstPass);

class GrossMarginPages {
public:
    // Number is the printout number of the page header; headingRows
    // writes the three heading rows of the current pass.
    GrossMarginPages(TUtskrifter &form, int Number, std::function<void(int pass)> headingRows);

    ReportCells &Cells() { return cells_; }
    int Pass() const { return pass_; }

    // Starts a pass on a new page with its heading.
    void StartPass(int pass, const QString &title);
    // Room for a group block of a group with `batches` batches (a new page
    // or a blank line); the block counts three lines.
    void RoomForGroup(int batches);
    // Room for a batch line (a new page past 55 lines), which counts one
    // line; writes the line's code (codeWidth wide), batch and flag cells.
    void StartBatchLine(const GrossMarginBatch &b, double codeWidth = BatchCodeWidth);
    // The unit cell after the yield on the last page (50 as given) made as
    // wide as the widest crop-type unit needs, so that no unit is cut or
    // set too small to read; and what a row of rowWidth (without the unit)
    // then needs beyond the printable width, which the page's rows take
    // from their first and widest cell, the same on every row so that the
    // columns stay under their headings.
    struct UnitCellWidths {
        double unit = 50;
        double shift = 0;
    };
    UnitCellWidths WidenUnitCell(double rowWidth);
    static constexpr double BatchCodeWidth = 200;
    // A further line written on the page (a total of another unit).
    void CountLine() { ++lines_; }
    // The line below a batch line for cuttings used in the firm: the
    // own-use revenue in parentheses, in a cell of the given width.
    void OwnUseLine(double width, double OwnUseRevenue);

private:
    void Heading(bool continuation);

    TUtskrifter &form_;
    ReportCells cells_;
    int number_;
    std::function<void(int pass)> headingRows_;
    QString title_;
    int pass_ = 0;
    int SidaNr_ = 0;
    int lines_ = 0;
};

// The document of a report: opened in portrait on the print form, the
// passes 1..passes written each from a new page by writePass (with the
// pass's title), the preview refreshed after each, and closed (printed
// unless Mode is 0).
void WriteGrossMarginDocument(TUtskrifter &form, const GrossMarginReport &r, const QString &H,
                              int passes,
                              const std::function<void(int pass, const QString &title)> &writePass,
                              int Mode, bool PrSetup);

// The CSV file of a report: its header lines, then for every batch of every
// group the fields lineOf writes, and for cuttings used in the firm the own-use
// line with the own-use revenue in field ownUseField; the status line names
// each batch. The file replaces CsvFile whole.
void WriteGrossMarginCsv(
    const GrossMarginReport &r, CsvText csv, const QString &CsvFile,
    const std::function<void(CsvText &, const GrossMarginBatch &, const BatchFigures &)> &lineOf,
    int ownUseField);

// "<" for a batch running at the plan start, ">" for one that ends after
// the plan, else " ".
QString BatchFlag(const GrossMarginBatch &b);

// How a text is marked as not counted (internal, own plants, before the
// plan): parentheses on pages, parentheses or brackets in the files.
using Mark = QString (*)(const QString &);

// Number texts: grouped on pages, plain in the files.
struct NumberStyle {
    bool grouped = true;
    QString operator()(double value, int decimals) const;
};
inline constexpr NumberStyle kGrouped{true};
inline constexpr NumberStyle kPlain{false};

// A number with digit grouping and no decimals.
QString N0(double v);

// The revenue cell: in marks for an internal sale of types 1..6; for
// cuttings (type 7) empty when neither revenue nor own use, the revenue
// marked when only own use; empty for other types.
QString RevenueText(const GrossMarginBatch &b, const BatchFigures &v, NumberStyle n, Mark mark);
// Area time per area-time unit.
QString AreaTimeText(double AreaTime, int ComparisonDays, NumberStyle n);
// Net and gross margin per area by crop type: two decimals for types 1, 2,
// 3 and 7, none for 4 and 6, the net value and an empty text for type 5,
// two empty texts for other types.
QStringList PerAreaTexts(const GrossMarginBatch &b, const BatchFigures &v, NumberStyle n);
// Price of the first and second class: the second marked for cuttings,
// both marked for an internal sale.
QStringList PriceTexts(const GrossMarginBatch &b, NumberStyle n, Mark mark);
// Share of the first class, followed by suffix.
QString ShareText(const GrossMarginBatch &b, NumberStyle n, const QString &suffix);
// The yield: kilograms or pieces per area for vegetables and flowers, the
// share of good plants for forest plants, the sold share (per cent of the
// quantity) for the others, empty without quantity; types outside 1..8
// have none.
QString YieldText(const GrossMarginBatch &b, const BatchFigures &v, NumberStyle n);
// The yield as a CSV field: plain, the sold share of types 1 and 8
// followed by "%".
QString YieldField(const GrossMarginBatch &b, const BatchFigures &v);
// Unit text of a yield, led by a blank.
QString YieldUnitText(int KulturTyp);

} // namespace brumeo
