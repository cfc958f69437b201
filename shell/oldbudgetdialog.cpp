#include "shell/oldbudgetdialog.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"

#include <QComboBox>
#include <QLabel>

namespace brumeo {

FormInstance<TMonthDelForm> MonthDelForm;

TMonthDelForm::TMonthDelForm(QWidget *parent) : TOmgDelOldForm(parent)
{
    setObjectName(QStringLiteral("MonthDelForm"));
    setWindowTitle(QStringLiteral("Radera budgetrader före månad"));
    Label3->setText(QStringLiteral("budgetrader"));
    Label2->setText(QStringLiteral("före"));
}

void TMonthDelForm::FillPeriods()
{
    ComboBox1->clear();
    QStringList months;
    for (int i = 1; i <= TimeAxisCount(); ++i) {
        const QString month = PeriodCodeToText(TimeAxis[i].M);
        if (months.isEmpty() || months.last() != month)
            months << month;
    }
    ComboBox1->addItems(months);
    ComboBox1->setEditText(PeriodCodeToText(Gnd.PlanStartMonth));
}

} // namespace brumeo
