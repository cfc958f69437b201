#include "economy/budsetform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/periods.h"
#include "economy/budform.h"
#include "economy/calc/budgetpayments.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/validateonexit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace brumeo {

FormInstance<TBudSetForm> BudSetForm;

namespace {

QString Decimal(double v)
{
    return FloatToStrF(v, FloatFormat::Fixed, 7, 2);
}
QString Whole(double v)
{
    return FloatToStrF(v, FloatFormat::Fixed, 7, 0);
}

struct LabelText {
    const char *swedish, *english;
};

// Labels of Edit12..Edit21, CheckBox1..3 and ComboBox4..9, in that order.
const LabelText kEditLabels[] = {
    {"A-skattesats", "Income tax rate"},
    {"Sociala kostnader inkl AMF ", "Social costs incl. insurance "},
    {"Momsredovisningsperiodens längd", "Length of the VAT period"},
    {"Ränta på korta skulder", "Interest on short-term debts"},
    {"Ränta på likvida medel", "Interest on liquid funds"},
    {"Månader mellan räntebetalningar", "Months between interest payments"},
    {"Räntebetalningsmånad", "Interest payment month"},
    {"Ingående likvida medel", "Opening liquid funds"},
    {"Första budgetmånad", "First budget month"},
    {"Antal budgetperioder", "Number of budget periods"},
};
const LabelText kCheckLabels[] = {
    {"Ackumulerade värden i resultatbudget", "Accumulated values in the operating budget"},
    {"Skriv ut ej använda konton i resultatbudget",
     "Print unused accounts in the operating budget"},
    {"Skriv ut ej använda konton i likviditetsbudget",
     "Print unused accounts in the cash flow budget"},
};
const LabelText kAccountLabels[] = {
    {"Anställdas skatter", "Employees' taxes"},
    {"Sociala kostnader", "Social costs"},
    {"Utg. moms", "Output VAT"},
    {"Ing. Moms", "Input VAT"},
    {"Momsredovisning", "VAT settlement"},
    {"Räntor enl. budgetberäkning", "Interest by the budget"},
};

QString Label(const LabelText &t)
{
    return ProgramText(t.swedish, t.english);
}

// A number beyond what the header holds, refused naming its field as the
// window's other refusals do.
QString OutOfRange(const QString &Field, double Low, double High)
{
    return ProgramText("%1 måste vara mellan %2 och %3.", "%1 must be between %2 and %3.")
        .arg(Field, QString::number(Low, 'f', 0), QString::number(High, 'f', 0));
}

} // namespace

TBudSetForm::TBudSetForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("BudSetForm"));
    auto *outer = new QVBoxLayout(this);
    PageControl1 = new PageControl(this);
    outer->addWidget(PageControl1);

    auto *rates = new QWidget;
    auto *ratesLayout = new QFormLayout(rates);
    QLineEdit **edits[] = {&Edit12, &Edit13, &Edit14, &Edit15, &Edit16,
                           &Edit17, &Edit18, &Edit19, &Edit20, &Edit21};
    for (int i = 0; i < 10; ++i) {
        *edits[i] = new QLineEdit(rates);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(12 + i));
        ratesLayout->addRow(new QLabel(rates), *edits[i]);
    }
    Edit20->setReadOnly(true);
    Edit21->setReadOnly(true);
    PageControl1->addTab(rates, QString());

    auto *accounts = new QWidget;
    auto *accountsLayout = new QFormLayout(accounts);
    QComboBox **combos[] = {&ComboBox4, &ComboBox5, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox9};
    for (int i = 0; i < 6; ++i) {
        *combos[i] = new QComboBox(accounts);
        (*combos[i])->setObjectName(QStringLiteral("ComboBox%1").arg(4 + i));
        (*combos[i])->setMinimumContentsLength(30);
        accountsLayout->addRow(new QLabel(accounts), *combos[i]);
    }
    PageControl1->addTab(accounts, QString());

    auto *printing = new QWidget;
    auto *printingLayout = new QVBoxLayout(printing);
    QCheckBox **checks[] = {&CheckBox1, &CheckBox2, &CheckBox3};
    for (int i = 0; i < 3; ++i) {
        *checks[i] = new QCheckBox(printing);
        (*checks[i])->setObjectName(QStringLiteral("CheckBox%1").arg(1 + i));
        printingLayout->addWidget(*checks[i]);
    }
    printingLayout->addStretch();
    PageControl1->addTab(printing, QString());

    // "OK" closes the window as its close button does: every field is
    // checked and the header written, or the window stays on the field.
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    outer->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, [this] { CloseForm(); });

    // Each field is checked as it is left; what it holds goes into the
    // plan header with the others when the window closes, so that no other
    // window's write of the header stores it before.
    ExitValidator::Attach(Edit17, [this] { return KollaRtaPer(); });
    ExitValidator::Attach(Edit18, [this] { return KollaBetManad(); });
    for (QLineEdit *edit : {Edit12, Edit13, Edit15, Edit16})
        ExitValidator::Attach(edit, [this, edit] {
            double value = 0;
            return DecimalOk(edit, value);
        });
    SetLanguage();
    resize(520, 420);
}

