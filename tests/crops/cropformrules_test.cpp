// What the crop data form decides without its widgets: the checks of
// lighting periods and template rows, the batch filters, units and step
// names, the batch grid's shading and stepping, the phase rows, and the
// move of a crop in the crop order.

#include "crops/rules/cropformrules.h"
#include "crops/rules/formhouses.h"

#include "core/time/timeaxis.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// A week plan whose axis holds the 52 weeks of 2024 and the first of 2025.
class CropFormRulesTest : public ::testing::Test {
protected:
    // Only the TEST_F cases get this axis; the cases written as plain TEST run with no plan at
    // all.
    CropFormRulesTest() { plan.AddTimeAxis(2024, 1, 60); }
    FixturePlan plan;
};

// The expected refusals are compared as whole texts, so a change of wording in the rules must be
// made here too; kNoEnd and kOverlap also serve the template rows.
const QString kOutside = QStringLiteral("Belysningsstart måste ligga inom kulturperioden!");
const QString kNoEnd = QStringLiteral("Belysningsslut måste anges!");
const QString kAfterCrop = QStringLiteral("Belysningen kan ej sluta efter kulturslut!");
const QString kBeforeOn = QStringLiteral("Belysningen kan ej sluta innan den satts på!");
const QString kOverlap = QStringLiteral("Belysningsperioderna kan ej överlappa varandra!");
const QString kUndefined = QStringLiteral("Denna tidpunkt är ej definierad!");

// Fields count the three lighting periods in pairs: an odd field is the start of period
// (field+1)/2 and an even field is its end, so field 2 ends period 1 and field 6 ends period 3, as
// the case notes show. Each case checks one typed point against the other values of the batch, and
// an empty expected text means the point is accepted.
TEST_F(CropFormRulesTest, BatchLightingPeriodsStayInsideTheCropAndApart)
{
    // Crop from week 10 to 30, lit from 12 to 20 and from 22 to 25, with the third period left
    // empty.
    BatchLighting batch;
    batch.Start = QStringLiteral("2024-010");
    batch.End = QStringLiteral("2024-030");
    batch.Begin = {QStringLiteral("2024-012"), QStringLiteral("2024-022"), QString()};
    batch.Stop = {QStringLiteral("2024-020"), QStringLiteral("2024-025"), QString()};
    // Crop bounds are inclusive: week 10 is accepted as a start, while 9 and 31 are refused. A
    // start equal to the previous end counts as overlap (20 in field 3 against the end 20 of
    // period 1), so 21 is the first free start. Week 15 in field 4 both overlaps period 1 and
    // precedes start 22, and it is refused as overlap.
    const struct {
        const char *point;
        int field;
        QString refused;
    } cases[] = {
        {"2024-010", 1, {}}, // the crop's first period
        {"2024-009", 1, kOutside},
        {"2024-031", 1, kOutside},
        {"2024-99x", 1, kUndefined},
        {"", 2, kNoEnd}, // start 1 is set
        {"2024-031", 2, kAfterCrop},
        {"2024-011", 2, kBeforeOn},
        {"2024-030", 2, {}},
        {"2024-020", 3, kOverlap},
        {"2024-021", 3, {}},
        {"2024-031", 4, kAfterCrop},
        {"2024-015", 4, kOverlap},
        {"2024-021", 4, kBeforeOn},
        {"2024-024", 5, kOverlap},
        {"2024-026", 5, {}},
        {"", 6, {}}, // no start 3
        {"2024-023", 6, kOverlap},
    };
    // The streamed point and field name the failing case, since EXPECT_EQ carries on after a
    // mismatch.
    for (const auto &c : cases)
        EXPECT_EQ(CheckBatchLighting(QString::fromLatin1(c.point), c.field, batch), c.refused)
            << c.point << " in field " << c.field;
}

