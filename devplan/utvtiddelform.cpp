/*
 * Runs the dialog that chooses the week up to which development-time rows are deleted. Ask fills
 * the single combo box, preselects the week matching Preset, stores the caller's question and
 * shows the dialog modally. When OK is pressed, FormCloseQuery refuses an empty choice and
 * otherwise asks the stored question with the week appended, closing only on a yes.
 */
#include "devplan/utvtiddelform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "crops/dialogparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

TUtvTidDelForm *UtvTidDelForm = nullptr;

TUtvTidDelForm::TUtvTidDelForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("UtvTidDelForm"));
    DBComboBox2 = new QComboBox(this);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBComboBox2->setMaxVisibleItems(20);
    label_ = new QLabel(this);
    label_->setBuddy(DBComboBox2);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label_, 0, 0);
    grid->addWidget(DBComboBox2, 0, 1);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 1, 0, 1, 2);
    setTabOrder(DBComboBox2, Button1);
}

UtvTidDelAnswer TUtvTidDelForm::Ask(const QStringList &Weeks, const QString &Preset,
                                    const QString &Question)
{
    setWindowTitle(ProgramText("Radera början av tabell", "Delete the start of the table"));
    label_->setText(ProgramText("Radera t.o.m ", "Delete up to "));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    question_ = Question;
    DBComboBox2->clear();
    DBComboBox2->addItems(Weeks);
    // Only the first eight characters of Preset, trimmed, are matched. If no week equals them,
    // indexOf gives -1 and nothing is selected.
    DBComboBox2->setCurrentIndex(static_cast<int>(Weeks.indexOf(Preset.left(8).trimmed())));
    DBComboBox2->setFocus();
    UtvTidDelAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.Week = DBComboBox2->currentText().trimmed();
    return answer;
}

bool TUtvTidDelForm::FormCloseQuery()
{
    // Cancel and every other way of closing pass without a question.
    if (GetModalResult() != ModalResult::Ok)
        return true;
    // With no week chosen, OK does nothing and the dialog stays open without a message.
    if (DBComboBox2->currentText().trimmed().isEmpty())
        return false;
    return AskYes(question_ + DBComboBox2->currentText().trimmed());
}

} // namespace brumeo
