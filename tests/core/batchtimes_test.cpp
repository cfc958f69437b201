// A batch's time points follow one rule wherever they are written: a typed
// period is read one way, the moves lie in the batch, in time order and
// without a gap, and the plan's database holds every write of a batch to it.
#include "core/db/batchtimeguard.h"
#include "core/planfile/globsettings.h"
#include "core/rules/batchtimes.h"
#include "core/time/periodentry.h"
#include "core/time/periodmessages.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// Axes over the new year 2026/27: 2026 has 53 ISO weeks, 2027 52, and
// 2026 is no leap year.
struct AxisCase {
    // The axis kind is given by its periods per year: 53 for weeks, 12 for months, 366 for days.
    const char *name;
    int perYear, year, first, count;
};
// 2026 is given 53 weeks here, so "2026-053" is a real week and "26054" is not.
const AxisCase kWeeks{"weeks", 53, 2026, 20, 40};  // 2026-020 .. 2027-007
const AxisCase kMonths{"months", 12, 2026, 6, 13}; // 2026-006 .. 2027-006
// The days axis counts 366 per year, yet 2026 has only 365 days. Cases "26366" and "2026-366" show
// that a period is judged against its own year's length.
const AxisCase kDays{"days", 366, 2026, 300, 100}; // 2026-300 .. 2027-034

// Each case loads its own axis, so tests mix week, month and day plans freely.
class BatchTimesTest : public ::testing::Test {
protected:
    void Load(const AxisCase &Axis)
    {
        // Both the global period count and the loaded axis are replaced on every call, because
        // cases switch the axis kind one after another.
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(Axis.perYear);
        LoadAxis(Axis.perYear, Axis.year, Axis.first, Axis.count);
    }
    GndGuard gnd;
};

