#include "shell/olddatadialog.h"

#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateonexit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace brumeo {

FormInstance<TOmgDelOldForm> OmgDelOldForm;

TOmgDelOldForm::TOmgDelOldForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("OmgDelOldForm"));
    setWindowTitle(QStringLiteral("Radera gamla omgångar av alla kulturer"));
    Label1 = new QLabel(QStringLiteral("Radera alla "), this);
    Label3 = new QLabel(QStringLiteral("omgångar"), this);
    Label2 = new QLabel(QStringLiteral("som SLUTAR före"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // Return in the field must not add the typed text to the list: only a
    // period of the list is taken (ConfirmListedPeriod).
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // No completion: Return on the proposed period, shown selected, would
    // replace it by the completion of an empty prefix, the list's first
    // period, and that completion would take the Return instead of OK.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setMinimumContentsLength(10);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    // Enter anywhere in the dialog, the period's field too, presses OK.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Avbryt"), this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // The status text stands in a label, so that the dialog is as wide as
    // the text and does not cut the plan's last period.
    StatusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusText, 1);

    auto *question = new QHBoxLayout;
    question->addWidget(Label1);
    question->addWidget(Label3);
    question->addWidget(Label2);
    question->addWidget(ComboBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *grid = new QGridLayout(this);
    grid->addLayout(question, 0, 0);
    grid->addLayout(buttons, 1, 0);
    grid->addWidget(StatusBar1, 2, 0);

    // The confirmation runs before the button's result is set, so that a
    // refused one keeps the dialog open (FormCloseQuery).
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    SetButtonResult(Button1, ModalResult::Ok);
    SetButtonResult(Button2, ModalResult::Cancel);
}

QString TOmgDelOldForm::ChosenPeriod() const
{
    return ComboBox1->currentText().trimmed();
}

void TOmgDelOldForm::FormShow()
{
    confirmed_ = false;
    FillPeriods();
    const int first = PeriodCodeToIndex(Gnd.PlanStart);
    const int last = first + Gnd.PlanLength - 1;
    const int lastCode = first >= 1 && last >= 1 && last <= TimeAxisCount() ? TimeAxis[last].W : 0;
    StatusText->setText(QStringLiteral("Aktuell planeringsperiod:  ")
                        + PeriodCodeToText(Gnd.PlanStart) + QStringLiteral("  -  ")
                        + PeriodCodeToText(lastCode));
    // The dialog widens to the new text now, before it is seen.
    layout()->activate();
    // Each showing begins in the period, its text selected: a period typed
    // at once replaces it and Return asks, never OK pressed by the Return
    // of the showing before over the keys typed for it.
    ComboBox1->setFocus(Qt::OtherFocusReason);
    ComboBox1->lineEdit()->selectAll();
}

void TOmgDelOldForm::FillPeriods()
{
    ComboBox1->clear();
    QStringList periods;
    for (int i = 1; i <= TimeAxisCount(); ++i)
        periods << PeriodCodeToText(TimeAxis[i].W);
    ComboBox1->addItems(periods);
    ComboBox1->setEditText(PeriodCodeToText(Gnd.PlanStart));
}

bool TOmgDelOldForm::FormCloseQuery()
{
    return GetModalResult() != ModalResult::Ok || confirmed_;
}

bool ConfirmListedPeriod(QComboBox &Box, const QString &Question)
{
    const QString period = Box.currentText().trimmed();
    if (Box.findText(period) < 0) {
        // The message names the periods the list offers.
        const QString periods = Box.count() > 0
                                    ? TextInLanguage("Välj en tidpunkt från %1 till %2.",
                                                     "Choose a period from %1 to %2.")
                                          .arg(Box.itemText(0), Box.itemText(Box.count() - 1))
                                    : QString();
        SystemMessageBox(InvalidPeriodMessage(periods), InvalidPeriodCaption());
        // The correction typed next goes into the period, never to the OK
        // that the refused Return pressed.
        if (QLineEdit *edit = Box.lineEdit())
            KeepRefusedControl(*edit);
        else
            KeepRefusedControl(Box);
        return false;
    }
    return AskYes(Question + period);
}

void TOmgDelOldForm::Button1Click()
{
    // Everything before the period goes, so only a period of the list is
    // taken.
    confirmed_ = ConfirmListedPeriod(
        *ComboBox1, QStringLiteral("Är du SÄKER på att du vill radera alla ") + Label3->text()
                        + QLatin1Char(' ') + Label2->text() + QStringLiteral("  "));
}

} // namespace brumeo
