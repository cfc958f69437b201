/*
 * Sets up the product labour window for plans without line production, where the rows come from
 * table Utfall. The planned prices Pris1 and Pris2 are lookup fields that read a read-only dataset
 * over table Pris by product and period. The Edition passed to Attach lists that dataset as a
 * lookup, so the base window reopens it ahead of the rows for each product. The Edition also sets
 * a wrap on the growing-labour page and the planned columns to shade silver in rows before the
 * plan start.
 */
#include "economy/prodformquorvel.h"

#include "core/db/maindatamodule.h"
#include "print/printoutentries.h"

namespace brumeo {

FormInstance<TProdFormQuorvel> ProdFormQuorvel;

namespace {

using Kind = ProductLabourWindow::ColumnKind;

} // namespace

TProdFormQuorvel::TProdFormQuorvel(QWidget *parent)
    : ProductLabourWindow(parent), TbUtfall(&MastData->ADOConn), TbPris(&MastData->ADOConn)
{
    setObjectName(QStringLiteral("ProdFormQuorvel"));
    TbUtfall.Name = QStringLiteral("TbUtfall");
    TbPris.Name = QStringLiteral("TbPris");
    // Prices are only shown from Pris here. What is typed goes to the Utfall rows.
    TbPris.ReadOnly = true;
    // Both sides are matched on product code and period, so each row shows the price of its own
    // product and period.
    const QString key = QStringLiteral("ProduktKod;TmSPeriod");
    // The lookup fields exist before Attach runs, so Attach's format loop finds them and leaves
    // their two-decimal format as set here.
    for (const char *price : {"Pris1", "Pris2"})
        TbUtfall
            .AddLookupField(QString::fromLatin1(price), FieldType::Float, key, &TbPris, key,
                            QString::fromLatin1(price))
            .DisplayFormat = QStringLiteral("#0.00");

    Edition e;
    e.lineProduction = false;
    e.rowsWord = "Utfall";
    e.rowsWordEn = "Outcome";
    e.rowsSql = QStringLiteral("select * from Utfall where ProduktKod = ?");
    // The planned prices are only looked up: the columns the lookups read.
    e.lookups = {{&TbPris, QStringLiteral("select Recnum, ProduktKod, TmSPeriod, Pris1, Pris2 "
                                          "from Pris where ProduktKod = ?")}};
    e.columns[0] = {{"TmSPeriod", "Period", "Period", Kind::Period},
                    {"Datum", "Datum", "Date", Kind::Date},
                    {"Pris1", "PlanPris1", "Plan price 1", Kind::Plan},
                    {"Pris1R", "Utfall", "Outcome", Kind::Outcome},
                    {"Pris2", "PlanPris2", "Plan price 2", Kind::Plan},
                    {"Pris2R", "Utfall", "Outcome", Kind::Outcome},
                    {"PlanKval1", "PlanKv1", "Plan qual. 1", Kind::Plan},
                    {"ProdKval1", "Utfall", "Outcome", Kind::Outcome},
                    {"PlanKval2", "PlanKv2", "Plan qual. 2", Kind::Plan},
                    {"ProdKval2", "Utfall", "Outcome", Kind::Outcome},
                    {"SkordeArb", "Skördearbete", "Harvest labour", Kind::Plan},
                    {"SkordeArbR", "Utfall (tim)", "Outcome (h)", Kind::Outcome}};
    e.columns[1] = {{"TmSPeriod", "Period", "Period", Kind::Period},
                    {"Datum", "Datum", "Date", Kind::Date},
                    {"StartArb", "Startarbete", "Start labour", Kind::Plan},
                    {"StartArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"KrukArb", "Inkrukning", "Potting", Kind::Plan},
                    {"KrukArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"GlesArb", "Glesning", "Spacing", Kind::Plan},
                    {"GlesArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"ToppArb", "Arbete typ 4", "Work type 4", Kind::Plan},
                    {"ToppArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"PassArb", "Passning", "Tending", Kind::Plan},
                    {"AnnatArb", "AnnatArb", "Other labour", Kind::Plan}};
    e.columns[2] = {{"TmSPeriod", "Period", "Period", Kind::Period},
                    {"Datum", "Datum", "Date", Kind::Date},
                    {"PlanSlutOdl", "Prod.", "Prod.", Kind::Plan},
                    {"PlanSalj", "Försäljn", "Sales", Kind::Plan},
                    {"KastAntal", "Antal krukor", "Pots", Kind::Outcome},
                    {"Boxes", "Lådor", "Boxes", Kind::Boxes},
                    {"KastPlats", "KastPlats", "Place", Kind::Outcome},
                    {"KastOrsak", "KastOrsak", "Reason", Kind::Outcome}};
    // Period, date and Pris1 lead to the first outcome price at 3. Each other plan column leads to
    // its own outcome. Entering the harvest plan at 10 selects its outcome at 11.
    e.steps[0] = {{0, 3}, {1, 3}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 11}, {13, 11}};
    // On the growing-labour page, tending (10) and other labour (11) lead back to ToppArbR at 9.
    e.steps[1] = {{0, 3}, {1, 3}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 9}, {11, 9}};
    // On the discard page every column before KastAntal leads to it, and Boxes (5) leads on to the
    // place column (6).
    e.steps[2] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {5, 6}};
    e.enterColumn = {3, 3, 4};
    // Leaving ToppArbR (9) for any other column of the second page moves to the next row and
    // selects StartArbR (3).
    e.wrapFrom = 9;
    e.wrapTo = 3;
    // The discard page keeps the rows for its comment box.
    e.productAfterThirdGrid = false;
    // Shaded columns per page. On the first page they are Pris1, Pris2, PlanKval1, PlanKval2 and
    // SkordeArb. On the second they are every planned labour column. On the third they are columns
    // 2 and 4.
    e.pastColumns = {std::vector<int>{2, 4, 6, 8, 10}, std::vector<int>{2, 4, 6, 8, 10, 11},
                     std::vector<int>{2, 4}};
    Attach(TbUtfall, std::move(e));
}

const ProductLabourWindow::PrintoutEntry &TProdFormQuorvel::LabourPrintout() const
{
    return UtfallQuorvelEntry;
}

const ProductLabourWindow::PrintoutEntry &TProdFormQuorvel::DiscardPrintout() const
{
    return KastListaQuorvelEntry;
}

std::array<ProductLabourWindow::ColumnSpec, 3> TProdFormQuorvel::GrowingTitles(bool dayPlan) const
{
    if (dayPlan)
        return {{{"StartArb", "Sådd (tim)", "Sowing (h)", Kind::Plan},
                 {"KrukArb", "Utställning", "Setting out", Kind::Plan},
                 {"GlesArb", "Plantering", "Planting", Kind::Plan}}};
    return {{{"StartArb", "Startarbete", "Start labour", Kind::Plan},
             {"KrukArb", "Inkrukning", "Potting", Kind::Plan},
             {"GlesArb", "Glesning", "Spacing", Kind::Plan}}};
}

} // namespace brumeo
