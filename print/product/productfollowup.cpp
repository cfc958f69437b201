#include "print/product/productfollowup.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "platform/notify/usernotices.h"
#include "print/core/utskrifter.h"
#include "print/product/productlisting.h"

#include <array>

namespace brumeo {

namespace {

constexpr PageMargins kFollowUpMargins{100, 150, 2850, 2020};
constexpr int kFollowUpRowsPerPage = 35;

struct FollowUpColumn {
    const char *heading;
    double width;
    const char *field;
    int decimals;
};

QString StartHeading()
{
    return Gnd.PeriodsPerYear == 366 ? QStringLiteral("Sådd (tim)") : QStringLiteral("Startarbete");
}

template <std::size_t N>
std::vector<ListHeading> Headings(const std::array<FollowUpColumn, N> &columns, double firstWidth)
{
    std::vector<ListHeading> h{{QStringLiteral("Tidpunkt"), firstWidth}};
    for (const FollowUpColumn &c : columns)
        h.push_back({QString::fromUtf8(c.heading).isEmpty() ? StartHeading()
                                                            : QString::fromUtf8(c.heading),
                     c.width});
    return h;
}

// An empty heading stands for the start-labour column.
const std::array<FollowUpColumn, 16> kPrisColumns{{
    {"Planpris", 150, "Pris1", 2},
    {"Utfall", 150, "Pris1R", 2},
    {"Plan.prod.", 150, "PlanKval1", 0},
    {"Utfall", 150, "ProdKval1", 0},
    {"Skördearbete", 200, "SkordeArb", 1},
    {"Utfall", 150, "SkordeArbR", 1},
    {"Passning", 150, "PassArb", 1},
    {"Annat arbete", 150, "AnnatArb", 1},
    {"", 150, "StartArb", 1},
    {"Utfall", 150, "StartArbR", 1},
    {"Utställning", 150, "KrukArb", 1},
    {"Utfall", 150, "KrukArbR", 1},
    {"Plantering", 150, "GlesArb", 1},
    {"Utfall", 150, "GlesArbR", 1},
    {"Arbete typ 4", 150, "ToppArb", 1},
    {"Utfall", 150, "ToppArbR", 1},
}};

const std::array<FollowUpColumn, 20> kUtfallColumns{{
    {"Pris1", 120, "Pris1", 2},          {"Utfall", 120, "Pris1R", 2},
    {"Pris2", 120, "Pris2", 2},          {"Utfall", 120, "Pris2R", 2},
    {"Plan 1:or", 150, "PlanKval1", 0},  {"Utfall", 150, "ProdKval1", 0},
    {"2:a kv", 120, "PlanKval2", 0},     {"Utfall", 120, "ProdKval2", 0},
    {"Sk.arbete", 140, "SkordeArb", 1},  {"Utfall", 140, "SkordeArbR", 1},
    {"", 140, "StartArb", 1},            {"Utfall", 140, "StartArbR", 1},
    {"Inkrukning", 140, "KrukArb", 1},   {"Utfall", 140, "KrukArbR", 1},
    {"Glesning", 140, "GlesArb", 1},     {"Utfall", 140, "GlesArbR", 1},
    {"Arbete 4", 140, "ToppArb", 1},     {"Utfall", 140, "ToppArbR", 1},
    {"Passn.", 120, "PassArb", 1},       {"Annat arbete", 120, "AnnatArb", 1},
}};

struct ClearStatusAfterRefresh {
    ~ClearStatusAfterRefresh() { ShowStatus(QStringLiteral(" ")); }
};

} // namespace

void RefreshProductPlan(ProductPlanTable Table, const QString &ProdKod)
{
    ClearStatusAfterRefresh clear;
    ShowStatus(QStringLiteral("Beräknar planerad försäljning för ") + ProdKod.trimmed()
               + QStringLiteral("  VÄNTA........."));
    TProductPlan plan(MastData->Calc());
    plan.RecomputeProduct(Table, ProdKod.trimmed());
}

void Utfall(TUtskrifter &form, const QString &VBeg, const QString &VEnd, const QString &ProdKod,
            int, int Mode, bool PrSetup)
{
    const QString beg = VBeg.left(8), end = VEnd.left(8), product = ProdKod.left(8);
    RefreshProductPlan(ProductPlanTable::Pris, product);
    const std::vector<ListRow> rows = ReadListRows(
        QStringLiteral("SELECT * FROM Pris WHERE ProduktKod = ? AND TmSPeriod >= ? "
                       "AND TmSPeriod <= ? ORDER BY TmSPeriod"),
        {product.trimmed(), beg, end});
    ProductListing list(form, QStringLiteral("Plan och Utfall ") + product,
                        Headings(kPrisColumns, 200), kFollowUpRowsPerPage);
    list.Open(Mode, true, kFollowUpMargins);
    for (const ListRow &row : rows) {
        list.CountRow();
        list.FirstCell(200, row.at(QStringLiteral("TmSPeriod")).toString());
        for (const FollowUpColumn &c : kPrisColumns)
            list.Cell(c.width, NumberOrBlank(RowNumber(row, c.field), c.decimals));
    }
    list.Close(Mode, PrSetup);
}

void UtfallQuorvel(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                   const QString &ProdKod, int, int Mode, bool PrSetup)
{
    const QString beg = VBeg.left(8), end = VEnd.left(8), product = ProdKod.left(8);
    RefreshProductPlan(ProductPlanTable::Utfall, product);
    // The planned prices come from the product's price row of the period;
    // a period without one has none.
    const std::vector<ListRow> rows = ReadListRows(
        QStringLiteral("SELECT u.*, p.Pris1 AS Pris1, p.Pris2 AS Pris2 FROM Utfall u "
                       "LEFT JOIN Pris p ON p.ProduktKod = u.ProduktKod "
                       "AND p.TmSPeriod = u.TmSPeriod "
                       "WHERE u.ProduktKod = ? AND u.TmSPeriod >= ? AND u.TmSPeriod <= ? "
                       "ORDER BY u.TmSPeriod"),
        {product.trimmed(), beg, end});
    ProductListing list(form, QStringLiteral("Produktions- och arbetsuppföljning ") + product,
                        Headings(kUtfallColumns, 150), kFollowUpRowsPerPage);
    list.Open(Mode, true, kFollowUpMargins);
    // Sums of every column, and the price sums weighted by quantity.
    std::array<double, kUtfallColumns.size()> sums{};
    double p1 = 0, p1r = 0, p2 = 0, p2r = 0;
    for (const ListRow &row : rows) {
        list.CountRow();
        list.FirstCell(150, row.at(QStringLiteral("TmSPeriod")).toString());
        for (std::size_t i = 0; i < kUtfallColumns.size(); ++i) {
            const FollowUpColumn &c = kUtfallColumns[i];
            const double v = RowNumber(row, c.field);
            list.Cell(c.width, NumberOrBlank(v, c.decimals));
            sums[i] += v;
        }
        p1 += RowNumber(row, "Pris1") * RowNumber(row, "PlanKval1");
        p1r += RowNumber(row, "Pris1R") * RowNumber(row, "ProdKval1");
        p2 += RowNumber(row, "Pris2") * RowNumber(row, "PlanKval2");
        p2r += RowNumber(row, "Pris2R") * RowNumber(row, "ProdKval2");
    }
    // Totals: mean prices where their quantity sum is above 0 (quantities
    // in columns 4..7), sums where above 0.
    const double means[] = {p1, p1r, p2, p2r};
    list.FirstCell(150, QStringLiteral("Summa:"));
    for (std::size_t i = 0; i < kUtfallColumns.size(); ++i) {
        const FollowUpColumn &c = kUtfallColumns[i];
        double v = sums[i];
        if (i < 4) {
            const double quantity = sums[4 + i];
            v = quantity > 0 ? means[i] / quantity : 0;
        }
        list.Cell(c.width, v > 0 ? NumberOrBlank(v, c.decimals) : QStringLiteral(" "));
    }
    list.Close(Mode, PrSetup);
}

} // namespace brumeo
