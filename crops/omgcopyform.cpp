/*
 * Provides the dialogs that ask for a series of batches: a first and a last period and an
 * interval, and weekdays for some templates. SeriesDialog owns the shared fields, the grid layout,
 * the proposal, the reading of the answer and the check made on OK. TOmgCopyForm labels the fields
 * by the plan's periods. TOmgCopyForm3 adds weekday rows and switches to day labels when DayPlan()
 * is true. AskBatchSeries picks the dialog by Gnd.MallTyp. Every answer it returns carries a
 * weekday string, all seven days for the period dialog.
 */
#include "crops/omgcopyform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "crops/dialogparts.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/batchproposals.h"
#include "platform/db/dataset.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/validateonexit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TOmgCopyForm> OmgCopyForm;
FormInstance<TOmgCopyForm3> OmgCopyForm3;

namespace {

// With an inactive or empty source, the proposal gets true and empty start and end texts.
// Otherwise it gets false and the source row's TmSStart and TmSSlut. fromEnd is passed through in
// both cases.
QString ProposalOf(Dataset &Source, bool fromEnd)
{
    const bool empty = !Source.Active() || Source.IsEmpty();
    if (empty)
        return ProposedBatchPeriod(true, fromEnd, {}, {});
    return ProposedBatchPeriod(false, fromEnd,
                               Source.FieldByName(QStringLiteral("TmSStart")).AsString(),
                               Source.FieldByName(QStringLiteral("TmSSlut")).AsString());
}

} // namespace

// ------------------------------------------------------------ SeriesDialog

SeriesDialog::SeriesDialog(QWidget *parent) : Dialog(parent)
{
    Label1 = new QLabel(this);
    MaskEdit1 = NewPeriodField(this, "MaskEdit1");
    Label1->setBuddy(MaskEdit1);
    Label2 = new QLabel(this);
    MaskEdit2 = NewPeriodField(this, "MaskEdit2");
    Label2->setBuddy(MaskEdit2);
    Label3 = new QLabel(this);
    OvcNumericField1 = new NumericField(this);
    OvcNumericField1->setObjectName(QStringLiteral("OvcNumericField1"));
    OvcNumericField1->SetPicture(QStringLiteral("####"));
    Label3->setBuddy(OvcNumericField1);
    Label4 = new QLabel(this);

    grid_ = new QGridLayout(this);
    grid_->addWidget(Label1, 0, 0);
    grid_->addWidget(MaskEdit1, 0, 1);
    grid_->addWidget(Label2, 1, 0);
    grid_->addWidget(MaskEdit2, 1, 1);
    grid_->addWidget(Label3, 2, 0);
    grid_->addWidget(OvcNumericField1, 2, 1);
    grid_->addWidget(Label4, 2, 2);
    // The OK/Cancel row sits at grid row 10 and spans three columns. This leaves rows 3 and 4 free
    // for TOmgCopyForm3's weekday rows.
    grid_->addLayout(OkCancelRow(*this, Button1, Button2), 10, 0, 1, 3);
}