// In the "taken" form the text is trimmed and written out as YYYY-PPP. A blank field, or the bare
// entry mask "    -   ", counts as no period rather than a refusal. A period number past its
// year's count (week 54, month 13, day 366 of 2026) is "no" period. A real period that lies off
// the axis is refused as out of range. When it was typed short it is also named in full, e.g.
// "26013" (2026-013).
TEST_F(BatchTimesTest, ATypedPeriodIsAPeriodOfThePlansAxisOrRefusedNamingFieldAndText)
{
    const struct {
        const AxisCase *axis;
        const char *typed;
        PeriodEntryForm form;
        const char *taken;   // nullptr: refused
        const char *problem; // the start of the refusal
    } cases[] = {
        {&kWeeks, "2026-030", PeriodEntryForm::Full, "2026-030", nullptr},
        {&kWeeks, " 2026-030 ", PeriodEntryForm::Full, "2026-030", nullptr},
        {&kWeeks, "", PeriodEntryForm::Full, "", nullptr},
        {&kWeeks, "    -   ", PeriodEntryForm::Full, "", nullptr},
        {&kWeeks, "26030", PeriodEntryForm::FullOrShort, "2026-030", nullptr},
        {&kWeeks, "26053", PeriodEntryForm::FullOrShort, "2026-053", nullptr},
        {&kWeeks, "27001", PeriodEntryForm::FullOrShort, "2027-001", nullptr},
        {&kWeeks, "26030", PeriodEntryForm::Full, nullptr, "Flytt 1: \"26030\" är ingen vecka"},
        {&kWeeks, "11400", PeriodEntryForm::FullOrShort, nullptr,
         "Flytt 1: \"11400\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP eller ÅÅPPP."},
        {&kWeeks, "26054", PeriodEntryForm::FullOrShort, nullptr, "Flytt 1: \"26054\" är ingen"},
        {&kWeeks, "2027-053", PeriodEntryForm::Full, nullptr, "Flytt 1: \"2027-053\" är ingen"},
        {&kWeeks, "26013", PeriodEntryForm::FullOrShort, nullptr,
         "Flytt 1: \"26013\" (2026-013) ligger utanför planens tidsaxel."},
        {&kWeeks, "2027-020", PeriodEntryForm::Full, nullptr,
         "Flytt 1: 2027-020 ligger utanför planens tidsaxel."},
        {&kWeeks, "2026- 30", PeriodEntryForm::Full, nullptr, "Flytt 1: \"2026- 30\" är ingen"},
        {&kWeeks, "260300", PeriodEntryForm::FullOrShort, nullptr, "Flytt 1: \"260300\" är ingen"},
        {&kMonths, "26012", PeriodEntryForm::FullOrShort, "2026-012", nullptr},
        {&kMonths, "2027-001", PeriodEntryForm::Full, "2027-001", nullptr},
        {&kMonths, "26013", PeriodEntryForm::FullOrShort, nullptr,
         "Flytt 1: \"26013\" är ingen månad"},
        {&kMonths, "26005", PeriodEntryForm::FullOrShort, nullptr, "Flytt 1: \"26005\" (2026-005)"},
        {&kDays, "26365", PeriodEntryForm::FullOrShort, "2026-365", nullptr},
        {&kDays, "27001", PeriodEntryForm::FullOrShort, "2027-001", nullptr},
        {&kDays, "26366", PeriodEntryForm::FullOrShort, nullptr, "Flytt 1: \"26366\" är ingen dag"},
        // A text of no form the field reads is told the forms it reads.
        {&kDays, "2026345", PeriodEntryForm::Full, nullptr,
         "Flytt 1: \"2026345\" är ingen dag i planen. Skriv ÅÅÅÅ-PPP.\n"},
        {&kWeeks, "2026030", PeriodEntryForm::FullOrShort, nullptr,
         "Flytt 1: \"2026030\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP eller ÅÅPPP.\n"},
    };
    // Load runs on every pass because the cases switch between the three axes.
    for (const auto &c : cases) {
        Load(*c.axis);
        const TypedPeriod read =
            ReadTypedPeriod(QString::fromUtf8(c.typed), QStringLiteral("Flytt 1"), c.form);
        SCOPED_TRACE(std::string(c.axis->name) + " \"" + c.typed + "\"");
        // A null "taken" field marks a case that must be refused.
        if (c.taken) {
            EXPECT_FALSE(read.Refused()) << read.Problem.toStdString();
            EXPECT_EQ(read.Text, QString::fromUtf8(c.taken));
        } else {
            // A refused read leaves no text, so a caller cannot take half a value.
            EXPECT_TRUE(read.Text.isEmpty());
            EXPECT_TRUE(read.Problem.startsWith(QString::fromUtf8(c.problem)))
                << read.Problem.toStdString();
            // Every refusal ends with the range of the axis loaded at that moment, whatever the
            // reason for the refusal.
            EXPECT_TRUE(read.Problem.endsWith(AxisRangeText())) << "the axis' range follows";
        }
    }
    // In English, the same words in English alone.
    GlobSettings.EngelskText = true;
    Load(kDays);
    // No form is given here. The expected words name only YYYY-PPP, just as the Full form does in
    // the Swedish case.
    const TypedPeriod english = ReadTypedPeriod(u"2026345", QStringLiteral("Move 1"));
    // The language is reset right after the call and before the check.
    GlobSettings.EngelskText = false;
    // The closing range sentence gives the days axis bounds, 2026-300 to 2027-034.
    EXPECT_EQ(english.Problem, QStringLiteral("Move 1: \"2026345\" is no day of the plan. Write "
                                              "YYYY-PPP.\nThe time axis runs from 2026-300 to "
                                              "2027-034."));
}

