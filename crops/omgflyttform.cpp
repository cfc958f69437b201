/*
 * Runs the window that moves every batch of the plan by a typed whole number of periods. FormShow
 * resets the shift field to 0 and selects it at each showing, and FormActivate names the unit by
 * the plan's periods per year. Button1Click reads the shift, settles edits still open, calls
 * ShiftAllBatches under a wait cursor and reports how many batches moved. Cancel only closes the
 * window.
 */
#include "crops/omgflyttform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/dialogparts.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/cropcopytexts.h"
#include "platform/ui/application.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TOmgFlyttForm> OmgFlyttForm;

TOmgFlyttForm::TOmgFlyttForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("OmgFlyttForm"));
    Label1 = new QLabel(this);
    OvcNumericField1 = new NumericField(this);
    OvcNumericField1->setObjectName(QStringLiteral("OvcNumericField1"));
    OvcNumericField1->SetAsFloat(0);
    OvcNumericField1->setMinimumWidth(70);
    Label1->setBuddy(OvcNumericField1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(OvcNumericField1, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 1, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, [this] { CloseForm(); });
}

void TOmgFlyttForm::FormShow()
{
    OvcNumericField1->SetAsFloat(0);
    OvcNumericField1->setFocus(Qt::OtherFocusReason);
    OvcNumericField1->selectAll();
}

void TOmgFlyttForm::FormActivate()
{
    Label1->setText(ShiftCaptionsOf(Gnd.PeriodsPerYear).Caption);
    setWindowTitle(ProgramText("Flytta alla omgångar i planen tidsmässigt",
                               "Move all batches (back or) forth in time"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
}

void TOmgFlyttForm::Button1Click()
{
    int steps = 0;
    // When TypedShiftTaken does not accept the field's text, Button1Click returns, nothing is
    // moved and the window stays open.
    if (!TypedShiftTaken(OvcNumericField1, steps))
        return;
    // Open edits must be settled before the shift runs; if that fails, or the connection is
    // closed, nothing moves and the window stays open.
    if (!MastData->ADOConn.isOpen() || !SettleOpenEdits())
        return;
    std::optional<int> moved;
    {
        WaitCursor wait;
        moved = ShiftAllBatches(*MastData, steps);
    }
    // No value means ShiftAllBatches gave no count; the window stays open and no message is shown
    // here. A count of 0 still closes the window, after its own message.
    if (!moved)
        return;
    if (*moved == 0)
        ShowInfoText(ProgramText("Ingen omgång har flyttats.", "No batch was moved."));
    else
        ShowInfoText(ProgramText("Flyttningen är klar !", "The batches are moved!"));
    CloseForm();
}

} // namespace brumeo
