/*
 * Builds and runs the dialog that asks which range of start periods of one crop's batches to
 * delete. Ask sets the captions for its caller, reads the crop's first and last TmSStart from Omg
 * in Rnum order, proposes the current batch's start and the crop's last start, and shows the
 * dialog modally. The shortcut buttons copy the stored first, current or last start, or the plan
 * start, into a field. On OK, FormCloseQuery passes the range to BatchRangeDeleteRefusal and keeps
 * the dialog open on the field it names.
 */
#include "crops/omgdelform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "crops/dialogparts.h"
#include "crops/rules/batchcommands.h"
#include "platform/ui/maskedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TOmgDelForm> OmgDelForm;

TOmgDelForm::TOmgDelForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("OmgDelForm"));
    Label1 = new QLabel(this);
    MaskEdit1 = NewPeriodField(this, "MaskEdit1");
    Label1->setBuddy(MaskEdit1);
    Label2 = new QLabel(this);
    MaskEdit2 = NewPeriodField(this, "MaskEdit2");
    Label2->setBuddy(MaskEdit2);
    Button3 = new QPushButton(this);
    Button4 = new QPushButton(this);
    Button5 = new QPushButton(this);
    Button6 = new QPushButton(this);
    Button7 = new QPushButton(this);
    Button8 = new QPushButton(this);
    Button9 = new QPushButton(this);

    // The lambda captures the address of the member string, not its value, so a click writes what
    // the latest Ask and ReadCropRange stored there, not the empty text held when the constructor
    // runs.
    auto set = [this](QPushButton *button, MaskEdit *field, const QString *value) {
        connect(button, &QPushButton::clicked, this, [field, value] { field->SetValue(*value); });
    };
    set(Button3, MaskEdit1, &firstStart_);
    set(Button5, MaskEdit1, &currentStart_);
    set(Button6, MaskEdit2, &firstStart_);
    set(Button8, MaskEdit2, &currentStart_);
    set(Button9, MaskEdit2, &lastStart_);
    // The plan start is turned into text at the click, so the value Gnd.PlanStart holds then is
    // the one used.
    connect(Button4, &QPushButton::clicked, this,
            [this] { MaskEdit1->SetValue(PeriodCodeToText(Gnd.PlanStart)); });
    connect(Button7, &QPushButton::clicked, this,
            [this] { MaskEdit2->SetValue(PeriodCodeToText(Gnd.PlanStart)); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(MaskEdit1, 0, 1);
    grid->addWidget(Button3, 0, 2);
    grid->addWidget(Button4, 0, 3);
    grid->addWidget(Button5, 0, 4);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(MaskEdit2, 1, 1);
    grid->addWidget(Button6, 1, 2);
    grid->addWidget(Button7, 1, 3);
    grid->addWidget(Button8, 1, 4);
    grid->addWidget(Button9, 1, 5);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 2, 0, 1, 6);
    setTabOrder(MaskEdit1, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button5);
    setTabOrder(Button5, MaskEdit2);
    setTabOrder(MaskEdit2, Button6);
    setTabOrder(Button6, Button7);
    setTabOrder(Button7, Button8);
    setTabOrder(Button8, Button9);
    setTabOrder(Button9, Button1);
    setTabOrder(Button1, Button2);
    // Captions for the default caller only; Ask applies them again for the real caller before
    // every showing.
    ApplyLanguage(DeleteCaller::KultForm);
}