void TBudSetForm::SetLanguage()
{
    setWindowTitle(ProgramText("Budgetinställningar", "Budget settings"));
    PageControl1->setTabText(0, ProgramText("Skattesatser", "Tax rates"));
    PageControl1->setTabText(1, ProgramText("Systemkonton", "System accounts"));
    PageControl1->setTabText(2, ProgramText("Utskriftinställningar", "Printout settings"));
    const auto relabel = [](QWidget *page, const LabelText *texts) {
        auto *form = static_cast<QFormLayout *>(page->layout());
        for (int row = 0; row < form->rowCount(); ++row)
            if (auto *label =
                    qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())) {
                label->setText(Label(texts[row]));
                label->setBuddy(form->itemAt(row, QFormLayout::FieldRole)->widget());
            }
    };
    relabel(PageControl1->widget(0), kEditLabels);
    relabel(PageControl1->widget(1), kAccountLabels);
    QCheckBox *checks[] = {CheckBox1, CheckBox2, CheckBox3};
    for (int i = 0; i < 3; ++i)
        checks[i]->setText(Label(kCheckLabels[i]));
}

void TBudSetForm::FormActivate()
{
    SetLanguage();
    // The window only getting the focus back (from the box that refused a
    // field, from another window) keeps what the grower typed: the fields
    // are filled from the header as it opens.
    if (!ComingBack())
        FillFields();
    ShowBudgetPeriodAndAccounts();
}

void TBudSetForm::FillFields()
{
    Edit12->setText(Decimal(Gnd.ASkattesats));
    Edit13->setText(Decimal(Gnd.SocialaKostnader));
    Edit14->setText(Whole(Gnd.MomsPeriod));
    Edit15->setText(Decimal(Gnd.RantaSkulder));
    Edit16->setText(Decimal(Gnd.RantaLikvida));
    Edit17->setText(Whole(Gnd.RanteManader));
    Edit18->setText(Whole(Gnd.RanteManad));
    Edit19->setText(Whole(Gnd.IngLikvida));
    CheckBox1->setChecked(Gnd.BudAckumulerad);
    CheckBox2->setChecked(Gnd.ResBudOanvanda);
    CheckBox3->setChecked(Gnd.LikvBudOanvanda);
    // The schedule the interest rows were timed by, to know at closing
    // whether they must be timed again.
    rememberedInterval_ = Gnd.RanteManader;
    rememberedMonth_ = Gnd.RanteManad;
    filled_ = Shown();
}

std::array<QLineEdit *, 8> TBudSetForm::NumberEdits() const
{
    return {Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19};
}

