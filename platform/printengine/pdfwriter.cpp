/*
 * Writes a print document as a PDF 1.4 file in four standard Type 1 faces with WinAnsi encoding
 * and no embedded fonts. WriteStandardFontPdf reserves object numbers in a PdfFile and writes the
 * font objects. It then builds each page's operators with PageContent, whose imageNumber callback
 * writes each picture's stream on first use, and writes the page's content stream and page object
 * after it. The shared resources, page tree, catalog and info objects come last, once every number
 * is known, and Finish writes the cross-reference table and commits the file.
 */
#include "platform/printengine/pdfwriter.h"

#include "platform/files/wholefile.h"
#include "platform/printengine/fontsubstitution.h"
#include "platform/printengine/printbackend.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/textmeasurer.h"
#include "platform/text/codepage.h"

#include <QHash>
#include <QPainter>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brumeo {

namespace {

// Points per tenth of a millimetre.
constexpr double kPoints = 72.0 / 254.0;

// The narrow sans face is the sans face at 82 per cent of its width.
constexpr int kNarrowScale = 82;

// Fonts of the resource dictionary, by face and weight.
enum PdfFace { Sans, SansBold, Mono, MonoBold, FaceCount };
// In PdfFace order, so font resource /F(n) is kBaseFonts[n-1]; the sans faces serve both the
// regular and the narrow family.
const char *const kBaseFonts[FaceCount] = {"Helvetica", "Helvetica-Bold", "Courier",
                                           "Courier-Bold"};

struct FaceChoice {
    PdfFace face;
    int scale; // horizontal scaling in per cent
};

// The line-drawing font gets the fixed-pitch faces at full width; every other name gets the sans
// faces, narrowed to kNarrowScale when its substituted family equals that of Arial Narrow.
FaceChoice FaceOf(const PrintFont &font)
{
    if (IsLineDrawFont(font.name))
        return {font.bold ? MonoBold : Mono, 100};
    const bool narrow =
        SubstituteFontFamily(font.name) == SubstituteFontFamily(QStringLiteral("Arial Narrow"));
    return {font.bold ? SansBold : Sans, narrow ? kNarrowScale : 100};
}

// The Windows-1252 code of a character, '?' when it has none.
char Cp1252(QChar ch)
{
    const char16_t u = ch.unicode();
    // Below 0x80 and in U+00A0..U+00FF the Windows-1252 code equals the Unicode value, so only
    // other characters need the table lookup.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) // the same code in both
        return char(u);
    return CharToCp1252(ch);
}

// The value with at most two decimals, no trailing zeros among them.
void AppendNumber(std::string &out, double value)
{
    // Rounded to hundredths first: 12.345 becomes 1235 and is written 12.35, 1.5 becomes 150 and
    // is written 1.5, and -0.004 rounds to 0 and is written 0 without a sign.
    long long v = std::llround(value * 100.0);
    const bool negative = v < 0;
    if (negative)
        v = -v;
    // The characters from the last one back.
    char text[32];
    // Characters are filled from the end of the buffer backwards; 32 bytes hold any long long with
    // its sign, point and two decimals.
    char *const end = text + sizeof text;
    char *p = end;
    const int cents = int(v % 100);
    if (cents != 0) {
        // Only a zero last decimal is dropped; the tens digit is always written once cents is
        // nonzero, so 5 cents becomes .05.
        if (cents % 10 != 0)
            *--p = char('0' + cents % 10);
        *--p = char('0' + cents / 10);
        *--p = '.';
    }
    long long whole = v / 100;
    // The do-while writes at least one digit, giving the leading 0 of values under one.
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = '-';
    out.append(p, end);
}

void AppendInt(std::string &out, long long value)
{
    // 24 bytes hold the longest long long with its sign, so to_chars always has room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// True when the character has a Windows-1252 code.
bool FitsCp1252(QChar ch)
{
    // A '?' result is both the fallback and the code of '?' itself, so '?' is told apart by the
    // character.
    return Cp1252(ch) != '?' || ch == u'?';
}

// A PDF string of the line's Windows-1252 codes; false when one of its
// characters has none (it is written as "?").
bool AppendString(std::string &out, const QString &text)
{
    // At most four bytes a character, and the parentheses.
    const std::size_t start = out.size();
    // The widest output of one character is a four-byte octal escape; the string is cut back to
    // what was written at the end.
    out.resize(start + 4 * std::size_t(text.size()) + 2);
    char *p = out.data() + start;
    bool fits = true;
    *p++ = '(';
    for (const QChar ch : text) {
        const char c = Cp1252(ch);
        // The result turns false once any character other than '?' came out as '?'; the rest of
        // the line is still written.
        if (c == '?')
            fits = fits && ch == u'?';
        // Parentheses and backslash delimit a literal string, so they are escaped with a
        // backslash; codes below 0x20 become a three-digit octal escape, a tab (9) becoming \011.
        if (c == '(' || c == ')' || c == '\\') {
            *p++ = '\\';
            *p++ = c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            *p++ = '\\';
            *p++ = char('0' + ((c >> 6) & 3));
            *p++ = char('0' + ((c >> 3) & 7));
            *p++ = char('0' + (c & 7));
        } else {
            *p++ = c;
        }
    }
    *p++ = ')';
    out.resize(std::size_t(p - out.data()));
    return fits;
}

// The operators of one page, in points from its bottom left corner. Only
// what changes between objects is written: the font, the scaling, the fill
// colour and the line width.
class PageContent {
public:
    // The whole page is turned into operators here. imageNumber is kept by reference and must
    // outlive this object, and the callback may write image objects to the file while the page is
    // built.
    PageContent(const PrintPage &page, TextMeasurer &measurer,
                const std::function<int(const QImage &)> &imageNumber)
        : height_(page.height), measurer_(measurer), imageNumber_(imageNumber)
    {
        for (const PrintObject &obj : page.objects) {
            switch (obj.kind) {
            case PrintObjectKind::Text:
                Text(obj);
                break;
            case PrintObjectKind::Line:
                Line(obj);
                break;
            case PrintObjectKind::Picture:
                Picture(obj);
                break;
            }
        }
        // Closes a text object left open by the last text.
        EndText();
    }

    const std::string &Bytes() const { return out_; }
    // False when a text has a character without a Windows-1252 code.
    bool Fits() const { return fits_; }

private:
    // What the written operators have set so far, so repeated values are skipped; face and line
    // width of -1 match nothing and force the first Tf and w, while black fill and 100 scaling are
    // the PDF defaults.
    struct State {
        int face = -1;
        double size = 0;
        int scale = 100;
        QColor fill = Qt::black;
        double lineWidth = -1;
    };

    void X(double units)
    {
        AppendNumber(out_, units * kPoints);
        out_ += ' ';
    }

    // PDF y runs upwards from the bottom edge, so a top-down position is taken from the page
    // height: on a 2970-unit page, y 100 becomes (2970 - 100) * 72 / 254, written 813.54.
    void Y(double units)
    {
        AppendNumber(out_, (height_ - units) * kPoints);
        out_ += ' ';
    }

    // Text operators must sit between BT and ET and path operators outside them, so each caller
    // opens or closes the text object as its next operator needs.
    void BeginText()
    {
        if (!inText_) {
            out_ += "BT\n";
            inText_ = true;
        }
    }

    void EndText()
    {
        if (inText_) {
            out_ += "ET\n";
            inText_ = false;
        }
    }

    // Components are written as 0..1 fractions with two decimals.
    void Fill(const QColor &color)
    {
        if (state_.fill == color)
            return;
        state_.fill = color;
        AppendNumber(out_, color.redF());
        out_ += ' ';
        AppendNumber(out_, color.greenF());
        out_ += ' ';
        AppendNumber(out_, color.blueF());
        out_ += " rg\n";
    }

    void LineWidth(double units)
    {
        if (state_.lineWidth == units)
            return;
        state_.lineWidth = units;
        AppendNumber(out_, units * kPoints);
        out_ += " w\n";
    }

    // re takes the lower left corner and a positive width and height, so the box's flipped bottom
    // edge gives the corner.
    void Rect(const QRectF &box)
    {
        X(box.left());
        Y(box.bottom());
        AppendNumber(out_, box.width() * kPoints);
        out_ += ' ';
        AppendNumber(out_, box.height() * kPoints);
        out_ += " re ";
    }

    // What the objects of one look share: the face its font is written in
    // and the font's ascent, worked out when the look changes.
    void Look(const PrintObject &obj)
    {
        // Looks are compared by pointer, so consecutive objects of one look reuse the face choice
        // and ascent.
        if (obj.look == look_)
            return;
        look_ = obj.look;
        choice_ = FaceOf(obj.Style().font);
        ascent_ = measurer_.Ascent(obj.Style().font);
    }

    // The width of a line in the look's font. Many cells of a report show
    // the same shared text (a zero): its width is measured once while the
    // cells follow each other.
    double Width(const QString &line, const PrintFont &font)
    {
        // Compares the data pointer and length rather than the contents: implicitly shared copies
        // of one QString have the same data, so a repeated shared text is matched without
        // comparing characters.
        if (line.constData() == measured_.text && line.size() == measured_.size
            && look_ == measured_.look)
            return measured_.width;
        measured_ = {line.constData(), line.size(), look_, measurer_.TextWidth(line, font)};
        return measured_.width;
    }

    void Font(const PrintFont &font)
    {
        const FaceChoice f = choice_;
        // A size of zero or below is written as 1, while state_ keeps the actual size.
        if (f.face != state_.face || font.size != state_.size) {
            state_.face = f.face;
            state_.size = font.size;
            out_ += "/F";
            AppendInt(out_, f.face + 1);
            out_ += ' ';
            AppendNumber(out_, font.size > 0 ? font.size : 1.0);
            out_ += " Tf\n";
        }
        if (f.scale != state_.scale) {
            state_.scale = f.scale;
            AppendInt(out_, f.scale);
            out_ += " Tz\n";
        }
    }

    void Text(const PrintObject &obj)
    {
        const PrintRect &r = obj.rect;
        // Units stay in tenths of a millimetre here; X, Y and Rect convert them to points.
        const QRectF box = QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
        const PrintStyle &style = obj.Style();
        if (style.bkgMode == BkgSolid) {
            // Background and frame are paths, drawn before the text and outside any text object.
            EndText();
            Fill(style.bkgColor);
            Rect(box);
            out_ += "f\n";
        }
        if (obj.framed && style.penSize > 0) {
            EndText();
            LineWidth(style.penSize);
            Rect(box);
            out_ += "S\n";
        }
        const qsizetype lineCount = obj.LineCount();
        // An empty text still gets its background and frame.
        if (lineCount == 0)
            return;

        const PrintFont &font = style.font;
        const double insetX = obj.framed ? BoxInsetX : 0.0;
        const double insetY = obj.framed ? BoxInsetY : 0.0;
        const double room = box.width() - 2 * insetX;
        // Right-aligned and centred lines need their width to be placed; other lines need it only
        // to detect overflow.
        const bool aligned = style.alignment == AlignRight || style.alignment == AlignCentred;

        // As on the painted pages: only a real overflow is clipped.
        widths_.clear();
        const double lineHeight = obj.LineHeight();
        // Tolerances are in tenths of a millimetre: the lines may exceed the box height by 0.1,
        // and a line may be 10 per cent of the room plus 0.1 wider, 1100.1 for a room of 1000.
        bool overflow = lineCount * lineHeight + 2 * insetY > box.height() + 0.1;
        const bool measure = aligned || font.underlined;
        Look(obj);
        for (qsizetype i = 0; i < lineCount; ++i) {
            // Once overflow is known and no width is needed, a line gets 0 instead of being
            // measured.
            widths_.push_back(measure || !overflow ? Width(obj.Line(i), font) : 0.0);
            overflow = overflow || widths_.back() > room + 0.1 * room + 0.1;
        }
        State saved;
        // The clip is set inside a saved graphics state (q, re, W n) that Q closes at the end.
        if (overflow) {
            EndText();
            // Q also restores the font, scaling, fill colour and line width, so state_ is saved
            // here to be restored with it.
            saved = state_;
            out_ += "q ";
            Rect(box);
            out_ += "W n\n";
        }

        BeginText();
        Font(font);
        Fill(style.textColor);
        // The text matrix places the baseline, so the first line sits one ascent below the top
        // inset.
        double y = box.top() + insetY + ascent_;
        for (qsizetype i = 0; i < lineCount; ++i) {
            const double x =
                LineStart(style.alignment, box.left(), box.right(), insetX, widths_[i]);
            // Each line gets an absolute text matrix, so its position does not depend on the line
            // before; the Tz scaling still applies.
            out_ += "1 0 0 1 ";
            X(x);
            Y(y);
            out_ += "Tm ";
            // AppendString comes first, so every line is written even after fits_ has turned
            // false.
            fits_ = AppendString(out_, obj.Line(i)) && fits_;
            out_ += " Tj\n";
            if (font.underlined)
                underlines_.push_back({x, y, widths_[i]});
            y += lineHeight;
        }
        // Underline bars are filled paths, so they wait until the text object is closed;
        // rule.below is measured from the baseline.
        if (!underlines_.empty()) {
            EndText();
            // A bar in the text's colour, as the painted pages draw it.
            const UnderlineRule rule = UnderlineOf(font);
            for (const Underline &u : underlines_) {
                Rect(QRectF(u.x, u.y + rule.below - rule.thickness / 2, u.width, rule.thickness));
                out_ += "f\n";
            }
            underlines_.clear();
        }
        if (overflow) {
            EndText();
            out_ += "Q\n";
            state_ = saved;
        }
    }

    void Line(const PrintObject &obj)
    {
        if (obj.Style().penSize <= 0)
            return;
        EndText();
        LineWidth(obj.Style().penSize);
        // Moves to the rect's left and top and strokes to its right and bottom, so the
        // unnormalized corners are the line's ends.
        X(obj.rect.left);
        Y(obj.rect.top);
        out_ += "m ";
        X(obj.rect.right);
        Y(obj.rect.bottom);
        out_ += "l S\n";
    }

    void Picture(const PrintObject &obj)
    {
        if (obj.picture->isNull())
            return;
        EndText();
        const PrintRect &r = obj.rect;
        const QRectF box = QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
        // The cm matrix maps the image's unit square onto the box, at its size with the origin at
        // its lower left corner; q and Q confine that matrix to this image.
        out_ += "q ";
        AppendNumber(out_, box.width() * kPoints);
        out_ += " 0 0 ";
        AppendNumber(out_, box.height() * kPoints);
        out_ += ' ';
        X(box.left());
        Y(box.bottom());
        out_ += "cm /Im";
        // The number names the image among the resources; it is not its object number.
        AppendInt(out_, imageNumber_(*obj.picture));
        out_ += " Do Q\n";
    }

    struct Underline {
        double x, y, width;
    };

    double height_;
    TextMeasurer &measurer_;
    const std::function<int(const QImage &)> &imageNumber_;
    std::string out_;
    State state_;
    // The look that choice_ and ascent_ were worked out for; null until the first text.
    const PrintLook *look_ = nullptr; // of choice_ and ascent_
    FaceChoice choice_{Sans, 100};
    double ascent_ = 0;
    struct Measured {
        const QChar *text = nullptr;
        qsizetype size = 0;
        const PrintLook *look = nullptr;
        double width = 0;
    };
    Measured measured_;
    bool inText_ = false;
    bool fits_ = true;
    std::vector<double> widths_;
    std::vector<Underline> underlines_;
};

// The file: numbered objects written one after the other, and the cross
// reference table of their positions at the end.
class PdfFile {
public:
    explicit PdfFile(const QString &fileName) : file_(fileName)
    {
        if (!file_.open(QIODevice::WriteOnly))
            Fail(file_.Failure());
        Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }

    int Reserve()
    {
        // Offsets stay -1 until the object is begun. Numbers start at 1, since object 0 is the
        // free head of the table, and reserved objects may be written in any order.
        offsets_.push_back(-1);
        return int(offsets_.size());
    }

    void Begin(int number)
    {
        // pos_ is the byte position of the object's header line.
        offsets_[number - 1] = pos_;
        std::string head;
        AppendInt(head, number);
        head += " 0 obj\n";
        Put(head);
    }

    void End() { Put("endobj\n"); }

    void Object(int number, const std::string &body)
    {
        Begin(number);
        Put(body);
        Put("\n");
        End();
    }

    // A stream object compressed with zlib; dictionary holds the entries
    // besides its length and filter.
    void Stream(int number, const std::string &dictionary, const char *data, qsizetype size)
    {
        // qCompress puts the length in four bytes before the zlib data.
        const QByteArray packed = qCompress(reinterpret_cast<const uchar *>(data), size, 1);
        // Skips qCompress's four-byte length prefix, leaving the zlib stream that FlateDecode
        // reads.
        const std::string_view zlib(packed.constData() + 4, std::size_t(packed.size() - 4));
        std::string head = "<<" + dictionary + " /Filter /FlateDecode /Length ";
        AppendInt(head, qint64(zlib.size()));
        head += ">>\nstream\n";
        Begin(number);
        Put(head);
        Put(zlib);
        Put("\nendstream\n");
        End();
    }

    void Finish(int catalog, int info)
    {
        // startxref must give the position of the xref keyword.
        const qint64 xref = pos_;
        std::string tail = "xref\n0 ";
        // The count includes the free object 0.
        AppendInt(tail, qint64(offsets_.size()) + 1);
        tail += "\n0000000000 65535 f \n";
        for (const qint64 offset : offsets_) {
            // Each entry is exactly 20 bytes (ten-digit offset, generation, type and line end);
            // the array adds room for the terminating null.
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                          static_cast<long long>(offset));
            tail += entry;
        }
        tail += "trailer\n<</Size ";
        AppendInt(tail, qint64(offsets_.size()) + 1);
        tail += " /Root ";
        AppendInt(tail, catalog);
        tail += " 0 R /Info ";
        AppendInt(tail, info);
        tail += " 0 R>>\nstartxref\n";
        AppendInt(tail, xref);
        tail += "\n%%EOF\n";
        Put(tail);
        // Commit returns the reason the file could not be kept, which is thrown.
        if (const QString failure = file_.Commit(); !failure.isEmpty())
            Fail(failure);
    }

private:
    [[noreturn]] static void Fail(const QString &Failure)
    {
        throw PrintEngineError(Failure.toStdString());
    }

    void Put(std::string_view bytes)
    {
        // pos_ counts the bytes passed to write, giving the positions of the objects that follow.
        file_.write(bytes.data(), qint64(bytes.size()));
        pos_ += qint64(bytes.size());
    }

    WholeFile file_;
    qint64 pos_ = 0;
    std::vector<qint64> offsets_;
};

// The picture as 8-bit RGB rows, a transparent picture laid on white paper.
QByteArray RgbRows(const QImage &picture)
{
    // Painting onto white flattens any transparency, since the image is written as RGB without a
    // mask.
    QImage rgb(picture.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        // The painter is scoped so that it ends before the rows are read.
        QPainter painter(&rgb);
        painter.drawImage(0, 0, picture);
    }
    QByteArray rows;
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    rows.reserve(rowBytes * rgb.height());
    // QImage pads scan lines to four bytes, so rows are copied one by one to get exactly width * 3
    // bytes each.
    for (int y = 0; y < rgb.height(); ++y)
        rows.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rowBytes);
    return rows;
}

} // namespace

