#include "core/time/periods.h"

#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"
#include "platform/text/clock.h"
#include "platform/text/numformat.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace brumeo {

namespace {

// The search cursors of PeriodCodeToIndex and EAPrisRowOfPeriod live for
// the whole program run and are not reset when another plan is loaded; the
// lookups cope with a cursor beyond a shorter table.
int AxisCursor = 1;
int EAPrisCursor = 1;

std::optional<int> ToInt(QStringView Text)
{
    int value = 0;
    return TryStrToInt(Text.toString(), value) ? std::optional<int>(value) : std::nullopt;
}

int ToIntOrThrow(QStringView Text)
{
    // Period texts are plain digits: read them straight, without a copy;
    // anything else goes through the full number rules.
    int value = 0;
    return PlainDigits(Text, 9, value) ? value : StrToInt(Text.toString());
}

int Year(int Code)
{
    return (Code >> 16) & 0xFFFF;
}
int Number(int Code)
{
    return Code & 0xFFFF;
}
int MakeCode(int Year, int Number)
{
    return ((Year & 0xFFFF) << 16) + (Number & 0xFFFF);
}

const TimeAxisType *Slot(int Index)
{
    return Index >= 1 && Index <= TimeAxisCount() ? &TimeAxis[Index] : nullptr;
}

} // namespace

// ---- Codes and texts ----------------------------------------------------

QString PeriodCodeToText(int Code)
{
    if (Code == 0)
        return QString(8, u' ');
    const int year = Year(Code), number = Number(Code);
    if (year > 9999 || number > 999)
        return (ZeroPadInt(year, 4) + u'-' + ZeroPadInt(number, 3)).left(8);
    // The common form, written digit by digit: the readers of batches ask
    // for it for every batch they read.
    QString text(8, u'-');
    QChar *c = text.data();
    for (int i = 3, v = year; i >= 0; --i, v /= 10)
        c[i] = QChar(u'0' + v % 10);
    for (int i = 7, v = number; i >= 5; --i, v /= 10)
        c[i] = QChar(u'0' + v % 10);
    return text;
}

QString PeriodCodeToShort(int Code)
{
    if (Code == 0)
        return QString(5, u' ');
    return (QString::number(Year(Code)).mid(2, 2) + ZeroPadInt(Number(Code), 3)).left(5);
}

QString ZeroPadInt(int Value, int Width)
{
    return QString::number(Value).rightJustified(Width, u'0').left(16);
}

int ParsePeriodText(QStringView Text)
{
    // Only the one form a period text has, four digits, "-" and three
    // digits, blanks around it aside: a text such as "2011- 10" or
    // "2011x010" is no period, or two texts would name one period and the
    // lookups, which compare texts, would miss one of them.
    const QStringView text = Text.trimmed();
    if (text.size() != 8 || text[4] != u'-')
        return 0;
    auto digits = [&](qsizetype from, qsizetype count, int &value) {
        value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        return true;
    };
    int year = 0, number = 0;
    if (!digits(0, 4, year) || !digits(5, 3, number))
        return 0;
    return MakeCode(year, number);
}

int PeriodTextToCode(QStringView Text)
{
    const int code = ParsePeriodText(Text);
    return code != 0 && PeriodCodeToIndex(code) > 0 ? code : 0;
}

int PeriodTextYear(QStringView Text)
{
    return ToIntOrThrow(Text.left(4));
}

QString PeriodTextToShort(QStringView Text)
{
    return Text.mid(2, 2).toString() + Text.mid(5, 3).toString();
}

QString NormShortPeriod(QStringView Text)
{
    const QStringView text = Text.trimmed().left(5);
    const std::optional<int> value = ToInt(text);
    if (!value || ShortNumberToCode(*value) == 0)
        return {};
    return text.toString().rightJustified(5, u'0');
}

int ShortTextToCode(QStringView Text)
{
    const QString shortText = NormShortPeriod(Text);
    if (shortText.isEmpty())
        return 0;
    const int yy = ToInt(QStringView(shortText).left(2)).value_or(0);
    QString text = (yy <= 70 ? QStringLiteral("20") : QStringLiteral("19")) + shortText;
    text.insert(4, u'-');
    return PeriodTextToCode(text);
}

QString ShortToPeriodText(QStringView Text)
{
    const std::optional<int> value = ToInt(Text);
    if (!value)
        return {};
    QString text = (*value > 49999 ? QStringLiteral("19") : QStringLiteral("20")) + Text.toString();
    text.insert(4, u'-');
    return PeriodTextToCode(text) != 0 ? text : QString();
}

int ShortNumberToCode(int Value)
{
    if (Value <= 0)
        return 0;
    const int year = Value / 1000 + (Value < 50001 ? 2000 : 1900);
    return MakeCode(year, Value % 1000);
}

QString DatePeriodText(QDate Date, int PeriodsPerYear)
{
    int year = Date.year();
    int number = 0;
    if (PeriodsPerYear < 20) {
        number = Date.month();
    } else if (PeriodsPerYear >= 100) {
        number = Date.dayOfYear();
    } else {
        const IsoWeekDate w = IsoWeekOf(JulDay(Date.year(), Date.month(), Date.day()));
        year = w.Year;
        number = w.Week;
    }
    return QString::number(year) + u'-' + ZeroPadInt(number, 3);
}

