/*
 * A date-picking dialog: year and month spin edits drive a month calendar, and each change of the
 * calendar's date feeds back into the edits and refreshes the day line with the summer-time mark,
 * the day's name and the sun figures. The updating_ flag breaks the loop: VPCalendar1Change sets
 * the edits with it raised, so YearChange and MonthChange do not push those values back. Sun
 * figures are computed for the place in the settings when it is usable, otherwise for a fixed
 * place. OK or a double click ends the dialog with Ok; Cancel or Exit ends it with Cancel.
 */
#include "shell/calendarform.h"

#include "core/planfile/globsettings.h"
#include "platform/calendar/calendar.h"
#include "platform/calendar/holidays.h"
#include "platform/calendar/summertime.h"
#include "platform/calendar/sun.h"
#include "platform/text/clock.h"
#include "platform/text/formatsettings.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/ui/application.h"
#include "platform/ui/monthcalendar.h"
#include "platform/ui/spinedit.h"
#include "platform/ui/validateonexit.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace brumeo {

FormInstance<TValjKalenderForm> ValjKalenderForm;

namespace {

// The fixed place and zone offset in hours, used when the settings give no usable place.
constexpr double kPickerLatitude = 59.33;
constexpr double kPickerLongitude = 18.05;
constexpr double kPickerTimeZone = 1.0;

QString ClockText(double hours)
{
    // Times of the zone's clock can fall outside 0..24 for a place far
    // from its zone; show them on the clock face.
    double h = std::fmod(hours, 24.0);
    // fmod keeps the sign of its input, so -1.5 stays -1.5 and becomes 22.5, shown as 22:30; 25.25
    // gives 1.25, shown as 01:15.
    if (h < 0)
        h += 24.0;
    // Rounding can reach 86400 seconds, for example at 23.99999 hours; the modulo turns it into 0
    // so the time stays within one day.
    const int seconds = static_cast<int>(std::lround(h * 3600.0)) % 86400;
    return QTime(0, 0).addSecs(seconds).toString(CurrentFormatSettings().LongTimeFormat);
}

int DayNumberOf(QDate date)
{
    // The Julian day number is the day index handed to IsSummerTime, SwedishDays and
    // ComputeSunInfo.
    return static_cast<int>(date.toJulianDay());
}

} // namespace

SunTexts SunLabelTexts(const SunInfo &sun)
{
    switch (sun.Kind) {
    case SunDayKind::Normal: {
        const double len = sun.DayLength;
        // Rounded to whole minutes before the split, so 12.9999 h shows as 13 h 0 min and never as
        // 12 h 60 min.
        const int minutes = static_cast<int>(std::lround(len * 60.0));
        return {ClockText(sun.Rise), ClockText(sun.Set),
                QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60)};
    }
    // Polar night and midnight sun have no rise or set time: the rise label carries the state and
    // the set label is left empty.
    case SunDayKind::PolarNight:
        return {TextInLanguage("Solen ej synlig", "Sun not visible"), QString(),
                QStringLiteral("0 h 0 min")};
    case SunDayKind::MidnightSun:
        return {TextInLanguage("Midnattssol", "Midnight sun"), QString(),
                QStringLiteral("24 h 0 min")};
    case SunDayKind::Invalid:
        break;
    }
    // Invalid, and any kind the switch does not list, ends here.
    return {TextInLanguage("Ogiltigt datum", "Invalid date"), QString(), QString()};
}

int CellDayOfYear(QDate date)
{
    // Counts from 1 January of the date's year, which is day 1.
    return DayNumberOf(date) - JulDay(date.year(), 1, 1) + 1;
}

