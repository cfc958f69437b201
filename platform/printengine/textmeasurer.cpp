#include "platform/printengine/textmeasurer.h"

#include "platform/printengine/fontsubstitution.h"

#include <algorithm>

namespace brumeo {

namespace {

// The measuring device has one pixel per hundredth of a millimetre
// (2540 dots per inch), fine enough that rounding inside the font engine
// does not show in tenths of a millimetre.
constexpr int kDotsPerMetre = 100000;
constexpr double kPixelsPerUnit = 10.0;

// Characters that the font engine lays out one by one, each with its own
// advance (no joining, combining, tabs or invisible formatting): a text of
// only these is as wide as the sum of its characters, and adding cached
// advances is far cheaper than shaping the text again.
bool SimpleAdvance(char16_t c)
{
    return (c >= 0x20 && c < 0x300) || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E)
           || (c >= 0x20A0 && c <= 0x20CF) || (c >= 0x2100 && c <= 0x2BFF);
}

} // namespace

TextMeasurer::TextMeasurer() : device_(1, 1, QImage::Format_Mono)
{
    device_.setDotsPerMeterX(kDotsPerMetre);
    device_.setDotsPerMeterY(kDotsPerMetre);
}

QFont TextMeasurer::MakeQFont(const PrintFont &font)
{
    QFont f(SubstituteFontFamily(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 1.0);
    f.setBold(font.bold);
    f.setUnderline(font.underlined);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

const TextMeasurer::Entry &TextMeasurer::Lookup(const PrintFont &font)
{
    if (last_ && last_->font == font)
        return *last_;
    for (const auto &e : cache_) {
        if (e->font == font) {
            last_ = e.get();
            return *last_;
        }
    }
    QFont qf = MakeQFont(font);
    const QFontMetricsF metrics(qf, &device_);
    cache_.push_back(std::make_unique<Entry>(Entry{font,
                                                   qf,
                                                   metrics,
                                                   IsLineDrawFont(font.name),
                                                   metrics.lineSpacing(),
                                                   metrics.ascent(),
                                                   {},
                                                   {}}));
    last_ = cache_.back().get();
    last_->latin.fill(-1.0);
    return *last_;
}

double TextMeasurer::CharAdvance(const Entry &e, char16_t c) const
{
    if (c < 256) {
        double &a = e.latin[c];
        if (a < 0)
            a = e.metrics.horizontalAdvance(QChar(c));
        return a;
    }
    auto it = e.others.constFind(c);
    if (it == e.others.constEnd())
        it = e.others.insert(c, e.metrics.horizontalAdvance(QChar(c)));
    return *it;
}

double TextMeasurer::Width(const Entry &e, const QString &s) const
{
    double px = 0;
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        // The advances of printable Latin-1 characters (every character of
        // most texts) are read straight from the table.
        if (c >= 0x20 && c < 256) {
            const double known = e.latin[c];
            px += known >= 0 ? known : CharAdvance(e, c);
            continue;
        }
        if (!SimpleAdvance(c))
            return e.metrics.horizontalAdvance(s) / kPixelsPerUnit;
        px += CharAdvance(e, c);
    }
    return px / kPixelsPerUnit;
}

double TextMeasurer::LineHeight(const PrintFont &font)
{
    return Lookup(font).lineSpacing / kPixelsPerUnit;
}

double TextMeasurer::Ascent(const PrintFont &font)
{
    return Lookup(font).ascent / kPixelsPerUnit;
}

double TextMeasurer::TextWidth(const QString &line, const PrintFont &font)
{
    return Width(Lookup(font), line);
}

void TextMeasurer::WrapParagraph(const Entry &e, const QString &para, double maxWidth,
                                 TextBlock &out) const
{
    qsizetype start = 0;
    const qsizetype n = para.size();
    while (true) {
        const QString rest = start == 0 ? para : para.mid(start);
        const double restWidth = Width(e, rest);
        if (maxWidth <= 0 || restWidth <= maxWidth + TextMeasurer::FitTolerance) {
            out.lines << rest;
            out.width = std::max(out.width, restWidth);
            return;
        }
        // The longest run of whole words that fits.
        qsizetype breakAt = -1;
        for (qsizetype i = start + 1; i < n; ++i) {
            if (para[i] != QLatin1Char(' ') || para[i - 1] == QLatin1Char(' '))
                continue;
            if (Width(e, para.mid(start, i - start)) > maxWidth + TextMeasurer::FitTolerance)
                break;
            breakAt = i;
        }
        if (breakAt < 0) {
            // A single word wider than the box: cut it where it overflows.
            breakAt = start + 1;
            while (breakAt < n
                   && Width(e, para.mid(start, breakAt + 1 - start))
                          <= maxWidth + TextMeasurer::FitTolerance)
                ++breakAt;
        }
        out.lines << para.mid(start, breakAt - start);
        out.width = std::max(out.width, Width(e, out.lines.back()));
        start = breakAt;
        while (start < n && para[start] == QLatin1Char(' '))
            ++start;
        if (start >= n)
            return;
    }
}

TextBlock TextMeasurer::Layout(const QString &text, const PrintFont &font, double maxWidth)
{
    const Entry &e = Lookup(font);
    TextBlock block;
    block.lineHeight = e.lineSpacing / kPixelsPerUnit;

    if (!e.lineDraw && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        const double width = Width(e, text);
        if (maxWidth <= 0 || width <= maxWidth + TextMeasurer::FitTolerance) {
            block.asWritten = true;
            block.width = width;
            block.height = block.lineHeight;
            return block;
        }
    }

    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    if (e.lineDraw)
        clean = MapLineDrawText(clean);

    if (!clean.contains(QLatin1Char('\n'))) {
        WrapParagraph(e, clean, maxWidth, block);
    } else {
        for (const QString &para : clean.split(QLatin1Char('\n')))
            WrapParagraph(e, para, maxWidth, block);
    }
    block.height = block.lineHeight * block.lines.size();
    return block;
}

} // namespace brumeo