// The programme array holds the values of fields 1 to 5, programme[i] for field i+1, with 0 for an
// empty field. Field 2 needs programme[0] as its start, field 3 compares with the end 9 in
// programme[1], field 4 with the start 12 in programme[2], and field 6 finds start 3 in
// programme[4]. Row 0 is accepted; negative rows are refused.
TEST(CropFormRules, TemplateRowsStayWithinTheWorkRowsAndProgrammesApart)
{
    const QString tooHigh = QStringLiteral("Radnr får ej vara större än antal arbetsrader!");
    const QString tooLow = QStringLiteral("Radnr får ej vara mindre än 1!");
    // Row 4 in field 6 lies both below the end 5 of period 2 and below the start 6 of period 3,
    // and overlap is what is reported.
    const struct {
        const char *row;
        int field;
        std::array<int, 5> programme;
        QString refused;
    } cases[] = {
        {"21", 1, {}, tooHigh},
        {"21", 7, {}, tooHigh},
        {"21", 9, {}, tooHigh},
        {"20", 1, {}, {}},
        {"0", 1, {}, {}},
        {"-1", 1, {}, tooLow}, // no row: a batch timed by it would get no lighting
        {"-3", 7, {}, tooLow}, // nor a start
        {"-1", 8, {1, 2, 0, 0, 0}, tooLow},
        {"", 2, {3, 0, 0, 0, 0}, kNoEnd},
        {"5", 2, {0, 0, 0, 0, 0}, QStringLiteral("Belysningsstart måste anges!")},
        {"12", 3, {1, 9, 0, 0, 0}, {}}, // not below the end of programme 1
        {"9", 3, {1, 9, 0, 0, 0}, {}},  // an end is the row before which it stops
        {"8", 3, {1, 9, 0, 0, 0}, kOverlap},
        {"10", 4, {1, 9, 12, 0, 0}, kBeforeOn},
        {"", 6, {1, 2, 3, 4, 5}, kNoEnd},
        {"4", 6, {1, 2, 3, 5, 6}, kOverlap},
    };
    // 20 is the number of work rows, so 20 passes and 21 is the first row refused in fields 1, 7
    // and 9.
    for (const auto &c : cases)
        EXPECT_EQ(CheckTemplateRow(QString::fromLatin1(c.row), c.field, 20, c.programme), c.refused)
            << c.row << " in field " << c.field;
}

// Group "0" adds no group condition, and group "1 " with a trailing blank still binds the group.
// Current compares a batch's end with the plan start, and Future compares its start. In every case
// here the parameter count equals the placeholders in the text, because the group and the plan
// start are bound rather than written into the SQL.
TEST(CropFormRules, BatchFiltersBindTheGroupAndThePlanStart)
{
    const QString p = QStringLiteral("2024-001");
    const struct {
        BatchFilter filter;
        const char *group;
        const char *sql;
        int params;
    } cases[] = {
        {BatchFilter::All, "0", "SELECT * FROM Omg", 0},
        {BatchFilter::All, "1", "SELECT * FROM Omg WHERE HGrupp = ?", 1},
        {BatchFilter::Current, "0", "SELECT * FROM Omg WHERE TmSSlut >= ?", 1},
        {BatchFilter::Future, "1 ", "SELECT * FROM Omg WHERE HGrupp = ? AND TmSStart >= ?", 2},
    };
    for (const auto &c : cases) {
        const FilterStatement s = BatchFilterStatement(c.filter, QString::fromLatin1(c.group), p);
        EXPECT_EQ(s.Sql, QString::fromLatin1(c.sql));
        // ASSERT_EQ ends the whole test at the first wrong count, not just this case.
        ASSERT_EQ(static_cast<int>(s.Params.size()), c.params);
    }
    // A group that is no plain code stays a value.
    const FilterStatement quoted =
        BatchFilterStatement(BatchFilter::All, QStringLiteral("1' OR '1"), p);
    // The quote characters stay inside the bound value, so the text is the same as for a plain
    // group.
    EXPECT_EQ(quoted.Sql, QStringLiteral("SELECT * FROM Omg WHERE HGrupp = ?"));
}

