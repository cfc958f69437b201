#include "crops/dialogparts.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "crops/rules/cropcopy.h"
#include "platform/text/clock.h"
#include "platform/text/typednumber.h"
#include "platform/ui/application.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/validateonexit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

namespace {

// The day a period of the open plan begins on: the day itself, a week's
// Monday, a month's 1st; invalid when the text is no period of the plan.
QDate FirstDayOfPeriod(const QString &text)
{
    return Period::OfPlanText(text).FirstDay().Date();
}

class CalendarOnDoubleClick : public QObject {
public:
    explicit CalendarOnDoubleClick(QLineEdit *field) : QObject(field), field_(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        RunReported([this] {
            QDate date = FirstDayOfPeriod(field_->text());
            if (!date.isValid())
                date = Today();
            // The chosen day becomes the plan's period that holds it.
            if (PickDate(date))
                field_->setText(DatePeriodText(date, Gnd.PeriodsPerYear));
        });
        return true;
    }

private:
    QLineEdit *field_;
};

} // namespace

QHBoxLayout *OkCancelRow(Dialog &Owner, QPushButton *&Ok, QPushButton *&Cancel)
{
    Ok = new QPushButton(QStringLiteral("OK"), &Owner);
    Cancel = new QPushButton(ProgramText("Avbryt", "Cancel"), &Owner);
    Ok->setDefault(true);
    Owner.SetButtonResult(Ok, ModalResult::Ok);
    Owner.SetButtonResult(Cancel, ModalResult::Cancel);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

MaskEdit *NewPeriodField(QWidget *Parent, const char *Name)
{
    auto *field = new MaskEdit(Parent);
    field->setObjectName(QString::fromLatin1(Name));
    field->SetEditMask(QStringLiteral("0000-000;1;_"));
    return field;
}

void OpenCalendarOnDoubleClick(QLineEdit *Field)
{
    new CalendarOnDoubleClick(Field);
}

void RefuseInField(QWidget *Field, const QString &Text)
{
    ShowInfoText(Text);
    // What was typed after the key or click that asked for OK was meant
    // for what comes after the dialog: it goes nowhere.
    TypedAhead::Refused();
    Field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(Field))
        edit->selectAll();
}

bool TypedShiftTaken(NumericField *Field, int &Shift)
{
    int shift = 0;
    if (!ReadTypedWhole(Field->text(), shift)) {
        RefuseInField(Field, ProgramText("Tidsförskjutning måste vara ett heltal",
                                         "Time change must be an integer"));
        return false;
    }
    if (const QString problem = Field->Problem(ControlCaption(*Field)); !problem.isEmpty()) {
        RefuseInField(Field, problem);
        return false;
    }
    Shift = shift;
    return true;
}

bool CopyRefusedInDialog(const CropCopyProblem &Problem, QWidget *Source, QWidget *Code,
                         QWidget *Name, QWidget *Batches)
{
    using Field = CropCopyProblem::Field;
    switch (Problem.At) {
    case Field::None:
        return false;
    case Field::Source:
        RefuseInField(Source, Problem.Text);
        return true;
    case Field::Name:
        RefuseInField(Name, Problem.Text);
        return true;
    case Field::Batches:
        RefuseInField(Batches, Problem.Text);
        return true;
    case Field::Code:
        break;
    }
    RefuseInField(Code, Problem.Text);
    return true;
}

} // namespace brumeo
