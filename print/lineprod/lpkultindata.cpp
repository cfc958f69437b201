/*
 * Prints the LP input sheet for one crop of a lane. It takes the lane from the crop dataset's
 * current row, queries the crop's development-time rows and opens the document with a fixed bottom
 * margin. It then writes two label and value lines from the current rows of TbUtvTid, TbKlt and
 * TbOdl, the framed two-line headings and one right-aligned line per row. LpInputPen and the row
 * cells place every object relative to the previous one, so the writing order makes the layout.
 */
#include "print/lineprod/lpkultindata.h"

#include "core/planfile/planheader.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/db/connection.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/itemrows.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace brumeo {

namespace {

constexpr double kLpInputBottomMargin = 2850;
const QString kLpInputFace = QStringLiteral("Arial");

// The value of a field of the dataset's current row; null when the dataset
// is closed or empty or has no such field.
QVariant LpCurrentValue(const Dataset &ds, const char *field)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    const Field *f = ds.FindField(QString::fromLatin1(field));
    // A field whose Index() is below 0 gives null, the same as a missing field.
    return f && f->Index() >= 0 ? f->Value() : QVariant();
}

// A number in the format given ("%.0n", "%.3n") followed by up to Blanks
// blanks, as many as a right-aligned cell Width wide has room for in the
// font in use (the blanks keep the number off the label to its right);
// empty for an empty value.
QString LpFigure(PrintEngine &e, const QVariant &value, const char *format, double Width,
                 int Blanks)
{
    if (value.isNull())
        return QString();
    QString text = Format(QString::fromLatin1(format), {value.toDouble()});
    e.RenderPrint(0, 0, QStringLiteral(" "));
    // A right-aligned text keeps a blank's width from the cell's edge.
    const double room = Width - e.nRenderWidth();
    for (int k = 0; k < Blanks; ++k) {
        e.RenderPrint(0, 0, text + QLatin1Char(' '));
        if (e.nRenderWidth() > room)
            break;
        text += QLatin1Char(' ');
    }
    return text;
}

struct LpInputCell {
    double width;
    QString text;
    int alignment;
};

class LpInputPen {
public:
    explicit LpInputPen(TUtskrifter &form) : e_(form.VPEngine1) {}

    double MeasureLine()
    {
        e_.RenderPrint(0, 0, QStringLiteral("x"));
        return e_.nRenderHeight();
    }

    // A blank at the left margin below the previous object.
    void Blank(double width, double height)
    {
        e_.Write(PosLeftMargin, PosPrevBottom, -width, -height, QStringLiteral(" "));
    }

    // Cells one line high side by side from the left margin, below the
    // previous object.
    void Line(const std::vector<LpInputCell> &cells, double height)
    {
        bool first = true;
        for (const LpInputCell &c : cells) {
            e_.TextAlignment(c.alignment);
            // The first cell opens a line at the left margin below the previous object; the rest
            // follow to its right on the same top.
            e_.Write(first ? PosLeftMargin : PosPrevRight, first ? PosPrevBottom : PosPrevTop,
                     -c.width, -height, c.text);
            first = false;
        }
    }

    PrintEngine &e_;
};

} // namespace

