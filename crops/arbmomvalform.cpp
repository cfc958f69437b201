#include "crops/arbmomvalform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "crops/dialogparts.h"
#include "platform/ui/dbgrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TArbMomValForm> ArbMomValForm;

TArbMomValForm::TArbMomValForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("ArbMomValForm"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->setTabKeyNavigation(false); // Tab leaves the list
    DBGrid1->OnDblClick = [this](DbGrid &) { DBGrid1DblClick(); };
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        PressButton(ModalResult::Ok);
        return true;
    };
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(OkCancelRow(*this, Button1, Button2));
    layout->addWidget(StatusBar1);
    setTabOrder(DBGrid1, Button1);
    setTabOrder(Button1, Button2);
    resize(420, 460);
}

WorkStepAnswer TArbMomValForm::Ask()
{
    setWindowTitle(ProgramText("Välj arbetsmoment", "Choose work step"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    WorkStepAnswer answer;
    if (!MastData)
        return answer;
    Dataset &tasks = MastData->TbArbMom;
    src_.SetDataSet(&tasks);
    if (!tasks.Active())
        tasks.Open();
    DbGridColumn moment, type;
    moment.FieldName = QStringLiteral("Moment");
    moment.Title = ProgramText("Moment", "Work step");
    moment.Width = 220;
    type.FieldName = QStringLiteral("MomTyp");
    type.Title = ProgramText("Typ", "Type");
    DBGrid1->SetDataSource(&src_);
    DBGrid1->SetColumns({moment, type});
    DBGrid1->setFocus();
    answer.ok = ShowModal() == ModalResult::Ok && !tasks.IsEmpty();
    if (answer.ok) {
        answer.Recnum = tasks.FieldByName(QStringLiteral("Recnum")).AsInteger();
        answer.Moment = tasks.FieldByName(QStringLiteral("Moment")).AsString().trimmed();
        answer.MomTyp = tasks.FieldByName(QStringLiteral("MomTyp")).AsInteger();
    }
    return answer;
}

void TArbMomValForm::DBGrid1DblClick()
{
    // The grid has moved the catalogue to the row clicked.
    PressButton(ModalResult::Ok);
}

} // namespace brumeo
