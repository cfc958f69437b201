#include "platform/ui/monthcalendar.h"

#include "platform/calendar/calendar.h"
#include "platform/calendar/holidays.h"
#include "platform/ui/application.h"
#include "platform/ui/uilanguage.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace brumeo {

namespace {

constexpr int kWeekRows = 6;
constexpr int kColumns = 8;

int DayNumberOf(QDate date)
{
    return static_cast<int>(date.toJulianDay());
}

QDate ClampedDate(int year, int month, int day)
{
    const int last = DaysInMonth(year, month);
    return QDate(year, month, std::min(day, last));
}

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent) : QWidget(parent), date_(QDate(2000, 1, 1))
{
    titles_ = {QStringLiteral("Vecka"), QStringLiteral("Mån"), QStringLiteral("Tis"),
               QStringLiteral("Ons"),   QStringLiteral("Tor"), QStringLiteral("Fre"),
               QStringLiteral("Lör"),   QStringLiteral("Sön")};
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MonthCalendar::SetDate(QDate date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999 || date == date_)
        return;
    date_ = date;
    update();
    if (OnChange)
        RunReported([this] { OnChange(*this); });
}

void MonthCalendar::SetYear(int year)
{
    if (year < 1 || year > 9999)
        return;
    SetDate(ClampedDate(year, date_.month(), date_.day()));
}

void MonthCalendar::SetMonth(int month)
{
    if (month < 1 || month > 12)
        return;
    SetDate(ClampedDate(date_.year(), month, date_.day()));
}

void MonthCalendar::SetColumnTitles(const QStringList &titles)
{
    titles_ = titles;
    while (titles_.size() < kColumns)
        titles_.append(QString());
    update();
}

void MonthCalendar::SetPlace(double latitude, double longitude, double timeZone)
{
    latitude_ = latitude;
    longitude_ = longitude;
    timeZone_ = timeZone;
}

QDate MonthCalendar::firstShownMonday() const
{
    const QDate first(date_.year(), date_.month(), 1);
    return first.addDays(-DayOfWeek(DayNumberOf(first)));
}

MonthCalendarCell MonthCalendar::Cell(int row, int column) const
{
    MonthCalendarCell cell;
    cell.row = row;
    cell.column = column;
    cell.rect = cellRect(row, column);
    if (row == 0) {
        cell.text = titles_.value(column);
        return cell;
    }
    const QDate monday = firstShownMonday().addDays(7 * (row - 1));
    if (column == 0) {
        // The week number is shown only on rows that hold days of the month.
        const QDate sunday = monday.addDays(6);
        if (monday.month() == date_.month() || sunday.month() == date_.month())
            cell.text = QString::number(IsoWeekOf(DayNumberOf(monday)).Week);
        return cell;
    }
    const QDate day = monday.addDays(column - 1);
    if (day.month() == date_.month() && day.year() == date_.year()) {
        cell.date = day;
        cell.text = QString::number(day.day());
    }
    return cell;
}

bool MonthCalendar::CellOf(QDate date, int &row, int &column) const
{
    if (date.year() != date_.year() || date.month() != date_.month())
        return false;
    const int offset = static_cast<int>(firstShownMonday().daysTo(date));
    row = offset / 7 + 1;
    column = offset % 7 + 1;
    return true;
}

int MonthCalendar::titleHeight() const
{
    return fontMetrics().height() + 8;
}

QRect MonthCalendar::cellRect(int row, int column) const
{
    const int top = titleHeight();
    const int h = std::max(1, (height() - top) / (kWeekRows + 1));
    const int w = std::max(1, width() / kColumns);
    return QRect(column * w, top + row * h, w, h);
}

QDate MonthCalendar::dateAt(const QPoint &pos) const
{
    for (int row = 1; row <= kWeekRows; ++row)
        for (int column = 1; column < kColumns; ++column)
            if (cellRect(row, column).contains(pos))
                return Cell(row, column).date;
    return QDate();
}

QSize MonthCalendar::sizeHint() const
{
    return QSize(400, 260);
}
QSize MonthCalendar::minimumSizeHint() const
{
    return QSize(8 * 30, 7 * 20 + titleHeight());
}

void MonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette pal = palette();
    painter.fillRect(rect(), pal.base());
    const QRect title(0, 0, width(), titleHeight());
    painter.fillRect(title, pal.button());
    painter.setPen(pal.buttonText().color());
    const QLocale language = UiEnglish() ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                         : QLocale(QLocale::Swedish, QLocale::Sweden);
    painter.drawText(title, Qt::AlignCenter,
                     language.standaloneMonthName(date_.month()) + QLatin1Char(' ')
                         + QString::number(date_.year()));
    for (int row = 0; row <= kWeekRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const MonthCalendarCell cell = Cell(row, column);
            QColor text = pal.text().color();
            if (row == 0 || column == 0) {
                painter.fillRect(cell.rect, pal.button());
                text = pal.buttonText().color();
            } else if (cell.date.isValid()) {
                const int day = DayNumberOf(cell.date);
                if (column == 7 || IsSwedishPublicHoliday(day))
                    text = Qt::red;
                else if (!SwedishDays(day).empty())
                    text = Qt::blue;
                if (cell.date == date_)
                    painter.fillRect(cell.rect, pal.highlight());
            }
            painter.setPen(pal.mid().color());
            painter.drawRect(cell.rect.adjusted(0, 0, -1, -1));
            painter.setPen(text);
            if (cell.text.isEmpty())
                continue;
            if (OnDrawCell)
                OnDrawCell(painter, cell);
            else
                painter.drawText(cell.rect, Qt::AlignCenter, cell.text);
        }
    }
}

void MonthCalendar::mousePressEvent(QMouseEvent *event)
{
    const QDate date = dateAt(event->position().toPoint());
    if (date.isValid())
        SetDate(date);
    QWidget::mousePressEvent(event);
}

void MonthCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QDate date = dateAt(event->position().toPoint());
    if (!date.isValid())
        return;
    SetDate(date);
    if (OnDblClick)
        RunReported([this] { OnDblClick(*this); });
}

void MonthCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        SetDate(date_.addDays(-1));
        break;
    case Qt::Key_Right:
        SetDate(date_.addDays(1));
        break;
    case Qt::Key_Up:
        SetDate(date_.addDays(-7));
        break;
    case Qt::Key_Down:
        SetDate(date_.addDays(7));
        break;
    case Qt::Key_PageUp:
        SetDate(date_.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        SetDate(date_.addMonths(1));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace brumeo