TValjKalenderForm::TValjKalenderForm(QWidget *parent) : Dialog(parent)
{
    // Shows dates only: it may stay open while plans change.
    SetPlanBound(false);
    setWindowTitle(TextInLanguage("Kalender", "Calendar"));
    setMinimumSize(410, 385);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    Menu = new QMenuBar(this);
    QMenu *arkiv = Menu->addMenu(TextInLanguage("&Arkiv", "&File"));
    Avsluta = arkiv->addAction(TextInLanguage("Av&sluta", "E&xit"));
    QMenu *kalender = Menu->addMenu(TextInLanguage("&Kalender", "&Calendar"));
    EgnaDagar = kalender->addAction(TextInLanguage("&Egna Kom-ihågdagar", "&Own reminder days"));
    EgnaDagar->setEnabled(false);
    outer->setMenuBar(Menu);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(TextInLanguage("År", "Year"), this));
    Year = new SpinEdit(this);
    Year->setObjectName(QStringLiteral("Year"));
    // YearChange passes only 1901..2099 on to the calendar.
    Year->SetRange(1901, 2100);
    top->addWidget(Year);
    top->addWidget(new QLabel(TextInLanguage("Månad", "Month"), this));
    Month = new SpinEdit(this);
    Month->setObjectName(QStringLiteral("Month"));
    // The range reaches 0 and 13 so that stepping below January or past December goes on into the
    // year before or the year after; MonthChange handles both.
    Month->SetRange(0, 13);
    top->addWidget(Month);
    Today = new QPushButton(TextInLanguage("Idag", "Today"), this);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setDefault(true);
    bCancel = new QPushButton(TextInLanguage("Avbryt", "Cancel"), this);
    top->addWidget(Today);
    top->addStretch();
    top->addWidget(bOK);
    top->addWidget(bCancel);
    outer->addLayout(top);

    VPCalendar1 = new MonthCalendar(this);
    VPCalendar1->SetColumnTitles(
        TextInLanguage("Vecka,Mån,Tis,Ons,Tor,Fre,Lör,Sön", "Week,Mon,Tue,Wed,Thu,Fri,Sat,Sun")
            .split(u','));
    outer->addWidget(VPCalendar1, 1);

    Label3 = new QLabel(this);
    Label3->setAlignment(Qt::AlignCenter);
    outer->addWidget(Label3);
    auto *sunRow = new QHBoxLayout;
    auto pair = [&](const QString &caption, QLabel *&value) {
        sunRow->addWidget(new QLabel(caption, this));
        value = new QLabel(QStringLiteral("-"), this);
        sunRow->addWidget(value);
    };
    pair(TextInLanguage("Solen upp:", "Sunrise:"), SunRise);
    pair(TextInLanguage("Solen ned:", "Sunset:"), SunSet);
    pair(TextInLanguage("Dagslängd:", "Day length:"), DayLength);
    pair(TextInLanguage("Högsta höjd:", "Highest altitude:"), Altitude);
    Sommartid = new QLabel(this);
    sunRow->addWidget(Sommartid);
    outer->addLayout(sunRow);

    connect(Avsluta, &QAction::triggered, this, Reported([this] { ExitClick(); }));
    connect(Today, &QPushButton::clicked, this, Reported([this] { TodayClick(); }));
    connect(bOK, &QPushButton::clicked, this, Reported([this] { bOKClick(); }));
    connect(bCancel, &QPushButton::clicked, this, Reported([this] { bCancelClick(); }));
    SetButtonResult(bCancel, ModalResult::Cancel);
    Year->OnChange = [this](SpinEdit &) { YearChange(); };
    Month->OnChange = [this](SpinEdit &) { MonthChange(); };
    // On leaving an edit its value is reset from the calendar, so a year the calendar did not take
    // is replaced; the check itself always accepts.
    ExitValidator::Attach(Year, [this] {
        YearExit();
        return true;
    });
    ExitValidator::Attach(Month, [this] {
        MonthExit();
        return true;
    });
    VPCalendar1->OnChange = [this](MonthCalendar &) { VPCalendar1Change(); };
    VPCalendar1->OnDblClick = [this](MonthCalendar &) { VPCalendar1DblClick(); };
    FormCreate();
    // The place is set last, after the calendar has been built.
    UsePlaceOfSettings();
}

void TValjKalenderForm::FormCreate()
{
    VPCalendar1->OnDrawCell = [this](QPainter &p, const MonthCalendarCell &cell) {
        DrawCell(p, cell);
    };
}

void TValjKalenderForm::UsePlaceOfSettings()
{
    const double lat = GlobSettings.Latitud;
    const double lon = GlobSettings.Longitud;
    // The settings place is used only when both coordinates are finite and in range, not both
    // zero, and the zone lies within ±14 hours; Latitud 0 with Longitud 0 falls back to the fixed
    // place.
    const bool usable = std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90
                        && std::abs(lon) <= 180 && (lat != 0 || lon != 0)
                        && std::abs(GlobSettings.TidZon) <= 14;
    if (usable)
        VPCalendar1->SetPlace(lat, lon, GlobSettings.TidZon);
    else
        VPCalendar1->SetPlace(kPickerLatitude, kPickerLongitude, kPickerTimeZone);
}

void TValjKalenderForm::DrawCell(QPainter &painter, const MonthCalendarCell &cell)
{
    // The cell's own text centred (offsets rounded towards zero), and in a
    // day cell the day of the year in a small font in the top-left corner.
    const QFontMetrics fm = painter.fontMetrics();
    const int dx = (cell.rect.width() - fm.horizontalAdvance(cell.text)) / 2;
    const int dy = (cell.rect.height() - fm.height()) / 2;
    // drawText at a point puts the baseline there, so the ascent is added to the top of the
    // centred text box.
    painter.drawText(QPoint(cell.rect.left() + dx, cell.rect.top() + dy + fm.ascent()), cell.text);
    // A cell without a valid date gets only its own text.
    if (!cell.date.isValid())
        return;
    // save and restore keep the small font and pen from reaching the next cell's drawing.
    painter.save();
    QFont small = painter.font();
    small.setPointSize(8);
    small.setBold(false);
    small.setItalic(false);
    small.setUnderline(false);
    painter.setFont(small);
    painter.setPen(palette().buttonText().color());
    // The inset of 2 and 1 pixels keeps the number off the cell border.
    painter.drawText(cell.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QString::number(CellDayOfYear(cell.date)));
    painter.restore();
}

