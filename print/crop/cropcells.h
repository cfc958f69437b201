#pragma once

// The cells the crop, batch and template printouts write their lines with,
// on the print form's engine. Widths are in 0.1 mm.
//
// - a line cell starts a line: at the left margin below the previous
//   object, one line high (the line height measured when the document was
//   opened);
// - a cell follows the previous one on its line, with its top and bottom;
// - a text box starts a line and grows downwards with its text;
// - a tail box follows the previous cell and grows downwards.
// A cell or line cell too narrow for its text in the font in use is widened
// to the text and a small gap, so that nothing is cut; the cells after it
// move along.
//
// Alignment, font and bold stay as set until changed, as on the engine.

#include <QString>

namespace brumeo {

class TUtskrifter;

class CropCells {
public:
    explicit CropCells(TUtskrifter &form);

    void LineCell(double width, const QString &text);
    void Cell(double width, const QString &text);
    // A cell on the line of the previous one that ends at the page position
    // Right (not widened: a text too long for it is set smaller), and one
    // at the page position Left, Width wide: cells that stay under their
    // headings whatever the cells before them needed.
    void CellTo(double Right, const QString &text);
    void CellAt(double Left, double Width, const QString &text);
    // The width the text takes in the font in use.
    double TextWidth(const QString &text);
    void TextBox(double width, const QString &text);
    void TailBox(double width, const QString &text);

    // A bold line cell 1200 wide, left-aligned: the heading of a section.
    void Heading(const QString &text);

    void Left();
    void Right();
    void Bold(bool on);
    // "Ariel" 7, the face of the printouts' labels and headings.
    void LabelFont();
    // The document's base style (set 1, stored when it was opened).
    void BaseFont();
    void Font(const QString &name, double size);

    TUtskrifter &Form() { return form_; }

private:
    double Fitted(double width, const QString &text);
    TUtskrifter &form_;
};

} // namespace brumeo
