#pragma once

// The window "Dagbok": the grower's diary of the open plan. A period bar
// (the periods of the time axis, the diary's navigator, the printouts
// "Växtskydd" and "Veckoblad", the current period and the calendar), the
// plant-protection and fertiliser-water logs of the entry's period in two
// grids, and the entry's three texts "Odling", "Personal" and "Privat".
// Choosing a period goes to its entry, creating it when missing; what was
// typed is posted first (see DiaryBook), so a change of period never
// drops an edit unasked.

#include "core/rules/diarybook.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace brumeo {

class Connection;
class DbGrid;
class DbMemo;
class DbNavigator;
class PageControl;
enum class Printout;

class TDagbok : public Form {
    Q_OBJECT
public:
    explicit TDagbok(Connection &Conn, QWidget *parent = nullptr);
    ~TDagbok() override;

    DiaryBook &Book() { return book_; }

    DataSource DiarySrc, SprutSrc, VattenSrc;
    QComboBox *PeriodList = nullptr; // hint "Högerklicka för kalender"
    DbNavigator *DiaryNav = nullptr;
    QPushButton *SprayButton = nullptr;    // "Växtskydd"
    QPushButton *WeekButton = nullptr;     // "Veckoblad"
    QPushButton *CurrentButton = nullptr;  // the current period of the plan
    QPushButton *CalendarButton = nullptr; // "Kalender"
    PageControl *Pages = nullptr;
    QWidget *TabLogs = nullptr, *TabOdling = nullptr, *TabPersonal = nullptr, *TabPrivat = nullptr;
    DbGrid *SprutGrid = nullptr;
    DbNavigator *SprutNav = nullptr;
    DbMemo *SprutKommentar = nullptr;
    DbGrid *VattenGrid = nullptr;
    DbNavigator *VattenNav = nullptr;
    DbMemo *Odling = nullptr, *Personal = nullptr, *Privat = nullptr;

    // Goes to the chosen period's entry (created when missing).
    void PeriodListChoose(const QString &Period);
    void CurrentButtonClick();
    void CalendarButtonClick();
    void SprayButtonClick();
    void WeekButtonClick();
    // The calendar on the plant-protection row: its day on OK.
    void SprutGridDblClick();
    // The calendar for a look at the dates; its answer is not used.
    void PeriodListRightClick();

    // The period last chosen from the list in this program run.
    static QString ChosenPeriod() { return chosenPeriod_; }

    // The entry and the log rows being typed: asked about with the plan's
    // other edits when the plan closes, the program ends or a command reads
    // the plan, instead of stored unasked as the window closes.
    std::vector<Dataset *> EditedDatasets() override;

protected:
    void FormShow() override;
    void FormHide() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *BuildPeriodBar();
    DbGrid *LogGrid(DataSource &source, DbNavigator *&navigator, QWidget *page);
    void FillPeriodList();
    void ShowPeriod();
    void EnterLogGrid(DbGrid &grid);
    // A printout of the diary's period; button: the command pressed, named
    // when the printout is not part of the program yet.
    void Print(Printout which, const QString &title, bool askArea);

    DiaryBook book_;
    static QString chosenPeriod_;
};

extern FormInstance<TDagbok> Dagbok;

} // namespace brumeo
