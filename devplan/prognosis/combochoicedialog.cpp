/*
 * Builds the shared grid, the editable combo box and the two buttons; a subclass adds its labels
 * to Grid, calls PlaceControls and later Run, which returns true only for OK.
 */
#include "devplan/prognosis/combochoicedialog.h"

#include "core/planfile/globsettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

namespace brumeo {

ComboChoiceDialog::ComboChoiceDialog(QWidget *parent) : Dialog(parent)
{
    Grid = new QGridLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed text stays the box's current text but is never added to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    // OK is the default button, so Enter in the box confirms.
    OkButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SetButtonResult(OkButton, ModalResult::Ok);
    SetButtonResult(CancelButton, ModalResult::Cancel);
}

void ComboChoiceDialog::PlaceControls(int BoxRow, int ButtonRow)
{
    Grid->addWidget(ComboBox1, BoxRow, 0, 1, 2);
    Grid->addWidget(OkButton, ButtonRow, 0);
    Grid->addWidget(CancelButton, ButtonRow, 1);
}

bool ComboChoiceDialog::Run()
{
    // The caption is set on every run, so a change of the program's language shows on the next
    // opening.
    CancelButton->setText(ProgramText("Avbryt", "Cancel"));
    return ShowModal() == ModalResult::Ok;
}

} // namespace brumeo
