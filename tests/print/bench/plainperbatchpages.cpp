// The per-batch report's pages drawn the plainest way: the rows read and
// the figures worked out as for the CSV file, group and grand totals summed
// in the report's order, every cell drawn where the report sets it with
// QPainter on a QPdfWriter (A4, a tenth of a millimetre to the pixel), in
// the report's fonts (a text too wide for its cell set smaller as the report
// sets it), with its page breaks and page headers.
#include "tests/print/bench/plainperbatchreport.h"

#include "platform/text/codepage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <initializer_list>

namespace brumeo::test {

namespace {

QString Text(const std::string &Bytes)
{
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
    std::array<double, 32> cost{};
    double averagePrice1 = 0, averagePrice2 = 0, averageShare = 0, percentSold = 0, netPerArea = 0,
           grossPerArea = 0;
    int type = 0;
};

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
        for (int k = 8; k <= 31; ++k)
            if (k != 12 || !b.egna)
                t.cost[std::size_t(k)] += v.cost[std::size_t(k)];
        t.soldInPeriod += v.soldInPeriod;
        t.share += v.share;
        t.soldTotal += v.soldTotal;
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
        t.type = b.type;
    }
    if (t.soldInPeriod > 0) {
        t.averagePrice1 = t.price1 / t.soldInPeriod;
        t.averagePrice2 = t.price2 / t.soldInPeriod;
        t.averageShare = t.share / t.soldInPeriod;
        t.percentSold = Ratio(t.soldTotal, t.quantity) / 10.0;
    }
    if (t.areaTime != 0) {
        if (t.type == 1 || t.type == 2 || t.type == 3 || t.type == 7)
            t.netPerArea = t.margin / t.areaTime;
        else if (t.type >= 4 && t.type <= 6)
            t.netPerArea = Ratio(t.margin * t.areaN, t.areaTime * t.quantity);
        t.grossPerArea = Ratio(t.netPerArea * t.areaN, t.areaB);
    }
    return t;
}

// The sums of a pass over every crop.
struct Grand {
    double quantity = 0, areaN = 0, areaB = 0, soldInPeriod = 0, price1 = 0, price2 = 0,
           revenue = 0, share = 0, soldTotal = 0, direct = 0, margin = 0, areaTime = 0, opening = 0,
           closing = 0;
    std::array<double, 32> cost{};
    double averagePrice1 = 0, averagePrice2 = 0, averageShare = 0, percentSold = 0, netPerArea = 0,
           grossPerArea = 0, netAfterEmpty = 0, grossAfterEmpty = 0;
};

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
        g.direct += v.direct - (b.egna ? v.cost[12] : 0.0);
    }
}

void FinishGrand(Grand &g, bool FieldCrops, int Days, double EmptyFuel)
{
    if (g.soldInPeriod > 0) {
        g.averagePrice1 = g.price1 / g.soldInPeriod;
        g.averagePrice2 = g.price2 / g.soldInPeriod;
        g.averageShare = g.share / g.soldInPeriod;
    }
    if (g.quantity > 0)
        g.percentSold = g.soldTotal / g.quantity / 10.0;
    if (g.areaTime == 0)
        return;
    if (FieldCrops) {
        g.netPerArea = Ratio(g.margin * g.areaN, g.areaTime * g.soldInPeriod);
        g.netAfterEmpty = Ratio(g.areaN * (g.margin - EmptyFuel), g.areaTime * g.soldInPeriod);
    } else {
        g.netPerArea = g.margin * Days / g.areaTime;
        g.netAfterEmpty = (g.margin - EmptyFuel) * Days / g.areaTime;
    }
    g.grossPerArea = Ratio(g.netPerArea * g.areaN, g.areaB);
    g.grossAfterEmpty = Ratio(g.netAfterEmpty * g.areaN, g.areaB);
}

struct PageCell {
    double width = 0;
    QString text;
    bool left = false; // else set against the cell's right edge
};

PageCell Left(double Width, const QString &T = QString())
{
    return {Width, T, true};
}

// Rows of cells on the pages of a PDF file: a row stands below the one
// before, its cells side by side from the left margin.
class Pages {
public:
    Pages(QPdfWriter &Writer, QPainter &Painter, const PlainPageSettings &S, PlainPageTexts *Texts)
        : writer_(Writer), p_(Painter), s_(S), texts_(Texts)
    {
        QPen pen(Qt::black);
        pen.setWidthF(3);
        p_.setPen(pen);
    }

    int PageCount() const { return page_; }