QStringList TBudSetForm::Shown() const
{
    QStringList shown;
    for (const QLineEdit *edit : NumberEdits())
        shown << edit->text();
    for (const QCheckBox *check : {CheckBox1, CheckBox2, CheckBox3})
        shown << (check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return shown;
}

bool TBudSetForm::FormKeyDown(QKeyEvent &event)
{
    if (event.key() != Qt::Key_Escape || (event.modifiers() & ~Qt::KeypadModifier))
        return false;
    // What was typed is given up: the fields show the header again and the
    // window stays. With nothing typed the window closes, storing nothing
    // (its close button and "OK" store).
    if (Shown() != filled_) {
        FillFields();
        return true;
    }
    givingUp_ = true;
    CloseForm();
    givingUp_ = false;
    return true;
}

QString TBudSetForm::FieldLabel(const QLineEdit *Edit) const
{
    // The number edits are Edit12..Edit19, labelled in that order.
    const auto edits = NumberEdits();
    const auto at = std::find(edits.begin(), edits.end(), Edit);
    // Trimmed: a label may end in a blank, which a sentence would double.
    return at == edits.end() ? QString() : Label(kEditLabels[at - edits.begin()]).trimmed();
}

bool TBudSetForm::AsFilled(const QLineEdit *Edit) const
{
    const auto edits = NumberEdits();
    const auto at = std::find(edits.begin(), edits.end(), Edit);
    const auto index = static_cast<qsizetype>(at - edits.begin());
    return at != edits.end() && index < filled_.size() && Edit->text() == filled_[index];
}

void TBudSetForm::ShowBudgetPeriodAndAccounts()
{
    // Shown only: they follow the plan whenever the window is activated.
    Edit20->setText(PeriodCodeToText(Gnd.PlanStartMonth));
    FollowPlanBudgetMonths(); // as the printouts will count them
    Edit21->setText(Whole(Gnd.BudPerioder));

    // The system accounts with their names from the chart of accounts.
    QHash<QString, QString> names;
    if (MastData && MastData->ADOConn.isOpen()) {
        Statement q = MastData->ADOConn.prepare(
            QStringLiteral("SELECT Konto, Namn FROM Kontoplan ORDER BY Konto"));
        while (q.step())
            names.insert(q.columnText(0).trimmed(), q.columnText(1).trimmed());
    }
    const ShortString<8> *accounts[] = {&Gnd.KontoSkatt,   &Gnd.KontoSociala, &Gnd.KontoUtgMoms,
                                        &Gnd.KontoIngMoms, &Gnd.KontoMomsRed, &Gnd.KontoRanta};
    QComboBox *combos[] = {ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8, ComboBox9};
    for (int i = 0; i < 6; ++i) {
        const QString konto = accounts[i]->str().trimmed();
        combos[i]->clear();
        combos[i]->addItem(
            names.contains(konto) ? konto + QStringLiteral(" - ") + names.value(konto) : konto);
    }
}

void TBudSetForm::Refuse(QLineEdit *Edit, const QString &Message)
{
    ShowInfo(0, Message);
    PageControl1->setCurrentIndex(0);
    Edit->setFocus();
    Edit->selectAll();
}

bool TBudSetForm::KollaRtaPer()
{
    int months = 0;
    if (ReadTypedWhole(Edit17->text(), months)
        && (months == 1 || months == 2 || months == 3 || months == 4 || months == 6
            || months == 12))
        return true;
    Refuse(Edit17, ProgramText("Månader mellan betalnig måste vara 1,2,3,4,6 eller 12",
                               "Months between payments must be 1, 2, 3, 4, 6 or 12"));
    return false;
}

bool TBudSetForm::KollaBetManad()
{
    int month = 0;
    const bool number = ReadTypedWhole(Edit18->text(), month);
    if (number && month >= 1 && month <= 12)
        return true;
    Refuse(Edit18, number ? ProgramText("Månader måste anges mellan 1 och 12",
                                        "The month must be given between 1 and 12")
                          : ProgramText("Månader måste anges mella 1 och 12",
                                        "The month must be given between 1 and 12"));
    return false;
}

bool TBudSetForm::DecimalOk(QLineEdit *Edit, double &Value)
{
    double v = 0;
    if (!ReadTypedNumber(Edit->text(), v)) {
        Refuse(Edit, ProgramText("%1 är inget decimaltal. Försök igen!",
                                 "%1 is not a decimal number. Try again!")
                             .arg(Edit->text())
                         + QLatin1Char(' ') + DecimalSignSentence());
        return false;
    }
    // The plan header holds no larger amount.
    if (v < -kLargestHeaderAmount || v > kLargestHeaderAmount) {
        Refuse(Edit, OutOfRange(FieldLabel(Edit), -kLargestHeaderAmount, kLargestHeaderAmount));
        return false;
    }
    Value = v;
    return true;
}

bool TBudSetForm::WholeOk(QLineEdit *Edit, std::int64_t &Value)
{
    if (ReadTypedWhole(Edit->text(), Value))
        return true;
    Refuse(Edit,
           ProgramText("%1 är inget heltal. Försök igen!", "%1 is not a whole number. Try again!")
               .arg(Edit->text()));
    return false;
}

bool TBudSetForm::FormCloseQuery()
{
    if (givingUp_)
        return true;
    // Every field is checked, in this order, before any is stored: the
    // first failure keeps the window open on its field and the header as
    // it was.
    if (!KollaRtaPer() || !KollaBetManad())
        return false;
    std::int64_t momsPeriod = 0;
    if (!WholeOk(Edit14, momsPeriod))
        return false;
    // The VAT period is kept in a field of the header that holds no more;
    // the refusal names the field, as the window's other refusals do.
    if (momsPeriod < 0 || momsPeriod > 65535) {
        Refuse(Edit14, OutOfRange(FieldLabel(Edit14), 0, 65535));
        return false;
    }
    double rates[4] = {};
    QLineEdit *rateEdits[] = {Edit12, Edit13, Edit15, Edit16};
    for (int i = 0; i < 4; ++i)
        if (!DecimalOk(rateEdits[i], rates[i]))
            return false;
    std::int64_t funds = 0;
    if (!WholeOk(Edit19, funds))
        return false;
    int months = 0, month = 0;
    ReadTypedWhole(Edit17->text(), months);
    ReadTypedWhole(Edit18->text(), month);
    Gnd.RanteManader = static_cast<std::uint8_t>(months);
    Gnd.RanteManad = static_cast<std::uint8_t>(month);
    Gnd.MomsPeriod = static_cast<std::uint16_t>(momsPeriod);
    // The window shows the rates to two decimals and the funds whole; a
    // field left as it was shown keeps what the header holds (a plan may
    // hold more decimals), so closing never rounds what nobody typed.
    double *const rateFields[] = {&Gnd.ASkattesats, &Gnd.SocialaKostnader, &Gnd.RantaSkulder,
                                  &Gnd.RantaLikvida};
    for (int i = 0; i < 4; ++i)
        if (!AsFilled(rateEdits[i]))
            *rateFields[i] = rates[i];
    if (!AsFilled(Edit19))
        Gnd.IngLikvida = static_cast<double>(funds);
    Gnd.BudAckumulerad = CheckBox1->isChecked();
    Gnd.ResBudOanvanda = CheckBox2->isChecked();
    Gnd.LikvBudOanvanda = CheckBox3->isChecked();
    WritePlanHeader();
    if ((Gnd.RanteManader != rememberedInterval_ || Gnd.RanteManad != rememberedMonth_) && MastData
        && MastData->ADOConn.isOpen()) {
        // The new payment months and the budget marked out of date are
        // written together.
        ChangeDatabaseAndHeader(MastData->ADOConn, [] { MomsRanteManad(MastData->ADOConn); });
        if (BudForm)
            BudForm->ReopenMonthRows();
        rememberedInterval_ = Gnd.RanteManader;
        rememberedMonth_ = Gnd.RanteManad;
    }
    return true;
}

} // namespace brumeo
