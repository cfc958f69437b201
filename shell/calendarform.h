#pragma once

// The program's date picker: a month calendar with week numbers, Sundays,
// holidays and flag days, the day of the year in every day cell, and for
// the chosen day its holiday name, sunrise, sunset, day length, the sun's
// highest altitude and whether summer time applies. Callers set
// VPCalendar1's date, show the picker modally and read the date back after
// OK.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QDate>
#include <QString>

class QLabel;
class QMenuBar;
class QAction;
class QPushButton;
class QPainter;

namespace brumeo {

class MonthCalendar;
class SpinEdit;
struct MonthCalendarCell;
struct SunInfo;

class TValjKalenderForm : public Dialog {
    Q_OBJECT
public:
    explicit TValjKalenderForm(QWidget *parent = nullptr);

    QMenuBar *Menu = nullptr;
    QAction *Avsluta = nullptr;   // "Av&sluta"
    QAction *EgnaDagar = nullptr; // "&Egna Kom-ihågdagar", disabled
    SpinEdit *Year = nullptr;
    SpinEdit *Month = nullptr;
    QPushButton *Today = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;
    MonthCalendar *VPCalendar1 = nullptr;
    QLabel *Label3 = nullptr; // name of the chosen day's holiday or flag day
    QLabel *SunRise = nullptr;
    QLabel *SunSet = nullptr;
    QLabel *DayLength = nullptr;
    QLabel *Altitude = nullptr;
    QLabel *Sommartid = nullptr;

    void YearChange();
    void YearExit();
    void MonthChange();
    void MonthExit();
    void VPCalendar1Change();
    void TodayClick();
    void ExitClick();
    void bOKClick();
    void bCancelClick();
    void VPCalendar1DblClick();

    // The sun place of the global settings when they hold one, else the
    // picker's own (59.33 N, 18.05 E, one hour east of Greenwich).
    void UsePlaceOfSettings();

protected:
    void FormActivate() override;

private:
    void FormCreate();
    void DrawCell(QPainter &painter, const MonthCalendarCell &cell);
    // What the calendar's day is: summer time, its name, the sun.
    void ShowDay();
    void ShowSun(const SunInfo &sun);
    bool updating_ = false;
};

// The texts of the sun labels for one day: sunrise, sunset and day length
// ("Solen ej synlig" in polar night, "Midnattssol" under midnight sun,
// "Ogiltigt datum" when the place is out of range).
struct SunTexts {
    QString rise;
    QString set;
    QString length;
};
SunTexts SunLabelTexts(const SunInfo &sun);

// The day of the year drawn in the corner of a day cell.
int CellDayOfYear(QDate date);

extern FormInstance<TValjKalenderForm> ValjKalenderForm;

} // namespace brumeo