// Three batches of group 1: one ends exactly in 2024-001, one starts in it, and one ends in
// 2023-050, before the plan. Current keeps the first two because it tests end >= plan start;
// Future keeps only the second; All keeps all three.
TEST_F(CropFormRulesTest, FiltersKeepBatchesEndingOrStartingInTheFirstPlanPeriod)
{
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS")});
    for (const auto &[start, end] :
         {std::pair{"2023-040", "2024-001"}, std::pair{"2024-001", "2024-010"},
          std::pair{"2023-030", "2023-050"}})
        plan.AddBatch({.HGrupp = QStringLiteral("1"),
                       .IDK = QStringLiteral("ROS"),
                       .TmSStart = QString::fromLatin1(start),
                       .TmSSlut = QString::fromLatin1(end)});
    const auto starts = [&](BatchFilter f) {
        const FilterStatement s =
            BatchFilterStatement(f, QStringLiteral("1"), QStringLiteral("2024-001"));
        // ORDER BY is appended to the filter text. This works because none of the filter texts
        // checked above has an ORDER BY of its own, and it fixes the order of the compared lists.
        Statement q = plan.Conn().prepare(s.Sql + QStringLiteral(" ORDER BY TmSStart"));
        q.bind(s.Params);
        QStringList out;
        while (q.step())
            out << q.columnText(8).trimmed();
        return out;
    };
    EXPECT_EQ(starts(BatchFilter::Current), (QStringList{"2023-040", "2024-001"}));
    EXPECT_EQ(starts(BatchFilter::Future), (QStringList{"2024-001"}));
    EXPECT_EQ(starts(BatchFilter::All).size(), 3);
}

// Type 2 gives the superscript m² and type 3 a plain m2. For WorkStepText the second flag selects
// English. In Swedish the fourth flag decides step 9: Skörd when set, Försäljning when not.
// English gives Selling even with it set. Code 0 gives an empty text, and a text that is no known
// code comes back unchanged.
TEST(CropFormRules, UnitsAndStepNamesFollowTypeAndLanguage)
{
    EXPECT_EQ(CropTypeUnit(2), QStringLiteral("1000 m²"));
    EXPECT_EQ(CropTypeUnit(3), QStringLiteral("1000 m2"));
    EXPECT_EQ(CropTypeSalesUnit(8), QStringLiteral("1000 pl sold"));
    // 0, -1 and 9 lie outside both unit tables and give empty texts rather than an error.
    for (int outside : {0, -1, 9}) {
        EXPECT_EQ(CropTypeUnit(outside), QString());
        EXPECT_EQ(CropTypeSalesUnit(outside), QString());
    }
    EXPECT_EQ(WorkStepText(QStringLiteral("9"), false, false, true), QStringLiteral("Skörd"));
    EXPECT_EQ(WorkStepText(QStringLiteral("9"), false, false, false),
              QStringLiteral("Försäljning"));
    EXPECT_EQ(WorkStepText(QStringLiteral("9"), true, false, true), QStringLiteral("Selling"));
    EXPECT_EQ(WorkStepText(QStringLiteral("2x"), true, true, false), QStringLiteral("Sowing"));
    EXPECT_EQ(WorkStepText(QStringLiteral("0"), false, false, false), QString());
    EXPECT_EQ(WorkStepText(QStringLiteral("Vattning"), false, false, false),
              QStringLiteral("Vattning"));
}

// The arguments are batch start, batch end, plan start and plan end. A batch ending before the
// plan is Outside, one ending in the first plan period is Before, one starting in the last plan
// period is still Normal, and one starting after it is Outside again.
TEST(CropFormRules, BatchGridShadesRowsOutsideThePlanningWindow)
{
    const QString p = QStringLiteral("2024-001"), end = QStringLiteral("2024-052");
    EXPECT_EQ(ShadeOfBatch(QStringLiteral("2023-040"), QStringLiteral("2023-052"), p, end),
              BatchShade::Outside);
    EXPECT_EQ(ShadeOfBatch(QStringLiteral("2023-040"), QStringLiteral("2024-001"), p, end),
              BatchShade::Before);
    EXPECT_EQ(ShadeOfBatch(QStringLiteral("2024-052"), QStringLiteral("2025-010"), p, end),
              BatchShade::Normal);
    EXPECT_EQ(ShadeOfBatch(QStringLiteral("2025-001"), QStringLiteral("2025-010"), p, end),
              BatchShade::Outside);
}

