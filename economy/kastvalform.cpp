/*
 * Builds the discard-list dialog on top of RangeDialog, which supplies the two period boxes and
 * their step buttons. This form adds the title label, the reason box and the all-days check box,
 * and rewires the step buttons so they swap and cut texts. Choose refreshes the captions and fills
 * the range from the axis period texts, using the caller's period as the start and KastDefaultTo
 * as the end. It then runs the dialog modally and packs the trimmed box texts into a KastChoice,
 * whichever button closed it.
 */
#include "economy/kastvalform.h"

#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/ui/application.h"
#include "print/core/periodchoice.h"
#include "print/core/utskrifter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace brumeo {

FormInstance<TKastValForm> KastValForm;

QString KastDefaultTo(const QString &From)
{
    // The axis is indexed from 1 up to count. With From at index 3 and twenty periods, the result
    // is the text at 10. With From at 18, the sum 25 is clamped to 20. Any sum below 1 is raised
    // to 1.
    const int count = TimeAxisCount();
    if (count < 1)
        return QString();
    return TimeAxis[std::clamp(PeriodTextToIndex(From) + 7, 1, count)].TmSW;
}

TKastValForm::TKastValForm(QWidget *parent) : RangeDialog(parent)
{
    setObjectName(QStringLiteral("KastValForm"));
    auto *grid = new QGridLayout(this);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    grid->addWidget(Label3, 0, 0, 1, 3);

    fromLabel_ = new QLabel(this);
    fromLabel_->setBuddy(ComboBox1);
    grid->addWidget(fromLabel_, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Button3, 1, 2);
    toLabel_ = new QLabel(this);
    toLabel_->setBuddy(ComboBox2);
    grid->addWidget(toLabel_, 2, 0);
    grid->addWidget(ComboBox2, 2, 1);
    grid->addWidget(Button4, 2, 2);

    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    // Any reason can be typed, but a typed text is not added to the list. Choose hands back
    // whatever text the box holds at close.
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    // The places of table rows' KastPlats, stored in Swedish.
    ComboBox3->addItems({QStringLiteral("alla"), QStringLiteral("odling"), QStringLiteral("lager"),
                         QStringLiteral("marknad")});
    reasonLabel_ = new QLabel(this);
    reasonLabel_->setBuddy(ComboBox3);
    grid->addWidget(reasonLabel_, 3, 0);
    grid->addWidget(ComboBox3, 3, 1);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(CheckBox1, 4, 1);
    AddOkCancel(grid, 5);

    // The step buttons cut the box's text to a period text.
    Button3->disconnect(this);
    Button4->disconnect(this);
    connect(Button3, &QPushButton::clicked, this, Reported([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Reported([this] { Button4Click(); }));
    SetLanguage();
}

void TKastValForm::SetLanguage()
{
    setWindowTitle(ProgramText("Välj period för utskrift", "Choose the periods to print"));
    fromLabel_->setText(ProgramText("&Fr.o.m", "&From"));
    toLabel_->setText(ProgramText("&T.o.m", "&To"));
    reasonLabel_->setText(ProgramText("&Kassationsorsak", "Discard &reason"));
    CheckBox1->setText(ProgramText("Alla &dagar", "All &days"));
    CancelButton->setText(ProgramText("Avbryt", "Cancel"));
}

namespace {

void ExchangeCut(QComboBox *box, QPushButton *button)
{
    // The box's text goes to the button cut to its first eight characters, while the button's
    // caption enters the box whole. A second click swaps the eight-character text back into the
    // box.
    const QString text = box->currentText().left(8);
    box->setCurrentText(button->text());
    button->setText(text);
}

} // namespace

void TKastValForm::Button3Click()
{
    ExchangeCut(ComboBox1, Button3);
}

void TKastValForm::Button4Click()
{
    ExchangeCut(ComboBox2, Button4);
}

KastChoice TKastValForm::Choose(const QString &title, const QString &CurrentPeriod)
{
    // Captions are set again on every call, so they follow the language setting in force at that
    // moment.
    SetLanguage();
    Label3->setText(title);
    const QString from = CurrentPeriod.trimmed();
    FillRange(AxisPeriodTexts(), from, KastDefaultTo(from));
    // The step buttons start from the plan's first and last period on each call, dropping swaps
    // made in an earlier showing.
    Button3->setText(TUtskrifter::PlanStartText());
    Button4->setText(TUtskrifter::PlanEndText());
    ComboBox3->setCurrentText(QStringLiteral("alla"));
    ComboBox1->setFocus();
    KastChoice c;
    // The other fields are read even after Cancel, so callers must test ok before using them.
    c.ok = ShowModal() == ModalResult::Ok;
    c.From = ComboBox1->currentText().trimmed();
    c.To = ComboBox2->currentText().trimmed();
    c.Orsak = ComboBox3->currentText().trimmed();
    c.AllaDagar = CheckBox1->isChecked();
    return c;
}

} // namespace brumeo