QString CurrentPeriodText()
{
    return DatePeriodText(Today(), Gnd.PeriodsPerYear);
}

QString PlanViewPeriodText()
{
    const QString today = CurrentPeriodText();
    const int start = PeriodCodeToIndex(Gnd.PlanStart);
    if (start == 0)
        return today;
    const int length = Gnd.PlanLength > 0 ? int(Gnd.PlanLength) : TimeAxisCount();
    const int last = std::min(TimeAxisCount(), start + length - 1);
    const int slot = PeriodTextToIndex(today);
    if (slot >= start && slot <= last)
        return today;
    return TimeAxis[start].TmSW;
}

void IntFromColumns(std::int16_t &Result, QStringView Line, int From, int Count)
{
    if (From < 1)
        return;
    auto blankAt = [&](int pos) { return pos > Line.size() || Line[pos - 1] == u' '; };
    while (Count > 0 && blankAt(From + Count - 1))
        --Count;
    if (Count <= 0)
        return;
    const std::optional<int> value = ToInt(Line.mid(From - 1, Count));
    if (value && *value >= INT16_MIN && *value <= INT16_MAX)
        Result = static_cast<std::int16_t>(*value);
}

QString UpperText(QStringView Text)
{
    return Text.toString().toUpper();
}

// ---- Time-axis lookups --------------------------------------------------

int PeriodCodeToIndex(int Code)
{
    const int count = TimeAxisCount();
    if (count == 0 || Code == 0)
        return 0;
    // The axis is in period order. Readers mostly ask for a period near the
    // one found last: it is walked to from there, a few periods at most; any
    // other is found by halving the axis (a reader asking for the plan's
    // start and a batch's periods in turn would walk hundreds of periods
    // each time).
    constexpr int kNear = 8;
    if (AxisCursor >= 1 && AxisCursor <= count && TimeAxis[AxisCursor].W != 0) {
        int at = AxisCursor;
        for (int step = 0; step < kNear && at < count && TimeAxis[at].W < Code; ++step)
            ++at;
        for (int step = 0; step < kNear && at > 1 && Code < TimeAxis[at].W; ++step)
            --at;
        if (TimeAxis[at].W == Code)
            return AxisCursor = at;
    }
    int low = 1, high = count; // the first period not before Code
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (TimeAxis[middle].W < Code)
            low = middle + 1;
        else
            high = middle;
    }
    AxisCursor = low;
    return TimeAxis[low].W == Code ? low : 0;
}

int PeriodTextToIndex(QStringView Text)
{
    return PeriodCodeToIndex(ParsePeriodText(Text));
}

int MonthCodeToIndex(int Month)
{
    const int count = TimeAxisCount();
    if (Month == 0)
        return 0;
    int i = 1;
    while (i < count && TimeAxis[i].M < Month)
        ++i;
    return i <= count && TimeAxis[i].M == Month ? i : 0;
}

int MonthTextToIndex(QStringView Text)
{
    return MonthCodeToIndex(ParsePeriodText(Text));
}

int FindMonthOnAxis(QStringView Month, std::int16_t &MonthNo)
{
    const QStringView month = Month.left(8);
    const int count = TimeAxisCount();
    QString last;
    std::int16_t ordinal = 0;
    for (int i = 1; i <= count; ++i) {
        if (TimeAxis[i].TmSM != last) {
            ++ordinal;
            last = TimeAxis[i].TmSM;
        }
        if (TimeAxis[i].TmSM == month) {
            MonthNo = ordinal;
            return i;
        }
    }
    MonthNo = 0;
    return 0;
}

QString AddMonthsText(QStringView Month, int N)
{
    std::int16_t ordinal = 0;
    int i = FindMonthOnAxis(Month, ordinal);
    const int count = TimeAxisCount();
    QString last = Month.left(8).toString();
    int counted = 0;
    while (counted < N && i < count) {
        ++i;
        if (TimeAxis[i].TmSM != last) {
            ++counted;
            last = TimeAxis[i].TmSM;
        }
    }
    return i < count ? last : QString();
}

QString NextAxisPeriodText(QStringView Text)
{
    const TimeAxisType *next = Slot(PeriodTextToIndex(Text) + 1);
    return next ? next->TmSW : QString();
}

int EAPrisRowOfPeriod(QStringView Period)
{
    // A damaged counter never takes the search past the table.
    const int rowsPlusOne = std::min<int>(Gnd.GN[kGNEAPrisRows].N, MaxEAPrisRows + 1);
    return RowOfPeriod(Period, rowsPlusOne, EAPrisCursor,
                       [](int i) -> const QString & { return EAPrisRows[i].TmSPeriod; });
}

// ---- Days and weeks -----------------------------------------------------

int WeeksInWeekYear(int Year)
{
    return IsoWeeksInYear(Year);
}

} // namespace brumeo
