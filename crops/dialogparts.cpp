#include "crops/dialogparts.h"

#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "platform/text/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/maskedit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

namespace {

QDate DayOfText(const QString &text)
{
    bool yearOk = false;
    bool dayOk = false;
    const int year = text.mid(0, 4).toInt(&yearOk);
    const int day = text.mid(5, 3).toInt(&dayOk);
    if (!yearOk || !dayOk || day < 1)
        return {};
    const QDate date = QDate(year, 1, 1).addDays(day - 1);
    return date.year() == year ? date : QDate();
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
            QDate date = DayOfText(field_->text());
            if (!date.isValid())
                date = Today();
            if (PickDate(date))
                field_->setText(DatePeriodText(date, 366));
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

} // namespace brumeo
