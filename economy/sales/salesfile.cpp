#include "economy/sales/salesfile.h"

#include "core/time/periods.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"
#include "platform/text/textlines.h"

#include <QStringList>

namespace brumeo {

namespace {

constexpr int kFields = 9;
// The characters of a crop code (Klt.IDK): a longer code names no crop.
constexpr int kCropCodeWidth = 16;

// A whole number written in decimal digits with an optional sign, blanks
// around it allowed. Quantities above 15 digits are not quantities.
bool ReadWhole(const QString &text, std::int64_t &value)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');
    if (i == s.size() || s.size() - i > 15)
        return false;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

// A period number within its year: one to three digits.
bool ReadPeriodNumber(const QString &text, int &value)
{
    const QString s = text.trimmed();
    if (s.isEmpty() || s.size() > 3)
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    value = s.toInt();
    return true;
}

// The periods of a year of the plan: 12 months, 53 weeks or 366 days.
int PeriodsInYear(int PeriodsPerYear)
{
    return PeriodsPerYear == 12 || PeriodsPerYear == 53 ? PeriodsPerYear : 366;
}

// The problem of period field Field (2 or 3), empty when it holds a period
// number of the plan's year.
QString PeriodProblem(const QString &text, int Field, int Last, int &value)
{
    if (!ReadPeriodNumber(text, value))
        return TextInLanguage("fält %1 är inget periodnummer (1 till 3 siffror): \"",
                              "field %1 is no period number (1 to 3 digits): \"")
                   .arg(Field)
               + TextExcerpt(text) + QLatin1Char('"');
    if (value < 1 || value > Last)
        return TextInLanguage("fält %1: planens år har ingen period %2 (1..%3)",
                              "field %1: the plan's year has no period %2 (1..%3)")
            .arg(Field)
            .arg(value)
            .arg(Last);
    return {};
}

// The problem of a line, empty when it is a sales line.
QString ReadLine(const QString &text, int LastPeriod, SalesLine &line)
{
    if (QString problem = ControlCharacterProblem(text); !problem.isEmpty())
        return problem;
    QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() < kFields)
        return TextInLanguage("för få fält (9 fält åtskilda av \";\" behövs)",
                              "too few fields (9 fields separated by \";\" are needed)");
    // The ninth field is the rest of the line.
    fields[kFields - 1] = fields.mid(kFields - 1).join(QLatin1Char(';'));
    line.IDK = fields[0];
    if (line.IDK.size() > kCropCodeWidth)
        return TextInLanguage("kulturkoden \"%1\" är längre än %2 tecken",
                              "the crop code \"%1\" is longer than %2 characters")
            .arg(TextExcerpt(line.IDK))
            .arg(kCropCodeWidth);
    if (QString problem = PeriodProblem(fields[1], 2, LastPeriod, line.EndPeriod);
        !problem.isEmpty())
        return problem;
    if (QString problem = PeriodProblem(fields[2], 3, LastPeriod, line.StartPeriod);
        !problem.isEmpty())
        return problem;
    std::int64_t *const quantities[] = {&line.Order, &line.Ordered, &line.Planned,
                                        &line.Sown,  &line.Sorted,  &line.Potted};
    for (int f = 3; f < kFields; ++f) {
        if (!ReadWhole(fields[f], *quantities[f - 3]))
            return TextInLanguage("fält %1 är inget heltal: \"",
                                  "field %1 is not a whole number: \"")
                       .arg(f + 1)
                   + TextExcerpt(fields[f]) + QLatin1Char('"');
        // A batch given a negative quantity would belong to none of the
        // import's views.
        if (*quantities[f - 3] < 0)
            return TextInLanguage("fält %1 är en negativ mängd: \"",
                                  "field %1 is a negative quantity: \"")
                       .arg(f + 1)
                   + fields[f].trimmed() + QLatin1Char('"');
    }
    return QString();
}

QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

SalesFileContent ParseSalesFile(const QByteArray &Bytes, int PeriodsPerYear)
{
    const int lastPeriod = PeriodsInYear(PeriodsPerYear);
    SalesFileContent content;
    const QStringList lines = FromCp1252(Bytes).split(QLatin1Char('\n'));
    // The first line is the heading.
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QString text = lines[n];
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        SalesLine line;
        line.LineNo = static_cast<int>(n + 1);
        const QString problem = ReadLine(text, lastPeriod, line);
        if (!problem.isEmpty()) {
            content.Lines.clear();
            content.BadLine = line.LineNo;
            content.Problem = problem;
            return content;
        }
        content.Lines.push_back(std::move(line));
    }
    return content;
}

QDate SalesReachBack(QDate Today, int PeriodsPerYear)
{
    // Months reach back a whole month, which always holds last week.
    if (PeriodsPerYear < 20)
        return QDate(Today.year(), Today.month(), 1).addMonths(-1);
    const QDate lastWeek = Today.addDays(-7);
    return lastWeek.addDays(1 - lastWeek.dayOfWeek());
}

QString SalesBatchID(const SalesLine &Line, QDate Today, int PeriodsPerYear)
{
    // The period the reach back begins in and its year, from one calendar:
    // an ISO week's number beside the civil year sends the days around the
    // new year a year wrong.
    const QString from = DatePeriodText(SalesReachBack(Today, PeriodsPerYear), PeriodsPerYear);
    const int h = from.mid(5).toInt();
    const int yy = from.left(4).toInt() - 2000;
    const int endYear = Line.EndPeriod < h ? yy + 1 : yy;
    const int startYear = Line.EndPeriod > Line.StartPeriod ? endYear : endYear - 1;
    const auto year = [](int y) { return Padded(((y % 100) + 100) % 100, 2); };
    return year(startYear) + Padded(Line.StartPeriod, 3) + QChar(0x00B7) + year(endYear)
           + Padded(Line.EndPeriod, 3);
}

GrownQuantity GrownQuantityOf(const SalesLine &Line)
{
    std::int64_t q = Line.Order;
    QString status = QStringLiteral("OrderSF");
    if (Line.Sorted != 0) {
        q = Line.Sorted;
        status = QStringLiteral("Sorterat");
    } else if (Line.Sown != 0) {
        q = Line.Sown;
        status = QString::fromUtf8("Sått");
    }
    if (Line.Potted != 0) {
        q = Line.Potted;
        status = QStringLiteral("FVkrukat");
    } else if (Line.Planned != 0) {
        q = Line.Planned;
        status = QStringLiteral("FVplan");
    }
    return {static_cast<double>(q) / 1000, status};
}

} // namespace brumeo
