/*
 * Two opening mends that find and repair rows of a stored plan's time axis (table TidAxel).
 * Week53Mend gives week-53 rows that have no days seven days, and gives the ones with an all-zero
 * climate the mean of the two neighbouring weeks, or else the climate file's week 53.
 * YearEndClimateMend finds December rows of a month plan, or all-zero last days of a day plan,
 * that still hold the old year-end climate, and gives them the file's climate. Find settles every
 * new value and keeps the rows, Write stores those rows, and Told words the result from the same
 * rows.
 */
#include "core/time/week53mend.h"

#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

using Climate = std::array<double, 4>; // YtterTemp, MedelMax, MedelMin, SolkWh

// One TidAxel row as read: its record number for the update, its period code, its trimmed period
// text and its four climate values in Climate's order.
struct StoredPeriod {
    std::int64_t Recnum = 0;
    std::int32_t W = 0;
    QString TmSW;
    Climate Values{};
};

// One year in a period code. W / kYearStep is the year and W % kYearStep the period number, as the
// SQL conditions also compute it.
constexpr std::int32_t kYearStep = 65536;

// The rows of the time axis that Where picks (a condition on its columns),
// in period order.
std::vector<StoredPeriod> StoredPeriods(Connection &Conn, const QString &Where)
{
    std::vector<StoredPeriod> rows;
    // Where is put into the statement as SQL text, not bound as a value.
    Statement select = Conn.prepare(
        QStringLiteral("SELECT Recnum, W, TmSW, YtterTemp, MedelMax, MedelMin, SolkWh FROM TidAxel"
                       " WHERE %1 ORDER BY W")
            .arg(Where));
    while (select.step()) {
        StoredPeriod row;
        row.Recnum = select.columnInt(0);
        row.W = static_cast<std::int32_t>(select.columnInt(1));
        row.TmSW = select.columnText(2).trimmed();
        for (int k = 0; k < 4; ++k)
            row.Values[std::size_t(k)] = select.columnDouble(3 + k);
        rows.push_back(row);
    }
    return rows;
}

// Writes the climate of the rows Rows (and SetDays, when given, as their
// days), and marks the budget out of date: it was drawn up with the climate
// and the days as they were.
void WriteMended(Connection &Conn, const std::vector<StoredPeriod> &Rows,
                 const QString &SetDays = QString())
{
    // SetDays is inserted just before YtterTemp, so it must end in ", ". An empty SetDays leaves
    // the days as they are.
    for (const StoredPeriod &row : Rows)
        Conn.execute(QStringLiteral("UPDATE TidAxel SET %1YtterTemp = ?, MedelMax = ?,"
                                    " MedelMin = ?, SolkWh = ? WHERE Recnum = ?")
                         .arg(SetDays),
                     {row.Values[0], row.Values[1], row.Values[2], row.Values[3],
                      qint64(row.Recnum)});
    // The flag is set once after the loop, whatever the number of rows.
    SetCalcFlag(kBudgetMatrixDue);
}

QString PeriodsOf(const std::vector<StoredPeriod> &Rows)
{
    QStringList periods;
    for (const StoredPeriod &row : Rows)
        periods << row.TmSW;
    // The rows' period texts joined by ", " fill the %1 of the messages.
    return periods.join(QStringLiteral(", "));
}

// Gives nullopt when no row has code W. This tells a missing neighbour apart from one whose
// climate is all zero.
std::optional<Climate> StoredClimate(Connection &Conn, std::int32_t W)
{
    Statement row = Conn.prepare(
        QStringLiteral("SELECT YtterTemp, MedelMax, MedelMin, SolkWh FROM TidAxel WHERE W = ?"));
    row.bind({W});
    if (!row.step())
        return std::nullopt;
    Climate values{};
    for (int k = 0; k < 4; ++k)
        values[std::size_t(k)] = row.columnDouble(k);
    return values;
}

// Only exact zeros count; any value other than 0 makes the climate stored.
bool AllZero(const Climate &Values)
{
    for (double v : Values)
        if (v != 0)
            return false;
    return true;
}

