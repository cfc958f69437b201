#pragma once

// The time-axis window "Tidsuppgifter": the climate values of each period,
// periods added or removed at the two ends of the axis, and the cut-off of
// the beginning of the axis with all plan data in the removed periods.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;

namespace brumeo {

class Connection;
class DbGrid;
class DbNavigator;

// Cuts the time axis off up to and including the period T, with every row
// of the plan dated at or before T: periods, product prices, batches
// starting (or starting their development) by T with their rows, diary,
// spraying and watering rows, and in line production the weekly
// production rows through the week that holds T's last day (T read in the
// plan's own periods, PeriodsPerYear a year). Energy, supply and material prices keep
// the price in force at the period after T: the last row before that
// period is re-dated to it, and the older rows go. The batches' running
// numbers are made dense again. All in one transaction.
//
// T must be a period of the axis other than its last one; otherwise
// nothing is deleted and false is returned.
bool DeleteAxisHistory(Connection &Conn, const QString &T, bool LineProduction, int PeriodsPerYear);

// Why the history of the axis cannot be cut up to the period text Period
// in a plan starting at the period code PlanStart: the start would be cut
// off the axis with it, while the plan is counted from it. Empty when it
// can (a start after Period, no start, or a text that is no period).
QString HistoryCutPastPlanStart(const QString &Period, std::int32_t PlanStart);

class TTidForm : public Form {
    Q_OBJECT
public:
    explicit TTidForm(QWidget *parent = nullptr);

    DataSource TidSrc;
    DbGrid *DBGrid1;
    DbNavigator *DBNavigator1;
    QLabel *LabelRader;
    QPushButton *ButtonDel;

    // "Del": the dialog, then the deletion.
    void ButtonDelClick();
    // The row-count label: "n rader".
    void ShowRowCount(int rows);

protected:
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    // A climate value typed and not yet stored is stored as the window
    // closes; one the rules refuse keeps the window open on it.
    bool FormCloseQuery() override;

private:
    void ShowTableRowCount();
};

extern FormInstance<TTidForm> TidForm;

} // namespace brumeo