// CheckBatchTimes reports one breach. Field is the point at fault and Other the point it is
// measured against. A move may equal the start or the end here. Empty start and end leave only the
// moves to be checked. A gap is charged to the first filled move after an empty one, measured
// against the first empty move: in the five-move case Move5 against Move3.
TEST_F(BatchTimesTest, MovesLieInTheBatchInTimeOrderWithoutAGapOnTheAxis)
{
    using F = BatchTimeField;
    using B = BatchTimeBreach;
    const struct {
        const AxisCase *axis;
        const char *start;
        std::array<const char *, 5> moves;
        const char *end;
        B::Kind what;
        F field;
        // Other is compared only for breaches that involve two points. NotOnAxis names a single
        // field.
        F other;
    } cases[] = {
        {&kWeeks, "2026-050", {}, "2027-005", B::None, F::Start, F::Start},
        {&kWeeks, "2026-050", {"2026-053", "2027-001"}, "2027-005", B::None, F::Start, F::Start},
        {&kWeeks, "2026-050", {"2026-050", "2027-005"}, "2027-005", B::None, F::Start, F::Start},
        {&kWeeks, "", {"2026-052", "2027-001"}, "", B::None, F::Start, F::Start},
        {&kWeeks, "2026-050", {"2026-049"}, "2027-005", B::Before, F::Move1, F::Start},
        {&kWeeks, "2026-050", {"2026-052", "2027-006"}, "2027-005", B::After, F::Move2, F::End},
        {&kWeeks,
         "2026-050",
         {"2027-001", "2026-053"},
         "2027-005",
         B::NotAfter,
         F::Move2,
         F::Move1},
        {&kWeeks,
         "2026-050",
         {"2026-052", "2026-052"},
         "2027-005",
         B::SamePeriod,
         F::Move2,
         F::Move1},
        {&kWeeks, "2026-050", {"", "2026-052"}, "2027-005", B::Gap, F::Move2, F::Move1},
        {&kWeeks,
         "2026-050",
         {"2026-051", "2026-052", "", "", "2027-001"},
         "2027-005",
         B::Gap,
         F::Move5,
         F::Move3},
        {&kWeeks, "2026-050", {"2026-054"}, "2027-005", B::NotOnAxis, F::Move1, F::Move1},
        {&kWeeks, "2026-050", {"2027-020"}, "", B::NotOnAxis, F::Move1, F::Move1},
        {&kWeeks, "2026-010", {}, "2026-030", B::NotOnAxis, F::Start, F::Start},
        {&kWeeks, "2026-050", {}, "2026-049", B::Before, F::End, F::Start},
        {&kMonths, "2026-011", {"2026-012", "2027-001"}, "2027-003", B::None, F::Start, F::Start},
        {&kMonths,
         "2026-011",
         {"2027-001", "2026-012"},
         "2027-003",
         B::NotAfter,
         F::Move2,
         F::Move1},
        {&kDays, "2026-360", {"2026-365", "2027-001"}, "2027-010", B::None, F::Start, F::Start},
        {&kDays,
         "2026-360",
         {"2026-365", "2026-366"},
         "2027-010",
         B::NotOnAxis,
         F::Move2,
         F::Move2},
    };
    for (const auto &c : cases) {
        Load(*c.axis);
        BatchTimes times{QString::fromLatin1(c.start), {}, QString::fromLatin1(c.end)};
        // Moves left out of a case are null pointers in the array and are read as empty texts.
        for (std::size_t i = 0; i < 5; ++i)
            times.Moves[i] = QString::fromLatin1(c.moves[i]);
        const BatchTimeBreach breach = CheckBatchTimes(times);
        SCOPED_TRACE(std::string(c.axis->name) + " " + c.start + " "
                     + (c.moves[0] ? c.moves[0] : "") + " " + (c.moves[1] ? c.moves[1] : "") + " "
                     + c.end);
        // On a mismatch the breach's own words are printed, to show what was found.
        EXPECT_EQ(breach.What, c.what) << BatchTimeBreachWords(breach).toStdString();
        if (c.what != B::None) {
            EXPECT_EQ(breach.Field, c.field);
        }
        // NotOnAxis is skipped, since it has no second point to compare.
        if (c.what != B::None && c.what != B::NotOnAxis) {
            EXPECT_EQ(breach.Other, c.other);
        }
    }
}

// BatchNamed trims the crop code ("ROS " shows as "ROS"). It names the house group only when its
// last argument is true. The refusal is the batch name, a colon, the breach words and a full stop.
TEST_F(BatchTimesTest, ARefusalNamesTheBatchTheFieldAndTheValueInBothLanguages)
{
    Load(kWeeks);
    // Move 2 (2026-034) lies before move 1 (2026-036), so the breach is NotAfter with Field Move2
    // and Other Move1.
    const BatchTimeBreach breach =
        CheckBatchTimes({"2026-030", {"2026-036", "2026-034"}, "2026-040"});
    const QString batch = BatchNamed(QStringLiteral("02"), QStringLiteral("ROS "),
                                     QStringLiteral("26030·26040"), true);
    EXPECT_EQ(BatchTimesRefusal(batch, breach),
              QStringLiteral("Omgång ROS (husgrupp 02) 26030·26040: Flytt 2 2026-034 ligger inte "
                             "efter Flytt 1 2026-036."));
    // The same breach is rendered again in English, this time with the group left out.
    GlobSettings.EngelskText = true;
    EXPECT_EQ(
        BatchTimesRefusal(
            BatchNamed({}, QStringLiteral("ROS"), QStringLiteral("26030·26040"), false), breach),
        QStringLiteral("Batch ROS 26030·26040: Move 2 2026-034 does not lie after Move 1 "
                       "2026-036."));
    // Swedish is restored for the tests that follow.
    GlobSettings.EngelskText = false;
}

