/*
 * Lays out the lane pages on top of ListPages. Impl owns a GridPen and a ListPages whose headings
 * callback redraws the stored headings. Page replaces the headings and starts a page, and Line
 * asks ListPages for the next row top, which may first start a page with those headings. The line
 * height is fixed once, in font 10, when the object is built.
 */
#include "print/lineprod/lanepages.h"

#include "print/core/utskrifter.h"
#include "print/lineprod/gridpen.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace brumeo {

struct LanePages::Impl {
    Impl(TUtskrifter &f, QString title, int linesPerPage)
        : form(f), pen(f),
          pages(f, std::move(title), linesPerPage, [this] { return Headings(); })
    {
        pen.Font(10);
        f.LineHeight = -pen.LineHeight();
        lineHeight = std::max(-f.LineHeight, pen.BoxHeight(QStringLiteral("x")));
    }

    double Headings()
    {
        pen.Font(10);
        const double top = pen.StartHeadings(200);
        pen.Align(AlignCentred);
        // Headings are at least two lines high and grow to the tallest framed heading text.
        double height = -2 * form.LineHeight;
        for (const LaneCell &c : headings)
            height = std::max(height, pen.BoxHeight(c.text));
        double x = pen.LeftMargin();
        if (indented) {
            // When indented, an empty write one unit wide shifts the headings right by one unit,
            // matching the lines written by Line.
            form.VPEngine1.Write(x, top, -1, -lineHeight, QString());
            x += 1;
        }
        for (const LaneCell &c : headings) {
            pen.Box(x, top, c.width, height, c.text);
            x += c.width;
        }
        form.VPEngine1.RefreshDoc();
        return top + height;
    }

    TUtskrifter &form;
    GridPen pen;
    ListPages pages;
    std::vector<LaneCell> headings;
    bool indented = false;
    double lineHeight = 0;
};

LanePages::LanePages(TUtskrifter &form, QString title, int linesPerPage)
    : d_(std::make_unique<Impl>(form, std::move(title), linesPerPage))
{
}

LanePages::~LanePages() = default;

void LanePages::Page(std::vector<LaneCell> headings, bool indented)
{
    d_->headings = std::move(headings);
    d_->indented = indented;
    d_->pages.NewPage([this] { return d_->Headings(); });
}

void LanePages::Line(const std::vector<LaneCell> &cells)
{
    const double top = d_->pages.NextRow(d_->lineHeight);
    GridPen &pen = d_->pen;
    pen.Font(10);
    double x = pen.LeftMargin();
    if (d_->indented) {
        d_->form.VPEngine1.Write(x, top, -1, -d_->lineHeight, QString());
        x += 1;
    }
    for (const LaneCell &c : cells) {
        pen.Align(c.alignment);
        if (c.framed)
            pen.Box(x, top, c.width, d_->lineHeight, c.text);
        else
            pen.Text(x, top, c.width, d_->lineHeight, c.text);
        x += c.width;
    }
}

int LanePages::Pages() const
{
    return d_->pages.Pages();
}

} // namespace brumeo