// Whether the stored climate is Values, as a row of the time axis stores
// them (a float each, in a column of reals).
bool SameClimate(const Climate &Stored, const AxisClimateValues &Values)
{
    // Each value may differ by 1e-4 relative, and by at least 1e-4 absolute, since a float read
    // back as a double is not exact. Example: a value of 250 allows 0.025, and a value of 0.2
    // allows 1e-4.
    const Climate values{Values.YtterTemp, Values.MedelMax, Values.MedelMin, Values.SolkWh};
    for (std::size_t k = 0; k < 4; ++k)
        if (std::fabs(Stored[k] - values[k]) > 1e-4 * std::max(1.0, std::fabs(values[k])))
            return false;
    return true;
}

} // namespace

namespace {

class Week53Mend : public OpeningMend {
public:
    explicit Week53Mend(std::function<bool()> ReadClimateFile)
        : readClimateFile_(std::move(ReadClimateFile))
    {}

    bool Find(Connection &Conn) override
    {
        // Cleared first, so a Find that answers false leaves Write and Told with no rows.
        weeks_.clear();
        if (Gnd.PeriodsPerYear != 53)
            return false;
        // Week-53 rows with a day count of 0 or null are the ones to mend. Each gets seven days in
        // Write, whatever happens to its climate.
        weeks_ = StoredPeriods(Conn, QStringLiteral("W % 65536 = 53 AND COALESCE(PerLgd, 0) = 0"));
        // The new climate of each week is settled before anything is
        // written: the file is read (and its refusal shown) outside the
        // change.
        std::optional<Climate> ofFile;
        bool fileRead = false;
        for (StoredPeriod &week : weeks_) {
            // A week with any nonzero climate value keeps its climate and has only its days
            // changed.
            if (!AllZero(week.Values))
                continue;
            // Example: W = 2020 shl 16 + 53 gives year 2020, so the neighbours are 2020*65536+52
            // (week 52) and 2021*65536+1 (week 1 of the next year).
            const std::int32_t year = week.W / kYearStep;
            const auto before = StoredClimate(Conn, year * kYearStep + 52);
            const auto after = StoredClimate(Conn, (year + 1) * kYearStep + 1);
            // The mean is taken value by value, and only when both neighbours are on the axis.
            if (before && after) {
                for (std::size_t k = 0; k < 4; ++k)
                    week.Values[k] = ((*before)[k] + (*after)[k]) / 2;
                continue;
            }
            // The file is read at most once per Find, and only when some week lacks a neighbour.
            if (!fileRead) {
                fileRead = true;
                // When the file cannot be read, ofFile stays empty. Such weeks keep their all-zero
                // climate but still get seven days in Write.
                if (readClimateFile_()) {
                    const ClimateRowType row = ClimateOfWeek(53);
                    ofFile = Climate{row.YtterTemp, row.MedelMax, row.MedelMin, row.SolkWh};
                }
            }
            if (ofFile)
                week.Values = *ofFile;
        }
        return !weeks_.empty();
    }
    void Write(Connection &Conn) override
    {
        // The trailing ", " joins the day count in front of the climate columns in WriteMended's
        // update.
        WriteMended(Conn, weeks_, QStringLiteral("PerLgd = 7, "));
    }
    QString Told(bool Written) const override
    {
        // Written chooses between the message sent after the change and the one saying the plan
        // cannot be written. Both list the rows found by Find.
        if (Written)
            return TextInLanguage(
                       "Planens tidsaxel hade vecka %1 med 0 dagar, så att omgångar över nyår "
                       "inte kostade något den veckan. Veckan har nu 7 dagar och, där den "
                       "saknade klimat, medelvärdet av veckorna runt den. Budgeten behöver "
                       "beräknas om.",
                       "The plan's time axis had week %1 with 0 days, so batches over the new "
                       "year cost nothing that week. The week now has 7 days and, where it "
                       "lacked a climate, the mean of the weeks around it. The budget needs to "
                       "be calculated again.")
                .arg(PeriodsOf(weeks_));
        return TextInLanguage("Planens tidsaxel har vecka %1 med 0 dagar, så att omgångar över "
                              "nyår inte kostar något den veckan. Planen kan inte skrivas, och "
                              "veckan står kvar som den är.",
                              "The plan's time axis has week %1 with 0 days, so batches over "
                              "the new year cost nothing that week. The plan cannot be written, "
                              "and the week stands as it is.")
            .arg(PeriodsOf(weeks_));
    }

private:
    std::function<bool()> readClimateFile_;
    std::vector<StoredPeriod> weeks_;
};

class YearEndClimateMend : public OpeningMend {
public:
    explicit YearEndClimateMend(QString ProgramDir) : programDir_(std::move(ProgramDir)) {}

