/*
 * Builds the frame shared by the order dialogs: a top row with the question and the four buttons,
 * then the status line, with the list slotted between them by PlaceList. "Först", "Sist" and OK
 * each store a place through Choose and end the dialog as Ok. "Avbryt" ends it as Cancel through
 * its button result. ShowAndAnswer reads the stored place only after an Ok result.
 */
#include "crops/orderdialog.h"

#include "core/planfile/globsettings.h"
#include "platform/ui/application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

OrderDialog::OrderDialog(QWidget *parent) : Dialog(parent)
{
    Label1 = new QLabel(this);
    ButtonFirst = new QPushButton(this);
    ButtonLast = new QPushButton(this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    ButtonCancel = new QPushButton(this);
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    connect(ButtonFirst, &QPushButton::clicked, this, Reported([this] { ButtonFirstClick(); }));
    connect(ButtonLast, &QPushButton::clicked, this, Reported([this] { ButtonLastClick(); }));
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    SetButtonResult(ButtonCancel, ModalResult::Cancel);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(ButtonFirst);
    top->addWidget(ButtonLast);
    top->addWidget(Button1);
    top->addWidget(ButtonCancel);
    layout_ = new QVBoxLayout(this);
    layout_->addLayout(top);
    layout_->addWidget(StatusBar1);
    setTabOrder(ButtonFirst, ButtonLast);
    setTabOrder(ButtonLast, Button1);
    setTabOrder(Button1, ButtonCancel);
    resize(760, 560);
}

void OrderDialog::PlaceList(QWidget *List)
{
    // Index 1 puts the list between the top row (index 0) and the status line, and stretch 1 gives
    // it all spare height.
    layout_->insertWidget(1, List, 1);
    // The list comes before "Först" in the tab order, so tabbing leaves the list for the buttons.
    setTabOrder(List, ButtonFirst);
}

void OrderDialog::ApplyButtonTexts(const QString &Status)
{
    ButtonFirst->setText(ProgramText("Först", "First"));
    ButtonLast->setText(ProgramText("Sist", "Last"));
    ButtonCancel->setText(ProgramText("Avbryt", "Cancel"));
    StatusBar1->setText(Status);
}

OrderAnswer OrderDialog::ShowAndAnswer()
{
    // Reset before each showing, so a place chosen during an earlier showing is never handed back
    // again.
    pos_ = -1;
    if (ShowModal() != ModalResult::Ok)
        return {};
    return {true, pos_};
}

void OrderDialog::Choose(int pos)
{
    pos_ = pos;
    // The place is stored before the result is set, so it is in place when the modal loop returns
    // to ShowAndAnswer.
    SetModalResult(ModalResult::Ok);
}

} // namespace brumeo