    // A new page with the printout's header; rows start below its rule.
    void Header(const QString &Title)
    {
        if (page_ > 0)
            writer_.newPage();
        ++page_;
        if (texts_)
            texts_->emplace_back();
        const double L = s_.left, T = s_.top, R = s_.right;
        Use(arial10_);
        Draw(L + 100, T, 1500, s_.planLine, Qt::AlignLeft, Free);
        Draw(R - 500, T, 500, QStringLiteral("Sida: %1:%2").arg(s_.number).arg(page_),
             Qt::AlignRight);
        Use(title_);
        Draw(L, T + 40, R - L, Title, Qt::AlignLeft, Free);
        Use(narrow9_);
        Draw(R - 1000, T + 50, 1000, s_.stamp, Qt::AlignRight, AgainstMargin);
        Use(arial7_);
        Draw(L, T + 100, R - L, s_.version, Qt::AlignLeft, Free);
        Draw(R - 1500, T + 100, 1500, s_.database, Qt::AlignRight, AgainstMargin);
        p_.drawLine(QPointF(L, T + 130), QPointF(R, T + 130));
        bottom_ = T + 130;
    }
    void Arial10() { Use(arial10_); }
    void Narrow9() { Use(narrow9_); }
    void Row(std::initializer_list<PageCell> Cells)
    {
        top_ = bottom_;
        bottom_ = top_ + s_.lineHeight;
        x_ = s_.left;
        Append(Cells);
    }
    void Append(std::initializer_list<PageCell> Cells)
    {
        for (const PageCell &c : Cells) {
            Draw(x_, top_, c.width, c.text, c.left ? Qt::AlignLeft : Qt::AlignRight);
            x_ += c.width;
        }
    }
    void Rule() { p_.drawLine(QPointF(s_.left, bottom_), QPointF(s_.right, bottom_)); }

private:
    // A cell's text is drawn smaller, in steps, until it fits the cell's
    // width (a right-aligned one keeping a blank free before it), though
    // never below 6 points; the page header's texts at a place of their own
    // are drawn as they come, and those against the right margin too.
    enum Setting { Fitted, Free, AgainstMargin };
    void Draw(double X, double Y, double Width, const QString &T, int Align, Setting How = Fitted)
    {
        if (T.isEmpty())
            return;
        const QFont *font = &face_->font;
        QFont smaller;
        const double room = Width - (Align == Qt::AlignRight ? face_->blank : 0.0);
        if (How == Fitted && face_->metrics.horizontalAdvance(T) > room + 0.01) {
            smaller = face_->font;
            double size = smaller.pointSizeF();
            do {
                size = std::max(6.0, size * 0.92);
                smaller.setPointSizeF(size);
            } while (size > 6.0
                     && QFontMetricsF(smaller, &writer_).horizontalAdvance(T) > room + 0.01);
            font = &smaller;
            p_.setFont(smaller);
        }
        p_.drawText(QRectF(X, Y, Width, s_.lineHeight), Align | Qt::AlignTop | Qt::TextDontClip, T);
        if (font != &face_->font)
            p_.setFont(face_->font);
        if (texts_)
            texts_->back().push_back(
                {T, X, Y, How != AgainstMargin, font->family(), font->pointSizeF(), font->bold()});
    }

    QPdfWriter &writer_;
    QPainter &p_;
    const PlainPageSettings &s_;
    PlainPageTexts *texts_;
    // The report's fonts, each made and measured once; unhinted, so that
    // their widths are those of the paper and not of whole pixels.
    struct Face {
        Face(QPaintDevice &Device, const QString &Family, double Size, bool Bold = false)
            : font(Family), metrics((font.setPointSizeF(Size), font.setBold(Bold),
                                     font.setHintingPreference(QFont::PreferNoHinting), font),
                                    &Device),
              blank(metrics.horizontalAdvance(QLatin1Char(' ')))
        {}
        QFont font;
        QFontMetricsF metrics;
        double blank;
    };
    void Use(const Face &F)
    {
        face_ = &F;
        p_.setFont(F.font);
    }
    const Face arial10_{writer_, QStringLiteral("Arial"), 10},
        title_{writer_, QStringLiteral("Arial"), 14, true},
        narrow9_{writer_, QStringLiteral("Arial Narrow"), 9},
        arial7_{writer_, QStringLiteral("Arial"), 7};
    const Face *face_ = &arial10_;
    int page_ = 0;
    double top_ = 0, bottom_ = 0, x_ = 0;
};

} // namespace