// MovesTyped applies two typed texts as moves 1 and 2 over a batch that already has three moves.
// Blanking a move closes up the later moves behind it. Both short and full forms are read. A typed
// move is also checked against move 3, which the user did not type.
TEST_F(BatchTimesTest, TypedMovesCloseUpOverAllFiveMovesAndKeepTheRule)
{
    Load(kWeeks);
    // The start is 2026-030 and the end 2026-040, with moves at 032, 034 and 036.
    const BatchTimes three{"2026-030", {"2026-032", "2026-034", "2026-036"}, "2026-040"};
    const struct {
        const char *typed1, *typed2;
        std::array<const char *, 5> moves; // taken
        bool refused;
    } cases[] = {
        {"26032", "26034", {"2026-032", "2026-034", "2026-036"}, false},
        // Move 1 blanked: the later moves move up, no gap is left.
        {"", "26034", {"2026-034", "2026-036"}, false},
        {"", "", {"2026-036"}, false},
        {"2026-031", "26034", {"2026-031", "2026-034", "2026-036"}, false},
        // Move 1 after move 2, and a move past move 3.
        {"26035", "26034", {}, true},
        {"26032", "26037", {}, true},
        {"11400", "26034", {}, true},
    };
    for (const auto &c : cases) {
        const TypedMoves typed =
            MovesTyped(three, QString::fromLatin1(c.typed1), QString::fromLatin1(c.typed2));
        SCOPED_TRACE(std::string(c.typed1) + "/" + c.typed2);
        // Taken() is false both for an unreadable text ("11400") and for readable moves that break
        // the order. For example, "26035" lies after "26034", and "26037" lies past move 3 at 036.
        EXPECT_EQ(!typed.Taken(), c.refused);
        if (c.refused)
            continue;
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(typed.Moves[i], QString::fromLatin1(c.moves[i])) << i;
    }
    // An unreadable text gives the same reading message as ReadTypedPeriod, under the label "Flytt
    // 1".
    EXPECT_TRUE(MovesTyped(three, QStringLiteral("11400"), {})
                    .Refused.startsWith(QStringLiteral("Flytt 1: \"11400\" är ingen vecka")));
}

