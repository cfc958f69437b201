/*
 * Helpers that tests use to inspect a recorded PrintDocument. CutTexts flags texts that overflow
 * their boxes. CellRows and AllCellRows flatten pages into rows of cell texts, AxisText gives a
 * slot's period text, and PdfText renders the document and reads it back. CellRows depends on
 * object order: everything up to and including the first Line object counts as page header, and
 * later texts are grouped by equal top.
 */
#include "tests/print/printchecks.h"

#include "core/time/timeaxis.h"

#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/textmeasurer.h"

#include <QProcess>

namespace brumeo::test {

QStringList CutTexts(const PrintDocument &doc)
{
    // Half a unit of slack keeps layout rounding from counting as a cut; for example, three lines
    // of height 40 still fit a box 119.5 high.
    constexpr double tolerance = 0.5;
    TextMeasurer measurer;
    QStringList cut;
    for (const PrintPage &page : doc.pages)
        for (const PrintObject &o : page.objects) {
            if (o.kind != PrintObjectKind::Text || o.text.trimmed().isEmpty())
                continue;
            // A framed box loses BoxInsetX on both sides, so each line must fit the width less
            // twice that.
            const double inset = o.framed ? 2 * BoxInsetX : 0;
            bool fits = o.Lines().size() * o.LineHeight() <= o.rect.height() + tolerance;
            // Every line is trimmed before measuring, so padding spaces never make a text count as
            // cut.
            for (const QString &line : o.Lines())
                fits = fits
                       && measurer.TextWidth(line.trimmed(), o.Style().font)
                              <= o.rect.width() - inset + tolerance;
            if (!fits)
                cut << o.text;
        }
    return cut;
}

QString AxisText(int slot)
{
    return TimeAxis[static_cast<std::size_t>(slot)].TmSW;
}

QStringList AllCellRows(const PrintDocument &doc)
{
    QStringList rows;
    for (const PrintPage &page : doc.pages)
        rows += CellRows(page);
    return rows;
}

QStringList CellRows(const PrintPage &page)
{
    QStringList rows;
    QStringList row;
    double top = -1;
    bool below = false; // the page header ends with its rule
    for (const PrintObject &o : page.objects) {
        if (!below) {
            below = o.kind == PrintObjectKind::Line;
            continue;
        }
        if (o.kind != PrintObjectKind::Text)
            continue;
        // Grouping needs exactly equal tops. Blank cells still move top, so a row holding only
        // blanks yields no line.
        if (o.rect.top != top && !row.isEmpty()) {
            rows << row.join(QStringLiteral(" | "));
            row.clear();
        }
        top = o.rect.top;
        if (!o.text.trimmed().isEmpty())
            row << o.text;
    }
    if (!row.isEmpty())
        rows << row.join(QStringLiteral(" | "));
    return rows;
}

QString PdfText(const PrintDocument &doc, const QString &Pdf)
{
    WritePdf(doc, Pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), Pdf, QStringLiteral("-")});
    // Returns empty if pdftotext cannot start, runs past 30 seconds or exits non-zero, so callers'
    // contains checks fail instead of reading partial output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace brumeo::test
