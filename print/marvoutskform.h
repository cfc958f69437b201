#pragma once

// "Marvos utskrifter": the menu of the line-production printouts, shown
// without waiting from the main window's "Utskrifter" in line production.
// Each button asks for what its printout needs (weeks, lane, crop list)
// and starts the printout in preview; Cancel in the dialog starts nothing.
// A printout that is not part of the program yet says so. Button 8 shows
// the product dialog, which starts the product harvest overview itself;
// closing the menu closes that dialog too.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"
#include "print/core/printoutrows.h"

#include <QDate>
#include <QString>

#include <functional>

class QPushButton;

namespace brumeo {

struct PrintoutCall;

class TMarvoUtskForm : public Form {
    Q_OBJECT
public:
    explicit TMarvoUtskForm(QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr;  // "1 - Kulturöversikt"
    QPushButton *Button2 = nullptr;  // "2 - Produktionsprognos per vecka"
    QPushButton *Button3 = nullptr;  // "3 - Skördeöversikt per bana"
    QPushButton *Button4 = nullptr;  // "4 - Såddöversikt per bana"
    QPushButton *Button5 = nullptr;  // "5 - Sålista per kultur"
    QPushButton *Button6 = nullptr;  // "6 - Såddöversikt per produkt"
    QPushButton *Button7 = nullptr;  // "7 - Planstatus"
    QPushButton *Button8 = nullptr;  // "8 - Produktionsprognos per produkt"
    QPushButton *Button9 = nullptr;  // "9 - Banutnyttjande"
    QPushButton *Button10 = nullptr; // "10 - Produktöversikt"

    // The day of the plan status: the program's calendar with the caption
    // given; false after Cancel. Set by the program at start.
    std::function<bool(QDate &Day, const QString &Caption)> ChooseDay;

    // The buttons' commands; the "Marvos listor" menu runs the same ones.
    void Button1Click();  // crop overview
    void Button2Click();  // production forecast of a week
    void Button3Click(); // harvest overview of a lane
    void Button4Click(); // sowing overview of a lane
    void Button5Click(); // sowing list per crop
    void Button6Click(); // sowing overview per product
    void Button7Click(); // plan status on a day
    void Button8Click(); // the product dialog
    void Button9Click(); // lane utilisation
    void Button10Click(); // product overview

protected:
    void FormClose() override;

private:
    void StartLaneOverview(Printout printout);
    void StartOneWeek(Printout printout);
};

// Starts a line-production printout in preview (nr 0, printer dialog
// offered).
void StartLineProdPrintout(Printout printout, PrintoutCall call);

// The production forecast of one product: the week dialog with the product
// box starting with Product (the first product when empty), then the
// printout in preview; Cancel starts nothing.
void StartProductionForecastList(const QString &Product);

extern FormInstance<TMarvoUtskForm> MarvoUtskForm;

} // namespace brumeo
