/*
 * Loads climate data from the setup folder and turns it into the climate columns of the time axis.
 * A ".CSV" file, with semicolon fields and decimal commas, is read with a size cap and parsed;
 * when accepted, it is copied into ClimateTable, with its row count plus one in
 * Gnd.GN[kGNClimate].N and its name in ClimateTableFile. An older ".PTT" file only sets the plan's
 * periods per year. Period codes hold the year above bit 16 and the period below it.
 * FillTidRowTemplate builds one axis row per plan kind from the loaded weeks, and
 * RewriteAxisClimate writes those values into every TidAxel row, raising FileError when the file
 * lacks a week a period needs.
 */
#include "core/time/climatefiles.h"

#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "platform/calendar/calendar.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/text/boundedfile.h"
#include "platform/text/codepage.h"
#include "platform/text/formatsettings.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"
#include "platform/text/textexcerpt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace brumeo {

// Rows 1..MaxClimateRows of the file loaded last; rows past the file's count are zero rows.
IndexedArray<ClimateRowType, 1, MaxClimateRows + 1> ClimateTable{};
// Name of the loaded file with ".CSV"; while it is empty, RequireClimateRows requires nothing and
// ClimateOfWeek interpolates nothing.
QString ClimateTableFile;
// The axis row FillTidRowTemplate built last; AxisRowClimate reads its climate fields.
TimeAxisType TidRowTemplate;