void TOmgDelForm::ApplyLanguage(DeleteCaller Caller)
{
    setWindowTitle(ProgramText("Radera omgångar", "Delete batches"));
    // Only the MarvoKultForm caller gets day captions; every other caller gets captions named by
    // the plan's periods per year.
    if (Caller == DeleteCaller::MarvoKultForm) {
        Label1->setText(ProgramText("Fr.o.m startdag", "From start day"));
        Label2->setText(ProgramText("T.o.m startdag", "To start day"));
    } else {
        Label1->setText(PeriodLabel("Fr.o.m start", "From start", Gnd.PeriodsPerYear));
        Label2->setText(PeriodLabel("T.o.m start", "To start", Gnd.PeriodsPerYear));
    }
    for (QPushButton *first : {Button3, Button6})
        first->setText(ProgramText("Första", "First"));
    for (QPushButton *plan : {Button4, Button7})
        plan->setText(ProgramText("Första i plan", "First in plan"));
    for (QPushButton *current : {Button5, Button8})
        current->setText(ProgramText("Aktuell", "Current"));
    Button9->setText(ProgramText("Sista", "Last"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
}

void TOmgDelForm::ReadCropRange(const BatchDeleteRequest &Request)
{
    // Cleared first so that without MastData, or for a crop with no batches, "Första" and "Sista"
    // write an empty text rather than a previous crop's start.
    firstStart_.clear();
    lastStart_.clear();
    if (!MastData)
        return;
    Statement s = MastData->ADOConn.prepare(
        QStringLiteral("SELECT TmSStart FROM Omg WHERE HGrupp = ? AND IDK = ? ORDER BY Rnum"));
    // The keys are trimmed here, and the same trimmed keys go to the refusal check in
    // FormCloseQuery.
    s.bind({Request.HGrupp.trimmed(), Request.IDK.trimmed()});
    bool first = true;
    // Every row is read: firstStart_ keeps the first row's start and lastStart_ is overwritten at
    // each step, so with three rows they end as the first and third row's starts, and with one row
    // both hold that row's start.
    while (s.step()) {
        const QString start = s.columnText(0).trimmed();
        if (first)
            firstStart_ = start;
        first = false;
        lastStart_ = start;
    }
}

BatchDeleteAnswer TOmgDelForm::Ask(const BatchDeleteRequest &Request)
{
    // An empty batch set ends at once with the default answer, ok false, without showing the
    // dialog or changing request_.
    if (Request.NoBatches)
        return {};
    // Kept because FormCloseQuery, which takes no arguments, needs the crop key and the caller.
    request_ = Request;
    ApplyLanguage(Request.Caller);
    // Replaces the title ApplyLanguage just set, adding the crop code, for every caller but
    // KultForm.
    if (Request.Caller != DeleteCaller::KultForm)
        setWindowTitle(ProgramText("Radera omgångar från ", "Delete batches of ")
                       + Request.IDK.trimmed());
    ReadCropRange(Request);
    currentStart_ = Request.CurrentStart.trimmed();
    // From the current batch to the crop's last batch, so OK straight away deletes from the
    // current batch to the end.
    MaskEdit1->SetValue(currentStart_);
    MaskEdit2->SetValue(lastStart_);
    MaskEdit1->setFocus();
    BatchDeleteAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    // The fields are read even after a cancel; only ok tells whether they are meant.
    answer.First = MaskEdit1->Value();
    answer.Last = MaskEdit2->Value();
    return answer;
}

bool TOmgDelForm::FormCloseQuery()
{
    // A cancel, a missing data module or a closed connection lets the dialog close unchecked.
    if (GetModalResult() != ModalResult::Ok || !MastData || !MastData->ADOConn.isOpen())
        return true;
    const BatchRangeDeleteProblem problem =
        BatchRangeDeleteRefusal(MastData->ADOConn, {.HGrupp = request_.HGrupp.trimmed(),
                                                    .IDK = request_.IDK.trimmed(),
                                                    .From = MaskEdit1->Value(),
                                                    .To = MaskEdit2->Value()});
    switch (problem.At) {
    case BatchRangeDeleteProblem::Field::None:
        return true;
    case BatchRangeDeleteProblem::Field::From:
        RefuseInField(MaskEdit1, problem.Text);
        return false;
    case BatchRangeDeleteProblem::Field::To:
        RefuseInField(MaskEdit2, problem.Text);
        return false;
    }
    // Reached only when problem.At holds none of the three listed values; the dialog then closes.
    return true;
}

} // namespace brumeo
