/*
 * Builds the "Skriv kultur till textfil" dialog, a check box over an OK/Cancel row and a status
 * line. Ask sets the texts and the path, runs the dialog modally and returns the button and the
 * check state.
 */
#include "devplan/klttofilform.h"

#include "core/planfile/globsettings.h"
#include "crops/dialogparts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TKltToFilForm> KltToFilForm;

TKltToFilForm::TKltToFilForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("KltToFilForm"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    auto *box = new QVBoxLayout(this);
    box->addWidget(CheckBox1);
    box->addLayout(OkCancelRow(*this, Button1, Button2));
    box->addWidget(StatusBar1);
}

KltToFilAnswer TKltToFilForm::Ask(const QString &Path)
{
    setWindowTitle(ProgramText("Skriv kultur till textfil", "Write crop to text file"));
    CheckBox1->setText(ProgramText("Kopiera även omgångarna", "Copy batches"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    // The path is shown with the platform's native separators.
    StatusBar1->setText(QDir::toNativeSeparators(Path));
    adjustSize();
    KltToFilAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    // The check box is never reset in Ask, so it keeps its state from the last use.
    answer.WithBatches = CheckBox1->isChecked();
    return answer;
}

} // namespace brumeo