void TValjKalenderForm::FormActivate()
{
    // The place is read again on each activation, so a changed place in the settings applies as
    // soon as the dialog is shown again.
    UsePlaceOfSettings();
    // Coming back to the window, a year or month being typed stays; the
    // day's sun times follow the place of the settings.
    if (ComingBack())
        ShowDay();
    else
        VPCalendar1Change();
}

void TValjKalenderForm::YearChange()
{
    // Skips values written by VPCalendar1Change itself.
    if (updating_)
        return;
    const int y = Year->Value();
    // Other values leave the calendar alone until leaving the edit resets the year.
    if (y > 1900 && y < 2100)
        VPCalendar1->SetYear(y);
}

void TValjKalenderForm::YearExit()
{
    // The blocker keeps the edit's signals quiet while its value is reset.
    const QSignalBlocker block(Year);
    Year->SetValue(VPCalendar1->Year());
}

void TValjKalenderForm::MonthChange()
{
    if (updating_)
        return;
    int m = Month->Value();
    if (m == 0) {
        // Month 0 moves the year back first and then sets December, so month 0 of 2024 becomes
        // December 2023.
        VPCalendar1->SetYear(VPCalendar1->Year() - 1);
        m = 12;
    } else if (m == 13) {
        // Month 13 works the same way forward: month 13 of 2024 becomes January 2025.
        VPCalendar1->SetYear(VPCalendar1->Year() + 1);
        m = 1;
    }
    if (m >= 1 && m <= 12)
        VPCalendar1->SetMonth(m);
    // A step past the ends has moved the calendar; the edit shows its month.
    VPCalendar1Change();
}

void TValjKalenderForm::MonthExit()
{
    const QSignalBlocker block(Month);
    Month->SetValue(VPCalendar1->Month());
}

void TValjKalenderForm::VPCalendar1Change()
{
    const QDate date = VPCalendar1->Date();
    // The flag stays raised only around the two SetValue calls, so the change handlers they may
    // start leave the calendar alone.
    updating_ = true;
    Year->SetValue(date.year());
    Month->SetValue(date.month());
    updating_ = false;
    ShowDay();
}

void TValjKalenderForm::ShowDay()
{
    const int day = DayNumberOf(VPCalendar1->Date());
    Sommartid->setText(IsSummerTime(day) ? TextInLanguage("Sommartid", "Summer time") : QString());
    const std::vector<SwedishDay> special = SwedishDays(day);
    // A name is shown only when SwedishDays lists something for the day.
    Label3->setText(special.empty() ? QString() : SwedishDayName(day));
    const SunInfo sun = ComputeSunInfo(day, VPCalendar1->Latitude(), VPCalendar1->Longitude(),
                                       VPCalendar1->TimeZone());
    ShowSun(sun);
}

void TValjKalenderForm::ShowSun(const SunInfo &sun)
{
    const SunTexts texts = SunLabelTexts(sun);
    SunRise->setText(texts.rise);
    SunSet->setText(texts.set);
    DayLength->setText(texts.length);
    // An invalid day shows "-", as before any day is shown; otherwise the altitude has one decimal
    // and a degree sign.
    if (sun.Kind == SunDayKind::Invalid)
        Altitude->setText(QStringLiteral("-"));
    else
        Altitude->setText(FloatToStrF(sun.MaxAltitude, FloatFormat::Fixed, 7, 1)
                          + QStringLiteral("°"));
}

void TValjKalenderForm::TodayClick()
{
    // Only moves the calendar; the dialog stays open.
    VPCalendar1->SetDate(brumeo::Today());
}

void TValjKalenderForm::ExitClick()
{
    // Exit ends the dialog the same way as Cancel.
    SetModalResult(ModalResult::Cancel);
}

void TValjKalenderForm::bOKClick()
{
    SetModalResult(ModalResult::Ok);
}

void TValjKalenderForm::bCancelClick()
{
    SetModalResult(ModalResult::Cancel);
}

void TValjKalenderForm::VPCalendar1DblClick()
{
    // Double-clicking a day accepts it just as OK does.
    SetModalResult(ModalResult::Ok);
}

} // namespace brumeo
