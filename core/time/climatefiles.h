#pragma once

// Climate files: the outdoor climate of a place, one row per week of the
// year, kept in the folder "setup" of the program folder. The rows are read
// into ClimateTable, from which the climate columns of time-axis periods are
// filled (weeks directly, months as the mean of their weeks, days from their
// week).
//
// ".CSV" layout (Windows-1252, CR LF):
//   line 1     "<any>;<any>;<latitude>;<any>;<longitude>" (first 40
//              characters only)
//   lines 2, 3 free text
//   line 4..   "<period>;<mean>;<mean max>;<mean min>;<solar energy>"
// Reals are written with a decimal comma; a decimal point is refused. Rows
// whose period number is 0 are skipped. The fill uses the row's position,
// not its period number.
//
// The older ".PTT" layout: lines 1..3 free text, line 4 the periods per
// year, then numbers separated by blanks or line ends, three per row:
// period, temperature, period length. Only the periods per year are taken
// from it, and only a kind of plan the program has (12, 53 or 366): the
// monthly kind of the oldest plans (124) is refused, since no period
// routine knows it and the plan header could not hold it.
//
// A file that cannot be read, holds more than MaxClimateRows rows or a value
// that is not a number is refused as a whole: the message names the file and
// the line, and the tables and the plan header stay as they were.

#include "core/planfile/recordfields.h"
#include "core/time/timeaxis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace brumeo {

class Connection;

inline constexpr int MaxClimateRows = 397;
// A climate file holds MaxClimateRows lines of five short numbers, some
// 16 KB; a larger file than this is refused unread.
inline constexpr qint64 kClimateFileLimit = 1024 * 1024;

struct ClimateRowType {
    std::int16_t Period = 0;
    float YtterTemp = 0;     // mean temperature
    float MedelMax = 0;      // mean maximum
    float MedelMin = 0;      // mean minimum
    float SolkWh = 0;        // solar energy, kWh/m² in the period
    std::int16_t PerLgd = 0; // 7 for a row of a ".CSV" file, 0 for the end row
};

// Rows 1..count of the last ".CSV" file, then its end row (all zero). The
// count, end row included, is Gnd.GN[kGNClimate].N. Every slot after the end
// row is zero too, so a row past the file reads as the end row.
extern IndexedArray<ClimateRowType, 1, MaxClimateRows + 1> ClimateTable;
// The ".CSV" file whose rows ClimateTable holds; empty when it holds none
// (never read, or emptied on purpose).
extern QString ClimateTableFile;

struct ClimatePttRowType {
    std::int16_t Period = 0;
    double Temp = 0;
    std::int16_t PerLgd = 0;
};

// The values of one time-axis row to be created (W, M, the four climate
// values and PerLgd; everything else zero), made by FillTidRowTemplate.
extern TimeAxisType TidRowTemplate;

// ---- Parsing (no globals touched) ----------------------------------------

// Why a file was refused: the 1-based line and what was wrong there.
struct ClimateFileProblem {
    enum class Kind {
        None,
        CannotOpen,   // the file is missing or unreadable
        TooLarge,     // larger than kClimateFileLimit: refused unread
        BadName,      // the name would leave the climate folder
        TooManyRows,  // a row beyond MaxClimateRows
        TooFewFields, // fewer ";"-separated fields than the layout has
        BadNumber,    // Text is not a number of the kind the field needs
        EmptyLine,    // an empty line among the rows
        MissingValue, // the file ends inside a row (".PTT")
        NotAPlanKind, // periods per year no plan has (".PTT")
    };
    Kind What = Kind::None;
    int Line = 0;
    QString Text; // the start of the offending field
};

struct ClimateCsvContent {
    double Lat = 0;
    double Long = 0;
    std::vector<ClimateRowType> Rows; // without the end row
};

struct ClimatePttContent {
    int PeriodsPerYear = 0;
    std::vector<ClimatePttRowType> Rows; // without the zero row
};

bool ParseClimateCsv(const QByteArray &Bytes, ClimateCsvContent &Out, ClimateFileProblem &Problem);
bool ParseClimatePtt(const QByteArray &Bytes, ClimatePttContent &Out, ClimateFileProblem &Problem);

// "Problem med temperaturfil " + file name, then on a second line what was
// wrong and where, in the language of the program's texts.
QString ClimateProblemMessage(const QString &FileName, const ClimateFileProblem &Problem);

// ---- Files ----------------------------------------------------------------

// The folder of the climate files: "setup" in the program folder.
QString ClimateFolder(const QString &ProgramDir);
// Base names (no extension) of the ".csv" files of that folder, either case
// of the extension, sorted by name.
QStringList ClimateFileNames(const QString &ProgramDir);

// Reads the ".CSV" file Name (at most 20 characters) of the program's
// climate folder into ClimateTable and returns the coordinates of line 1.
// A name of exactly eight blanks empties the climate data; an empty name
// does nothing. When the plan has no periods per year yet, it takes the
// global setting's. A refused file shows its message (ShowInfo) and returns
// false with nothing changed.
bool ReadClimateCsv(const QString &ProgramDir, const QString &Name, double &Lat, double &Long);