// Every phase of a batch holds a period: two moves typed on one period, or
// move 1 typed on the batch's first period, are refused naming the field
// typed and the other point, on plans of weeks (over ISO week 53), months
// and days (over the new year). A first period of the batch's rows before
// its start gives phase 1 its periods; a move emptied takes its phase away.
TEST_F(BatchTimesTest, TypedMovesLeaveNoPhaseWithoutAPeriodOnEveryKindOfPlan)
{
    // The fourth argument is the first time point of the batch's rows. When that point lies before
    // the start (2026-048 against 2026-050), phase 1 already holds periods, so move 1 may be typed
    // on the start. When it equals the start, as in the months case, or is empty, move 1 on the
    // start is refused.
    const struct {
        const AxisCase *axis;
        BatchTimes batch;
        const char *first; // the rows' first time point
        const char *typed1, *typed2;
        const char *refusal; // nullptr: taken
    } cases[] = {
        {&kWeeks, {"2026-050", {"2026-053", "2027-002"}, "2027-005"}, "", "27002", "27002",
         "Flytt 1 2027-002 är samma period som Flytt 2: fasen mellan dem skulle försvinna"},
        {&kWeeks, {"2026-050", {"2026-053", "2027-002"}, "2027-005"}, "", "26053", "26053",
         "Flytt 2 2026-053 är samma period som Flytt 1: fasen mellan dem skulle försvinna"},
        {&kWeeks, {"2026-050", {"2026-053", "2027-002"}, "2027-005"}, "", "26050", "27002",
         "Flytt 1 2026-050 är samma period som Start: fasen mellan dem skulle försvinna"},
        {&kWeeks, {"2026-050", {"2026-053", "2027-002"}, "2027-005"}, "2026-048", "26050",
         "27002", nullptr},
        {&kMonths, {"2026-011", {"2026-012", "2027-002"}, "2027-004"}, "", "27002", "27002",
         "Flytt 1 2027-002 är samma period som Flytt 2: fasen mellan dem skulle försvinna"},
        {&kMonths, {"2026-011", {"2026-012", "2027-002"}, "2027-004"}, "2026-011", "26011",
         "27002",
         "Flytt 1 2026-011 är samma period som Start: fasen mellan dem skulle försvinna"},
        {&kMonths, {"2026-011", {"2026-012", "2027-002"}, "2027-004"}, "", "", "27002", nullptr},
        {&kDays, {"2026-360", {"2026-365", "2027-002"}, "2027-010"}, "", "26365", "26365",
         "Flytt 2 2026-365 är samma period som Flytt 1: fasen mellan dem skulle försvinna"},
        {&kDays, {"2026-360", {"2026-365", "2027-002"}, "2027-010"}, "", "26360", "27002",
         "Flytt 1 2026-360 är samma period som Start: fasen mellan dem skulle försvinna"},
        {&kDays, {"2026-360", {"2026-365", "2027-002"}, "2027-010"}, "", "27001", "27002",
         nullptr},
    };
    // Case-by-case: in the days case, typing 27001 after 2026-360 is taken, because 2026-365 and
    // 2027-001 are separate periods.
    for (const auto &c : cases) {
        Load(*c.axis);
        SCOPED_TRACE(std::string(c.axis->name) + " " + c.typed1 + "/" + c.typed2);
        const TypedMoves typed =
            MovesTyped(c.batch, QString::fromLatin1(c.typed1), QString::fromLatin1(c.typed2),
                       QString::fromLatin1(c.first));
        // Every text in these cases is readable, so the phase rule must come back as a Breach and
        // never as a reading refusal.
        ASSERT_TRUE(typed.Refused.isEmpty()) << typed.Refused.toStdString();
        if (!c.refusal) {
            // A Breach tests as false when there is none.
            EXPECT_FALSE(typed.Breach) << BatchTimeBreachWords(typed.Breach).toStdString();
            continue;
        }
        // The field named first is the one whose value changed. Typing 27002 twice changes only
        // move 1 (move 2 was already 2027-002), so Flytt 1 is named. Typing 26053 twice changes
        // only move 2, so Flytt 2 is named.
        EXPECT_EQ(BatchTimeBreachWords(typed.Breach), QString::fromUtf8(c.refusal));
    }
    // The same in English.
    Load(kWeeks);
    GlobSettings.EngelskText = true;
    // This repeats case 0 in English: both moves are typed as 27002.
    EXPECT_EQ(BatchTimeBreachWords(MovesTyped(cases[0].batch, QStringLiteral("27002"),
                                              QStringLiteral("27002"))
                                       .Breach),
              QStringLiteral("Move 1 2027-002 is the same period as Move 2: the phase between "
                             "them would vanish"));
    // Swedish is restored for the tests that follow.
    GlobSettings.EngelskText = false;
}

// The plan's database holds every write of a batch to the rule, whoever
// writes it: the statement fails whole and names the batch.
class BatchTimeGuardTest : public ::testing::Test {
protected:
    // ROS exists in the default lane and in lane "02", while TUL exists in one lane only. Refusals
    // of ROS batches therefore name the house group ("husgrupp 0"), and refusals of TUL do not.
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 60);
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddCrop({.HGrupp = QStringLiteral("02"), .IDK = QStringLiteral("ROS")});
        plan.AddCrop({.IDK = QStringLiteral("TUL")});
        // TUL first: a statement over both writes it before it meets ROS.
        tul = plan.AddBatch({.IDK = QStringLiteral("TUL"),
                             .TmSStart = QStringLiteral("2011-010"),
                             .TmSSlut = QStringLiteral("2011-020"),
                             .TmSDel1 = QStringLiteral("2011-012")});
        // ROS is inserted after TUL, with move 1 at 2011-012 and move 2 at 2011-014.
        ros = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                             .TmSStart = QStringLiteral("2011-010"),
                             .TmSSlut = QStringLiteral("2011-020"),
                             .TmSDel1 = QStringLiteral("2011-012"),
                             .TmSDel2 = QStringLiteral("2011-014")});
    }
    // The stored text is trimmed, so padded values compare by their period alone.
    QString Stored(int Recnum, const char *Column)
    {
        return plan.Conn()
            .queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?").arg(QLatin1String(Column)),
                {Recnum})
            .toString()
            .trimmed();
    }
    // Returns the DbError message of a refused statement, or an empty string when the database
    // accepted it.
    QString Refusal(const QString &Sql, const SqlParams &Params = {})
    {
        try {
            plan.Conn().execute(Sql, Params);
        } catch (const DbError &error) {
            return error.message();
        }
        return {};
    }

    FixturePlan plan;
    int ros = 0, tul = 0;
};