namespace {

using Kind = ClimateFileProblem::Kind;

// The zero row ClimateRow hands out for a row outside the table, so a caller gets a reference in
// every case.
const ClimateRowType kEndRow{};

// Reals of the ".CSV" files: a decimal comma, nothing else.
const FormatSettings &CommaSettings()
{
    static const FormatSettings fs = [] {
        FormatSettings s = FormatSettings::Invariant();
        s.DecimalSeparator = QLatin1Char(',');
        s.ThousandSeparator = QLatin1Char(' ');
        return s;
    }();
    return fs;
}

// Records the problem with its text shortened by TextExcerpt and returns false, so a parser can
// refuse in one return statement.
bool Fail(ClimateFileProblem &problem, Kind what, int line, const QString &text = {})
{
    problem = {what, line, TextExcerpt(text)};
    return false;
}

// The file's lines without their ends; empty lines at the very end are
// dropped (an editor's last line end is no row).
QStringList TextLines(const QByteArray &bytes)
{
    // Decoded as code page 1252 and split at line feeds; the carriage return chopped below makes
    // both line-end styles give the same lines.
    QStringList lines = FromCp1252(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Only trailing blank lines go; a blank line between rows stays, and ParseClimateCsv refuses
    // it.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// Splits off Count fields at ";"; the last one is the rest of the line.
bool SplitFields(QStringView line, int count, QStringView *fields)
{
    // With count 5, the line "1;2;3;4;5;6" gives "1" to "4" and then "5;6" as the fifth field,
    // which no number parse accepts; fewer than four semicolons fails.
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi < 0)
            return false;
        fields[i] = line.left(semi);
        line = line.mid(semi + 1);
    }
    fields[count - 1] = line;
    return true;
}

bool ToInt16(QStringView text, std::int16_t &value)
{
    int v = 0;
    // Range-checked as int before narrowing, so "40000" is refused rather than wrapped.
    if (!TryStrToInt(text.trimmed().toString(), v) || v < INT16_MIN || v > INT16_MAX)
        return false;
    value = static_cast<std::int16_t>(v);
    return true;
}

bool ToSingle(QStringView text, float &value)
{
    double v = 0;
    // Parsed as double with the comma settings, then refused when infinite, NaN or beyond float's
    // range, so the cast below cannot overflow.
    if (!TryStrToFloat(text.toString(), v, CommaSettings()) || !std::isfinite(v)
        || std::fabs(v) > FLT_MAX)
        return false;
    value = static_cast<float>(v);
    return true;
}

// A real of the older file, with a decimal point or comma.
bool ToOldReal(const QString &text, double &value)
{
    QString t = text;
    // Every comma becomes a point, so "12,5" and "12.5" both read as 12.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return TryStrToFloat(t, value, FormatSettings::Invariant()) && std::isfinite(value);
}

bool NameLeavesFolder(const QString &name)
{
    // A name with a slash or backslash, or one that is "." or "..", would point outside the setup
    // folder once joined into a path.
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
           || name == QLatin1String("..") || name == QLatin1String(".");
}

// Reads setup/<name>.<ext> of the program folder; the name is trimmed.
bool ReadClimateBytes(const QString &programDir, const QString &name, const QString &ext,
                      QByteArray &bytes, ClimateFileProblem &problem)
{
    if (NameLeavesFolder(name))
        return Fail(problem, Kind::BadName, 0, name);
    const QString path = InstallFilePath(ClimateFolder(programDir), name + QLatin1Char('.') + ext);
    QString cause;
    // On failure, the file's size tells an oversized file from one that is missing or unreadable;
    // a missing file has size 0.
    if (!ReadBoundedFile(path, kClimateFileLimit, bytes, cause))
        return Fail(problem,
                    QFileInfo(path).size() > kClimateFileLimit ? Kind::TooLarge : Kind::CannotOpen,
                    0);
    return true;
}

// The name of the file to read, cut to Width and trimmed. False when there
// is none: exactly eight blanks empty the climate data (done here), an empty
// name leaves it as it is.
bool NameToRead(const QString &given, int width, QString &name)
{
    name = given.left(width);
    // Compared after the cut, so with Width 8 any run of eight or more blanks resets the table,
    // while with Width 20 only exactly eight blanks do.
    if (name == QLatin1String("        ")) {
        ResetClimateTable();
        return false;
    }
    name = name.trimmed();
    return !given.isEmpty();
}

// Reads and parses setup/<name>.<ext>; a refused file shows its message
// when Tell is set.
template <class Content, class ParseFn>
bool LoadClimateFile(const QString &programDir, const QString &name, const QString &ext,
                     Content &content, ParseFn parse, bool Tell = true)
{
    QByteArray bytes;
    ClimateFileProblem problem;
    // The parser runs only on bytes that were read, and either failure leaves Problem set for the
    // one message below.
    if (ReadClimateBytes(programDir, name, ext, bytes, problem) && parse(bytes, content, problem))
        return true;
    // A quiet load, as used by ReadClimateCsvQuietly, shows nothing and only returns false.
    if (Tell)
        ShowInfo(0, ClimateProblemMessage(name + QLatin1Char('.') + ext, problem));
    return false;
}

// Weeks grouped into months: month m spans kMonthFirstWeek[m]..kMonthLastWeek[m], with no gaps
// between months and week 53 in December; index 0 is unused.
constexpr int kMonthFirstWeek[13] = {0, 1, 5, 9, 14, 18, 22, 27, 31, 35, 40, 44, 49};
constexpr int kMonthLastWeek[13] = {0, 4, 8, 13, 17, 21, 26, 30, 34, 39, 43, 48, 53};
// Last day (1..366 of a leap-year calendar) of each month.
constexpr int kMonthLastDay[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

int MonthLength(int year, int month)
{
    static constexpr int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The real calendar's days for a monthly row's PerLgd, with February's leap day decided by
    // ClimateLeapYear.
    return month == 2 && ClimateLeapYear(year) ? 29 : days[month];
}

int PeriodsInYear(int perYear, int year)
{
    // 0 for any other kind, which AxisPeriodAfter takes as a refusal.
    switch (perYear) {
    case 12:
        return 12;
    case 53:
        return IsoWeeksInYear(year); // the weeks of the period routines
    case 366:
        return ClimateLeapYear(year) ? 366 : 365;
    default:
        return 0;
    }
}

// Rows First..Last of ClimateTable, which must come from the file: a
// period past the file's last row is refused, naming the file and the first
// week it lacks, rather than filled with the end row's zeros. Week 53 alone
// may be missing: ClimateOfWeek makes it from the weeks around it.
void RequireClimateRows(int First, int Last)
{
    // N holds the file's rows plus one.
    const int rows = Gnd.GN[kGNClimate].N - 1;
    // Week 53 is dropped from the demand; for First 50, Last 53 and a file of 51 rows, Last
    // becomes 52 and the error names week 52.
    Last = std::min(Last, 52);
    if (ClimateTableFile.isEmpty() || Last <= rows)
        return;
    // The first lacking week is First when First itself lies past the file, else the week after
    // the file's last row.
    const int missing = std::max(First, rows + 1);
    throw FileError(
        ClimateTableFile,
        TextInLanguage(
            "Klimatfilen %1 täcker inte perioderna: vecka %2 saknas (filen har %3 veckor).",
            "The climate file %1 does not cover the periods: week %2 is missing (the file has %3 "
            "weeks).")
            .arg(ClimateTableFile)
            .arg(missing)
            .arg(std::max(rows, 0)));
}

// The weeks of month Month (1..12) whose rows the file holds: December's
// week 53 only when the file has a row for it, so that a file of 52 weeks
// gives December the mean of its four weeks. False for a month of none.
bool MonthWeeksOfFile(int Month, int &First, int &Last)
{
    First = kMonthFirstWeek[Month];
    Last = kMonthLastWeek[Month];
    if (!ClimateTableFile.isEmpty())
        Last = std::min(Last, Gnd.GN[kGNClimate].N - 1);
    return Last >= First;
}

void SetTemplateValues(const ClimateRowType &row)
{
    TidRowTemplate.YtterTemp = row.YtterTemp;
    TidRowTemplate.MedelMax = row.MedelMax;
    TidRowTemplate.MedelMin = row.MedelMin;
    TidRowTemplate.SolkWh = row.SolkWh;
}

} // namespace

// ---- Parsing ----------------------------------------------------------------

bool ParseClimateCsv(const QByteArray &Bytes, ClimateCsvContent &Out, ClimateFileProblem &Problem)
{
    // Out is cleared first, so it never holds rows of an earlier parse; a refused file still
    // leaves in it the rows read before the bad line.
    Out = {};
    const QStringList lines = TextLines(Bytes);
    {
        const QStringView first = lines.isEmpty() ? QStringView() : QStringView(lines[0]).left(40);
        QStringView fields[5];
        if (!SplitFields(first, 5, fields))
            return Fail(Problem, Kind::TooFewFields, 1);
        float lat = 0, lon = 0;
        if (!ToSingle(fields[2], lat))
            return Fail(Problem, Kind::BadNumber, 1, fields[2].toString());
        if (!ToSingle(fields[4], lon))
            return Fail(Problem, Kind::BadNumber, 1, fields[4].toString());
        // Kept as the file writes them, not rounded to single precision.
        TryStrToFloat(fields[2].toString(), Out.Lat, CommaSettings());
        TryStrToFloat(fields[4].toString(), Out.Long, CommaSettings());
    }
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const QStringView line(lines[i]);
        // TextLines has dropped trailing blank lines, so a blank line here lies between rows.
        if (line.trimmed().isEmpty())
            return Fail(Problem, Kind::EmptyLine, lineNo);
        QStringView fields[5];
        if (!SplitFields(line, 5, fields))
            return Fail(Problem, Kind::TooFewFields, lineNo);
        ClimateRowType row;
        if (!ToInt16(fields[0], row.Period))
            return Fail(Problem, Kind::BadNumber, lineNo, fields[0].toString());
        float *values[4] = {&row.YtterTemp, &row.MedelMax, &row.MedelMin, &row.SolkWh};
        for (int f = 0; f < 4; ++f)
            if (!ToSingle(fields[f + 1], *values[f]))
                return Fail(Problem, Kind::BadNumber, lineNo, fields[f + 1].toString());
        // A row of period 0 is parsed and checked but not kept, and it does not count toward
        // MaxClimateRows.
        if (row.Period == 0)
            continue;
        if (static_cast<int>(Out.Rows.size()) >= MaxClimateRows)
            return Fail(Problem, Kind::TooManyRows, lineNo);
        // Each kept row is a week of seven days; the file has no length column.
        row.PerLgd = 7;
        Out.Rows.push_back(row);
    }
    return true;
}

