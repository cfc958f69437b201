#include "print/product/productlisting.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "print/economic/reportcells.h"

#include <QDate>

namespace brumeo {

ProductListing::ProductListing(TUtskrifter &form, const QString &Title,
                               std::vector<ListHeading> Headings, int RowsPerPage,
                               int HeadingLines)
    : form_(form), cells_(form), title_(Title), headings_(std::move(Headings)),
      rowsPerPage_(RowsPerPage), headingLines_(HeadingLines)
{}

void ProductListing::Open(int Mode, bool Landscape, const PageMargins &Margins)
{
    form_.OpenVPEDoc(Mode, Landscape);
    TVPEngine &e = form_.VPEngine1;
    e.nLeftMargin(Margins.left);
    e.nTopMargin(Margins.top);
    e.nRightMargin(Margins.right);
    e.nBottomMargin(Margins.bottom);
    e.SetDefOutRect(Margins.left, Margins.top, Margins.right, Margins.bottom);
    Head();
}

void ProductListing::Head()
{
    form_.Headline(title_, 0, SidaNr_);
    TVPEngine &e = form_.VPEngine1;
    cells_.Font(QStringLiteral("Arial"), 8);
    form_.NewLine();
    cells_.Left();
    e.RenderPrint(0, 0, QStringLiteral("x"));
    form_.LineHeight = -e.nRenderHeight();
    const double height = form_.LineHeight * headingLines_;
    bool first = true;
    for (const ListHeading &h : headings_) {
        // A heading wider than its column (in the font in use) widens it.
        double width = h.width;
        for (const QString &line : h.text.split(QLatin1Char('\n'))) {
            e.RenderPrint(0, 0, line);
            width = std::max(width, e.nRenderWidth() + 20);
        }
        if (first)
            e.Write(PosLeftMargin, PosPrevBottom, -width, height, h.text);
        else
            e.Write(PosPrevRight, PosPrevTop, -width, PosPrevBottom, h.text);
        first = false;
    }
    rows_ = 0;
}

void ProductListing::CountRow()
{
    if (rows_ >= rowsPerPage_)
        Head();
    ++rows_;
}

void ProductListing::FirstCell(double width, const QString &text, bool Right)
{
    if (Right)
        cells_.Right();
    else
        cells_.Left();
    cells_.LineCell(width, text);
}

void ProductListing::Cell(double width, const QString &text, bool Left)
{
    if (Left)
        cells_.Left();
    else
        cells_.Right();
    cells_.Cell(width, text);
}

void ProductListing::Close(int Mode, bool PrSetup)
{
    cells_.Left();
    form_.CloseVPEDoc(Mode, PrSetup);
}

std::vector<ListRow> ReadListRows(const QString &Sql, const std::vector<QVariant> &Params)
{
    Statement st = MastData->ADOConn.prepare(Sql);
    for (std::size_t i = 0; i < Params.size(); ++i)
        st.bindValue(int(i) + 1, Params[i]);
    std::vector<ListRow> rows;
    const int columns = st.columnCount();
    while (st.step()) {
        ListRow row;
        for (int c = 0; c < columns; ++c)
            row[st.columnName(c)] = st.isNull(c) ? QVariant() : st.columnValue(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

double RowNumber(const ListRow &Row, const char *Column)
{
    const auto it = Row.find(QString::fromLatin1(Column));
    return it == Row.end() || it->second.isNull() ? 0.0 : it->second.toDouble();
}

QString PeriodDateText(const QString &Period)
{
    return Period::OfPlanCode(PeriodTextToCode(Period.trimmed())).FirstDay().LongDateText();
}

QString NumberOrBlank(double Value, int Decimals)
{
    return Value == 0 ? QStringLiteral(" ") : GroupedNumber(Value, Decimals);
}

} // namespace brumeo