// Only the texts that do not depend on the plan are set here. The period labels and the unit are
// set by each Ask.
void SeriesDialog::ApplyLanguage()
{
    setWindowTitle(
        ProgramText("Skapa omgångar för rullande kulturer", "Create batches of rolling crops"));
    Label3->setText(ProgramText("Intervall", "Interval"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
}

void SeriesDialog::Propose(const QString &Period)
{
    MaskEdit1->SetValue(Period);
    // The proposal is the given period, the period after it and a step of 1. From a proposal P,
    // the dialog opens with P, the next axis period and 1.
    MaskEdit2->SetValue(NextAxisPeriodText(Period));
    OvcNumericField1->SetAsFloat(1);
    MaskEdit1->setFocus();
}

SeriesAnswer SeriesDialog::ShowAndAnswer()
{
    SeriesAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    // The fields are read even when the dialog was cancelled, so callers must test ok before using
    // First, Last or Interval.
    answer.First = MaskEdit1->Value();
    answer.Last = MaskEdit2->Value();
    answer.Interval = OvcNumericField1->AsInteger();
    return answer;
}

// Closing with Cancel skips every check. On OK, the first/last order is checked first, and a
// problem puts the focus on the last field. Next comes the numeric field's own problem. Last, the
// interval must be at least 1, which refuses a value of 0.
bool SeriesDialog::FormCloseQuery()
{
    if (GetModalResult() != ModalResult::Ok)
        return true;
    if (const QString problem = SeriesOrderProblem(MaskEdit1->Value(), MaskEdit2->Value());
        !problem.isEmpty()) {
        ShowInfo(0, problem);
        MaskEdit2->setFocus();
        MaskEdit2->selectAll();
        return false;
    }
    if (const QString problem = OvcNumericField1->Problem(ControlCaption(*OvcNumericField1));
        !problem.isEmpty()) {
        RefuseInField(OvcNumericField1, problem);
        return false;
    }
    if (OvcNumericField1->AsInteger() >= 1)
        return true;
    RefuseInField(OvcNumericField1, ProgramText("Intervallet måste vara minst 1.",
                                                "The interval must be at least 1."));
    return false;
}

// ------------------------------------------------------------ TOmgCopyForm

TOmgCopyForm::TOmgCopyForm(QWidget *parent) : SeriesDialog(parent)
{
    setObjectName(QStringLiteral("OmgCopyForm"));
    // The explicit tab order follows the grid from top to bottom, ending at OK and then Cancel.
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, OvcNumericField1);
    setTabOrder(OvcNumericField1, Button1);
    setTabOrder(Button1, Button2);
    ApplyLanguage();
}

SeriesAnswer TOmgCopyForm::Ask(Dataset &Source)
{
    // Language texts are applied again on each Ask, so a language change made after construction
    // still shows.
    ApplyLanguage();
    const SeriesLabels labels = SeriesDialogLabels(Gnd.MallTyp, Gnd.PeriodsPerYear);
    Label1->setText(labels.First);
    Label2->setText(labels.Last);
    Label4->setText(labels.Unit);
    Propose(ProposalOf(Source, ProposalFromEnd(Gnd.MallTyp)));
    return ShowAndAnswer();
}

// ------------------------------------------------------------ TOmgCopyForm3

TOmgCopyForm3::TOmgCopyForm3(QWidget *parent) : SeriesDialog(parent)
{
    setObjectName(QStringLiteral("OmgCopyForm3"));
    Label5 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label5->setBuddy(Edit1);
    Label6 = new QLabel(this);
    grid_->addWidget(Label5, 3, 0);
    grid_->addWidget(Edit1, 3, 1);
    grid_->addWidget(Label6, 4, 0, 1, 3);
    OpenCalendarOnDoubleClick(MaskEdit1);
    OpenCalendarOnDoubleClick(MaskEdit2);
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, OvcNumericField1);
    setTabOrder(OvcNumericField1, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    ApplyLanguage();
}

SeriesAnswer TOmgCopyForm3::Ask(Dataset &Source)
{
    ApplyLanguage();
    // The series steps by the plan's periods. Only days have a weekday: a
    // plan of weeks or months names its fields and interval as the series
    // by periods does, and asks for no weekdays.
    const bool days = DayPlan();
    if (days) {
        Label1->setText(ProgramText("Första skördedag", "First harvest day"));
        Label2->setText(ProgramText("Sista skördedag", "Last harvest day"));
        Label4->setText(ProgramText("dag", "day"));
    } else {
        const SeriesLabels labels = SeriesDialogLabels(Gnd.MallTyp, Gnd.PeriodsPerYear);
        Label1->setText(labels.First);
        Label2->setText(labels.Last);
        Label4->setText(labels.Unit);
    }
    // The weekday label, field and legend are shown only for a day plan. Otherwise they stay
    // hidden, but their text is still set below.
    for (QWidget *weekdays : std::initializer_list<QWidget *>{Label5, Edit1, Label6})
        weekdays->setVisible(days);
    const QString hint = ProgramText("Dubbelklicka för kalender", "Double-click for the calendar");
    MaskEdit1->setToolTip(hint);
    MaskEdit2->setToolTip(hint);
    Label5->setText(
        ProgramText("Skapa omgångar som är klara dag ", "Create batches that are ready on day "));
    Label6->setText(
        ProgramText("0 - mån,  1 - tis, 2 - ons,  3 - tor,  4 - fre,   5 - lör,  6 - sön",
                    "0 - Mon,  1 - Tue, 2 - Wed,  3 - Thu,  4 - Fri,   5 - Sat,  6 - Sun"));
    Propose(ProposalOf(Source, ProposalFromEnd(Gnd.MallTyp)));
    // The default "01234" picks Monday to Friday by the legend's numbering, 0 for Monday through 4
    // for Friday.
    Edit1->setText(QStringLiteral("01234"));
    SeriesAnswer answer = ShowAndAnswer();
    // The weekday text is only trimmed here. The dialog does not check its digits.
    answer.Weekdays = Edit1->text().trimmed();
    return answer;
}

SeriesAnswer AskBatchSeries(Dataset &Source)
{
    // Templates 3 and 4 use the dialog with weekdays; every other template uses the dialog by
    // periods.
    if (Gnd.MallTyp == 3 || Gnd.MallTyp == 4)
        return OmgCopyForm3->Ask(Source);
    // Asked by periods there is no choice of weekdays: in line production
    // every period of the series gets its batch, whatever its weekday.
    SeriesAnswer answer = OmgCopyForm->Ask(Source);
    // All seven digits, 0 to 6, so no weekday filters out a period.
    answer.Weekdays = QStringLiteral("0123456");
    return answer;
}

} // namespace brumeo
