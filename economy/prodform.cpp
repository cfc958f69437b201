/*
 * Sets up the line-production edition of the product labour window, where table Pris supplies one
 * row per period for the current product. The Edition passed to Attach lays out the three pages'
 * columns, the column steps and the columns that focus lands on. It adds a production-forecast
 * printout button for the current product. It also supplies the labour and discard printout
 * entries and the growing-labour titles that the base window asks for.
 */
#include "economy/prodform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/application.h"
#include "print/marvoutskform.h"
#include "print/printoutentries.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brumeo {

FormInstance<TProdForm> ProdForm;

namespace {

using Kind = ProductLabourWindow::ColumnKind;

} // namespace

TProdForm::TProdForm(QWidget *parent) : ProductLabourWindow(parent), TbPris(&MastData->ADOConn)
{
    setObjectName(QStringLiteral("ProdForm"));
    TbPris.Name = QStringLiteral("TbPris");
    Button7 = new QPushButton(this);
    Button7->setObjectName(QStringLiteral("Button7"));
    // ButtonRow ends with a stretch, so count() - 1 puts the button after the base window's last
    // button and before the stretch.
    ButtonRow->insertWidget(ButtonRow->count() - 1, Button7);
    connect(Button7, &QPushButton::clicked, this, Reported([this] { Button7Click(); }));

    Edition e;
    e.lineProduction = true;
    e.rowsWord = "Pris";
    e.rowsWordEn = "Price";
    // The ? is bound to the current product's code whenever the base window reopens the rows.
    e.rowsSql = QStringLiteral("select * from Pris where ProduktKod = ?");
    e.columns[0] = {{"TmSPeriod", "Period", "Period", Kind::Period},
                    {"Datum", "Datum", "Date", Kind::Date},
                    {"Pris1", "Planpris", "Plan price", Kind::Plan},
                    {"Pris1R", "Utfall", "Outcome", Kind::Outcome},
                    {"PlanKval1", "Plan.prod.", "Plan prod.", Kind::Plan},
                    {"ProdKval1", "Utfall", "Outcome", Kind::Outcome},
                    {"SkordeArb", "Skördearbete", "Harvest labour", Kind::Plan},
                    {"SkordeArbR", "Utfall (tim)", "Outcome (h)", Kind::Outcome},
                    {"PassArb", "Passning", "Tending", Kind::Plan},
                    {"AnnatArb", "AnnatArb", "Other labour", Kind::Plan}};
    e.columns[1] = {{"TmSPeriod", "Period", "Period", Kind::Period},
                    {"Datum", "Datum", "Date", Kind::Date},
                    {"StartArb", "Startarbete", "Start labour", Kind::Plan},
                    {"StartArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"KrukArb", "Utställning", "Setting out", Kind::Plan},
                    {"KrukArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"GlesArb", "Plantering", "Planting", Kind::Plan},
                    {"GlesArbR", "Utfall", "Outcome", Kind::Outcome},
                    {"ToppArb", "Arbete typ 4", "Work type 4", Kind::Plan},
                    {"ToppArbR", "Utfall", "Outcome", Kind::Outcome}};
    e.columns[2] = {{"TmSPeriod", "Period", "Period", Kind::Period},
                    {"Datum", "Datum", "Date", Kind::Date},
                    {"PlanKval1", "Prod.", "Prod.", Kind::Plan},
                    {"KastAntal", "Antal krukor", "Pots", Kind::Outcome},
                    {"Boxes", "Lådor", "Boxes", Kind::Boxes},
                    {"KastPlats", "KastPlats", "Place", Kind::Outcome},
                    {"KastOrsak", "KastOrsak", "Reason", Kind::Outcome}};
    // Entering a key column selects its value column. Period, date and plan price lead to the
    // outcome price at 3, and PlanKval1 leads to ProdKval1. Harvest labour leads to its outcome at
    // 7, and tending and other labour lead back to it.
    e.steps[0] = {{0, 3}, {1, 3}, {2, 3}, {4, 5}, {6, 7}, {8, 7}, {9, 7}};
    e.steps[1] = {{0, 3}, {1, 3}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
    e.steps[2] = {{0, 3}, {1, 3}, {2, 3}, {4, 5}};
    // Focus enters the first page at ProdKval1, the second at StartArb (index 2) and the third at
    // KastAntal.
    e.enterColumn = {5, 2, 3};
    // Leaving the discard page hands the navigator back to the product.
    e.productAfterThirdGrid = true;
    Attach(TbPris, std::move(e));
}

void TProdForm::SetLanguage()
{
    ProductLabourWindow::SetLanguage();
    Button7->setText(ProgramText("Prod.prog. utsk&r", "Prod. forecast printou&t"));
}

void TProdForm::Button7Click()
{
    StartProductionForecastList(CurrentProduct());
}

const ProductLabourWindow::PrintoutEntry &TProdForm::LabourPrintout() const
{
    return UtfallEntry;
}

const ProductLabourWindow::PrintoutEntry &TProdForm::DiscardPrintout() const
{
    return KastListaEntry;
}

// The base window writes these three titles over the second page's StartArb, KrukArb and GlesArb
// columns, found by field name. A day plan gets sowing, setting-out and planting titles.
std::array<ProductLabourWindow::ColumnSpec, 3> TProdForm::GrowingTitles(bool dayPlan) const
{
    if (dayPlan)
        return {{{"StartArb", "Sådd (tim)", "Sowing (h)", Kind::Plan},
                 {"KrukArb", "Utställning", "Setting out", Kind::Plan},
                 {"GlesArb", "Plantering", "Planting", Kind::Plan}}};
    // Here the second column is the spacing and the third the potting.
    return {{{"StartArb", "Startarbete", "Start labour", Kind::Plan},
             {"KrukArb", "Glesning", "Spacing", Kind::Plan},
             {"GlesArb", "Inkrukning", "Potting", Kind::Plan}}};
}

} // namespace brumeo
