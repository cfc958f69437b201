#include "platform/printengine/pagerenderer.h"

#include "platform/files/wholefile.h"
#include "platform/printengine/pdfwriter.h"
#include "platform/printengine/printbackend.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/textmeasurer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

namespace brumeo {

namespace {

// The fonts of one painting (a page, or every page of a document): each
// font's face and metrics, and the texts drawn in it, each measured and
// shaped into its glyphs once, since neighbouring objects mostly share
// their font and a document repeats its texts (headings, periods, the
// cells of a chart) from line to line and page to page.
class FontCache {
public:
    FontCache(QPainter &painter, double pixelsPerUnit)
        : painter_(painter)
          // A font of size s points must come out s points high on paper:
          // scale by the device's pixels per unit against its own resolution.
          ,
          sizeFactor_(pixelsPerUnit * 254.0 / painter.device()->logicalDpiY())
    {}

    // Font made the painter's; its metrics.
    const QFontMetricsF &Use(const PrintFont &font)
    {
        if (!current_ || !(current_->font == font)) {
            const auto known = std::find_if(fonts_.begin(), fonts_.end(),
                                            [&](const Known &k) { return k.font == font; });
            if (known != fonts_.end()) {
                current_ = &*known;
            } else {
                QFont qf = TextMeasurer::MakeQFont(font);
                qf.setPointSizeF(qf.pointSizeF() * sizeFactor_);
                // The underline is drawn as a line of its own (PaintText):
                // the glyphs' own underline lands off the text under a
                // moved painter (a preview page below its tool bar).
                qf.setUnderline(false);
                current_ =
                    &fonts_.emplace_back(Known{font, qf, QFontMetricsF(qf, painter_.device()), {}});
            }
            painter_.setFont(current_->qfont);
        }
        return current_->metrics;
    }
    // Text in the font last used: its width, and its glyphs placed as they
    // are drawn from a top left corner (shaped once for all its lines).
    struct Shaped {
        double width = 0;
        QList<QGlyphRun> runs;
    };
    const Shaped &Shape(const QString &Text)
    {
        const auto [at, added] = current_->texts.try_emplace(Text);
        if (added) {
            Shaped &shaped = at->second;
            shaped.width = current_->metrics.horizontalAdvance(Text);
            QTextLayout layout(Text, current_->qfont, painter_.device());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setNumColumns(int(Text.size()) + 1);
            layout.endLayout();
            shaped.runs = layout.glyphRuns();
        }
        return at->second;
    }

private:
    struct Known {
        PrintFont font;
        QFont qfont;
        QFontMetricsF metrics;
        std::unordered_map<QString, Shaped> texts;
    };
    QPainter &painter_;
    double sizeFactor_;
    std::deque<Known> fonts_; // (entries stay where they are)
    Known *current_ = nullptr;
};

void PaintText(QPainter &painter, const PrintObject &obj, const QRectF &box, double ppu,
               FontCache &fonts)
{
    const PrintStyle &style = obj.Style();
    const double ascent = fonts.Use(style.font).ascent();
    const double insetX = obj.framed ? BoxInsetX * ppu : 0.0;
    const double insetY = obj.framed ? BoxInsetY * ppu : 0.0;
    const double room = box.width() - 2 * insetX;

    const qsizetype lineCount = obj.LineCount();
    const double lineHeight = obj.LineHeight() * ppu;
    std::vector<double> widths;
    widths.reserve(lineCount);
    bool overflow = (lineCount * lineHeight + 2 * insetY) > box.height() + 0.5;
    // The lines were laid out to fit the box in the measuring font; drawn
    // with a hinted screen font they can come out a few per cent wider.
    // Clipping that difference would cut off the ends of right-aligned and
    // of exactly fitting texts, so only a real overflow is clipped.
    const double slack = 0.1 * room + 0.5;
    std::vector<const FontCache::Shaped *> lines;
    lines.reserve(std::size_t(lineCount));
    for (qsizetype i = 0; i < lineCount; ++i) {
        lines.push_back(&fonts.Shape(obj.Line(i)));
        widths.push_back(lines.back()->width);
        overflow = overflow || widths.back() > room + slack;
    }
    if (overflow) {
        painter.save();
        painter.setClipRect(box);
    }
    painter.setPen(style.textColor);
    const UnderlineRule underline = UnderlineOf(style.font);
    double y = box.top() + insetY;
    for (qsizetype i = 0; i < lineCount; ++i) {
        const double x = LineStart(style.alignment, box.left(), box.right(), insetX, widths[i]);
        for (const QGlyphRun &run : lines[std::size_t(i)]->runs)
            painter.drawGlyphRun(QPointF(x, y), run);
        if (style.font.underlined)
            painter.fillRect(QRectF(x, y + ascent + (underline.below - underline.thickness / 2) * ppu,
                                    widths[i], underline.thickness * ppu),
                             style.textColor);
        y += lineHeight;
    }
    if (overflow)
        painter.restore();
}

QPen FramePen(const PrintStyle &style, double ppu)
{
    QPen pen(Qt::black);
    pen.setWidthF(style.penSize * ppu);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPageLayout LayoutOf(const PrintPage &page)
{
    const bool landscape = page.orientation == PrintOrientation::Landscape;
    const double w = landscape ? page.height : page.width; // of the upright sheet
    const double h = landscape ? page.width : page.height;
    const QPageSize size = (w == A4Width && h == A4Height)
                               ? QPageSize(QPageSize::A4)
                               : QPageSize(QSizeF(w / 10.0, h / 10.0), QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PaintPageWith(QPainter &painter, const PrintPage &page, double pixelsPerUnit, FontCache &fonts)
{
    const double ppu = pixelsPerUnit;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PrintObject &obj : page.objects) {
        const PrintRect &r = obj.rect;
        const QRectF box =
            QRectF(QPointF(r.left * ppu, r.top * ppu), QPointF(r.right * ppu, r.bottom * ppu))
                .normalized();
        const PrintStyle &style = obj.Style();
        switch (obj.kind) {
        case PrintObjectKind::Text:
            if (style.bkgMode == BkgSolid)
                painter.fillRect(box, style.bkgColor);
            if (obj.framed && style.penSize > 0) {
                painter.setPen(FramePen(style, ppu));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            PaintText(painter, obj, box, ppu, fonts);
            break;
        case PrintObjectKind::Line:
            if (style.penSize > 0) {
                painter.setPen(FramePen(style, ppu));
                painter.drawLine(QPointF(r.left * ppu, r.top * ppu),
                                 QPointF(r.right * ppu, r.bottom * ppu));
            }
            break;
        case PrintObjectKind::Picture:
            if (!obj.picture->isNull())
                painter.drawImage(box, *obj.picture);
            break;
        }
    }
}

} // namespace

void PaintPage(QPainter &painter, const PrintPage &page, double pixelsPerUnit)
{
    FontCache fonts(painter, pixelsPerUnit);
    PaintPageWith(painter, page, pixelsPerUnit, fonts);
}

void RenderDocument(const PrintDocument &doc, QPagedPaintDevice &device)
{
    if (doc.pages.empty())
        return;
    device.setPageLayout(LayoutOf(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintEngineError("The document could not be sent to the printer or file.");
    const double ppu = device.logicalDpiX() / 254.0;
    FontCache fonts(painter, ppu);
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(LayoutOf(doc.pages[i]));
            if (!device.newPage()) {
                painter.end();
                throw PrintEngineError("The printer could not start a new page.");
            }
        }
        PaintPageWith(painter, doc.pages[i], ppu, fonts);
    }
    if (!painter.end())
        throw PrintEngineError("The document could not be finished on the printer or file.");
}

void WritePdf(const PrintDocument &doc, const QString &fileName)
{
    if (WriteStandardFontPdf(doc, fileName, true))
        return;
    WholeFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw PrintEngineError(file.Failure().toStdString());
    try {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Brumeo"));
        RenderDocument(doc, writer);
    } catch (const PrintEngineError &) {
        // A write the file refused is the reason the document could not
        // be finished.
        if (!file.Failure().isEmpty())
            throw PrintEngineError(file.Failure().toStdString());
        throw;
    }
    if (const QString failure = file.Commit(); !failure.isEmpty())
        throw PrintEngineError(failure.toStdString());
}

} // namespace brumeo
