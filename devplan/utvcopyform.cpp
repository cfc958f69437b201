/*
 * Builds and runs the dialog that chooses a range of development-time weeks and the week the copy
 * goes to. The constructor lays out three editable combo boxes, each with a buddy label, above an
 * OK/Cancel row. Ask sets the texts in the program language, fills the boxes, shows the dialog
 * modally and returns the three trimmed texts together with whether OK ended it.
 */
#include "devplan/utvcopyform.h"

#include "core/planfile/globsettings.h"
#include "core/time/day.h"
#include "core/time/periods.h"
#include "crops/dialogparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TUtvCopyForm> UtvCopyForm;

TUtvCopyForm::TUtvCopyForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("UtvCopyForm"));
    auto *grid = new QGridLayout(this);
    // Pointers to the member fields let one loop create each label and box pair and store it in
    // its field; the index i is also the pair's grid row.
    QLabel **labels[] = {&fromLabel_, &toLabel_, &destLabel_};
    QComboBox **boxes[] = {&ComboBox1, &ComboBox2, &ComboBox3};
    for (int i = 0; i < 3; ++i) {
        QComboBox *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        box->setEditable(true);
        // Editable with NoInsert: a typed week becomes the current text but is never added to the
        // list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(20);
        *boxes[i] = box;
        *labels[i] = new QLabel(this);
        (*labels[i])->setBuddy(box);
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(box, i, 1);
    }
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 3, 0, 1, 2);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox3);
    setTabOrder(ComboBox3, Button1);
}

UtvCopyAnswer TUtvCopyForm::Ask(const QStringList &Weeks, const QStringList &Destinations)
{
    setWindowTitle(ProgramText("Kopiera utvecklingstidsrader", "Copy development time rows"));
    fromLabel_->setText(ProgramText("Fr.o.m", "From"));
    toLabel_->setText(ProgramText("T.o.m", "To"));
    destLabel_->setText(ProgramText("Kopiera till", "Copy to"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    for (QComboBox *box : {ComboBox1, ComboBox2})
        box->clear();
    ComboBox1->addItems(Weeks);
    ComboBox2->addItems(Weeks);
    ComboBox1->setCurrentIndex(Weeks.isEmpty() ? -1 : 0);
    // Preselects the last week. With an empty list, size() - 1 is -1, which leaves no selection,
    // as on ComboBox1.
    ComboBox2->setCurrentIndex(static_cast<int>(Weeks.size()) - 1);
    ComboBox3->clear();
    ComboBox3->addItems(Destinations);
    // The destination defaults to the week after the last listed week (Next() of it), or to an
    // empty text when there are no weeks.
    const QString after =
        Weeks.isEmpty() ? QString() : IsoWeek::FromText(Weeks.last()).Next().Text();
    ComboBox3->setEditText(after);
    ComboBox1->setFocus();
    UtvCopyAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    // The texts are read whether or not OK was pressed, so callers must check ok before using
    // them.
    answer.From = ComboBox1->currentText().trimmed();
    answer.To = ComboBox2->currentText().trimmed();
    answer.Dest = ComboBox3->currentText().trimmed();
    return answer;
}

} // namespace brumeo