// -1 means the step has no target column. Column 8 is kept only with move 1 set and column 10 only
// with move 2, so 8 without move 1 and 10 without move 2 give -1. Column 0 goes to 4, while 5, 7
// and 9 go one column on when both moves are set, and 11 has no target.
TEST(CropFormRules, BatchGridStepsOnlyThroughSizeAndHouseRowsOfItsPhases)
{
    const struct {
        int column;
        bool move1, move2;
        int to;
    } cases[] = {{0, false, false, 4},  {5, true, true, 6},  {7, true, true, 8},
                 {8, false, false, -1}, {8, true, false, 8}, {9, true, true, 10},
                 {10, true, false, -1}, {11, true, true, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(BatchGridColumnStep(c.column, c.move1, c.move2), c.to) << c.column;
}

// A clicked cell keeps its row: a time point stays where it was clicked,
// and a house row of a missing phase goes to the row's end.
TEST(CropFormRules, BatchGridKeepsAClickedCellOnItsRow)
{
    // With the fourth argument set, the column mostly stays. 8 without move 1 and 10 without move
    // 2 go to 11, 9 stays even with no move, and 0 still goes to 4.
    const struct {
        int column;
        bool move1, move2;
        int to;
    } cases[] = {{0, true, true, 4},    {5, true, true, 5},   {7, true, true, 7},
                 {8, false, false, 11}, {8, true, false, 8},  {9, false, false, 9},
                 {10, true, false, 11}, {11, true, true, 11}, {6, true, true, 6}};
    for (const auto &c : cases)
        EXPECT_EQ(BatchGridColumnStep(c.column, c.move1, c.move2, true), c.to) << c.column;
}

// A double click opens a house row of a phase the batch lacks; the houses
// typed there would replace those of its last phase, so they are refused.
TEST(CropFormRules, HousesTypedForAPhaseTheBatchLacksAreRefused)
{
    // one carries Del1 only; two carries Del1 and Del2. Phase 1 is accepted with no moves, phase 2
    // needs Del1 and phase 3 needs Del2, while an empty or blank house text is accepted whatever
    // the moves.
    MovePoints none, one, two;
    one.Del1 = two.Del1 = QStringLiteral("2024-015");
    two.Del2 = QStringLiteral("2024-020");
    const struct {
        int phase;
        const char *text;
        const MovePoints &moves;
        bool refused;
    } cases[] = {{1, "H1", none, false}, {2, "", none, false},   {2, " ", none, false},
                 {2, "H1", none, true},  {2, "H1", one, false},  {3, "H1", one, true},
                 {3, "H1", two, false},  {3, "H1 H2", none, true}};
    // Any non-empty result counts as refused; the exact message texts are checked below.
    for (const auto &c : cases)
        EXPECT_EQ(!MissingPhaseProblem(c.phase, QString::fromLatin1(c.text), c.moves,
                                       QStringLiteral("Flytt 1"), false)
                       .isEmpty(),
                  c.refused)
            << c.phase << " " << c.text;
    // The given label appears twice in the message, and the last argument switches the whole text
    // to English.
    EXPECT_EQ(MissingPhaseProblem(2, QStringLiteral("H1"), none, QStringLiteral("Flytt 1"), false),
              QStringLiteral("Omgången har ingen Flytt 1 och därmed ingen fas för dessa hus. "
                             "Flytt 1 ändras på sidan Omgång."));
    EXPECT_EQ(MissingPhaseProblem(3, QStringLiteral("H1"), one, QStringLiteral("Move 2"), true),
              QStringLiteral("The batch has no Move 2, so it has no phase for these houses. "
                             "Move 2 is changed on the page Batch."));
}

// BatchPhaseRows takes crop start, crop end, the three move points and the number of moves
// allowed. It gives each phase row's start and end as a two-digit year plus the week, so
// "2024-010" shows as "24010".
TEST_F(CropFormRulesTest, PhaseRowsOfBatchAndTemplate)
{
    // With no moves only row 1 is filled, spanning the whole crop.
    const PhaseRows none =
        BatchPhaseRows(QStringLiteral("2024-010"), QStringLiteral("2024-030"), {}, 2);
    EXPECT_EQ(none.Start, (std::array<QString, 3>{"24010", "", ""}));
    EXPECT_EQ(none.End, (std::array<QString, 3>{"24030", "", ""}));
    // One move allowed, a second stored: row 2 runs to the end, row 3 still starts.
    const PhaseRows two =
        BatchPhaseRows(QStringLiteral("2024-010"), QStringLiteral("2024-030"),
                       {QStringLiteral("2024-015"), QStringLiteral("2024-020"), QString()}, 1);
    // Row 1 ends in the period before move 1, so a move in 2024-015 gives 24014.
    EXPECT_EQ(two.End[0], QStringLiteral("24014"));
    EXPECT_EQ(two.Start[1], QStringLiteral("24015"));
    EXPECT_EQ(two.End[1], QStringLiteral("24030"));
    EXPECT_EQ(two.Start[2], QStringLiteral("24020"));
    // The period before a move across the year's end is week 52.
    const PhaseRows year = BatchPhaseRows(QStringLiteral("2024-040"), QStringLiteral("2025-005"),
                                          {QStringLiteral("2025-001"), QString(), QString()}, 2);
    EXPECT_EQ(year.End[0], QStringLiteral("24052"));
    // No days in the first phase (nor in the second): the batch moves on
    // in the period it starts, and such a phase shows no end before its
    // start.
    const PhaseRows empty =
        BatchPhaseRows(QStringLiteral("2024-010"), QStringLiteral("2024-030"),
                       {QStringLiteral("2024-010"), QStringLiteral("2024-010"), QString()}, 2);
    EXPECT_EQ(empty.Start, (std::array<QString, 3>{"24010", "24010", "24010"}));
    EXPECT_EQ(empty.End, (std::array<QString, 3>{"", "", "24030"}));

    // Move 1 at row 5, with 20 work rows and two moves allowed, gives row 1 from 1 to 4 and row 2
    // from 5 to the last row, 20. Row 3 stays empty because its move is 0.
    const PhaseRows tmpl = TemplatePhaseRows({5, 0, 0}, 20, 2);
    EXPECT_EQ(tmpl.Start, (std::array<QString, 3>{"1", "5", ""}));
    EXPECT_EQ(tmpl.End, (std::array<QString, 3>{"4", "20", ""}));
}

// MoveCropInOrder returns the place the crop lands on. The target is the place in front of which
// the crop goes, counted before it leaves its own, so crop 2 moved to 5 lands on 4, a target of 6
// means after the last, and 5 moved to 1 lands on 1. The MAX check shows Rnum stays dense from 1
// to 5.
TEST_F(CropFormRulesTest, CropMoveKeepsTheOrderDenseInOneTransaction)
{
    const auto order = [&] {
        QStringList ids =
            ColumnTexts(plan.Conn(), QStringLiteral("SELECT IDK FROM Klt ORDER BY Rnum"));
        for (QString &id : ids)
            id = id.trimmed();
        return ids;
    };
    const struct {
        int from, to, place;
        QStringList after;
    } cases[] = {
        {2, 5, 4, {"K1", "K3", "K4", "K2", "K5"}}, // in front of the former crop 5
        {2, 6, 5, {"K1", "K3", "K4", "K5", "K2"}}, // last
        {2, 2, 2, {"K1", "K2", "K3", "K4", "K5"}}, // its own place
        {5, 1, 1, {"K5", "K1", "K2", "K3", "K4"}},
    };
    for (const auto &c : cases) {
        // Each case starts over from K1 to K5 on places 1 to 5, so no case depends on the one
        // before.
        plan.Conn().execute(QStringLiteral("DELETE FROM Klt"));
        for (int i = 1; i <= 5; ++i)
            plan.AddCrop(
                {.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("K%1").arg(i), .Rnum = i});
        EXPECT_EQ(MoveCropInOrder(plan.Conn(), c.from, c.to), c.place);
        EXPECT_EQ(order(), c.after) << c.from << " to " << c.to;
        EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT MAX(Rnum) FROM Klt")).toInt(), 5);
    }
    // A failing statement leaves no crop parked.
    plan.Conn().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Rnum ON Klt WHEN NEW.Rnum = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = order();
    EXPECT_ANY_THROW(MoveCropInOrder(plan.Conn(), 1, 5));
    // The order is as before, so all updates of the move are undone together, and no row is left
    // on the value 99999 that the last check looks for.
    EXPECT_EQ(order(), before);
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM Klt WHERE Rnum = 99999"))
                  .toInt(),
              0);
}

} // namespace
} // namespace brumeo::test
