/*
 * Draws the line-production grids through the print form's engine. GridPen sets the font and
 * alignment, draws boxes and texts, and measures a text by rendering it at the origin and reading
 * the engine's render size. ListPages counts the rows of a page and starts a page on the first row
 * and whenever the page is full; a page is the header and then the headings written by the stored
 * callback.
 */
#include "print/lineprod/gridpen.h"

#include "print/core/utskrifter.h"

#include <utility>

namespace brumeo {

GridPen::GridPen(TUtskrifter &form) : form_(form) {}

PrintEngine &GridPen::Engine()
{
    return form_.VPEngine1;
}

void GridPen::Font(double size, bool bold)
{
    Engine().SetFont(QString::fromUtf16(LineProdFace), size);
    Engine().TextBold(bold);
}

void GridPen::Align(int alignment)
{
    Engine().TextAlignment(alignment);
}

void GridPen::Box(double left, double top, double width, double height, const QString &text)
{
    Engine().WriteBox(left, top, -width, -height, text);
}

void GridPen::Text(double left, double top, double width, double height, const QString &text)
{
    Engine().Write(left, top, -width, -height, text);
}

void GridPen::TextLine(double left, double top, double width, const QString &text)
{
    Text(left, top, width, LineHeight(), text);
}

double GridPen::LineHeight()
{
    // The line height is the render height of a single "x", so it follows whatever font was set
    // last.
    Engine().RenderPrint(0, 0, QStringLiteral("x"));
    return Engine().nRenderHeight();
}

double GridPen::BoxHeight(const QString &text)
{
    Engine().RenderPrintBox(0, 0, text);
    return Engine().nRenderHeight();
}

double GridPen::BoxHeight(const QString &text, double width)
{
    Engine().RenderWriteBox(0, 0, -width, PosFree, text);
    return Engine().nRenderHeight();
}

double GridPen::TextWidth(const QString &text)
{
    Engine().RenderPrint(0, 0, text);
    return Engine().nRenderWidth();
}

double GridPen::StartHeadings(double blankWidth)
{
    PrintEngine &e = Engine();
    // The bottom is moved up 40 so that the blank written at the previous bottom starts that much
    // higher.
    e.nBottom(e.nBottom() - 40);
    e.Write(PosLeftMargin, PosPrevBottom, -blankWidth, -42, QStringLiteral(" "));
    return e.nBottom();
}

double GridPen::LeftMargin() const
{
    return form_.VPEngine1.nLeftMargin();
}

ListPages::ListPages(TUtskrifter &form, QString title, int rowsPerPage,
                     std::function<double()> headings)
    : form_(form), title_(std::move(title)), rowsPerPage_(rowsPerPage),
      headings_(std::move(headings))
{
}

void ListPages::StartPage()
{
    form_.Headline(title_, 0, page_);
    next_ = headings_();
    rows_ = 0;
}

double ListPages::NextRow(double rowHeight)
{
    // A page is started before the row when there is no page yet (page_ 0) or rowsPerPage_ rows
    // are already written; with 21 a page, row 22 opens the second page.
    if (page_ == 0 || rows_ >= rowsPerPage_)
        StartPage();
    ++rows_;
    const double top = next_;
    next_ += rowHeight;
    return top;
}

double ListPages::NextRowOnPage(double rowHeight)
{
    // rows_ > 0 keeps the first row of a page on that page even when the row alone reaches past
    // the bottom margin, so an oversized row cannot start page after page.
    if (page_ > 0 && rows_ > 0 && next_ + rowHeight > form_.VPEngine1.nBottomMargin())
        StartPage();
    return NextRow(rowHeight);
}

void ListPages::NewPage(std::function<double()> headings)
{
    // The headings are stored before StartPage, so this page and every later page started by
    // NextRow draw them.
    headings_ = std::move(headings);
    StartPage();
}

} // namespace brumeo
