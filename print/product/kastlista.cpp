/*
 * Writes the discard list of one product over a period range, from table Pris in KastLista and
 * from table Utfall in KastListaQuorvel. Each refreshes the product plan for that table first,
 * reads the product's rows between the two periods in period order, counts every row and writes
 * only those DiscardRowListed accepts. DiscardCells spreads a row's discard count over four place
 * columns plus boxes and reason, adding to a five-slot sums array that the sum line and, for the
 * reason "alla", the grand total read. DiscardHeadings must give the columns in the same order
 * that DiscardCells writes them.
 */
#include "print/product/kastlista.h"

#include "core/db/maindatamodule.h"
#include "core/time/periods.h"
#include "economy/calc/productplan.h"
#include "print/core/utskrifter.h"
#include "print/economic/reportcells.h"
#include "print/product/productfollowup.h"
#include "print/product/productlisting.h"

#include <array>

namespace brumeo {

namespace {

// Rows per page handed to ProductListing by both lists.
constexpr int kDiscardRowsPerPage = 57;
constexpr double kPlaceWidth = 150;

// The order here fixes place columns 0..2, which must match the first three place headings in
// DiscardHeadings.
const std::array<QString, 3> kPlaces{QStringLiteral("odling"), QStringLiteral("lager"),
                                     QStringLiteral("marknad")};

// The place column of a discard: 0..2 for the named places, 3 for none,
// -1 for any other text.
int PlaceColumn(const QString &KastPlats)
{
    // The text is trimmed, so " lager " maps to column 1; the match is case-sensitive, so "Lager"
    // gives -1.
    const QString place = KastPlats.trimmed();
    if (place.isEmpty())
        return 3;
    for (int i = 0; i < 3; ++i)
        if (place == kPlaces[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

double PotsPerBox(const QString &ProdKod)
{
    // Only the first row found is used; an unknown product gives 0, which leaves the boxes column
    // blank for every row.
    const std::vector<ListRow> rows = ReadListRows(
        QStringLiteral("SELECT AntPerLada FROM Produkter WHERE ProduktKod = ?"), {ProdKod.trimmed()});
    return rows.empty() ? 0.0 : RowNumber(rows.front(), "AntPerLada");
}

std::vector<ListHeading> DiscardHeadings(std::initializer_list<ListHeading> first)
{
    std::vector<ListHeading> h(first);
    // Four place columns of kPlaceWidth, then boxes at 150 and reason at 400, after the caller's
    // own first columns.
    for (const char *place : {"odling", "lager", "marknad", "ospec."})
        h.push_back({QStringLiteral("Kastade\n") + QString::fromLatin1(place), kPlaceWidth});
    h.push_back({QStringLiteral("Antal\nlådor"), 150});
    h.push_back({QStringLiteral("\nOrsak"), 400});
    return h;
}

// The discard cells of a listed row: the four places, the boxes and the
// reason; adds what it writes to Sums (places 0..3, boxes 4).
void DiscardCells(ProductListing &list, const ListRow &row, double potsPerBox,
                  std::array<double, 5> &Sums)
{
    // Example: count 120 at "lager" with 8 pots per box writes blank, "120", blank, blank, then
    // 15.0 boxes, adding 120 to Sums[1] and 15 to Sums[4].
    const double count = RowNumber(row, "KastAntal");
    const auto placeIt = row.find(QStringLiteral("KastPlats"));
    const int column =
        PlaceColumn(placeIt == row.end() ? QString() : placeIt->second.toString());
    for (int i = 0; i < 4; ++i) {
        // A zero count or an unrecognised place (-1) leaves all four place cells blank and adds to
        // no place sum, though a non-zero count still adds to the boxes.
        const bool here = count != 0 && column == i;
        list.Cell(kPlaceWidth, here ? GroupedNumber(count, 0) : QStringLiteral(" "));
        if (here)
            Sums[static_cast<std::size_t>(i)] += count;
    }
    const bool boxes = potsPerBox != 0 && count != 0;
    list.Cell(150, boxes ? GroupedNumber(count / potsPerBox, 1) : QStringLiteral(" "));
    if (boxes)
        Sums[4] += count / potsPerBox;
    const auto reason = row.find(QStringLiteral("KastOrsak"));
    const QString text = reason == row.end() ? QString() : reason->second.toString();
    // A blank first, so that the reason does not run on from the boxes.
    list.Cell(400, QLatin1Char(' ') + text, true);
}

QString SumOrBlank(double v, int decimals)
{
    // Only positive sums are written; zero and negative sums print as blank.
    return v > 0 ? GroupedNumber(v, decimals) : QStringLiteral(" ");
}

void GrandTotal(ProductListing &list, const std::array<double, 5> &sums, double labelWidth,
                double gap)
{
    list.FirstCell(labelWidth, QStringLiteral("Totalt antal kastade:"), true);
    if (gap > 0)
        list.Cell(gap, QStringLiteral(" "));
    // The total adds the four place sums and leaves the boxes out.
    list.Cell(600, GroupedNumber(sums[0] + sums[1] + sums[2] + sums[3], 0));
}

std::vector<ListRow> DiscardRows(const QString &Table, const QString &product, const QString &beg,
                                 const QString &end)
{
    // Only the table name is spliced into the text; the product and both periods are bound as
    // values, and the range holds as the database compares these period strings.
    return ReadListRows(QStringLiteral("SELECT * FROM %1 WHERE ProduktKod = ? AND TmSPeriod >= ? "
                                       "AND TmSPeriod <= ? ORDER BY TmSPeriod")
                            .arg(Table),
                        {product.trimmed(), beg, end});
}

} // namespace

// With AllaDagar every row is listed, zero counts included; otherwise a row needs a non-zero count
// and either Orsak "alla" or a trimmed place equal to Orsak and one of the three named places.
// Example: Orsak "lager", place "lager ", count 3 is listed; an empty place is listed only under
// "alla", since its column 3 fails the test.
bool DiscardRowListed(const QString &Orsak, bool AllaDagar, const QString &KastPlats,
                      double KastAntal)
{
    if (AllaDagar)
        return true;
    const QString place = KastPlats.trimmed();
    const bool placeChosen = Orsak == QStringLiteral("alla")
                             || (place == Orsak && PlaceColumn(place) >= 0 && PlaceColumn(place) < 3);
    return placeChosen && KastAntal != 0;
}

void KastLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, const QString &Orsak,
               const QString &ProdKod, int, bool AllaDagar, int Mode, bool PrSetup)
{
    // Every text argument is cut to eight characters before use, so the "alla" test below sees the
    // cut value.
    const QString beg = VBeg.left(8), end = VEnd.left(8), product = ProdKod.left(8);
    const QString orsak = Orsak.left(8);
    // The plan is refreshed before the rows are read, so the planned columns come from the
    // refreshed table.
    RefreshProductPlan(ProductPlanTable::Pris, product);
    const std::vector<ListRow> rows = DiscardRows(QStringLiteral("Pris"), product, beg, end);
    const double potsPerBox = PotsPerBox(product);
    ProductListing list(form, QStringLiteral("Kastlista ") + product,
                        DiscardHeadings({{QStringLiteral("\nTidpunkt"), 160},
                                         {QStringLiteral("\nDatum"), 150},
                                         {QStringLiteral("Planerad\nprod."), 200},
                                         {QStringLiteral("\nUtfall"), 200}}),
                        kDiscardRowsPerPage, 2);
    list.Open(Mode, false, PortraitMargins);
    double planned = 0, produced = 0;
    std::array<double, 5> sums{};
    for (const ListRow &row : rows) {
        // Every row read is counted, including the rows that the filter then skips.
        list.CountRow();
        const QString period = row.at(QStringLiteral("TmSPeriod")).toString();
        const auto placeIt = row.find(QStringLiteral("KastPlats"));
        if (!DiscardRowListed(orsak, AllaDagar,
                              placeIt == row.end() ? QString() : placeIt->second.toString(),
                              RowNumber(row, "KastAntal")))
            continue;
        list.FirstCell(160, period);
        list.Cell(150, PeriodDateText(period));
        const double plan = RowNumber(row, "PlanKval1");
        const double prod = RowNumber(row, "ProdKval1");
        list.Cell(200, NumberOrBlank(plan, 0));
        list.Cell(200, NumberOrBlank(prod, 0));
        planned += plan;
        produced += prod;
        DiscardCells(list, row, potsPerBox, sums);
    }
    // The label width 310 spans period (160) and date (150), so the sums stand under planned and
    // outcome.
    list.FirstCell(310, QStringLiteral("Summa:"), true);
    list.Cell(200, SumOrBlank(planned, 0));
    list.Cell(200, SumOrBlank(produced, 0));
    for (int i = 0; i < 4; ++i)
        list.Cell(kPlaceWidth, SumOrBlank(sums[static_cast<std::size_t>(i)], 0));
    list.Cell(150, SumOrBlank(sums[4], 1));
    // Label 310 plus gap 400 makes 710, the width of the four first columns, so the total starts
    // under the first place column.
    if (orsak == QStringLiteral("alla"))
        GrandTotal(list, sums, 310, 400);
    list.Close(Mode, PrSetup);
}

void KastListaQuorvel(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                      const QString &Orsak, const QString &ProdKod, int, bool AllaDagar,
                      int Mode, bool PrSetup)
{
    const QString beg = VBeg.left(8), end = VEnd.left(8), product = ProdKod.left(8);
    const QString orsak = Orsak.left(8);
    RefreshProductPlan(ProductPlanTable::Utfall, product);
    const std::vector<ListRow> rows = DiscardRows(QStringLiteral("Utfall"), product, beg, end);
    const double potsPerBox = PotsPerBox(product);
    ProductListing list(form, QStringLiteral("Kastlista ") + product,
                        DiscardHeadings({{QStringLiteral("\nTidpunkt"), 160},
                                         {QStringLiteral("Planerad\nprod."), 150},
                                         {QStringLiteral("Planerad\nförsäljn."), 150},
                                         {QStringLiteral("\nSålda"), 150}}),
                        kDiscardRowsPerPage, 2);
    list.Open(Mode, false, PortraitMargins);
    double planned = 0, plannedSales = 0, sold = 0;
    std::array<double, 5> sums{};
    for (const ListRow &row : rows) {
        list.CountRow();
        const auto placeIt = row.find(QStringLiteral("KastPlats"));
        if (!DiscardRowListed(orsak, AllaDagar,
                              placeIt == row.end() ? QString() : placeIt->second.toString(),
                              RowNumber(row, "KastAntal")))
            continue;
        // This list has no date column, so its sum label below spans only the period's 160.
        list.FirstCell(160, row.at(QStringLiteral("TmSPeriod")).toString());
        const double plan = RowNumber(row, "PlanSlutOdl");
        const double sales = RowNumber(row, "PlanSalj");
        list.Cell(150, NumberOrBlank(plan, 0));
        list.Cell(150, NumberOrBlank(sales, 0));
        planned += plan;
        plannedSales += sales;
        // Sold: both qualities, written when the first quality sold any.
        const double first = RowNumber(row, "ProdKval1");
        const double both = first + RowNumber(row, "ProdKval2");
        list.Cell(150, first != 0 ? GroupedNumber(both, 0) : QStringLiteral(" "));
        if (first != 0)
            sold += both;
        DiscardCells(list, row, potsPerBox, sums);
    }
    list.FirstCell(160, QStringLiteral("Summa:"), true);
    // The sums follow the heading order: planned production, planned sales, sold.
    for (double v : {planned, plannedSales, sold})
        list.Cell(150, SumOrBlank(v, 0));
    for (int i = 0; i < 4; ++i)
        list.Cell(kPlaceWidth, SumOrBlank(sums[static_cast<std::size_t>(i)], 0));
    list.Cell(150, SumOrBlank(sums[4], 1));
    if (orsak == QStringLiteral("alla"))
        GrandTotal(list, sums, 610, 0);
    list.Close(Mode, PrSetup);
}

} // namespace brumeo