bool ParseClimatePtt(const QByteArray &Bytes, ClimatePttContent &Out, ClimateFileProblem &Problem)
{
    Out = {};
    const QStringList lines = TextLines(Bytes);
    if (lines.size() < 4)
        return Fail(Problem, Kind::MissingValue, 4);
    const QString perYear = lines[3].trimmed();
    // Checked against 0..65535 first, since it is stored in a 16-bit field, then against the plan
    // kinds.
    if (!TryStrToInt(perYear, Out.PeriodsPerYear) || Out.PeriodsPerYear < 0
        || Out.PeriodsPerYear > UINT16_MAX)
        return Fail(Problem, Kind::BadNumber, 4, perYear);
    if (!IsPlanPeriodsPerYear(Out.PeriodsPerYear))
        return Fail(Problem, Kind::NotAPlanKind, 4, perYear);

    struct Token {
        QString text;
        int line;
    };
    std::vector<Token> tokens;
    for (qsizetype i = 4; i < lines.size(); ++i)
        for (const QString &t :
             lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            tokens.push_back({t, static_cast<int>(i) + 1});

    // Tokens go in threes: period, temperature and length. Seven tokens read two rows, then fail
    // on the seventh, naming the last token's line.
    for (std::size_t t = 0; t < tokens.size(); t += 3) {
        if (t + 2 >= tokens.size())
            return Fail(Problem, Kind::MissingValue, tokens.back().line);
        ClimatePttRowType row;
        if (!ToInt16(tokens[t].text, row.Period))
            return Fail(Problem, Kind::BadNumber, tokens[t].line, tokens[t].text);
        if (!ToOldReal(tokens[t + 1].text, row.Temp))
            return Fail(Problem, Kind::BadNumber, tokens[t + 1].line, tokens[t + 1].text);
        double length = 0;
        // The length must fit 16 bits before Round makes it whole, so "7,0" gives 7.
        if (!ToOldReal(tokens[t + 2].text, length) || std::fabs(length) > INT16_MAX)
            return Fail(Problem, Kind::BadNumber, tokens[t + 2].line, tokens[t + 2].text);
        row.PerLgd = static_cast<std::int16_t>(Round(length));
        if (row.Period == 0)
            continue;
        if (static_cast<int>(Out.Rows.size()) >= MaxClimateRows)
            return Fail(Problem, Kind::TooManyRows, tokens[t].line);
        Out.Rows.push_back(row);
    }
    return true;
}

QString ClimateProblemMessage(const QString &FileName, const ClimateFileProblem &Problem)
{
    // Language chosen from GlobSettings.EngelskText; the heading line built at the end is the same
    // in both languages.
    const bool en = GlobSettings.EngelskText;
    const QString line = QString::number(Problem.Line);
    QString detail;
    switch (Problem.What) {
    case Kind::None:
        break;
    case Kind::CannotOpen:
        detail = en ? QStringLiteral("The file is missing or cannot be read.")
                    : QStringLiteral("Filen saknas eller kan inte läsas.");
        break;
    case Kind::TooLarge:
        detail = (en ? QStringLiteral("The file is larger than %1 bytes, more than a climate "
                                      "file ever holds.")
                     : QStringLiteral("Filen är större än %1 byte, mer än en klimatfil någonsin "
                                      "håller."))
                     .arg(kClimateFileLimit);
        break;
    case Kind::BadName:
        detail = en ? QStringLiteral("The name must not hold a folder.")
                    : QStringLiteral("Namnet får inte innehålla någon mapp.");
        break;
    case Kind::TooManyRows:
        detail = (en ? QStringLiteral("Line %1: more than %2 rows.")
                     : QStringLiteral("Rad %1: fler än %2 rader."))
                     .arg(line)
                     .arg(MaxClimateRows);
        break;
    case Kind::TooFewFields:
        detail = (en ? QStringLiteral("Line %1: too few fields separated by \";\".")
                     : QStringLiteral("Rad %1: för få fält åtskilda med \";\"."))
                     .arg(line);
        break;
    case Kind::BadNumber:
        detail = (en ? QStringLiteral("Line %1: \"%2\" is not a valid number (decimal comma).")
                     : QStringLiteral("Rad %1: \"%2\" är inget giltigt tal (decimalkomma)."))
                     .arg(line, Problem.Text);
        break;
    case Kind::EmptyLine:
        detail = (en ? QStringLiteral("Line %1: empty line.") : QStringLiteral("Rad %1: tom rad."))
                     .arg(line);
        break;
    case Kind::MissingValue:
        detail = (en ? QStringLiteral("Line %1: a value is missing.")
                     : QStringLiteral("Rad %1: ett värde saknas."))
                     .arg(line);
        break;
    case Kind::NotAPlanKind:
        detail = (en ? QStringLiteral("Line %1: ") : QStringLiteral("Rad %1: ")).arg(line)
                 + PeriodsPerYearProblem(Problem.Text.toInt());
        break;
    }
    QString text = QStringLiteral("Problem med temperaturfil ") + FileName;
    // Kind None yields the heading alone.
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

// ---- Files ------------------------------------------------------------------

QString ClimateFolder(const QString &ProgramDir)
{
    return ProgramDir + QStringLiteral("/setup");
}

QStringList ClimateFileNames(const QString &ProgramDir)
{
    // Lists the ".csv" files of setup, matched and sorted without regard to case, each without its
    // last suffix.
    QDir dir(ClimateFolder(ProgramDir));
    QStringList names;
    for (const QFileInfo &info :
         dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << info.completeBaseName();
    return names;
}

void ResetClimateTable()
{
    ClimateTableFile.clear();
    Gnd.GN[kGNClimate] = GNTyp{1, 1, 0, 0, 0};
    for (ClimateRowType &row : ClimateTable)
        row = {};
}

namespace {

bool ReadClimateCsvTold(const QString &ProgramDir, const QString &Name, double &Lat, double &Long,
                        bool Tell)
{
    QString name;
    ClimateCsvContent content;
    // No name to read counts as success: eight blanks have already emptied the table, and an empty
    // name leaves it as it is.
    if (!NameToRead(Name, 20, name))
        return true;
    if (!LoadClimateFile(ProgramDir, name, QStringLiteral("CSV"), content, ParseClimateCsv, Tell))
        return false;

    const int n = static_cast<int>(content.Rows.size());
    // Every table row is rewritten, so rows of a longer earlier file do not survive past the new
    // file's count.
    for (int r = 1; r <= ClimateTable.high(); ++r)
        ClimateTable[r] = r <= n ? content.Rows[r - 1] : ClimateRowType{};
    Gnd.GN[kGNClimate].N = static_cast<std::uint16_t>(n + 1);
    ClimateTableFile = name + QStringLiteral(".CSV");
    // A plan with no kind yet takes the kind of the global settings.
    if (Gnd.PeriodsPerYear == 0)
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(GlobSettings.PeriodsPerYear);
    Lat = content.Lat;
    Long = content.Long;
    return true;
}

} // namespace

bool ReadClimateCsv(const QString &ProgramDir, const QString &Name, double &Lat, double &Long)
{
    return ReadClimateCsvTold(ProgramDir, Name, Lat, Long, true);
}

bool ReadClimateCsvQuietly(const QString &ProgramDir, const QString &Name)
{
    // Reset first, so a blank name or a refused file leaves an empty table rather than the one
    // before.
    ResetClimateTable();
    double lat = 0, lon = 0;
    return !Name.trimmed().isEmpty() && ReadClimateCsvTold(ProgramDir, Name, lat, lon, false);
}

bool ReadClimatePtt(const QString &ProgramDir, const QString &Name)
{
    QString name;
    ClimatePttContent content;
    if (!NameToRead(Name, 8, name))
        return true;
    if (!LoadClimateFile(ProgramDir, name, QStringLiteral("PTT"), content, ParseClimatePtt))
        return false;

    // Of the ".PTT" file only its periods per year reach Gnd; the climate rows then come from
    // LUND.CSV, whose coordinates are dropped.
    Gnd.PeriodsPerYear = static_cast<std::uint16_t>(content.PeriodsPerYear);
    double lat = 0, lon = 0;
    return ReadClimateCsv(ProgramDir, QStringLiteral("LUND"), lat, lon);
}

const ClimateRowType &ClimateRow(int Row)
{
    // Any row outside the table, week 0 included, gives the zero end row.
    if (Row < ClimateTable.low() || Row > ClimateTable.high())
        return kEndRow;
    return ClimateTable[Row];
}

ClimateRowType ClimateOfWeek(int Week)
{
    const int rows = Gnd.GN[kGNClimate].N - 1;
    // Interpolated only for week 53 of a loaded file of exactly 52 rows; otherwise the row itself
    // is returned, and for week 53 of a shorter file that is a zero row.
    if (Week != 53 || rows >= 53 || rows < 52 || ClimateTableFile.isEmpty())
        return ClimateRow(Week);
    // Week 53 runs from 28 December to 3 January: between the file's last
    // week and its first.
    const ClimateRowType &last = ClimateTable[52];
    const ClimateRowType &first = ClimateTable[1];
    ClimateRowType row;
    row.Period = 53;
    // A last week at 1.0 degrees and a first at -3.0 give week 53 a temperature of -1.0.
    row.YtterTemp = (last.YtterTemp + first.YtterTemp) / 2;
    row.MedelMax = (last.MedelMax + first.MedelMax) / 2;
    row.MedelMin = (last.MedelMin + first.MedelMin) / 2;
    row.SolkWh = (last.SolkWh + first.SolkWh) / 2;
    row.PerLgd = 7;
    return row;
}

float ClimateAverage(int From, int To, int Kind)
{
    // 0 for an empty range or an unknown Kind. Kind 1 to 4 picks YtterTemp, MedelMax, MedelMin or
    // SolkWh.
    if (To < From || Kind < 1 || Kind > 4)
        return 0;
    double sum = 0;
    // Rows outside the table count as zero rows through ClimateRow, and the sum stays in double
    // until the one division.
    for (int r = From; r <= To; ++r) {
        const ClimateRowType &row = ClimateRow(r);
        const float values[4] = {row.YtterTemp, row.MedelMax, row.MedelMin, row.SolkWh};
        sum += values[Kind - 1];
    }
    return static_cast<float>(sum / (To - From + 1));
}

// ---- Periods of the time axis -------------------------------------------------

bool ClimateLeapYear(int Year)
{
    // Every year divisible by 4 counts as a leap year, century years included.
    return Year % 4 == 0;
}

int ClimateWeekMonth(int Week)
{
    // Week 13 is March's last week; week 53, or any week past it, falls into December.
    for (int m = 1; m <= 12; ++m)
        if (Week <= kMonthLastWeek[m])
            return m;
    return 12;
}

std::int32_t AxisPeriodAfter(std::int32_t Code, int Steps, int PeriodsPerYear)
{
    // The result is the code Steps periods after Code. It is 0 for negative Steps, an unknown
    // kind, or a year past 32767.
    if (Steps < 0 || PeriodsInYear(PeriodsPerYear, 2000) == 0)
        return 0;
    // Walk a year at a time.
    int year = Code >> 16;
    // A period of 0 counts from the year's first period.
    int period = std::max(1, Code & 0xFFFF);
    // For a monthly plan, year Y period 11 and Steps 3 give remaining 4: periods 11 and 12 use 2
    // of them, and the other 2 give period 2 of year Y+1.
    long remaining = static_cast<long>(Steps) + 1; // periods to count, Code's own first
    for (;;) {
        const int count = PeriodsInYear(PeriodsPerYear, year);
        // A period past the year's count, such as week 53 in a year of 52 weeks, moves on to the
        // next year's first period.
        if (period <= count) {
            if (remaining <= count - period + 1)
                return (year << 16) + period + static_cast<int>(remaining) - 1;
            remaining -= count - period + 1;
        }
        if (++year > INT16_MAX)
            return 0;
        period = 1;
    }
}

namespace {

// The day Day of Year in a 366-day calendar, so that months and weeks of
// the climate table line up in every year.
int ClimateCalendarDay(int Year, int Day)
{
    // In a common year every day from 1 March, day 60, shifts by one, so 1 March is day 61 in
    // every year and day 60 is only ever the leap day.
    return !ClimateLeapYear(Year) && Day >= 60 ? Day + 1 : Day;
}

} // namespace

bool FillTidRowTemplate(std::int32_t Start, std::uint16_t N)
{
    // Reset first, so a refused code leaves an empty template.
    TidRowTemplate = TimeAxisType{};
    const int perYear = Gnd.PeriodsPerYear;
    // N counts periods from Start, Start itself being the first (N 1); N 0 is refused.
    const std::int32_t code = N == 0 ? 0 : AxisPeriodAfter(Start, N - 1, perYear);
    if (code == 0)
        return false;
    const int year = code >> 16;
    const int period = code & 0xFFFF;

    TimeAxisType &t = TidRowTemplate;
    const std::int32_t yearCode = year * 65536;
    switch (perYear) {
    case 12: {
        // The month's weeks must be in the file before averaging; otherwise FileError is thrown.
        RequireClimateRows(kMonthFirstWeek[period], kMonthLastWeek[period]);
        t.W = t.M = yearCode + period;
        t.PerLgd = static_cast<std::uint16_t>(MonthLength(year, period));
        int first = 0, last = 0;
        // A month of which the file holds no week keeps zero climate values.
        if (MonthWeeksOfFile(period, first, last)) {
            t.YtterTemp = ClimateAverage(first, last, 1);
            t.MedelMax = ClimateAverage(first, last, 2);
            t.MedelMin = ClimateAverage(first, last, 3);
            t.SolkWh = ClimateAverage(first, last, 4);
        }
        break;
    }
    case 53: {
        RequireClimateRows(period, period);
        const ClimateRowType row = ClimateOfWeek(period);
        t.W = yearCode + period;
        // M is the month its week falls into by kMonthLastWeek.
        t.M = yearCode + ClimateWeekMonth(period);
        SetTemplateValues(row);
        t.PerLgd = static_cast<std::uint16_t>(row.PerLgd);
        break;
    }
    case 366: {
        // Day 60 of a common year becomes v 61, past February's 60, so it falls in March and week
        // 61 / 7 + 1 = 9.
        const int v = ClimateCalendarDay(year, period);
        int month = 1;
        while (v > kMonthLastDay[month])
            ++month;
        t.W = yearCode + period;
        t.M = yearCode + month;
        RequireClimateRows(v / 7 + 1, v / 7 + 1);
        SetTemplateValues(ClimateOfWeek(v / 7 + 1));
        t.PerLgd = 1;
        break;
    }
    }
    return true;
}

bool AxisRowClimate(std::int32_t W, const QString &TmSW, AxisClimateValues &Values)
{
    // Monthly and daily rows take the values of the row built for W alone. Weekly rows take the
    // week from characters 6 to 8 of TmSW. Any other kind gives false.
    switch (Gnd.PeriodsPerYear) {
    case 12:
    case 366:
        FillTidRowTemplate(W, 1);
        Values = {TidRowTemplate.YtterTemp, TidRowTemplate.MedelMax, TidRowTemplate.MedelMin,
                  TidRowTemplate.SolkWh};
        return true;
    case 53: {
        const int week = TmSW.mid(5, 3).trimmed().toInt();
        RequireClimateRows(week, week);
        const ClimateRowType row = ClimateOfWeek(week);
        Values = {row.YtterTemp, row.MedelMax, row.MedelMin, row.SolkWh};
        return true;
    }
    default:
        return false;
    }
}

bool OldYearEndClimate(std::int32_t W, AxisClimateValues &Old)
{
    // Only a loaded file of exactly 52 rows yields values, and only for a December row of a
    // monthly plan or a day of week 53 in a daily plan; weekly plans yield none.
    if (ClimateTableFile.isEmpty() || Gnd.GN[kGNClimate].N - 1 != 52)
        return false;
    const int period = W & 0xFFFF;
    switch (Gnd.PeriodsPerYear) {
    case 12:
        if (period != 12)
            return false;
        // The file's end row taken as December's fifth week.
        Old = {ClimateAverage(49, 53, 1), ClimateAverage(49, 53, 2), ClimateAverage(49, 53, 3),
               ClimateAverage(49, 53, 4)};
        return true;
    case 366:
        if (ClimateCalendarDay(W >> 16, period) / 7 + 1 != 53)
            return false;
        // The end row itself.
        Old = {};
        return true;
    default:
        return false;
    }
}

void RewriteAxisClimate(Connection &Conn, const std::function<void(const QString &)> &Progress)
{
    struct AxisRow {
        std::int32_t W;
        QString TmSW;
    };
    std::vector<AxisRow> rows;
    {
        // The axis is read in full, and its statement is ended, before any update runs on TidAxel.
        Statement select = Conn.prepare(QStringLiteral("SELECT W, TmSW FROM TidAxel ORDER BY W"));
        while (select.step())
            rows.push_back({static_cast<std::int32_t>(select.columnInt(0)), select.columnText(1)});
    }
    Statement update = Conn.prepare(QStringLiteral(
        "UPDATE TidAxel SET YtterTemp=:YtterTemp,MedelMax=:MedelMax,MedelMin=:MedelMin,"
        "SolkWh=:SolkWh WHERE TmSW=:TmSW"));
    for (const AxisRow &row : rows) {
        AxisClimateValues v;
        // An unknown plan kind stops at the first row, before anything is written; a missing week
        // throws FileError out of the loop.
        if (!AxisRowClimate(row.W, row.TmSW, v))
            return;
        if (Progress)
            Progress(row.TmSW);
        update.reset();
        update.bind({{QStringLiteral(":YtterTemp"), double(v.YtterTemp)},
                     {QStringLiteral(":MedelMax"), double(v.MedelMax)},
                     {QStringLiteral(":MedelMin"), double(v.MedelMin)},
                     {QStringLiteral(":SolkWh"), double(v.SolkWh)},
                     {QStringLiteral(":TmSW"), row.TmSW.trimmed()}});
        update.run();
    }
}

bool ApplyClimateFile(Connection &Conn, const QString &ProgramDir, const QString &Name,
                      bool KeepCoordinates, const std::function<void(const QString &)> &Progress)
{
    double lat = 0, lon = 0;
    // The table is loaded before the database change begins; a refused file has shown its message,
    // and nothing is written.
    if (!ReadClimateCsv(ProgramDir, Name, lat, lon))
        return false;
    // Inside a larger change (the upgrade of an old plan) the header is
    // written by that change once it has committed.
    try {
        ChangeDatabaseAndHeader(Conn, [&] {
            RewriteAxisClimate(Conn, Progress);
            // The header keeps the name without extension, cut to 20 and trimmed.
            Gnd.Temperaturfil = Name.left(20).trimmed();
            if (KeepCoordinates) {
                Gnd.Latitud = lat;
                Gnd.Longitud = lon;
            }
        });
        return true;
    } catch (const FileError &e) {
        ShowWarning(e.message());
    } catch (const DbError &e) {
        ShowWarning(e.message());
    }
    return false;
}

} // namespace brumeo