void LPKultIndata(TUtskrifter &form, const TDevData &Data, const QString &KultID, int, int Mode,
                  bool PrSetup)
{
    // Only the first 16 characters of KultID name the crop, trimmed.
    const QString crop = KultID.left(16).trimmed();
    const QVariant lane = LpCurrentValue(Data.TbKlt, "HGrupp");
    const QString hgrupp = lane.isNull() ? QString() : lane.toString().trimmed();
    Connection &conn = *form.ADOQuery1.GetConnection();
    // The rows from the plan start's week on: week texts compared with a
    // week text.
    Statement rows = conn.prepare(QStringLiteral(
        "SELECT TmSTPkt, UtvTid, UtvInnanRannor, StartVecka, TidIGro, UtstVecka, TidIBK,"
        " PlantVecka, TidIRannor, SkordeDag, Anm FROM UtvTidRad WHERE HGrupp = ? AND IDK = ?"
        " AND TmSTPkt >= ? ORDER BY TmSTPkt"));
    // The values are bound in order: the lane, the crop, and the week text of the plan start as
    // the lower bound.
    rows.bind({hgrupp, crop, PeriodWeekText(Gnd.PlanStart, Gnd.PeriodsPerYear)});

    form.OpenVPEDoc(Mode, false);
    PrintEngine &e = form.VPEngine1;
    e.nBottomMargin(kLpInputBottomMargin);
    // The default output rectangle gets the same bottom as the margin.
    e.SetDefOutRect(e.nLeftMargin(), e.nTopMargin(), e.nRightMargin(), kLpInputBottomMargin);
    int page = 0;
    form.Headline(QStringLiteral("LP indata för ") + crop + QStringLiteral("  husgrupp ") + hgrupp,
                  0, page);

    LpInputPen pen(form);
    e.SetFont(kLpInputFace, 8);
    double line = pen.MeasureLine();
    form.LineHeight = -line;
    const auto value = [&](const Dataset &ds, const char *field, const char *format, double width,
                           int blanks = 10) {
        return LpFigure(e, LpCurrentValue(ds, field), format, width, blanks);
    };
    pen.Blank(200, line);
    pen.Line({{300, QStringLiteral("Brickor i huset:"), AlignLeft},
              {150, value(Data.TbUtvTid, "BrickorIHus", "%.0n", 150), AlignRight},
              {200, QStringLiteral("Std.avvikelse:"), AlignLeft},
              {150, value(Data.TbKlt, "UtvStdAvik", "%.0n", 150), AlignRight},
              {200, QStringLiteral("Max. antalsökn.:"), AlignLeft},
              {200, value(Data.TbKlt, "StraffPris", "%.3n", 200), AlignRight},
              {250, QStringLiteral("Markn. minimum.:"), AlignLeft},
              {100, value(Data.TbOdl, "MarknMin", "%.3n", 100, 0), AlignRight}},
             line);
    pen.Line({{300, QStringLiteral("Snabbaste omgång:"), AlignLeft},
              {150, value(Data.TbKlt, "Snabbast", "%.0n", 150), AlignRight},
              {200, QStringLiteral("Sommarökning:"), AlignLeft},
              {150, value(Data.TbKlt, "SommarOkn", "%.0n", 150), AlignRight},
              {200, QStringLiteral("Lägsta antal:"), AlignLeft},
              {100, value(Data.TbUtvTid, "SimLPLowBound", "%.0n", 100, 0), AlignRight}},
             line);
    pen.Blank(200, line);

    const std::vector<std::pair<double, QString>> headings{
        {180, QStringLiteral("Skörde\n\rvecka")},    {150, QStringLiteral("Total\n\rtid")},
        {150, QStringLiteral("Utv före\n\rrännor")}, {150, QStringLiteral("Start\n\rvecka")},
        {150, QStringLiteral("Tid i\n\rgro.kam.")},  {150, QStringLiteral("Utst.\n\rvecka")},
        {150, QStringLiteral("Tid i\n\rbarnkam")},   {150, QStringLiteral("Plant.\n\rvecka")},
        {150, QStringLiteral("Tid i\n\rrännor")},    {150, QStringLiteral("Skörde\n\rdag")},
        {300, QStringLiteral("\n\rkommentar")}};
    e.TextAlignment(AlignCentred);
    line = pen.MeasureLine();
    // The heading height is at least two lines and grows to the tallest framed heading text.
    double rowHeight = 2 * line;
    for (const auto &[width, text] : headings) {
        e.RenderPrintBox(0, 0, text);
        rowHeight = std::max(rowHeight, e.nRenderHeight());
    }
    // The 50-wide blank opens the heading row at the left margin; each heading box then follows to
    // the right of the previous one on the same top.
    pen.Blank(50, rowHeight);
    for (const auto &[width, text] : headings)
        e.WriteBox(PosPrevRight, PosPrevTop, -width, -rowHeight, text);

    e.TextBold(true);
    // The rows take the height of a bold line, so bold and plain cells share one height.
    line = pen.MeasureLine();
    e.TextBold(false);
    e.TextAlignment(AlignRight);
    int written = 0;
    while (rows.step()) {
        // An empty line comes before rows 1, 6, 11 and so on, which makes the groups of five.
        if (written % 5 == 0)
            pen.Blank(150, line);
        // Column 0 opens a new line at the left margin; the others follow to the right on the same
        // top.
        const auto cell = [&](int column, double width, bool bold) {
            e.TextBold(bold);
            e.Write(column == 0 ? PosLeftMargin : PosPrevRight,
                    column == 0 ? PosPrevBottom : PosPrevTop, -width, -line,
                    PlainFieldText(rows.columnValue(column)));
        };
        cell(0, 180, false);
        // Columns 1, 2 and 4 (UtvTid, UtvInnanRannor, TidIGro) are bold; the week and day columns
        // are plain.
        cell(1, 150, true);
        cell(2, 150, true);
        cell(3, 150, false);
        cell(4, 150, true);
        for (int column = 5; column <= 9; ++column)
            cell(column, 150, false);
        e.TextBold(false);
        // A 40-wide empty cell separates the last number from the left-aligned comment.
        e.Write(PosPrevRight, PosPrevTop, -40, -line, QString());
        e.TextAlignment(AlignLeft);
        e.Write(PosPrevRight, PosPrevTop, -300, -line, PlainFieldText(rows.columnValue(10)));
        // Alignment goes back to right for the next row's numbers.
        e.TextAlignment(AlignRight);
        e.RefreshDoc();
        ++written;
    }
    e.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