TEST_F(BatchTimeGuardTest, AStatementThatBreaksTheRuleChangesNothingAndNamesTheBatch)
{
    // Moving move 1 to 016, past move 2 at 014, is a NotAfter breach. The refusal names the batch
    // by crop, group, and start and end in short form.
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE Omg SET TmSDel1='2011-016' WHERE Recnum=?"), {ros}),
              QStringLiteral("Omgång ROS (husgrupp 0) 11010·11020: Flytt 2 2011-014 ligger inte "
                             "efter Flytt 1 2011-016."))
        << "the lane beside a code two lanes share";
    // The refused update left the stored move untouched.
    EXPECT_EQ(Stored(ros, "TmSDel1"), QStringLiteral("2011-012"));

    // One statement over many batches: refused whole at the batch that
    // breaks it, the batch written before it put back.
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE Omg SET TmSDel1='2011-015'")),
              QStringLiteral("Omgång ROS (husgrupp 0) 11010·11020: Flytt 2 2011-014 ligger inte "
                             "efter Flytt 1 2011-015."));
    // TUL at 015 was valid and was written first. Both values read 012 afterwards, so the whole
    // statement was undone.
    EXPECT_EQ(Stored(tul, "TmSDel1") + u' ' + Stored(ros, "TmSDel1"),
              QStringLiteral("2011-012 2011-012"));
    // Move 1 at 021 lies past the end at 020. TUL shares no code with another lane, so no group is
    // named.
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE Omg SET TmSDel1='2011-021' WHERE Recnum=?"), {tul}),
              QStringLiteral("Omgång TUL 11010·11020: Flytt 1 2011-021 ligger efter Slut "
                             "2011-020."));

    // Inserts are held to it too, and a point off the axis or of no week.
    EXPECT_EQ(Refusal(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, TmSStart, TmSSlut,"
                                     " TmSDel1, TmSDel2) VALUES (9, '0', 'TUL', 'X', '2011-010',"
                                     " '2011-020', NULL, '2011-015')")),
              QStringLiteral("Omgång TUL X: Flytt 2 2011-015 följer på en tom Flytt 1."));
    // An end point that is not on the axis is refused as no period of the axis.
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE Omg SET TmSSlut='2011-054' WHERE Recnum=?"), {tul}),
              QStringLiteral("Omgång TUL 11010·11020: Slut 2011-054 är ingen period på planens "
                             "tidsaxel."));
    // Still two rows: the refused insert added none.
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt(), 2);
}

// The first update is valid and the second puts ROS move 2 before move 1. The second update
// throws, and leaving the scope without commit must undo the first update too.
TEST_F(BatchTimeGuardTest, ACommandInATransactionIsRolledBackWhole)
{
    try {
        Transaction tx(plan.Conn());
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel1='2011-011' WHERE Recnum=?"),
                            {tul});
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel2='2011-011' WHERE Recnum=?"),
                            {ros});
        tx.commit();
        ADD_FAILURE() << "not refused";
    } catch (const DbError &) {}
    // TUL's move 1 is back at 012, so the earlier, accepted update in the transaction was undone.
    EXPECT_EQ(Stored(tul, "TmSDel1"), QStringLiteral("2011-012"));
}

// Reopening the connection leaves it without the guard until GuardBatchWrites runs. This lets the
// test store ROS with move 1 at 016 after move 2 at 014.
TEST_F(BatchTimeGuardTest, OnlyTheTimePointsWrittenAreJudged)
{
    // An earlier version's batch, stored before the guard is set.
    plan.Mast().OpenConn(plan.DatabasePath());
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel1='2011-016' WHERE Recnum=?"), {ros});
    plan.Mast().GuardBatchWrites();
    // The quantity is not a time point, and " 2011-016" equals the stored move once trimmed.
    // Neither is judged, so the already broken order is not charged to this write.
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE Omg SET Antal=5, TmSDel1=' 2011-016' WHERE Recnum=?"),
                      {ros}),
              QString())
        << "its quantity, and a point written again as it reads";
    // A newly written move 2 is judged against the broken move 1 at 016, and 015 does not lie
    // after it.
    EXPECT_NE(Refusal(QStringLiteral("UPDATE Omg SET TmSDel2='2011-015' WHERE Recnum=?"), {ros}),
              QString());
    // Writing 013 puts move 1 back before move 2 at 014, so the write is accepted.
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE Omg SET TmSDel1='2011-013' WHERE Recnum=?"), {ros}),
              QString());
}

} // namespace
} // namespace brumeo::test