    bool Find(Connection &Conn) override
    {
        mend_.clear();
        // Only month plans (12) and day plans (366) are checked here.
        if (Gnd.PeriodsPerYear != 12 && Gnd.PeriodsPerYear != 366)
            return false;
        // The rows that may have taken the file's end row: December of a
        // month plan, the last days of the years of a day plan (then all 0).
        const std::vector<StoredPeriod> rows = StoredPeriods(
            Conn, Gnd.PeriodsPerYear == 12
                      ? QStringLiteral("W % 65536 = 12")
                      : QStringLiteral("W % 65536 >= 363 AND YtterTemp = 0 AND MedelMax = 0 AND "
                                       "MedelMin = 0 AND SolkWh = 0"));
        // Nothing is mended when there are no candidate rows or the climate file cannot be read.
        if (rows.empty() || !ReadClimateCsvQuietly(programDir_, Gnd.Temperaturfil.str()))
            return false;
        // row is a copy, so the mended values go into mend_ and the vector read from the table is
        // left as stored.
        for (StoredPeriod row : rows) {
            AxisClimateValues old;
            AxisClimateValues now;
            // A row is mended only when it still holds the old year-end climate and the file now
            // gives a different one. It is skipped when either lookup fails, when it never had the
            // old climate, or when it already matches the file.
            if (!OldYearEndClimate(row.W, old) || !SameClimate(row.Values, old)
                || !AxisRowClimate(row.W, row.TmSW, now) || SameClimate(row.Values, now))
                continue;
            row.Values = {now.YtterTemp, now.MedelMax, now.MedelMin, now.SolkWh};
            mend_.push_back(row);
        }
        return !mend_.empty();
    }
    // Only the climate is written; the days are left as they are.
    void Write(Connection &Conn) override { WriteMended(Conn, mend_); }
    QString Told(bool Written) const override
    {
        if (Written)
            return TextInLanguage(
                       "Planens tidsaxel hade i %1 det klimat som tidigare versioner gav slutet "
                       "av året när klimatfilen saknade vecka 53: den tomma veckan räknades som "
                       "0 grader och ingen sol. Perioderna har nu klimatfilens klimat, som nya "
                       "planer får det. Budgeten behöver beräknas om.",
                       "The plan's time axis had in %1 the climate that earlier versions gave "
                       "the end of the year when the climate file lacked week 53: the empty week "
                       "counted as 0 degrees and no sun. The periods now have the climate "
                       "file's climate, as new plans get it. The budget needs to be calculated "
                       "again.")
                .arg(PeriodsOf(mend_));
        return TextInLanguage(
                   "Planens tidsaxel har i %1 det klimat som tidigare versioner gav slutet av "
                   "året när klimatfilen saknade vecka 53: den tomma veckan räknas som 0 grader "
                   "och ingen sol. Planen kan inte skrivas, och perioderna står kvar som de är.",
                   "The plan's time axis has in %1 the climate that earlier versions gave the "
                   "end of the year when the climate file lacked week 53: the empty week counts "
                   "as 0 degrees and no sun. The plan cannot be written, and the periods stand "
                   "as they are.")
            .arg(PeriodsOf(mend_));
    }

private:
    QString programDir_;
    std::vector<StoredPeriod> mend_;
};

} // namespace

// ReadClimateFile is called from Find and answers whether the file was read, before ClimateOfWeek
// is asked for week 53.
std::unique_ptr<OpeningMend> OldWeek53Mend(std::function<bool()> ReadClimateFile)
{
    return std::make_unique<Week53Mend>(std::move(ReadClimateFile));
}

std::unique_ptr<OpeningMend> OldYearEndClimateMend(const QString &ProgramDir)
{
    return std::make_unique<YearEndClimateMend>(ProgramDir);
}

} // namespace brumeo