// As ReadClimateCsv without the coordinates and without a message: the
// climate data emptied first, false when the file cannot be read, is
// refused or Name is empty. For a look at the climate that needs no file
// (the mend of older plans on opening).
bool ReadClimateCsvQuietly(const QString &ProgramDir, const QString &Name);

// Reads the ".PTT" file Name (at most 8 characters), sets
// Gnd.PeriodsPerYear from it, then reads the ".CSV" file "LUND" (whose
// coordinates are not used). Eight blanks empty the climate data, an empty
// name does nothing. False, after the message, when either file is refused;
// a refused ".PTT" changes nothing.
bool ReadClimatePtt(const QString &ProgramDir, const QString &Name);

// Empties the climate data: count 1 (the end row alone), every row zero.
void ResetClimateTable();

// Row of ClimateTable; a row outside the table reads as the end row.
const ClimateRowType &ClimateRow(int Row);

// The climate of week Week (1..53) as the time axis takes it: the file's row
// Week. A file of 52 weeks has no row for week 53 (28 December to 3
// January), which then gets the mean of the file's weeks 52 and 1 and is 7
// days long like every other week, so that a week 53 of the calendar is a
// whole week of the plan. A table emptied on purpose gives zeros.
ClimateRowType ClimateOfWeek(int Week);

// Mean of one value over rows From..To of ClimateTable: Kind 1 YtterTemp,
// 2 MedelMax, 3 MedelMin, 4 SolkWh. 0 for an empty range or another Kind.
float ClimateAverage(int From, int To, int Kind);

// ---- Periods of the time axis ----------------------------------------------

// Leap years of the climate table's calendar: every year divisible by 4.
bool ClimateLeapYear(int Year);
// Month (1..12) of a week of the year: 1-4 January .. 49-53 December.
int ClimateWeekMonth(int Week);

// The period Steps periods after the period code Code, as the time axis
// counts them in a plan of PeriodsPerYear periods a year (12 months; 52 or
// 53 ISO weeks; 365 or 366 days, as ClimateLeapYear has it): Code itself
// for 0 steps, over as many year ends as it takes. A number past the
// periods of its year counts from the next year's first period. 0 for
// another kind of plan or negative Steps.
std::int32_t AxisPeriodAfter(std::int32_t Code, int Steps, int PeriodsPerYear);

// Fills TidRowTemplate for the N-th period counted from the period code
// Start (N = 1: Start itself, N = 2: the period after it), by the plan's
// periods per year (12, 53 or 366); a weekly axis counts 52 or 53 ISO weeks
// a year, as the period routines do. A week and a day take the climate of
// their week (ClimateOfWeek: week 53 too); a month the mean of the weeks of
// its part of the year that the file has (December of a file of 52 weeks:
// weeks 49-52). The template is cleared first; false, with nothing filled,
// for another kind of plan or N = 0. A period whose weeks lie past the rows
// of the climate file read last throws FileError naming the file and the
// first week it lacks (a table emptied on purpose fills zeros).
bool FillTidRowTemplate(std::int32_t Start, std::uint16_t N);

// The climate values of an existing time-axis row, by the plan's kind:
// months and days through FillTidRowTemplate(W, 1), weeks from
// ClimateOfWeek of the week number in characters 6-8 of TmSW. False for
// any other kind of plan (the row is left as it is). A week past the file's
// rows throws FileError as FillTidRowTemplate does.
struct AxisClimateValues {
    float YtterTemp = 0;
    float MedelMax = 0;
    float MedelMin = 0;
    float SolkWh = 0;
};
bool AxisRowClimate(std::int32_t W, const QString &TmSW, AxisClimateValues &Values);

// The climate that the period W of a month or day plan got from the
// climate file read last before week 53 had a climate of its own
// (ClimateOfWeek), where that differs from what it gets now: with a file
// of 52 weeks, December's mean took the file's empty end row as a fifth
// week (so 4/5 of its temperatures and sun) and the last days of the year,
// whose climate week is 53, took the end row itself (0 degrees, no sun).
// False for any other period, kind of plan or file.
bool OldYearEndClimate(std::int32_t W, AxisClimateValues &Old);

// Rewrites the four climate columns of every row of table TidAxel from
// ClimateTable, in period order, calling Progress with each row's TmSW.
// Runs on the caller's transaction; errors reach the caller (DbError).
void RewriteAxisClimate(Connection &Conn, const std::function<void(const QString &)> &Progress);

// Makes the climate file Name the open plan's: reads it, rewrites the
// climate columns of the whole time axis, sets Gnd.Temperaturfil (and, with
// KeepCoordinates, Gnd.Latitud and Gnd.Longitud from the file) and writes
// the plan header, all or nothing: a refused file, a database error or a
// header that cannot be written leaves the axis and the header as they were
// (the message is shown here) and gives false. Called inside an open
// transaction of Conn, it leaves the header file to the caller, who writes
// Gnd once its own change has committed.
bool ApplyClimateFile(Connection &Conn, const QString &ProgramDir, const QString &Name,
                      bool KeepCoordinates, const std::function<void(const QString &)> &Progress);

} // namespace brumeo
