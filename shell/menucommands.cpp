// Main-window commands that prepare a window of the plan's master data or
// time a calculation, and the lane buttons' behaviour.

#include "shell/mainform.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "platform/text/numformat.h"
#include "platform/ui/openedits.h"
#include "shell/calcheadingsform.h"
#include "shell/workingtimeform.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>

namespace brumeo {

namespace {

void ShowWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TMainForm::Arbetstillgng1Click()
{
    if (!WorkForm)
        return;
    ReadPlanHeader();
    if (!ReadPlanClimateFile())
        return;
    MastData->TbTid.Open();
    MastData->Loader().LoadTid();
    ShowWindow(WorkForm);
}

void TMainForm::Kalkylrubriker2Click()
{
    if (!RubForm)
        return;
    ReadPlanHeader();
    ShowWindow(RubForm);
}

void TMainForm::Datornssnabbhet1Click()
{
    Button2->show();
    Button2Click();
}

void TMainForm::Button2Click()
{
    if (!SettleOpenEdits())
        return;
    QElapsedTimer clock;
    clock.start();
    if (MastData && MastData->ADOConn.isOpen())
        TGMCalc1(MastData->Calc()).InKalk(false);
    Button2->setText(FloatToStrF(clock.elapsed() / 1000.0, FloatFormat::Fixed, 7, 2));
}

void TMainForm::Button11Exit()
{
    // "Produkter" and "Prognos" need no lane: they stay whatever the lane.
    const bool lane = Gnd.AktHusGrupp.str().trimmed() != QLatin1String("0");
    for (QPushButton *b : {Button14, Button15})
        b->setVisible(lane);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Button11 && event->type() == QEvent::FocusOut)
        Button11Exit();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace brumeo