bool FitsStandardPdfFonts(const PrintDocument &doc)
{
    // Every character of every line, of every kind of object, is checked with the same test that
    // AppendString applies.
    for (const PrintPage &page : doc.pages)
        for (const PrintObject &obj : page.objects)
            for (qsizetype i = 0; i < obj.LineCount(); ++i)
                for (const QChar ch : obj.Line(i))
                    if (!FitsCp1252(ch))
                        return false;
    return true;
}

void WriteStandardFontPdf(const PrintDocument &doc, const QString &fileName)
{
    // Writes the file even when characters lack a code; they come out as '?'.
    WriteStandardFontPdf(doc, fileName, false);
}

bool WriteStandardFontPdf(const PrintDocument &doc, const QString &fileName, bool onlyWhenFits)
{
    // Catalog 1, page tree 2, resources 3 and info 4 are reserved first but written last; the four
    // fonts follow and are written at once.
    PdfFile pdf(fileName);
    const int catalog = pdf.Reserve();
    const int pagesNumber = pdf.Reserve();
    const int resources = pdf.Reserve();
    const int info = pdf.Reserve();
    int fonts[FaceCount];
    for (int f = 0; f < FaceCount; ++f) {
        fonts[f] = pdf.Reserve();
        pdf.Object(fonts[f], std::string("<</Type /Font /Subtype /Type1 /BaseFont /")
                                 + kBaseFonts[f] + " /Encoding /WinAnsiEncoding>>");
    }

    // Each picture once, however many pages show it.
    QHash<qint64, int> imageIndex;
    std::vector<int> images;
    const std::function<int(const QImage &)> imageNumber = [&](const QImage &picture) {
        // Pictures are keyed by QImage cacheKey, so copies of one image share one stream.
        const auto found = imageIndex.constFind(picture.cacheKey());
        if (found != imageIndex.constEnd())
            return *found;
        const int number = pdf.Reserve();
        std::string dict = "/Type /XObject /Subtype /Image /Width ";
        AppendInt(dict, picture.width());
        dict += " /Height ";
        AppendInt(dict, picture.height());
        dict += " /ColorSpace /DeviceRGB /BitsPerComponent 8";
        const QByteArray rows = RgbRows(picture);
        pdf.Stream(number, dict, rows.constData(), rows.size());
        images.push_back(number);
        // The 1-based position in images, which gives the resource name /Im(index).
        const int index = int(images.size());
        imageIndex.insert(picture.cacheKey(), index);
        return index;
    };

    TextMeasurer measurer;
    std::string kids;
    for (const PrintPage &page : doc.pages) {
        // Built before the page's own objects, so the image streams it needs are written first.
        const PageContent content(page, measurer, imageNumber);
        // The file is left as it was: nothing written is kept.
        if (onlyWhenFits && !content.Fits())
            return false;
        const int contents = pdf.Reserve();
        pdf.Stream(contents, std::string(), content.Bytes().data(),
                   qsizetype(content.Bytes().size()));
        const int pageNumber = pdf.Reserve();
        std::string body = "<</Type /Page /Parent ";
        AppendInt(body, pagesNumber);
        body += " 0 R /MediaBox [0 0 ";
        // The MediaBox takes the page's width and height in points as they stand.
        AppendNumber(body, page.width * kPoints);
        body += ' ';
        AppendNumber(body, page.height * kPoints);
        body += "] /Resources ";
        AppendInt(body, resources);
        body += " 0 R /Contents ";
        AppendInt(body, contents);
        body += " 0 R>>";
        pdf.Object(pageNumber, body);
        AppendInt(kids, pageNumber);
        kids += " 0 R ";
    }

    // One resource dictionary shared by every page, listing all four fonts and every image.
    std::string res = "<</ProcSet [/PDF /Text /ImageC] /Font <<";
    for (int f = 0; f < FaceCount; ++f) {
        res += "/F";
        AppendInt(res, f + 1);
        res += ' ';
        AppendInt(res, fonts[f]);
        res += " 0 R ";
    }
    res += ">> /XObject <<";
    for (std::size_t i = 0; i < images.size(); ++i) {
        res += "/Im";
        AppendInt(res, qint64(i) + 1);
        res += ' ';
        AppendInt(res, images[i]);
        res += " 0 R ";
    }
    res += ">>>>";
    pdf.Object(resources, res);

    // Kids lists the pages in document order; Count is their number.
    std::string pages = "<</Type /Pages /Kids [" + kids + "] /Count ";
    AppendInt(pages, qint64(doc.pages.size()));
    pages += ">>";
    pdf.Object(pagesNumber, pages);
    std::string root = "<</Type /Catalog /Pages ";
    AppendInt(root, pagesNumber);
    root += " 0 R>>";
    pdf.Object(catalog, root);
    pdf.Object(info, "<</Creator (Brumeo) /Producer (Brumeo)>>");
    pdf.Finish(catalog, info);
    return true;
}

} // namespace brumeo
