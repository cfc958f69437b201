// The per-batch report's pages written the plainest way: the rows read and
// the figures worked out as for the CSV file, group and grand totals summed
// in the report's order, every cell's text written as PDF operators where
// the report sets it (A4, in the standard faces the program's file names,
// each text measured by its characters' advances in the report's fonts, a
// text too wide for its cell set smaller as the report sets it), with its
// page breaks and page headers, each page's operators compressed as the
// program's are.
#include "tests/print/bench/plainperbatchreport.h"
#include "core/model/croptypes.h"

#include "platform/printengine/fontsubstitution.h"
#include "platform/text/codepage.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace brumeo::test {

namespace {

// Returns the bytes as text: one byte at 0x80 or above makes FromCp1252 decode the whole string,
// and plain ASCII is read as Latin-1, which gives the same characters for bytes below 0x80.
QString Text(const std::string &Bytes)
{
    // The scan stops at the first high byte, so a long ASCII name costs one pass and no conversion
    // table.
    for (const char c : Bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return FromCp1252(QByteArray::fromStdString(Bytes));
    return QString::fromLatin1(Bytes.data(), qsizetype(Bytes.size()));
}

QString InParentheses(const QString &T)
{
    return QLatin1Char('(') + T + QLatin1Char(')');
}

double Ratio(double A, double B)
{
    // A zero divisor gives 0 rather than infinity or NaN, so Ratio(5, 0) prints as 0 in the
    // report.
    return B != 0 ? A / B : 0.0;
}

// Sale figures of an internal sale stay out of the sums, but for cuttings.
bool CountsAsSale(const PlainBatch &b)
{
    return !b.intSell || b.type == 7;
}

// The sums of a crop's batches and the figures derived from them.
struct Totals {
    double quantity = 0, quantityInPlan = 0, areaN = 0, areaB = 0, soldInPeriod = 0, share = 0,
           soldTotal = 0, price1 = 0, price2 = 0, revenue = 0, direct = 0, margin = 0, areaTime = 0,
           opening = 0, closing = 0;
    // Indexed by the report's cost rows; only 8 to 31 are summed and printed, matching the heading
    // rows of the same numbers.
    std::array<double, 32> cost{};
    double averagePrice1 = 0, averagePrice2 = 0, averageShare = 0, percentSold = 0, netPerArea = 0,
           grossPerArea = 0;
    int type = 0;
};

// The figures must run parallel to the group's batches: figures[i] belongs to batches[i], so both
// vectors need the same length.
Totals GroupTotals(const PlainGroup &g, const std::vector<PlainFigures> &figures)
{
    Totals t;
    for (std::size_t i = 0; i < g.batches.size(); ++i) {
        const PlainBatch &b = g.batches[i];
        const PlainFigures &v = figures[i];
        t.quantity += v.quantity;
        t.quantityInPlan += v.quantityInPlan;
        t.areaN += v.areaN;
        t.areaB += v.areaB;
        // Cost row 12 of an egna batch stays out of the crop's sum; that batch's own line shows
        // the figure in parentheses instead.
        for (int k = 8; k <= 31; ++k)
            if (k != 12 || !b.egna)
                t.cost[std::size_t(k)] += v.cost[std::size_t(k)];
        t.soldInPeriod += v.soldInPeriod;
        t.share += v.share;
        t.soldTotal += v.soldTotal;
        // Sale figures are summed only for batches that CountsAsSale accepts, while quantities,
        // costs and margins count for every batch.
        if (CountsAsSale(b)) {
            t.price1 += v.price1;
            t.price2 += v.price2;
            t.revenue += v.revenue;
        }
        t.direct += v.direct;
        t.margin += v.margin;
        t.areaTime += v.areaTime;
        t.opening += v.opening;
        t.closing += v.closing;
        // Each batch overwrites the type, so the crop takes its last batch's type; an empty group
        // keeps 0.
        t.type = b.type;
    }
    // The averages stay 0 when nothing was sold in the period. The per-cent figure is soldTotal
    // over quantity, divided by 10: 500 sold of 1000 gives 0.05.
    if (t.soldInPeriod > 0) {
        t.averagePrice1 = t.price1 / t.soldInPeriod;
        t.averagePrice2 = t.price2 / t.soldInPeriod;
        t.averageShare = t.share / t.soldInPeriod;
        t.percentSold = Ratio(t.soldTotal, t.quantity) / 10.0;
    }
    // Types 1, 2, 3 and 7 divide the margin by the area time. Types 4 to 6 scale it by areaN over
    // quantity: margin 1000, areaN 50, areaTime 200 and quantity 5 give 50000 / 1000 = 50. Any
    // other type leaves the net figure at 0.
    if (t.areaTime != 0) {
        if (t.type == 1 || t.type == 2 || t.type == 3 || t.type == 7)
            t.netPerArea = t.margin / t.areaTime;
        else if (t.type >= 4 && t.type <= 6)
            t.netPerArea = Ratio(t.margin * t.areaN, t.areaTime * t.quantity);
        // The gross figure spreads the net one from areaN over areaB: net 50, areaN 50 and areaB
        // 100 give 25.
        t.grossPerArea = Ratio(t.netPerArea * t.areaN, t.areaB);
    }
    return t;
}

// The sums of a pass over every crop.
struct Grand {
    // One Grand is built fresh for each pass and fed once per crop, so nothing carries over from
    // one pass to the next.
    double quantity = 0, areaN = 0, areaB = 0, soldInPeriod = 0, price1 = 0, price2 = 0,
           revenue = 0, share = 0, soldTotal = 0, direct = 0, margin = 0, areaTime = 0, opening = 0,
           closing = 0;
    std::array<double, 32> cost{};
    double averagePrice1 = 0, averagePrice2 = 0, averageShare = 0, percentSold = 0, netPerArea = 0,
           grossPerArea = 0, netAfterEmpty = 0, grossAfterEmpty = 0;
};

// Quantity, costs, margin, area time and stock values come from the crop's totals, which already
// leave out an egna batch's row 12. Area, sales and direct costs are summed again from the
// batches. Unlike Totals, soldInPeriod here counts only batches that CountsAsSale accepts.
void AddToGrand(Grand &g, const PlainGroup &group, const std::vector<PlainFigures> &figures,
                const Totals &t)
{
    g.quantity += t.quantity;
    for (int k = 8; k <= 31; ++k)
        g.cost[std::size_t(k)] += t.cost[std::size_t(k)];
    g.margin += t.margin;
    g.areaTime += t.areaTime;
    g.opening += t.opening;
    g.closing += t.closing;
    for (std::size_t i = 0; i < group.batches.size(); ++i) {
        const PlainBatch &b = group.batches[i];
        const PlainFigures &v = figures[i];
        g.areaN += v.areaN;
        g.areaB += v.areaB;
        if (CountsAsSale(b)) {
            g.soldInPeriod += v.soldInPeriod;
            g.price1 += v.price1;
            g.price2 += v.price2;
            g.revenue += v.revenue;
        }
        g.share += v.share;
        g.soldTotal += v.soldTotal;
        // The direct cost drops an egna batch's cost row 12, the same row GroupTotals keeps out of
        // the cost sums.
        g.direct += v.direct - (b.egna ? v.cost[12] : 0.0);
    }
}

// Must run after the pass's last AddToGrand, since every figure it derives divides the finished
// sums.
void FinishGrand(Grand &g, bool FieldCrops, int Days, double EmptyFuel)
{
    if (g.soldInPeriod > 0) {
        g.averagePrice1 = g.price1 / g.soldInPeriod;
        g.averagePrice2 = g.price2 / g.soldInPeriod;
        g.averageShare = g.share / g.soldInPeriod;
    }
    // The per-cent figure needs only a positive quantity, unlike the averages, which need sales in
    // the period.
    if (g.quantity > 0)
        g.percentSold = g.soldTotal / g.quantity / 10.0;
    // With no area time, the per-area and after-empty figures all stay 0.
    if (g.areaTime == 0)
        return;
    if (FieldCrops) {
        // Field crops scale the margin by area over area time times sales, and give 0 when either
        // factor is zero.
        g.netPerArea = Ratio(g.margin * g.areaN, g.areaTime * g.soldInPeriod);
        g.netAfterEmpty = Ratio(g.areaN * (g.margin - EmptyFuel), g.areaTime * g.soldInPeriod);
    } else {
        // Other crops give the margin per area time over the comparison days: margin 3000, 30 days
        // and area time 900 give 100. The figure after empty areas first takes EmptyFuel off the
        // margin.
        g.netPerArea = g.margin * Days / g.areaTime;
        g.netAfterEmpty = (g.margin - EmptyFuel) * Days / g.areaTime;
    }
    g.grossPerArea = Ratio(g.netPerArea * g.areaN, g.areaB);
    g.grossAfterEmpty = Ratio(g.netAfterEmpty * g.areaN, g.areaB);
}

struct PageCell {
    // In tenths of a millimetre, the unit of every coordinate on the pages.
    double width = 0;
    QString text;
    bool left = false; // else set against the cell's right edge
};

// A left-aligned cell. With no text it draws nothing and only moves the next cell to the right,
// which makes it a spacer.
PageCell Left(double Width, const QString &T = QString())
{
    return {Width, T, true};
}

// A PDF file of numbered objects written one after the other, with the
// table of their places at the end.
class RawPdf {
public:
    // If the file cannot be opened, file_ stays null. Every Put then writes nothing but still
    // counts bytes, and Finish reports false.
    explicit RawPdf(const QString &Path) : file_(std::fopen(QFile::encodeName(Path).constData(), "wb"))
    {
        // The header comes first, so every object's offset is counted from the file's first byte.
        Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }
    ~RawPdf()
    {
        if (file_)
            std::fclose(file_);
    }
    RawPdf(const RawPdf &) = delete;
    RawPdf &operator=(const RawPdf &) = delete;

    // The number of an object written later.
    int Reserve()
    {
        // Object numbers start at 1 and equal the list's length. The offset stays 0 until Begin
        // fills it, so each reserved number has to be written before Finish.
        offsets_.push_back(0);
        return int(offsets_.size());
    }
    void Object(int Number, const std::string &Body)
    {
        Begin(Number);
        Put(Body);
        Put("\nendobj\n");
    }
    // A content stream, compressed as the program's file is.
    void Stream(int Number, const std::string &Content)
    {
        // Level 1 is the fastest zlib setting; the Length entry counts only the zlib bytes left
        // after the prefix is cut.
        const QByteArray packed = qCompress(reinterpret_cast<const uchar *>(Content.data()),
                                            qsizetype(Content.size()), 1);
        // qCompress puts the length in four bytes before the zlib data.
        const std::string_view zlib(packed.constData() + 4, std::size_t(packed.size() - 4));
        Begin(Number);
        Put("<</Filter /FlateDecode /Length " + std::to_string(zlib.size()) + ">>\nstream\n");
        Put(zlib);
        Put("\nendstream\nendobj\n");
    }
    // The table of places and the trailer; false when the file could not be
    // written.
    bool Finish(int Root)
    {
        // The table's own position, recorded before it is written, becomes the startxref value.
        const long xref = pos_;
        // Size counts the reserved objects plus the free entry for object 0 that heads the table.
        Put("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        char entry[24];
        for (const long offset : offsets_) {
            // Each entry is exactly 20 bytes (ten digits, generation, flag and two-byte line end),
            // as the table's fixed-width layout needs; entry holds that with its terminator.
            std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offset);
            Put(entry);
        }
        Put("trailer\n<</Size " + std::to_string(offsets_.size() + 1) + " /Root "
            + std::to_string(Root) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        // The result is false when the file never opened, or when flushing or an earlier write
        // failed.
        const bool written = file_ && std::fflush(file_) == 0 && !std::ferror(file_);
        return written;
    }

private:
    void Begin(int Number)
    {
        // Number must come from Reserve, since its slot is Number - 1.
        offsets_[std::size_t(Number - 1)] = pos_;
        Put(std::to_string(Number) + " 0 obj\n");
    }
    void Put(std::string_view Bytes)
    {
        if (file_)
            std::fwrite(Bytes.data(), 1, Bytes.size(), file_);
        // The count grows even without a file, so offsets stay consistent and the failure only
        // shows in Finish.
        pos_ += long(Bytes.size());
    }

    std::FILE *file_;
    long pos_ = 0;
    std::vector<long> offsets_;
};

// Points per tenth of a millimetre.
constexpr double kPoints = 72.0 / 254.0;

// A coordinate in points with two decimals.
void AppendPoints(std::string &Out, double Value)
{
    char digits[32];
    // Fixed notation with two decimals always uses a dot, whatever the locale: 841.889 becomes
    // "841.89".
    const auto end = std::to_chars(digits, digits + sizeof digits, Value, std::chars_format::fixed, 2).ptr;
    Out.append(digits, end);
}

// The text as a PDF string of Windows-1252 codes.
void AppendPdfString(std::string &Out, const QString &T)
{
    Out += '(';
    for (const QChar ch : T) {
        const char16_t u = ch.unicode();
        // Codes below 0x80 and from 0xA0 to 0xFF are the same in Unicode and Windows-1252 and
        // stand as they are; every other character goes through CharToCp1252.
        const char c = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? char(u) : CharToCp1252(ch);
        // Parentheses and backslashes are escaped because a PDF literal string would otherwise end
        // early or read an escape.
        if (c == '(' || c == ')' || c == '\\')
            Out += '\\';
        Out += c;
    }
    Out += ')';
}

// Rows of cells on the pages of a PDF file of A4, written as PDF operators
// in the standard faces (Helvetica, narrowed to 82 per cent for the narrow
// face): a row stands below the one before, its cells side by side from the
// left margin. Texts are measured by the advances of their characters in
// the faces the report's fonts stand for, each advance looked up once.
class Pages {
public:
    // The one-pixel image is only a paint device that gives the font metrics a resolution. Since
    // these are the first reservations, the catalog, page tree, resources and two fonts take
    // objects 1 to 5. The tree and catalog are written in Finish, once every page is known.
    Pages(const QString &Path, const PlainPageSettings &S, PlainPageTexts *Texts)
        : pdf_(Path), s_(S), texts_(Texts), device_(1, 1, QImage::Format_Mono)
    {
        // A pixel a hundredth of a millimetre, as finely as widths on paper.
        device_.setDotsPerMeterX(100000);
        device_.setDotsPerMeterY(100000);
        root_ = pdf_.Reserve();
        tree_ = pdf_.Reserve();
        resources_ = pdf_.Reserve();
        const int regular = pdf_.Reserve(), bold = pdf_.Reserve();
        pdf_.Object(regular, "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
                             "/WinAnsiEncoding>>");
        pdf_.Object(bold, "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding "
                          "/WinAnsiEncoding>>");
        pdf_.Object(resources_, "<</ProcSet [/PDF /Text] /Font <</F1 " + std::to_string(regular)
                                    + " 0 R /F2 " + std::to_string(bold) + " 0 R>>>>");
        // The four faces the report asks for by name are measured once here. Face returns stable
        // references, so these pointers stay valid as more faces are added.
        arial10_ = &Face(kArial, 10, false);
        title_ = &Face(kArial, 14, true);
        narrow9_ = &Face(kNarrow, 9, false);
        arial7_ = &Face(kArial, 7, false);
        face_ = arial10_;
    }

    // Counts Header calls, one per page.
    int PageCount() const { return page_; }

    // The pages, the document's catalog and the table of places; false
    // when the file could not be written.
    bool Finish()
    {
        // Flushes the last page before the tree, whose Kids list and Count need every page. The
        // catalog follows and names the root in the trailer.
        EndPage();
        pdf_.Object(tree_, "<</Type /Pages /Kids [" + kids_ + "] /Count " + std::to_string(page_)
                               + ">>");
        pdf_.Object(root_, "<</Type /Catalog /Pages " + std::to_string(tree_) + " 0 R>>");
        return pdf_.Finish(root_);
    }

    // A new page with the printout's header; rows start below its rule.
    void Header(const QString &Title)
    {
        // Flushes the previous page, which does nothing before the first. A page list is added to
        // the recorded texts only when a caller asked for them.
        EndPage();
        ++page_;
        if (texts_)
            texts_->emplace_back();
        const double L = s_.left, T = s_.top, R = s_.right;
        face_ = arial10_;
        Draw(L + 100, T, 1500, s_.planLine, false, Free);
        // The page number is the running count of pages over all four passes, after the report's
        // number.
        Draw(R - 500, T, 500, QStringLiteral("Sida: %1:%2").arg(s_.number).arg(page_), true);
        face_ = title_;
        Draw(L, T + 40, R - L, Title, false, Free);
        face_ = narrow9_;
        Draw(R - 1000, T + 50, 1000, s_.stamp, true, AgainstMargin);
        face_ = arial7_;
        Draw(L, T + 100, R - L, s_.version, false, Free);
        Draw(R - 1500, T + 100, 1500, s_.database, true, AgainstMargin);
        Line(L, T + 130, R);
        // Rows begin at the rule, so the first Row's top is T + 130.
        bottom_ = T + 130;
    }
    void Arial10() { face_ = arial10_; }
    void Narrow9() { face_ = narrow9_; }
    void Row(std::initializer_list<PageCell> Cells)
    {
        // Each row stands one lineHeight below the previous row's bottom, and x restarts at the
        // left margin; Append goes on along the same row.
        top_ = bottom_;
        bottom_ = top_ + s_.lineHeight;
        x_ = s_.left;
        Append(Cells);
    }
    void Append(std::initializer_list<PageCell> Cells)
    {
        for (const PageCell &c : Cells) {
            Draw(x_, top_, c.width, c.text, !c.left);
            x_ += c.width;
        }
    }
    // A rule under the current row's bottom, across the full text width.
    void Rule() { Line(s_.left, bottom_, s_.right); }

private:
    enum Family { kArial, kNarrow };
    // A face at one size: the advances of its characters in tenths of a
    // millimetre (negative until first met), its ascent and a blank's width.
    struct Metrics {
        Family family;
        double size;
        bool bold;
        QFontMetricsF metrics;
        double ascent, blank;
        mutable std::array<double, 256> advance;
    };
    // Faces are matched on an exact size. Shrinking from the same start repeats the same products
    // of 0.92, so repeated fits reuse faces instead of adding new ones. unique_ptr keeps each face
    // at one address while the vector grows.
    const Metrics &Face(Family F, double Size, bool Bold)
    {
        for (const auto &m : faces_)
            if (m->family == F && m->size == Size && m->bold == Bold)
                return *m;
        QFont font(SubstituteFontFamily(F == kNarrow ? QStringLiteral("Arial Narrow")
                                                     : QStringLiteral("Arial")));
        font.setPointSizeF(Size);
        font.setBold(Bold);
        // Without hinting and kerning, a text's width is the plain sum of its characters'
        // advances, as a Tj operator without kerning sets it.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        const QFontMetricsF metrics(font, &device_);
        faces_.push_back(std::make_unique<Metrics>(
            Metrics{F, Size, Bold, metrics, metrics.ascent() / 10,
                    metrics.horizontalAdvance(QLatin1Char(' ')) / 10, {}}));
        faces_.back()->advance.fill(-1);
        return *faces_.back();
    }
    static double Width(const Metrics &M, const QString &T)
    {
        double width = 0;
        for (const QChar ch : T) {
            const char16_t c = ch.unicode();
            // A character at 256 or above has no cache slot, so the whole text is measured at once
            // instead.
            if (c >= 256)
                return M.metrics.horizontalAdvance(T) / 10;
            double &a = M.advance[c];
            if (a < 0)
                a = M.metrics.horizontalAdvance(ch) / 10;
            width += a;
        }
        return width;
    }

    // The page written so far goes into the file.
    void EndPage()
    {
        // Before the first Header there is no page to write.
        if (page_ == 0)
            return;
        if (inText_)
            content_ += "ET\n";
        inText_ = false;
        // Content and page objects are reserved only now, so each page's objects number after
        // everything written before them.
        const int content = pdf_.Reserve(), page = pdf_.Reserve();
        pdf_.Stream(content, content_);
        pdf_.Object(page, "<</Type /Page /Parent " + std::to_string(tree_)
                              + " 0 R /MediaBox [0 0 595.28 841.89] /Resources "
                              + std::to_string(resources_) + " 0 R /Contents "
                              + std::to_string(content) + " 0 R>>");
        kids_ += std::to_string(page) + " 0 R ";
        content_.clear();
        // Each content stream starts from the default graphics state, so the next page must set
        // its font and line width again.
        shown_ = nullptr;
        lineWidth_ = false;
    }

    void Line(double X1, double Y, double X2)
    {
        // Path operators are not allowed inside a text object, so an open BT is closed first.
        if (inText_)
            content_ += "ET\n";
        inText_ = false;
        if (!lineWidth_)
            content_ += "0.85 w\n"; // a pen 0.3 mm wide
        lineWidth_ = true;
        AppendPoints(content_, X1 * kPoints);
        content_ += ' ';
        // PDF measures upward from the bottom while rows run down from the top, so Y is flipped: Y
        // = 130 gives (2970 - 130) times kPoints, about 805.04.
        AppendPoints(content_, (kPageHeight - Y) * kPoints);
        content_ += " m ";
        AppendPoints(content_, X2 * kPoints);
        content_ += ' ';
        AppendPoints(content_, (kPageHeight - Y) * kPoints);
        content_ += " l S\n";
    }

    // A cell's text is set smaller, in steps, until it fits the cell's
    // width (a right-aligned one keeping a blank of its size free before
    // it), though
    // never below 6 points; the page header's texts at a place of their own
    // are set as they come, and those against the right margin too.
    enum Setting { Fitted, Free, AgainstMargin };
    void Draw(double X, double Y, double Width, const QString &T, bool Right,
              Setting How = Fitted)
    {
        // An empty text writes no operators and is not recorded.
        if (T.isEmpty())
            return;
        const Metrics *m = face_;
        double width = Pages::Width(*m, T);
        // A right-aligned text keeps a blank of its current face free before it, and the room is
        // worked out again after each step down.
        const auto room = [&] { return Width - (Right ? m->blank : 0.0); };
        if (How == Fitted && width > room() + 0.01) {
            double size = m->size;
            do {
                // Each step takes 92 per cent of the size, but never less than 6: 9 goes to 8.28,
                // 7.62, 7.01, 6.45 and then 6, where the loop stops whatever the width.
                size = std::max(6.0, size * 0.92);
                m = &Face(m->family, size, m->bold);
                width = Pages::Width(*m, T);
            } while (size > 6.0 && width > room() + 0.01);
        }
        if (!inText_)
            content_ += "BT\n";
        inText_ = true;
        // The font operator is written only when the face differs from the last one set on this
        // page. 82 Tz narrows Helvetica for the narrow face, and 100 Tz restores full width.
        if (m != shown_) {
            content_ += m->bold ? "/F2 " : "/F1 ";
            AppendPoints(content_, m->size);
            content_ += m->family == kNarrow ? " Tf 82 Tz\n" : " Tf 100 Tz\n";
            shown_ = m;
        }
        content_ += "1 0 0 1 ";
        // A right-aligned text ends at the cell's edge: a cell at 1000, 150 wide, with a text 60
        // wide, starts it at 1090.
        AppendPoints(content_, (Right ? X + Width - width : X) * kPoints);
        content_ += ' ';
        // Tm places the baseline, so the face's ascent is dropped below the cell's top.
        AppendPoints(content_, (kPageHeight - Y - m->ascent) * kPoints);
        content_ += " Tm ";
        AppendPdfString(content_, T);
        content_ += " Tj\n";
        // Records what was set: the text, its cell position, false only for texts against the
        // margin, and the family, size and weight actually used after shrinking.
        if (texts_)
            texts_->back().push_back({T, X, Y, How != AgainstMargin,
                                      m->family == kNarrow ? QStringLiteral("Arial Narrow")
                                                           : QStringLiteral("Arial"),
                                      m->size, m->bold});
    }

    // In tenths of a millimetre.
    static constexpr double kPageHeight = 2970; // A4
    RawPdf pdf_;
    const PlainPageSettings &s_;
    PlainPageTexts *texts_;
    QImage device_;
    std::vector<std::unique_ptr<Metrics>> faces_;
    const Metrics *arial10_ = nullptr, *title_ = nullptr, *narrow9_ = nullptr, *arial7_ = nullptr;
    const Metrics *face_ = nullptr;
    const Metrics *shown_ = nullptr; // the font the page's text is set in
    int root_ = 0, tree_ = 0, resources_ = 0;
    std::string kids_, content_;
    bool inText_ = false, lineWidth_ = false;
    int page_ = 0;
    double top_ = 0, bottom_ = 0, x_ = 0;
};

} // namespace

int PlainPerBatchReport::Pdf(sqlite3 *Db, const PlainPageSettings &Page, const QString &Path,
                             PlainPageTexts *Texts)
{
    // The rows are read before the file is opened. The result is the page count, or 0 when the
    // file could not be written.
    Read(Db);
    Pages pages(Path, Page, Texts);

    const int days = s_.comparisonDays;
    const char dec = s_.decimal, th = Page.thousand;
    // NumberText formats with the given decimals and the report's decimal and thousand separators.
    const auto n = [&](double v, int d) { return QString::fromLatin1(NumberText(v, d, dec, th)); };
    const auto n0 = [&](double v) { return n(v, 0); };
    // A quantity in its crop type's unit: plants in thousands whole, areas as
    // they stand.
    const auto quantityText = [&](double v, int type) {
        // Crop types counted in thousands show whole units: 1.25 prints as 1250.
        return CountsInThousands(type) ? n0(v * 1000) : n(v, 3);
    };
    const auto n2 = [&](double v) { return n(v, 2); };
    const auto areaTime = [&](double v) {
        // Area time is shown per comparison day, with one decimal from 14 days up. With no days it
        // shows 0.
        return n(days != 0 ? v / days : 0.0, days >= 14 ? 1 : 0);
    };
    // Index 0 stays empty; the heading texts are read for rows 1 to 31.
    std::array<QString, 32> h1, h2;
    for (std::size_t row = 1; row < 32; ++row) {
        h1[row] = Text(s_.heading1[row]);
        h2[row] = Text(s_.heading2[row]);
    }
    std::array<QString, 9> units;
    for (std::size_t type = 0; type < units.size(); ++type)
        units[type] = Text(s_.yieldUnits[type]);
    // Types outside 0 to 8 are clamped, so type 12 uses the unit of type 8.
    const auto unit = [&](int type) { return units[std::size_t(std::clamp(type, 0, 8))]; };
    const bool fieldCrops = Page.produktionstyp == 4 || Page.produktionstyp == 6;

    // Only pass 4 uses a nonzero shift and the page's unit width. The shift narrows the name
    // columns so the extra sales columns fit.
    double unitWidth = 50, shift = 0;
    int pass = 0;
    const auto productionCosts = [&](const std::array<double, 32> &c, bool own, bool first,
                                     bool heading) {
        const auto t = [&](int k) {
            // In heading mode the cost row's first or second heading line stands where its number
            // would.
            return heading ? (first ? h1 : h2)[std::size_t(k)] : n0(c[std::size_t(k)]);
        };
        // Cost row 10 has no column. The own flag puts row 12 in parentheses, as GroupTotals keeps
        // that row out of the crop's sums.
        pages.Append({{180, t(8)}, {160, t(9)}, {160, t(11)}});
        pages.Append({{130, own ? InParentheses(t(12)) : t(12)}});
        for (int k = 13; k <= 17; ++k)
            pages.Append({{130, t(k)}});
    };
    const auto stockCosts = [&](const std::array<double, 32> &c) {
        for (int k = 18; k <= 24; ++k)
            pages.Append({{140, n0(c[std::size_t(k)])}});
    };
    const auto salesCosts = [&](const std::array<double, 32> &c) {
        for (int k = 25; k <= 28; ++k)
            pages.Append({{130, n0(c[std::size_t(k)])}});
        // Rows 29 and 30 share one column as their sum, and row 31 follows.
        pages.Append({{130, n0(c[29] + c[30])}, {140, n0(c[31])}});
    };
    // Counts the rows set since the last heading, and drives the page breaks.
    int lines = 0;
    const auto heading = [&](bool continuation) {
        // Pass 1 has its own title; passes 2 to 4 share the second one.
        pages.Header(pass == 1 ? Page.title1 : Page.title2);
        pages.Narrow9();
        switch (pass) {
        case 1:
            pages.Row({Left(150)});
            break;
        case 2:
            pages.Row({Left(620), Left(1000, QStringLiteral("Produktionskostnader"))});
            break;
        case 3:
            pages.Row({Left(630), Left(800, QStringLiteral("Poduktionskostnader"))});
            break;
        default:
            pages.Row({Left(570), Left(800, QStringLiteral("Försäljningsbundna kostnader"))});
            break;
        }
        // The second heading row begins at the name column, which is narrowed by the shift in pass
        // 4.
        pages.Row({Left(400 - shift,
                        Page.perProduct ? QStringLiteral("Produkt") : QStringLiteral("Kultur")),
                   {150, Page.quantity1}});
        switch (pass) {
        case 1:
            pages.Append({{150, QStringLiteral("Ingående")},
                          {150, QStringLiteral("Utgående")},
                          {170, QStringLiteral("Inkomster")},
                          {170, QStringLiteral("Särkost-")},
                          {170, QStringLiteral("Täcknings-")},
                          {170, QStringLiteral("Dygns·m²")},
                          Left(90),
                          Left(Page.produktionstyp == 0 ? 200 : 150, Page.areaMargin)});
            break;
        case 2:
            productionCosts({}, false, true, true);
            break;
        case 3:
            for (std::size_t row = 18; row <= 24; ++row)
                pages.Append({{140, h1[row]}});
            break;
        default:
            for (std::size_t row = 25; row <= 29; ++row)
                pages.Append({{130, h1[row]}});
            pages.Append({{140, h1[31]},
                          {120, QStringLiteral("Pris")},
                          {120, QStringLiteral("Pris")},
                          {130, QStringLiteral("Andel")},
                          {130, Page.yield}});
            break;
        }
        pages.Row({{550 - shift, pass == 4 ? QStringLiteral("att sälja") : Page.quantity2}});
        switch (pass) {
        case 1:
            pages.Append({{150, QStringLiteral("lagervärde")},
                          {150, QStringLiteral("lagervärde")},
                          {340, QStringLiteral("nader")},
                          {170, QStringLiteral("bidrag")},
                          {170, QStringLiteral("Netto")},
                          {150, QStringLiteral("Netto")},
                          {120, QStringLiteral("Brutto")}});
            break;
        case 2:
            productionCosts({}, false, false, true);
            break;
        case 3:
            for (std::size_t row = 18; row <= 24; ++row)
                pages.Append({{140, h2[row]}});
            break;
        default:
            for (std::size_t row = 25; row <= 29; ++row)
                pages.Append({{130, h2[row]}});
            pages.Append({{140, h2[31]},
                          {120, QStringLiteral("kv.1")},
                          {120, QStringLiteral("kv.2")},
                          {130, QStringLiteral("1:or")},
                          {130, Page.unit}});
            break;
        }
        pages.Rule();
        // A continued page leaves an empty row under the rule before the rows go on.
        if (continuation)
            pages.Row({Left(600)});
        lines = 0;
    };

    // Each of the four passes writes all the crops again as its own table, starting on a new page
    // with its own columns.
    for (pass = 1; pass <= 4; ++pass) {
        unitWidth = pass == 4 ? Page.unitWidth : 50;
        shift = pass == 4 ? Page.shift : 0;
        heading(false);
        Grand grand;
        for (const PlainGroup &g : groups_) {
            // Each pass works the figures out again and builds its own crop and grand totals.
            std::vector<PlainFigures> figures;
            figures.reserve(g.batches.size());
            for (const PlainBatch &b : g.batches)
                figures.push_back(FiguresOf(b, days));
            const Totals t = GroupTotals(g, figures);
            AddToGrand(grand, g, figures, t);

            // The crop's block: its name, code and sums.
            if (lines > 52 || (lines > 45 && lines + int(g.batches.size()) > 52))
                heading(true);
            else
                pages.Row({Left(150)});
            // The crop's block counts as three rows.
            lines += 3;
            pages.Arial10();
            pages.Row({Left(400, Text(g.name))});
            // The code row also carries the sums, which follow it on the same row.
            pages.Row({Left(400 - shift, Text(g.code))});
            pages.Narrow9();
            pages.Append({{150, pass == 4 ? n0(t.soldInPeriod * 1000)
                                          : quantityText(t.quantityInPlan, t.type)}});
            switch (pass) {
            case 1:
                pages.Append({{150, n0(t.opening)},
                              {150, n0(t.closing)},
                              {170, n0(t.revenue)},
                              {170, n0(t.direct)},
                              {170, n0(t.margin)},
                              {170, areaTime(t.areaTime)}});
                // Per-area figures are shown over the comparison days. Types 1, 2, 3 and 7 get two
                // decimals, 4 and 6 whole numbers, 5 only the net figure, and other types nothing.
                if (t.type == 1 || t.type == 2 || t.type == 3 || t.type == 7)
                    pages.Append(
                        {{150, n2(t.netPerArea * days)}, {120, n2(t.grossPerArea * days)}});
                else if (t.type == 4 || t.type == 6)
                    pages.Append(
                        {{150, n0(t.netPerArea * days)}, {120, n0(t.grossPerArea * days)}});
                else if (t.type == 5)
                    pages.Append({{150, n0(t.netPerArea)}});
                break;
            case 2:
                productionCosts(t.cost, false, false, false);
                break;
            case 3:
                stockCosts(t.cost);
                break;
            default:
                salesCosts(t.cost);
                pages.Append({{120, n2(t.averagePrice1)},
                              {120, n2(t.averagePrice2)},
                              {130, n0(t.averageShare) + QStringLiteral(" %")}});
                // The per-cent cell stays in place even when empty, so the unit column keeps its
                // position.
                if (t.type == 2)
                    pages.Append({{100, n(t.percentSold, 1)}});
                else if (t.type >= 1 && t.type <= 7)
                    pages.Append({{100, n0(t.percentSold)}});
                else
                    pages.Append({{100, QString()}});
                pages.Append({Left(unitWidth, unit(t.type))});
                break;
            }
            pages.Rule();

            // A line for each batch.
            for (std::size_t i = 0; i < g.batches.size(); ++i) {
                const PlainBatch &b = g.batches[i];
                const PlainFigures &v = figures[i];
                // A batch line starts a new page once more than 55 rows are used.
                if (lines > 55)
                    heading(true);
                pages.Narrow9();
                ++lines;
                // The marker shows "<" for a running batch and ">" for one ending after the plan.
                // Running takes precedence, and a blank keeps the column's width.
                pages.Row({Left(200 - shift, Text(b.idk)), Left(170, Text(b.id)),
                           Left(30, b.running         ? QStringLiteral("<")
                                    : b.endsAfterPlan ? QStringLiteral(">")
                                                      : QStringLiteral(" "))});
                if (pass == 4) {
                    pages.Append({{150, n0(v.soldInPeriod * 1000)}});
                } else {
                    const QString quantity = quantityText(v.quantity, b.type);
                    // A quantity with nothing in the plan is set in parentheses.
                    pages.Append(
                        {{150, v.quantityInPlan > 0 ? quantity : InParentheses(quantity)}});
                }
                switch (pass) {
                case 1: {
                    QString revenue = n0(v.revenue);
                    // Types 1 to 6 bracket the revenue of an internal sale. Type 7 shows revenue
                    // above 0.01, brackets it when only own use is above 0.01, and is blank
                    // otherwise. Every other type leaves the cell blank.
                    if (b.type >= 1 && b.type <= 6)
                        revenue = b.intSell ? InParentheses(revenue) : revenue;
                    else if (b.type == 7)
                        revenue = v.revenue > 0.01  ? revenue
                                  : v.ownUse > 0.01 ? InParentheses(revenue)
                                                    : QString();
                    else
                        revenue.clear();
                    pages.Append({{150, n0(v.opening)},
                                  {150, n0(v.closing)},
                                  {170, revenue},
                                  {170, n0(v.direct)},
                                  {170, n0(v.margin)},
                                  {170, areaTime(v.areaTime)}});
                    QString net, gross;
                    if (b.type == 1 || b.type == 2 || b.type == 3 || b.type == 7) {
                        net = n2(v.netPerArea);
                        gross = n2(v.grossPerArea);
                    } else if (b.type == 4 || b.type == 6) {
                        net = n0(v.netPerArea);
                        gross = n0(v.grossPerArea);
                    } else if (b.type == 5) {
                        net = n0(v.netPerArea);
                    }
                    pages.Append({{150, net}, {120, gross}});
                    // The own-use amount gets a row of its own under the batch line, in
                    // parentheses.
                    if (v.ownUseLine)
                        pages.Row({Left(200),
                                   Left(170, QStringLiteral("för eget bruk")),
                                   {650, InParentheses(n0(v.ownUse))}});
                    break;
                }
                case 2:
                    // An egna batch shows cost row 12 in parentheses, the row its crop's sum
                    // leaves out.
                    productionCosts(v.cost, b.egna, false, false);
                    break;
                case 3:
                    stockCosts(v.cost);
                    break;
                default: {
                    salesCosts(v.cost);
                    const PriceMarks marks = PriceMarksOf(b);
                    // PriceMarksOf decides which of the batch's two prices are set in parentheses.
                    const QString p1 = n2(b.pris1), p2 = n2(b.pris2);
                    pages.Append({{120, marks.first ? InParentheses(p1) : p1},
                                  {120, marks.second ? InParentheses(p2) : p2},
                                  {130, n0(b.proc1) + QStringLiteral(" %")}});
                    const QString yield = QString::fromLatin1(YieldText(b, v, dec, th));
                    // The unit is always shown for other types; for types 1, 7 and 8 it is shown
                    // only when the batch has a quantity.
                    const bool counted = b.type == 1 || b.type == 7 || b.type == 8;
                    pages.Append(
                        {{100, yield},
                         Left(unitWidth, !counted || v.quantity > 0 ? unit(b.type) : QString())});
                    break;
                }
                }
            }
        }

        // The pass's grand totals.
        FinishGrand(grand, fieldCrops, days, Page.emptyAreaFuel);
        pages.Rule();
        pages.Row({{350 - shift, QStringLiteral("SUMMA")}});
        // Unlike the crop rows, the grand quantity is always shown times 1000 with no decimals,
        // whatever the crop type.
        pages.Append({{200, n0((pass == 4 ? grand.soldInPeriod : grand.quantity) * 1000)}});
        switch (pass) {
        case 1:
            pages.Append({{150, n0(grand.opening)},
                          {150, n0(grand.closing)},
                          {170, n0(grand.revenue)},
                          {170, n0(grand.direct)},
                          {170, n0(grand.margin)}});
            // Field crops show the area time and per-area figures as whole numbers, and the break
            // leaves out the empty-areas row.
            if (fieldCrops) {
                pages.Append({{130, n0(grand.areaTime)},
                              {130, n0(grand.netPerArea)},
                              {130, n0(grand.grossPerArea)}});
                break;
            }
            pages.Append({{170, areaTime(grand.areaTime)},
                          {150, n2(grand.netPerArea)},
                          {120, n2(grand.grossPerArea)}});
            // With Page.all set, a further row gives the fuel for empty areas, the margin after
            // it, and the per-area figures after it.
            if (Page.all)
                pages.Row({{350, QStringLiteral("TOMMA YTOR")},
                           {840, n0(Page.emptyAreaFuel)},
                           {170, n0(grand.margin - Page.emptyAreaFuel)},
                           {320, n2(grand.netAfterEmpty)},
                           {120, n2(grand.grossAfterEmpty)}});
            break;
        case 2:
            productionCosts(grand.cost, false, false, false);
            // The cost table shows the empty areas' fuel only for crops other than field crops.
            if (!fieldCrops && Page.all)
                pages.Row({{200, QStringLiteral("TOMMA YTOR")}, {690, n0(Page.emptyAreaFuel)}});
            break;
        case 3:
            stockCosts(grand.cost);
            break;
        default:
            salesCosts(grand.cost);
            pages.Append({{120, n2(grand.averagePrice1)},
                          {120, n2(grand.averagePrice2)},
                          {130, n0(grand.averageShare) + QStringLiteral(" %")},
                          {130, n0(grand.percentSold) + QStringLiteral(" %")}});
            break;
        }
    }
    // A write failure returns 0 even though pages were set.
    return pages.Finish() ? pages.PageCount() : 0;
}

} // namespace brumeo::test