int PlainPerBatchReport::Pdf(sqlite3 *Db, const PlainPageSettings &Page, const QString &Path,
                             PlainPageTexts *Texts)
{
    Read(Db);
    QPdfWriter writer(Path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(254);
    QPainter painter(&writer);
    Pages pages(writer, painter, Page, Texts);

    const int days = s_.comparisonDays;
    const char dec = s_.decimal, th = Page.thousand;
    const auto n = [&](double v, int d) { return QString::fromLatin1(NumberText(v, d, dec, th)); };
    const auto n0 = [&](double v) { return n(v, 0); };
    const auto n2 = [&](double v) { return n(v, 2); };
    const auto areaTime = [&](double v) {
        return n(days != 0 ? v / days : 0.0, days >= 14 ? 1 : 0);
    };
    std::array<QString, 32> h1, h2;
    for (std::size_t row = 1; row < 32; ++row) {
        h1[row] = Text(s_.heading1[row]);
        h2[row] = Text(s_.heading2[row]);
    }
    std::array<QString, 9> units;
    for (std::size_t type = 0; type < units.size(); ++type)
        units[type] = Text(s_.yieldUnits[type]);
    const auto unit = [&](int type) { return units[std::size_t(std::clamp(type, 0, 8))]; };
    const bool fieldCrops = Page.produktionstyp == 4 || Page.produktionstyp == 6;

    double unitWidth = 50, shift = 0;
    int pass = 0;
    const auto productionCosts = [&](const std::array<double, 32> &c, bool own, bool first,
                                     bool heading) {
        const auto t = [&](int k) {
            return heading ? (first ? h1 : h2)[std::size_t(k)] : n0(c[std::size_t(k)]);
        };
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
        pages.Append({{130, n0(c[29] + c[30])}, {140, n0(c[31])}});
    };
    int lines = 0;
    const auto heading = [&](bool continuation) {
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
        if (continuation)
            pages.Row({Left(600)});
        lines = 0;
    };

    for (pass = 1; pass <= 4; ++pass) {
        unitWidth = pass == 4 ? Page.unitWidth : 50;
        shift = pass == 4 ? Page.shift : 0;
        heading(false);
        Grand grand;
        for (const PlainGroup &g : groups_) {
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
            lines += 3;
            pages.Arial10();
            pages.Row({Left(400, Text(g.name))});
            pages.Row({Left(400 - shift, Text(g.code))});
            pages.Narrow9();
            pages.Append({{150, n0((pass == 4 ? t.soldInPeriod : t.quantityInPlan) * 1000)}});
            switch (pass) {
            case 1:
                pages.Append({{150, n0(t.opening)},
                              {150, n0(t.closing)},
                              {170, n0(t.revenue)},
                              {170, n0(t.direct)},
                              {170, n0(t.margin)},
                              {170, areaTime(t.areaTime)}});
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
                if (lines > 55)
                    heading(true);
                pages.Narrow9();
                ++lines;
                pages.Row({Left(200 - shift, Text(b.idk)), Left(170, Text(b.id)),
                           Left(30, b.running         ? QStringLiteral("<")
                                    : b.endsAfterPlan ? QStringLiteral(">")
                                                      : QStringLiteral(" "))});
                if (pass == 4) {
                    pages.Append({{150, n0(v.soldInPeriod * 1000)}});
                } else {
                    const QString quantity = n0(v.quantity * 1000);
                    pages.Append(
                        {{150, v.quantityInPlan > 0 ? quantity : InParentheses(quantity)}});
                }
                switch (pass) {
                case 1: {
                    QString revenue = n0(v.revenue);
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
                    if (v.ownUseLine)
                        pages.Row({Left(200),
                                   Left(170, QStringLiteral("för eget bruk")),
                                   {650, InParentheses(n0(v.ownUse))}});
                    break;
                }
                case 2:
                    productionCosts(v.cost, b.egna, false, false);
                    break;
                case 3:
                    stockCosts(v.cost);
                    break;
                default: {
                    salesCosts(v.cost);
                    const PriceMarks marks = PriceMarksOf(b);
                    const QString p1 = n2(b.pris1), p2 = n2(b.pris2);
                    pages.Append({{120, marks.first ? InParentheses(p1) : p1},
                                  {120, marks.second ? InParentheses(p2) : p2},
                                  {130, n0(b.proc1) + QStringLiteral(" %")}});
                    const QString yield = QString::fromLatin1(YieldText(b, v, dec, th));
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
        pages.Append({{200, n0((pass == 4 ? grand.soldInPeriod : grand.quantity) * 1000)}});
        switch (pass) {
        case 1:
            pages.Append({{150, n0(grand.opening)},
                          {150, n0(grand.closing)},
                          {170, n0(grand.revenue)},
                          {170, n0(grand.direct)},
                          {170, n0(grand.margin)}});
            if (fieldCrops) {
                pages.Append({{130, n0(grand.areaTime)},
                              {130, n0(grand.netPerArea)},
                              {130, n0(grand.grossPerArea)}});
                break;
            }
            pages.Append({{170, areaTime(grand.areaTime)},
                          {150, n2(grand.netPerArea)},
                          {120, n2(grand.grossPerArea)}});
            if (Page.all)
                pages.Row({{350, QStringLiteral("TOMMA YTOR")},
                           {840, n0(Page.emptyAreaFuel)},
                           {170, n0(grand.margin - Page.emptyAreaFuel)},
                           {320, n2(grand.netAfterEmpty)},
                           {120, n2(grand.grossAfterEmpty)}});
            break;
        case 2:
            productionCosts(grand.cost, false, false, false);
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
    painter.end();
    return pages.PageCount();
}

} // namespace brumeo::test
