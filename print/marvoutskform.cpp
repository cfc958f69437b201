/*
 * Builds the menu of line-production printouts and turns each button into a printout start. The
 * constructor stacks ten buttons in numeric order and connects each clicked signal to its
 * ButtonNClick handler. Most handlers open a choice dialog, copy what it returns (weeks, lane,
 * product, list or day) into a PrintoutCall and pass it to StartLineProdPrintout, which fixes
 * number, mode and printer setup and runs the printout's entry through Utskrifter. A cancelled
 * dialog returns before any call is built. Button 8 only brings the product dialog forward, and
 * FormClose closes that dialog with the menu.
 */
#include "print/marvoutskform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/day.h"
#include "platform/text/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/openedits.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TMarvoUtskForm> MarvoUtskForm;

TMarvoUtskForm::TMarvoUtskForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("MarvoUtskForm"));
    setWindowTitle(ProgramText("Marvos utskrifter", "Line production printouts"));
    auto *layout = new QVBoxLayout(this);
    // Each button is parented to the form and added to the layout in the order of the calls below,
    // so the order of these lines is the top-to-bottom order on screen.
    const auto button = [&](const char *swedish, const char *english, const char *name) {
        auto *b = new QPushButton(ProgramText(swedish, english), this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    Button1 = button("1 - Kulturöversikt", "1 - Crop overview", "Button1");
    Button2 =
        button("2 - Produktionsprognos per vecka", "2 - Production forecast per week", "Button2");
    Button3 = button("3 - Skördeöversikt per bana", "3 - Harvest overview per lane", "Button3");
    Button4 = button("4 - Såddöversikt per bana", "4 - Sowing overview per lane", "Button4");
    Button5 = button("5 - Sålista per kultur", "5 - Sowing list per crop", "Button5");
    Button6 = button("6 - Såddöversikt per produkt", "6 - Sowing overview per product",
                     "Button6");
    Button7 = button("7 - Planstatus", "7 - Plan status", "Button7");
    Button8 = button("8 - Produktionsprognos per produkt", "8 - Production forecast per product",
                     "Button8");
    Button9 = button("9 - Banutnyttjande", "9 - Lane utilisation", "Button9");
    // The tenth button stands last, numbered on after "9 -" so that no two
    // buttons share a number.
    Button10 = button("10 - Produktöversikt", "10 - Product overview", "Button10");
    // The stretch takes the spare height below the last button, so the buttons stay packed at the
    // top when the window grows.
    layout->addStretch();

    // The handler is called through Reported, and the form is given as the connection's context,
    // so the connection ends when the form is destroyed.
    const auto on = [this](QPushButton *b, void (TMarvoUtskForm::*handler)()) {
        connect(b, &QPushButton::clicked, this, Reported([this, handler] { (this->*handler)(); }));
    };
    on(Button1, &TMarvoUtskForm::Button1Click);
    on(Button2, &TMarvoUtskForm::Button2Click);
    on(Button3, &TMarvoUtskForm::Button3Click);
    on(Button4, &TMarvoUtskForm::Button4Click);
    on(Button5, &TMarvoUtskForm::Button5Click);
    on(Button6, &TMarvoUtskForm::Button6Click);
    on(Button8, &TMarvoUtskForm::Button8Click);
    on(Button7, &TMarvoUtskForm::Button7Click);
    on(Button9, &TMarvoUtskForm::Button9Click);
    on(Button10, &TMarvoUtskForm::Button10Click);
}

void StartLineProdPrintout(Printout printout, PrintoutCall call)
{
    // Open edits are settled before any printout reads the plan; when that fails, nothing is
    // started.
    if (!SettleOpenEdits())
        return;
    PrintoutStart &start = StartOf(printout);
    // Whatever the caller set, every line-production printout runs with nr 0, Mode 0 and the
    // printer dialog offered, so callers fill only the choice fields.
    call.nr = 0;
    call.Mode = 0;
    call.PrSetup = true;
    Utskrifter->RunPrintout([&] { start.entry(*Utskrifter, call); });
}

// The weeks and the lane of a lane overview, the current lane preset.
void TMarvoUtskForm::StartLaneOverview(Printout printout)
{
    // The current house group, trimmed, is handed to the dialog; the chosen weeks and lane become
    // VBeg, VEnd and Bana.
    const WeekChoice c = VeckoBanValForm->Choose(Gnd.AktHusGrupp.str().trimmed());
    if (!c.ok)
        return;
    PrintoutCall call;
    call.VBeg = c.From;
    call.VEnd = c.To;
    call.Bana = c.Lane;
    StartLineProdPrintout(printout, call);
}

void TMarvoUtskForm::Button1Click()
{
    StartLineProdPrintout(Printout::CropOverview, PrintoutCall{});
}

// One week, without the list choice: the first and the last week.
void TMarvoUtskForm::StartOneWeek(Printout printout)
{
    // With false the dialog gives one week and no list; both ends of the call get that week.
    const TUtskrVeckoValEnForm::Result r = UtskrVeckoValEnForm->Choose(false);
    if (!r.ok)
        return;
    PrintoutCall call;
    call.VBeg = r.Week;
    call.VEnd = r.Week;
    StartLineProdPrintout(printout, call);
}

void TMarvoUtskForm::Button2Click()
{
    StartOneWeek(Printout::ProductionForecastWeek);
}

void StartProductionForecastList(const QString &Product)
{
    const WeekChoice c = UtskrVeckoValForm->Choose(Product);
    if (!c.ok)
        return;
    PrintoutCall call;
    call.VBeg = c.From;
    call.VEnd = c.To;
    call.ProdKod = c.Product.trimmed();
    StartLineProdPrintout(Printout::ProductionForecastList, call);
}

void TMarvoUtskForm::Button3Click()
{
    StartLaneOverview(Printout::HarvestOverviewPerLane);
}

void TMarvoUtskForm::Button4Click()
{
    StartLaneOverview(Printout::SowingOverviewPerLane);
}

void TMarvoUtskForm::Button5Click()
{
    // The same one-week dialog as StartOneWeek, here with the list choice: only VBeg and Lista are
    // set, VEnd keeps its default.
    const TUtskrVeckoValEnForm::Result r = UtskrVeckoValEnForm->Choose(true);
    if (!r.ok)
        return;
    PrintoutCall call;
    call.VBeg = r.Week;
    call.Lista = r.List;
    StartLineProdPrintout(Printout::SowingListPerCrop, call);
}

void TMarvoUtskForm::Button6Click()
{
    StartOneWeek(Printout::SowingOverviewPerProduct);
}

// The day as "YYYY-DDD".
void TMarvoUtskForm::Button7Click()
{
    // The calendar starts on today. When ChooseDay was never set, the click does nothing, just as
    // after Cancel.
    QDate day = Today();
    if (!ChooseDay
        || !ChooseDay(day, ProgramText("Välj dag för kontroll att plan är gjord",
                                       "Choose the day the plans must reach")))
        return;
    PrintoutCall call;
    call.VBeg = Day::OfDate(day).Text();
    StartLineProdPrintout(Printout::LanePlanStatus, call);
}

void TMarvoUtskForm::Button8Click()
{
    // Shown, raised and activated, so the dialog comes to the front whether it was hidden or
    // behind other windows; no printout starts here.
    VeckoProdValForm->show();
    VeckoProdValForm->raise();
    VeckoProdValForm->activateWindow();
}

void TMarvoUtskForm::Button9Click()
{
    // Only the week range of this dialog is used; no lane or product goes into the call.
    const WeekChoice c = BanUseValForm->Choose();
    if (!c.ok)
        return;
    PrintoutCall call;
    call.VBeg = c.From;
    call.VEnd = c.To;
    StartLineProdPrintout(Printout::LaneUtilisation, call);
}

void TMarvoUtskForm::Button10Click()
{
    StartLineProdPrintout(Printout::ProductOverview, PrintoutCall{});
}

void TMarvoUtskForm::FormClose()
{
    VeckoProdValForm->close();
}

} // namespace brumeo
