#pragma once

// Measures and lays out texts in the print engine's fonts, in tenths of a
// millimetre, independent of any screen or printer.

#include "platform/printengine/printdocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <QHash>

#include <array>
#include <memory>
#include <vector>

namespace brumeo {

struct TextBlock {
    // One line that is the text as written: no line feed, no carriage
    // return, no character mapping and no wider than the room. The lines
    // are left empty then, which spares a list for each of the many cells
    // of a report.
    bool asWritten = false;
    QStringList lines; // after the font's character mapping
    double width = 0;  // of the widest line
    double height = 0; // lines x line height
    double lineHeight = 0;

    qsizetype LineCount() const { return asWritten ? 1 : lines.size(); }
};

class TextMeasurer {
public:
    // A text measured and then given exactly its own width must fit,
    // whatever the rounding of the sums in between.
    static constexpr double FitTolerance = 0.01;

    TextMeasurer();

    // Lays the text out: a line feed starts a new line, carriage returns are
    // dropped, and with maxWidth > 0 lines are wrapped at blanks (a word wider
    // than maxWidth is cut between characters) so that none is wider. A text
    // that stays one line as written comes back asWritten, without lines.
    TextBlock Layout(const QString &text, const PrintFont &font, double maxWidth);

    // Height of one line of the font.
    double LineHeight(const PrintFont &font);
    // Height from the top of a line to its baseline.
    double Ascent(const PrintFont &font);
    // Width of a single line of text in the font (after its character
    // mapping, as in the lines of a TextBlock).
    double TextWidth(const QString &line, const PrintFont &font);

    // The font to draw with on a device: the substituted face at the size
    // in points, with hinting off so that widths match the measurement.
    static QFont MakeQFont(const PrintFont &font);

private:
    struct Entry {
        PrintFont font;
        QFont qfont;
        QFontMetricsF metrics;
        bool lineDraw;
        double lineSpacing; // device pixels
        double ascent;
        // Advances of single characters, in device pixels, filled as they
        // are met (negative while unknown).
        mutable std::array<double, 256> latin;
        mutable QHash<char16_t, double> others;
    };
    const Entry &Lookup(const PrintFont &font);
    double Width(const Entry &e, const QString &s) const;
    double CharAdvance(const Entry &e, char16_t c) const;
    void WrapParagraph(const Entry &e, const QString &para, double maxWidth, TextBlock &out) const;

    QImage device_;
    std::vector<std::unique_ptr<Entry>> cache_;
    const Entry *last_ = nullptr;
};

} // namespace brumeo
