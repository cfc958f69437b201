#pragma once

#include <QDate>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPainter;

namespace brumeo {

// One cell of a MonthCalendar as it is drawn.
struct MonthCalendarCell {
    int row = 0;    // 0: column titles, 1..6: week rows
    int column = 0; // 0: week numbers, 1..7: Monday..Sunday
    QRect rect;
    QString text; // the cell's own text: a title, a week number or a day
    QDate date;   // the day shown in the cell; invalid for other cells
};

// A month calendar: a title row with the month and year, a row of column
// titles, and six week rows whose first column holds the ISO week number.
// Only the days of the shown month are filled in. Sundays and public
// holidays are shown in red, eves and flag days in blue, the chosen day on
// the selection colour. A click chooses a day; the arrow keys move by a
// day or a week, Page Up and Page Down by a month.
class MonthCalendar : public QWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate Date() const { return date_; }
    // Chooses the day (an invalid date is ignored); OnChange runs when it
    // differs from the chosen one.
    void SetDate(QDate date);
    int Year() const { return date_.year(); }
    int Month() const { return date_.month(); }
    // Moves to another year or month, keeping the day of the month where
    // the month has it and taking the month's last day otherwise.
    void SetYear(int year);
    void SetMonth(int month);

    // Titles of the eight columns, week numbers first.
    void SetColumnTitles(const QStringList &titles);
    QStringList ColumnTitles() const { return titles_; }

    // The place whose sun the calendar reports (degrees, east and north
    // positive; the time zone in hours east of Greenwich).
    void SetPlace(double latitude, double longitude, double timeZone);
    double Latitude() const { return latitude_; }
    double Longitude() const { return longitude_; }
    double TimeZone() const { return timeZone_; }

    // What a cell shows (row 0..6, column 0..7 as in MonthCalendarCell).
    MonthCalendarCell Cell(int row, int column) const;
    // The week row and day column that show a date of the shown month;
    // false for a date of another month.
    bool CellOf(QDate date, int &row, int &column) const;

    // The chosen day changed.
    std::function<void(MonthCalendar &)> OnChange;
    // A day was double-clicked (after it was chosen).
    std::function<void(MonthCalendar &)> OnDblClick;
    // Draws the text of a cell; the painter's pen already has the cell's
    // colour. Without it the text is drawn centred.
    std::function<void(QPainter &, const MonthCalendarCell &)> OnDrawCell;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int titleHeight() const;
    QRect cellRect(int row, int column) const;
    QDate dateAt(const QPoint &pos) const;
    QDate firstShownMonday() const;

    QDate date_;
    QStringList titles_;
    double latitude_ = 59.33;
    double longitude_ = 18.05;
    double timeZone_ = 1.0;
};

} // namespace brumeo
