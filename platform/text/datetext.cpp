#include "platform/text/datetext.h"

#include "platform/text/clock.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace brumeo {

QString DateToStr(QDate date, const FormatSettings &fs)
{
    return date.toString(fs.ShortDateFormat);
}

QString DateTimeToStr(const QDateTime &moment, const FormatSettings &fs)
{
    const QString date = DateToStr(moment.date(), fs);
    if (moment.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + moment.time().toString(fs.LongTimeFormat);
}

namespace {

enum class Part { Year, Month, Day };

// Order of year, month and day in a date pattern; day-month-year when the
// pattern does not say.
std::array<Part, 3> PartOrder(const QString &pattern)
{
    const qsizetype y = pattern.indexOf(QLatin1Char('y'));
    const qsizetype m = pattern.indexOf(QLatin1Char('M'));
    const qsizetype d = pattern.indexOf(QLatin1Char('d'));
    if (y < 0 || m < 0 || d < 0)
        return {Part::Day, Part::Month, Part::Year};
    std::array<std::pair<qsizetype, Part>, 3> parts = {
        {{y, Part::Year}, {m, Part::Month}, {d, Part::Day}}};
    std::sort(parts.begin(), parts.end());
    return {parts[0].second, parts[1].second, parts[2].second};
}

} // namespace

bool TryStrToDate(const QString &text, QDate &date, const FormatSettings &fs)
{
    QList<int> numbers;
    QString current;
    for (QChar c : text.trimmed()) {
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            current.append(c);
            continue;
        }
        if (current.isEmpty())
            return false; // a separator where a number belongs
        numbers.append(current.size() <= 4 ? current.toInt() : -1);
        current.clear();
    }
    if (!current.isEmpty())
        numbers.append(current.size() <= 4 ? current.toInt() : -1);
    if (numbers.size() < 2 || numbers.size() > 3)
        return false;

    std::array<Part, 3> order = PartOrder(fs.ShortDateFormat);
    const int today = Today().year();
    int year = today;
    int month = 0;
    int day = 0;
    if (numbers.size() == 2) {
        // Year left out: day and month in their own order.
        std::array<Part, 2> dm{};
        int k = 0;
        for (Part p : order)
            if (p != Part::Year)
                dm[static_cast<size_t>(k++)] = p;
        (dm[0] == Part::Day ? day : month) = numbers[0];
        (dm[1] == Part::Day ? day : month) = numbers[1];
    } else {
        for (int i = 0; i < 3; ++i) {
            const int v = numbers[i];
            switch (order[static_cast<size_t>(i)]) {
            case Part::Year:
                year = v;
                break;
            case Part::Month:
                month = v;
                break;
            case Part::Day:
                day = v;
                break;
            }
        }
        if (year >= 0 && year < 100)
            year += today - today % 100;
    }
    if (year < 1 || month < 1 || day < 1)
        return false;
    const QDate result(year, month, day);
    if (!result.isValid())
        return false;
    date = result;
    return true;
}

QDate StrToDate(const QString &text, const FormatSettings &fs)
{
    QDate date;
    if (!TryStrToDate(text, date, fs))
        throw EConvertError(
            TextInLanguage("'%1' är inget giltigt datum", "'%1' is not a valid date").arg(text));
    return date;
}

} // namespace brumeo
