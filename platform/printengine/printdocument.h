#pragma once

// The document a print engine writes: pages holding positioned objects.
// Every coordinate is in tenths of a millimetre, measured from the top left
// corner of the page.

#include "platform/printengine/documentmemory.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory_resource>
#include <vector>

namespace brumeo {

// Text alignment inside an object, by the numbers the printouts pass.
inline constexpr int AlignLeft = 0;
inline constexpr int AlignRight = 1;
inline constexpr int AlignCentred = 2;

// Background modes: a transparent background leaves the page showing, a
// solid one fills the object with the background colour.
inline constexpr int BkgTransparent = 0;
inline constexpr int BkgSolid = 1;

// Where a line of text of the given width starts in a box from left to
// right whose text stands inset from its sides, by the alignment.
inline double LineStart(int alignment, double left, double right, double inset, double width)
{
    if (alignment == AlignRight)
        return right - inset - width;
    if (alignment == AlignCentred)
        return left + (right - left - width) / 2;
    return left + inset;
}

enum class PrintOrientation { Portrait, Landscape };

// The smallest font size, in points, a reader can be given: the engine
// shrinks a text to fit its box no further.
inline constexpr double MinReadableFontSize = 6.0;

// A4 in tenths of a millimetre.
inline constexpr double A4Width = 2100.0;
inline constexpr double A4Height = 2970.0;

struct PrintRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool operator==(const PrintRect &) const = default;
};

// A font as the printouts name it; the face actually used is chosen by the
// font substitution when the text is measured and drawn.
struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10.0; // points
    bool bold = false;
    bool underlined = false;

    bool operator==(const PrintFont &o) const
    {
        // Fonts compared mostly share their name's characters.
        const bool sameName =
            (name.constData() == o.name.constData() && name.size() == o.name.size())
            || name == o.name;
        return sameName && size == o.size && bold == o.bold && underlined == o.underlined;
    }
};

// The line under each line of an underlined text, in tenths of a
// millimetre: its middle a tenth of the font's size below the baseline,
// a twentieth of the size thick, as long as the line of text is wide. Every
// output draws it so (the fonts' own underlines differ between faces and
// devices).
struct UnderlineRule {
    double below = 0;
    double thickness = 0;
};
inline UnderlineRule UnderlineOf(const PrintFont &font)
{
    constexpr double unitsPerPoint = 254.0 / 72.0;
    return {font.size / 10 * unitsPerPoint, font.size / 20 * unitsPerPoint};
}

// Everything that decides how an object looks; also the content of a style set.
struct PrintStyle {
    PrintFont font;
    QColor textColor = Qt::black;
    int bkgMode = BkgTransparent;
    QColor bkgColor = Qt::white;
    double penSize = 3.0; // tenths of a millimetre; 0 draws no frame or line
    int alignment = AlignLeft;

    bool operator==(const PrintStyle &) const = default;
};

enum class PrintObjectKind : unsigned char { Text, Line, Picture };

// A look that objects share: the style and, for text, the height of a line
// of its font. A report of many thousand cells holds only a few of them.
struct PrintLook {
    PrintStyle style;
    double lineHeight = 0; // tenths of a millimetre; 0 for lines and pictures

    bool operator==(const PrintLook &) const = default;
};

// An object on a page. What many objects share (their look, a picture) is
// held once by the document, and the object points to it; an object is
// valid as long as its document lives.
struct PrintObject {
    // For a line: (left, top) is its start and (right, bottom) its end.
    PrintRect rect;
    // Text: the text as written. Picture: the file name as given.
    QString text;
    const PrintLook *look = nullptr;
    // Text laid out other than as one line of the text as it stands (wrapped,
    // cut at line feeds or mapped to the font's characters); null otherwise.
    const QStringList *wrapped = nullptr;
    // Pictures only; a null image when the file could not be read.
    const QImage *picture = nullptr;
    PrintObjectKind kind = PrintObjectKind::Text;
    bool framed = false;

    const PrintStyle &Style() const { return look->style; }
    double LineHeight() const { return look->lineHeight; }
    // Text: the lines as laid out in the object's width, after the font's
    // character mapping; drawn from the top of the object down.
    qsizetype LineCount() const
    {
        return kind != PrintObjectKind::Text ? 0 : wrapped ? wrapped->size() : 1;
    }
    const QString &Line(qsizetype i) const { return wrapped ? wrapped->at(i) : text; }
    QStringList Lines() const
    {
        return kind != PrintObjectKind::Text ? QStringList()
               : wrapped                     ? *wrapped
                                             : QStringList{text};
    }
};

struct PrintPage {
    PrintOrientation orientation = PrintOrientation::Portrait;
    double width = A4Width;
    double height = A4Height;
    // In the memory of the document.
    std::pmr::vector<PrintObject> objects;
};

// The pages, and what their objects share at addresses that never move
// while the document grows. A document is never copied: its objects point
// into it.
struct PrintDocument {
    PrintDocument() = default;
    PrintDocument(const PrintDocument &) = delete;
    PrintDocument &operator=(const PrintDocument &) = delete;

    // Made first and given back last: the pages' objects are kept in it.
    DocumentMemory memory;
    std::vector<PrintPage> pages;
    // Orientation asked of the printer when the document is printed.
    PrintOrientation deviceOrientation = PrintOrientation::Portrait;

    std::deque<PrintLook> looks;
    std::deque<QStringList> wrappedLines;
    std::deque<QImage> pictures;
};

} // namespace brumeo
