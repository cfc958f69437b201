// The work lists: the texts of a work line, the period marks and work
// states of the batches, the weekly work list as a document and as a CSV
// file, and the special work list.

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "print/work/veckoarbetslista.h"
#include "print/work/worklistwalk.h"
#include "print/work/worklistwriters.h"
#include "print/work/worktexts.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QFile>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::CellRows;
using test::PrintFixture;

// ------------------------------------------------------------- texts

// The numbers of a line follow the number format of the language: whole
// plants grouped (a blank in Swedish, a comma in English), hectares with a
// decimal comma or point.
TEST(WorkListTexts, NumbersOfHarvestAndStartRows)
{
    struct Case {
        double value;
        int type;
        const char *swedish, *english;
    };
    // Whole and right-justified in three characters.
    const Case harvest[] = {
        {999.4, 1, "999", "999"},       {1000, 1, "1 000", "1,000"}, {12345, 1, "12 345", "12,345"},
        {7, 1, "  7", "  7"},           {12.5, 1, " 12", " 12"},
    };
    // Thousands of plants written as whole plants; hectares as they stand.
    const Case start[] = {
        {12.5, 1, " 12 500", " 12,500"},
        {1234567.5, 1, " 1 234 567 500", " 1,234,567,500"},
        {0.115, 1, " 115", " 115"},
        {0.0996, 1, " 100", " 100"},
        {0, 1, " 0", " 0"},
        {0.5, 4, " 0,500", " 0.500"},
        {1234.5, 4, " 1 234,500", " 1,234.500"},
    };
    FormatSettings english = FormatSettings::Swedish();
    english.DecimalSeparator = QLatin1Char('.');
    english.ThousandSeparator = QLatin1Char(',');
    for (const bool inEnglish : {false, true}) {
        const FormatSettings previous =
            SetFormatSettings(inEnglish ? english : FormatSettings::Swedish());
        const auto expected = [inEnglish](const Case &c) {
            return QString::fromLatin1(inEnglish ? c.english : c.swedish);
        };
        for (const Case &c : harvest)
            EXPECT_EQ(HarvestNumberText(c.value), expected(c)) << c.value << inEnglish;
        for (const Case &c : start)
            EXPECT_EQ(StartQuantityText(c.value, c.type), expected(c)) << c.value << inEnglish;
        EXPECT_EQ(StartRowText(QStringLiteral(" Plantering "), 12.5, 1),
                  inEnglish ? QStringLiteral("Plantering 12,500 st")
                            : QStringLiteral("Plantering 12 500 st"));
        SetFormatSettings(previous);
    }
}

TEST(WorkListTexts, HarvestOfEveryCropType)
{
    test::SwedishFormatGuard swedish;
    WorkRowType row;
    row.Skord = 0.5;
    row.SkPrest = 100;
    OmgType batch;
    batch.Antal = 10;
    batch.Utfall = 100;
    batch.RelAvk = 0.5;
    struct Case {
        int type;
        const char *text;
        double hours;
    };
    // Quantity: Antal x Utfall x 1000 x Skord / (unit factor x RelAvk);
    // type 5 counts 100 plants per unit.
    const Case cases[] = {
        {1, " 10 000 st", 100},   {2, " 1 000 000 kg", 10000}, {4, " 1 000 kg", 10},
        {5, " 10 000 st", 100},   {8, " 10 000 st", 100},       {0, "", 0},
    };
    for (const Case &c : cases) {
        const HarvestFigures h = CalcHarvestText(row, batch, c.type);
        EXPECT_EQ(h.Text, QString::fromUtf8(c.text)) << c.type;
        EXPECT_DOUBLE_EQ(h.Hours, c.hours) << c.type;
    }
    batch.RelAvk = 0;
    EXPECT_EQ(CalcHarvestText(row, batch, 1).Text, QString());
    EXPECT_EQ(CalcHarvestText(row, batch, 1).Hours, 0);
    batch.RelAvk = 0.5;
    row.Skord = 0;
    EXPECT_EQ(CalcHarvestText(row, batch, 1).Text, QString());
}

TEST(WorkListTexts, TaskTypesAreReadWithBlanksAroundTheNumbers)
{
    struct Case {
        const char *text;
        bool ok;
        std::vector<int> types;
        const char *bad;
    };
    const Case cases[] = {
        {"1, 5", true, {1, 5}, ""},   {"1 ,5", true, {1, 5}, ""}, {" 3 ", true, {3}, ""},
        {"", true, {}, ""},           {"2,300,-1", true, {2}, ""}, {"1,x", false, {}, "x"},
        {"1,2.5", false, {}, "2.5"},
    };
    for (const Case &c : cases) {
        TaskTypeSet types;
        QString bad;
        EXPECT_EQ(ParseTaskTypes(QString::fromLatin1(c.text), types, &bad), c.ok) << c.text;
        TaskTypeSet expected;
        for (int t : c.types)
            expected.set(static_cast<std::size_t>(t));
        EXPECT_EQ(types, expected) << c.text;
        EXPECT_EQ(bad, QString::fromLatin1(c.bad)) << c.text;
    }
    EXPECT_TRUE(NotATaskTypeText(QStringLiteral("x")).contains(QStringLiteral("\"x\"")));
}

TEST(WorkListTexts, CsvFieldsAreQuotedOnlyWhenTheyMustBe)
{
    EXPECT_EQ(CsvField(QStringLiteral("Ros 1")), QStringLiteral("Ros 1"));
    EXPECT_EQ(CsvField(QStringLiteral("A;B")), QStringLiteral("\"A;B\""));
    EXPECT_EQ(CsvField(QStringLiteral("5\" kruka")), QStringLiteral("\"5\"\" kruka\""));
    EXPECT_EQ(CsvField(QStringLiteral("a\nb")), QStringLiteral("\"a\nb\""));
}

TEST(WorkListTexts, NightTemperatures)
{
    EXPECT_EQ(NightTemperatureText(18, -999), QStringLiteral("18°"));
    EXPECT_EQ(NightTemperatureText(20, 18), QStringLiteral("18° >20°"));
}

// ----------------------------------------------------------- fixture

struct RowSpec {
    const char *Mom;
    int MomTyp = 0;
    double Timmar = 0;
    double Skord = 0;
    double SkPrest = 0;
    double Nattemp = 0;
    double RutArb1 = 0, RutArb2 = 0, RutArb3 = 0;
};

// A week plan starting at 2011-010 (20 periods) with houses "A1", "B2",
// "C3", and crops whose work rows the test gives.
class WorkListTest : public ::testing::Test {
protected:
    explicit WorkListTest(const test::PrintAxis &axis = {}) : f(axis)
    {
        f.AddSettingsRows();
        for (const char *name : {"A1", "B2", "C3"})
            f.plan.AddHouse({.ID = QString::fromLatin1(name), .Namn = QString::fromLatin1(name)});
    }

    void Crop(const QString &IDK, int KulturTyp, const std::vector<RowSpec> &rows,
              const QString &Lane = QStringLiteral("0"), bool Vald = false)
    {
        f.plan.AddCrop({.HGrupp = Lane,
                        .IDK = IDK,
                        .Namn = IDK,
                        .KulturTyp = KulturTyp,
                        .Vald = Vald,
                        .Sista = static_cast<int>(rows.size())});
        int r = 0;
        for (const RowSpec &s : rows) {
            f.plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", Lane},
                                                     {"IDK", IDK},
                                                     {"RadNr", ++r},
                                                     {"Mom", QString::fromUtf8(s.Mom)},
                                                     {"MomTyp", s.MomTyp},
                                                     {"Timmar", s.Timmar},
                                                     {"Skord", s.Skord},
                                                     {"SkPrest", s.SkPrest},
                                                     {"NatTemp", s.Nattemp},
                                                     {"RutArb1", s.RutArb1},
                                                     {"RutArb2", s.RutArb2},
                                                     {"RutArb3", s.RutArb3},
                                                     {"AktAntal", 1000}});
        }
        f.plan.Conn().execute(
            QStringLiteral("UPDATE Klt SET RutRub1 = 'Vattning', Rutrub2 = 'Gödsling', "
                           "Rutrub3 = 'Putsning' WHERE IDK = ?"),
            {IDK});
    }

    // A batch standing in house A1, moved to B2 at Del1 and to C3 at Del2,
    // its houses in the slots of its phases; without moves it stands in
    // all three at once.
    void Batch(const QString &IDK, const QString &ID, double Antal, std::vector<QString> times,
               const QString &Del1 = QString(), const QString &Del2 = QString(),
               const QString &Lane = QStringLiteral("0"))
    {
        const bool twoPhases = !Del1.isEmpty() && Del2.isEmpty();
        f.plan.AddBatch({.HGrupp = Lane,
                         .IDK = IDK,
                         .ID = ID,
                         .TmSStart = times.front(),
                         .TmSSlut = times.back(),
                         .TmSDel1 = Del1,
                         .TmSDel2 = Del2,
                         .HVal = twoPhases ? QStringLiteral("1 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 ")
                                           : QStringLiteral("1 0 2 0 3 0 0 0 0 0 0 0 0 0 0 0 "),
                         .Till = twoPhases ? QStringLiteral("0 4") : QStringLiteral("0 2 4"),
                         .Antal = Antal,
                         .RowTimes = times});
    }

    void Load()
    {
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
    }

    void Print(const char *from, const char *to)
    {
        VeckoArbetsLista(*f.form, QString::fromLatin1(from), QString::fromLatin1(to), 11, 1, false,
                         false);
    }

    QStringList AllRows() const { return test::AllCellRows(*f.recorder->Document()); }

    // The CSV file of the weekly work list from one period to another, as
    // written (empty when it could not be read back).
    QByteArray Csv(const char *from, const char *to)
    {
        const QString path = f.programFolder.path() + QStringLiteral("/Arbete.csv");
        VeckoArbetsLista(*f.form, QString::fromLatin1(from), QString::fromLatin1(to), 11, 0, true,
                         true, path);
        QFile written(path);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

    // The rows from the first that starts with Text on.
    QStringList RowsFrom(const QString &Text) const
    {
        const QStringList rows = AllRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].startsWith(Text))
                return rows.mid(i);
        return {};
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
};

// A walk that records nothing: the marks and states alone.
class SilentWriter : public WorkListWriter {
public:
    void StartPeriod(int) override {}
    void Line(const WorkBatchCells &, const WorkLine &) override {}
    void TaskLineEnd(double, double, double) override {}
    void EndPeriod(int, const WorkPeriodSums &) override {}
};

// --------------------------------------------------- marks and states

TEST_F(WorkListTest, MarksFollowTheRowsMovesAndContinuousWork)
{
    Crop(QStringLiteral("ROS"), 1,
         {{"Plantering", 1, 0.5}, {"Skörd", 5, 0, 0.5, 100}, {"Slut", 2}});
    Batch(QStringLiteral("ROS"), QStringLiteral("R1"), 10,
          {QStringLiteral("2011-012"), QStringLiteral("2011-014"), QStringLiteral("2011-018")},
          QStringLiteral("2011-013"));
    Batch(QStringLiteral("ROS"), QStringLiteral("R0"), 0,
          {QStringLiteral("2011-012"), QStringLiteral("2011-014"), QStringLiteral("2011-018")});
    Load();
    SilentWriter silent;
    WorkListWalk walk({}, silent);
    walk.MarkBatches(PeriodTextToIndex(u"2011-012"));
    const int P = PeriodCodeToIndex(Gnd.PlanStart);
    const auto marked = [&](int batch) {
        QStringList periods;
        for (int o = 0; o < WorkPeriodMarks::WindowPeriods; ++o)
            if (walk.Marks().IsWorkMarked(o, batch))
                periods << TimeAxis[static_cast<std::size_t>(P + o)].TmSW;
        return periods.join(QLatin1Char(' '));
    };
    // Rows at 12, 14 and 18; the harvest row marks 14 to 18, both included;
    // the single move marks 13.
    EXPECT_EQ(marked(1),
              QStringLiteral("2011-012 2011-013 2011-014 2011-015 2011-016 2011-017 2011-018"));
    EXPECT_EQ(marked(2), QString());
}

// Half a unit of each crop type, sown in week 12 and harvested in week 14:
// the start row counts in the type's own unit (thousands of plants, m²,
// boxes and bed metres written whole below one thousand, hectares with
// their decimals), in the document and in the CSV file.
TEST_F(WorkListTest, EveryCropTypeStartsAndHarvestsInItsOwnUnit)
{
    const struct {
        int type;
        const char *start;   // the start row's text
        const char *harvest; // the harvest row's text
    } cases[] = {
        {1, "Sådd 500 st", "Skörd 250 st"}, // half of the plants; the rest sell at the end
        {2, "Sådd 500 m²", "Skörd 50 000 kg"},
        {4, "Sådd 0,500 ha", "Skörd  50 kg"},
        {5, "Sådd 500 lådor", "Skörd 500 st"},
        {6, "Sådd 500 sängm", "Skörd 50 000 st"},
    };
    for (const auto &c : cases) {
        const QString code = QStringLiteral("T%1").arg(c.type);
        Crop(code, c.type, {{"Sådd", 1, 0.5}, {"Skörd", 5, 0, 0.5, 100}, {"Slut", 2}});
        Batch(code, code, 0.5,
              {QStringLiteral("2011-012"), QStringLiteral("2011-014"), QStringLiteral("2011-016")});
        EXPECT_EQ(StartRowText(QStringLiteral("Sådd"), 0.5, c.type), QString::fromUtf8(c.start))
            << c.type;
    }
    Load();
    const QString csv = QString::fromLatin1(Csv("2011-012", "2011-016"));
    Print("2011-012", "2011-016");
    const QStringList rows = AllRows();
    for (const auto &c : cases) {
        const QString code = QStringLiteral("T%1").arg(c.type);
        const QString start = QString::fromUtf8(c.start), harvest = QString::fromUtf8(c.harvest);
        const QString line = QStringLiteral(";%1;%1;A1 B2 C3 ;").arg(code);
        EXPECT_TRUE(csv.contains(QStringLiteral("2011-012") + line + QStringLiteral("1;") + start
                                 + QLatin1Char(';')))
            << csv.toStdString();
        EXPECT_TRUE(csv.contains(QStringLiteral("2011-014") + line + QStringLiteral("5;")
                                 + harvest + QLatin1Char(';')))
            << csv.toStdString();
        for (const QString &text : {start, harvest})
            EXPECT_EQ(rows.filter(QStringLiteral("%1 | A1 B2 C3  | %2 |").arg(code, text)).size(), 1)
                << rows.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(WorkListTest, ACropChosenInOneLaneMarksThatLanesBatchesOnly)
{
    // Lanes 1 and 2 each grow ROS; lane 2's is chosen, every group current.
    for (const char *lane : {"1", "2"}) {
        const QString group = QString::fromLatin1(lane);
        Crop(QStringLiteral("ROS"), 1, {{"Plantering", 1, 0.5}, {"Slut", 2}}, group,
             group == u"2");
        Batch(QStringLiteral("ROS"), QStringLiteral("R") + group, 1,
              {QStringLiteral("2011-012"), QStringLiteral("2011-014")}, QString(), QString(),
              group);
    }
    Load();
    SilentWriter silent;
    WorkListChoice choice;
    choice.Alla = false;
    WorkListWalk walk(choice, silent);
    walk.MarkBatches(PeriodTextToIndex(u"2011-012"));
    const int start = PeriodTextToIndex(u"2011-012") - PeriodCodeToIndex(Gnd.PlanStart);
    EXPECT_FALSE(walk.Marks().IsWorkMarked(start, 1));
    EXPECT_TRUE(walk.Marks().IsWorkMarked(start, 2));
}

TEST_F(WorkListTest, WorkUnderWayAtTheFirstPeriodStartsInItsStates)
{
    Crop(QStringLiteral("ROS"), 1,
         {{"Plantering", 1, 0.5}, {"Skörd", 5, 0, 0.5, 100}, {"Slut", 2}});
    Batch(QStringLiteral("ROS"), QStringLiteral("R1"), 10,
          {QStringLiteral("2011-012"), QStringLiteral("2011-014"), QStringLiteral("2011-018")},
          QStringLiteral("2011-013"));
    Load();
    SilentWriter silent;
    WorkListWalk walk({}, silent);
    walk.MarkBatches(PeriodTextToIndex(u"2011-016"));
    EXPECT_TRUE(walk.States().Harvest.Contains(1));
    EXPECT_TRUE(walk.States().Moved1.Contains(1));
    EXPECT_FALSE(walk.States().Moved2.Contains(1));

    WorkListWalk before({}, silent);
    before.MarkBatches(PeriodTextToIndex(u"2011-013"));
    EXPECT_FALSE(before.States().Harvest.Contains(1));
    EXPECT_FALSE(before.States().Moved1.Contains(1));
}

// ------------------------------------------------------- the document

// Rose batch R1 of 10 (type 1): planting at 12 (18°), moved to B2 at 13,
// harvest from 14 (20°) to its end at 18.
class RoseWorkList : public WorkListTest {
protected:
    RoseWorkList()
    {
        Crop(QStringLiteral("ROS"), 1,
             {{"Plantering", 1, 0.5, 0, 0, 18},
              {"Skörd", 5, 0, 0.5, 100, 20},
              {"Slut", 2, 0, 0, 0, 20}});
        Batch(QStringLiteral("ROS"), QStringLiteral("R1"), 10,
              {QStringLiteral("2011-012"), QStringLiteral("2011-014"), QStringLiteral("2011-018")},
              QStringLiteral("2011-013"));
    }
};

TEST_F(RoseWorkList, DocumentListsTasksMovesSalesAndSums)
{
    Print("2011-012", "2011-016");
    EXPECT_EQ(AllRows(),
              QStringList({
                  QStringLiteral("Vecka | Kultur | på odlingsyta | Moment | Tillgång | "
                                 "Kulturarbete | Skördearbete | Temperatur"),
                  QStringLiteral("fast+eget | beräknat   utfall | beräknat   utfall | ändring"),
                  QStringLiteral("2011-012 | ROS | R1 | A1  | Plantering 10 000 st | 5,0 | "
                                 "______ | 18°"),
                  QStringLiteral("SUMMA          | 120,0 | 5,0 | ______ | 0,0 | ______"),
                  QStringLiteral("2011-013 | ROS | R1 | A1  | Flytta till hus  B2 "),
                  QStringLiteral("2011-014 | ROS | R1 | B2  | Skörd 2 500 st | 25,0 | ______ | "
                                 "18° >20°"),
                  QStringLiteral("SUMMA          | 120,0 | 0,0 | ______ | 25,0 | ______"),
                  QStringLiteral("2011-015 | ROS | R1 | B2  | Försäljning 2 500 st | 25,0 | "
                                 "______"),
                  QStringLiteral("SUMMA          | 120,0 | 0,0 | ______ | 25,0 | ______"),
                  QStringLiteral("2011-016 | ROS | R1 | B2  | Försäljning 2 500 st | 25,0 | "
                                 "______"),
                  QStringLiteral("SUMMA          | 120,0 | 0,0 | ______ | 25,0 | ______"),
                  QStringLiteral("SUMMA för perioden  2011-012 - 2011-016 | 480,0 | 5,0 | ______ | "
                                 "75,0 | ______"),
              }));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
    // The columns: period at the left margin, the task after the batch's
    // 85 mm, its culture hours right-aligned in the next 14 mm.
    const PrintPage &page = f.recorder->Document()->pages.front();
    const auto find = [&](const QString &text) -> const PrintObject * {
        for (const PrintObject &o : page.objects)
            if (o.text == text)
                return &o;
        return nullptr;
    };
    const PrintObject *task = find(QStringLiteral("Plantering 10 000 st"));
    const PrintObject *hours = find(QStringLiteral("5,0"));
    ASSERT_TRUE(task && hours);
    EXPECT_DOUBLE_EQ(task->rect.left, 150 + 850);
    EXPECT_DOUBLE_EQ(hours->rect.left, 150 + 850 + 340);
    EXPECT_DOUBLE_EQ(hours->rect.right, 150 + 850 + 340 + 140);
    EXPECT_EQ(hours->Style().alignment, AlignRight);
    // The headings too end at the right margin, none at the paper's edge.
    for (const PrintObject &o : page.objects)
        EXPECT_LE(o.rect.right, PortraitMargins.right + 0.5) << o.text.toStdString();
}

// The rose batch on a week plan over the 2026/27 new year: planted in week
// 52, moved to B2 in week 53, harvested from week 1 of 2027. Week 53 is a
// period like any other, in the document and in the CSV file. By hand: the
// 10 000 plants are harvested over weeks 1 and 2, 5 000 a week at 100 an
// hour, 50,0 hours each; planting takes 0,5 hours a thousand, 5,0.
class NewYearWorkList : public WorkListTest {
protected:
    NewYearWorkList() : WorkListTest({2026, 1, 200, 53, 50, 20})
    {
        Crop(QStringLiteral("ROS"), 1,
             {{"Plantering", 1, 0.5, 0, 0, 18},
              {"Skörd", 5, 0, 0.5, 100, 20},
              {"Slut", 2, 0, 0, 0, 20}});
        Batch(QStringLiteral("ROS"), QStringLiteral("R1"), 10,
              {QStringLiteral("2026-052"), QStringLiteral("2027-001"), QStringLiteral("2027-003")},
              QStringLiteral("2026-053"));
    }
};

TEST_F(NewYearWorkList, WeekFiftyThreeIsWalkedLikeAnyOtherWeek)
{
    Print("2026-052", "2027-002");
    EXPECT_EQ(RowsFrom(QStringLiteral("2026-052")),
              QStringList({
                  QStringLiteral("2026-052 | ROS | R1 | A1  | Plantering 10 000 st | 5,0 | "
                                 "______ | 18°"),
                  QStringLiteral("SUMMA          | 120,0 | 5,0 | ______ | 0,0 | ______"),
                  QStringLiteral("2026-053 | ROS | R1 | A1  | Flytta till hus  B2 "),
                  QStringLiteral("2027-001 | ROS | R1 | B2  | Skörd 5 000 st | 50,0 | ______ | "
                                 "18° >20°"),
                  QStringLiteral("SUMMA          | 120,0 | 0,0 | ______ | 50,0 | ______"),
                  QStringLiteral("2027-002 | ROS | R1 | B2  | Försäljning 5 000 st | 50,0 | "
                                 "______"),
                  QStringLiteral("SUMMA          | 120,0 | 0,0 | ______ | 50,0 | ______"),
                  QStringLiteral("SUMMA för perioden  2026-052 - 2027-002 | 360,0 | 5,0 | ______ | "
                                 "100,0 | ______"),
              }))
        << AllRows().join(QLatin1Char('\n')).toStdString();
    const QStringList lines =
        QString::fromLatin1(Csv("2026-052", "2027-002")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(1), (QStringList{"2026-052;ROS;R1;A1 ;1;Plantering 10 000 st;5,00;;18°;",
                                         "2026-053;ROS;R1;A1 ;0;Flytta till hus  B2 ;;;",
                                         "2027-001;ROS;R1;B2 ;5;Skörd 5 000 st;;50,00;18° >20°;",
                                         "2027-002;ROS;R1;B2 ;9;Försäljning 5 000 st;;50,00;",
                                         ""}))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// The special list of planting and harvest over the new year: week 53
// holds only the move, no chosen task, and is left out.
TEST_F(NewYearWorkList, TheSpecialListPassesOverWeekFiftyThreeWithoutAChosenTask)
{
    SpecialArbetsLista(*f.form, QStringLiteral("2026-052"), QStringLiteral("2027-002"),
                       QStringLiteral("1,5"), 0, 1, false);
    EXPECT_EQ(AllRows().mid(2),
              QStringList({
                  QStringLiteral("2026-052 | ROS | R1 | A1  | Plantering 10 000 st | 5,0 | "
                                 "______ | 18°"),
                  QStringLiteral("2027-001 | ROS | R1 | A1  | Skörd 5 000 st | 50,0 | ______ | "
                                 "18° >20°"),
                  QStringLiteral("SUMMA för perioden  2026-052 - 2027-002 | 5,0 | ______ | 50,0 | "
                                 "______"),
              }))
        << AllRows().join(QLatin1Char('\n')).toStdString();
}

// The rose batch of the new year on a plan of months and on a plan of
// days: the same hand count, each period named as the plan names it.
// Planted 10 000 at 0,5 hours a thousand: 5,0; moved; harvested half a
// period, 5 000 at 100 an hour, in each of the two periods after the new
// year: 50,0 each, 100,0 in all.
TEST(WorkListOfEveryPlanKind, TheNewYearRoseBatchIsCountedAsOnAWeekPlan)
{
    const struct {
        test::PrintAxis axis;
        const char *planted, *moved, *first, *second, *end;
    } kinds[] = {
        {{2026, 1, 60, 12, 10, 12}, "2026-011", "2026-012", "2027-001", "2027-002", "2027-003"},
        {{2026, 1, 800, 366, 355, 20}, "2026-362", "2026-365", "2027-001", "2027-002",
         "2027-003"},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.axis.perYear);
        struct Plan : WorkListTest {
            explicit Plan(const test::PrintAxis &axis) : WorkListTest(axis) {}
            void TestBody() override {}
            using WorkListTest::AllRows;
            using WorkListTest::Batch;
            using WorkListTest::Crop;
            using WorkListTest::Print;
        } plan(k.axis);
        plan.Crop(QStringLiteral("ROS"), 1,
                  {{"Plantering", 1, 0.5, 0, 0, 18},
                   {"Skörd", 5, 0, 0.5, 100, 20},
                   {"Slut", 2, 0, 0, 0, 20}});
        plan.Batch(QStringLiteral("ROS"), QStringLiteral("R1"), 10,
                   {QString::fromLatin1(k.planted), QString::fromLatin1(k.first),
                    QString::fromLatin1(k.end)},
                   QString::fromLatin1(k.moved));
        plan.Print(k.planted, k.second);
        const QString rows = plan.AllRows().join(QLatin1Char('\n'));
        for (const QString &line :
             {QStringLiteral("%1 | ROS | R1 | A1  | Plantering 10 000 st | 5,0 | ______")
                  .arg(k.planted),
              QStringLiteral("%1 | ROS | R1 | A1  | Flytta till hus  B2 ").arg(k.moved),
              QStringLiteral("%1 | ROS | R1 | B2  | Skörd 5 000 st | 50,0 | ______").arg(k.first),
              QStringLiteral("%1 | ROS | R1 | B2  | Försäljning 5 000 st | 50,0 | ______")
                  .arg(k.second),
              QStringLiteral("SUMMA för perioden  %1 - %2 |").arg(k.planted, k.second)})
            EXPECT_TRUE(rows.contains(line)) << line.toStdString() << "\n" << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("| 5,0 | ______ | 100,0 | ______")))
            << rows.toStdString();
    }
}

TEST_F(RoseWorkList, RangeEndingBeforeItsStartHoldsHeadingAndZeroTotal)
{
    Print("2011-016", "2011-012");
    EXPECT_EQ(RowsFrom(QStringLiteral("SUMMA")),
              QStringList({QStringLiteral("SUMMA för perioden  2011-016 - 2011-012 | 0,0 | 0,0 | "
                                          "______ | 0,0 | ______")}));
}

TEST_F(WorkListTest, PeriodWithOnlyTendingGetsItsOwnPeriodLine)
{
    // A batch that stands from before the plan start: its tending in week 7
    // lies before the marked window, so the week has no batch line.
    Crop(QStringLiteral("ROS"), 1, {{"Plantering", 1, 0.5}, {"Slut", 2}});
    f.plan.Conn().execute(
        QStringLiteral("UPDATE ArbRad SET Passning = 0.5 WHERE IDK = 'ROS' AND RadNr = 1"));
    Batch(QStringLiteral("ROS"), QStringLiteral("R1"), 10,
          {QStringLiteral("2011-006"), QStringLiteral("2011-012")});
    Print("2011-007", "2011-007");
    EXPECT_EQ(
        AllRows().mid(2),
        QStringList({QStringLiteral("2011-007"), QStringLiteral("Passning       | 5,0 | ______"),
                     QStringLiteral("SUMMA          | 120,0 | 5,0 | ______ | 0,0 | ______"),
                     QStringLiteral("SUMMA för perioden  2011-007 - 2011-007 | 120,0 | 5,0 | "
                                    "______ | 0,0 | ______")}));
}

TEST_F(WorkListTest, FiftyOneLinesStartANewPageThatRepeatsThePeriod)
{
    Crop(QStringLiteral("ROS"), 1, {{"Plantering", 1, 0.5}, {"Slut", 2}});
    for (int i = 1; i <= 60; ++i)
        Batch(QStringLiteral("ROS"), QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), 1,
              {QStringLiteral("2011-012"), QStringLiteral("2011-020")});
    Print("2011-012", "2011-012");
    const auto &pages = f.recorder->Document()->pages;
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = CellRows(pages[0]);
    const QStringList second = CellRows(pages[1]);
    // Heading rows, then 50 lines; the 51st starts page 2 below its heading
    // with the period repeated.
    EXPECT_EQ(first.size(), 2 + 50);
    EXPECT_TRUE(first.last().startsWith(QStringLiteral("  | ROS | R50"))
                || first.last().startsWith(QStringLiteral("ROS | R50")))
        << first.last().toStdString();
    EXPECT_TRUE(second[2].startsWith(QStringLiteral("2011-012 | ROS | R51")))
        << second[2].toStdString();
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(WorkListTest, ProductionTypeFiveListsTractorHoursWithoutTractorSums)
{
    f.plan.Header().Produktionstyp = 5;
    f.plan.WriteHeader();
    Crop(QStringLiteral("GRAN"), 5, {{"Sådd", 1, 0.2, 0, 0, 0, 0, 0, 1.5}, {"Slut", 2}});
    Batch(QStringLiteral("GRAN"), QStringLiteral("G1"), 4,
          {QStringLiteral("2011-012"), QStringLiteral("2011-020")});
    Print("2011-012", "2011-012");
    const QStringList rows = AllRows();
    EXPECT_EQ(rows[0], QStringLiteral("Vecka | Kultur | i hus | Moment | Tillgång | "
                                      "Kulturarbete | Skördearbete | Traktor"));
    EXPECT_EQ(rows[1],
              QStringLiteral("fast+eget | beräknat   utfall | beräknat   utfall | timmar"));
    EXPECT_EQ(rows[2], QStringLiteral("2011-012 | GRAN | G1 | A1 B2 C3  | Sådd 4 000 lådor | "
                                      "0,8 | ______ | 6,0"));
    EXPECT_EQ(rows.last(), QStringLiteral("SUMMA för perioden  2011-012 - 2011-012 | 120,0 | 0,8 | "
                                          "______ | 0,0 | ______"));
}

// Batches of one, two and three phases, each house in the slots its
// number of phases gives it: every line names the houses the batch stands
// in then, and every move the houses it moves to, in the document and in
// the CSV file alike.
class PhasedWorkList : public WorkListTest {
protected:
    PhasedWorkList()
    {
        Crop(QStringLiteral("SAL"), 1,
             {{"Plantering", 1, 0.5}, {"Glesning", 4, 0.5}, {"Putsning", 4, 0.5}, {"Slut", 2}});
        const std::vector<QString> times{QStringLiteral("2011-012"), QStringLiteral("2011-014"),
                                         QStringLiteral("2011-016"), QStringLiteral("2011-018")};
        Batch(QStringLiteral("SAL"), QStringLiteral("E1"), 1, times);
        Batch(QStringLiteral("SAL"), QStringLiteral("T2"), 1, times, times[1]);
        Batch(QStringLiteral("SAL"), QStringLiteral("D3"), 1, times, times[1], times[2]);
    }

    struct Case {
        const char *ID;
        // Per period 12, 14, 16, 18: the houses of the line and the houses
        // moved to ("" for no move).
        std::array<const char *, 4> houses;
        std::array<const char *, 4> movedTo;
    };
    static constexpr Case kCases[] = {
        {"E1", {"A1 B2 C3", "A1 B2 C3", "A1 B2 C3", "A1 B2 C3"}, {"", "", "", ""}},
        {"T2", {"A1", "A1", "B2", "B2"}, {"", "B2", "", ""}},
        {"D3", {"A1", "A1", "B2", "C3"}, {"", "B2", "C3", ""}},
    };
    static constexpr const char *kPeriods[] = {"2011-012", "2011-014", "2011-016", "2011-018"};
};

TEST_F(PhasedWorkList, EachLineNamesTheHousesOfItsPhaseAndEachMoveItsDestination)
{
    Print("2011-012", "2011-018");
    const QStringList rows = AllRows();
    for (const Case &c : kCases) {
        const QString id = QString::fromLatin1(c.ID);
        for (std::size_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(c.ID + std::string(" ") + kPeriods[p]);
            // The batch's first cells in the period, wherever the period's
            // text stands.
            const QString cells = QStringLiteral("SAL | ") + id + QStringLiteral(" | ")
                                  + QString::fromLatin1(c.houses[p]) + QStringLiteral("  | ");
            QString line;
            bool inPeriod = false;
            for (const QString &row : rows) {
                if (row.startsWith(QString::fromLatin1(kPeriods[p])))
                    inPeriod = true;
                else if (inPeriod && row.startsWith(QStringLiteral("20")))
                    break;
                if (inPeriod && row.contains(QStringLiteral("| ") + id + QStringLiteral(" |"))) {
                    line = row;
                    break;
                }
            }
            EXPECT_TRUE(line.contains(cells)) << line.toStdString();
            const QString move = QStringLiteral("Flytta till hus  ")
                                 + QString::fromLatin1(c.movedTo[p]) + QLatin1Char(' ');
            if (*c.movedTo[p])
                EXPECT_TRUE(line.endsWith(move)) << line.toStdString();
            else
                EXPECT_FALSE(line.contains(QStringLiteral("Flytta"))) << line.toStdString();
        }
    }
}

TEST_F(PhasedWorkList, TheCsvFileNamesTheSameHousesAndMoves)
{
    const QStringList lines =
        QString::fromLatin1(Csv("2011-012", "2011-018")).split(QStringLiteral("\r\n"));
    for (const Case &c : kCases)
        for (std::size_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(c.ID + std::string(" ") + kPeriods[p]);
            const QString start = QString::fromLatin1(kPeriods[p]) + QStringLiteral(";SAL;")
                                  + QString::fromLatin1(c.ID) + QLatin1Char(';')
                                  + QString::fromLatin1(c.houses[p]) + QStringLiteral(" ;");
            QStringList expected;
            // A move is a line of its own before the task, as in the
            // document.
            if (*c.movedTo[p])
                expected << start + QStringLiteral("0;Flytta till hus  ")
                                + QString::fromLatin1(c.movedTo[p]) + QStringLiteral(" ;;;");
            const QStringList found = lines.filter(start);
            ASSERT_EQ(found.size(), expected.size() + 1)
                << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(found.mid(0, expected.size()), expected);
            EXPECT_FALSE(found.back().contains(QStringLiteral("Flytta")));
        }
}

// A move into several houses of long names: the CSV file names them all
// (its fields have no width to keep).
TEST_F(WorkListTest, TheCsvFileNamesEveryHouseMovedTo)
{
    Crop(QStringLiteral("SAL"), 1, {{"Plantering", 1, 0.5}, {"Glesning", 4, 0.5}, {"Slut", 2}});
    f.plan.Conn().execute(QStringLiteral("UPDATE Hus SET Namn = 'Hus ' || ID"));
    const std::vector<QString> times{QStringLiteral("2011-012"), QStringLiteral("2011-014"),
                                     QStringLiteral("2011-016")};
    f.plan.AddBatch({.IDK = QStringLiteral("SAL"),
                     .ID = QStringLiteral("M1"),
                     .TmSStart = times.front(),
                     .TmSSlut = times.back(),
                     .TmSDel1 = times[1],
                     .HVal = QStringLiteral("1 0 0 0 1 2 3 0 0 0 0 0 0 0 0 0 "),
                     .Till = QStringLiteral("0 4 5 6"),
                     .Antal = 1,
                     .RowTimes = times});
    const QString csv = QString::fromLatin1(Csv("2011-012", "2011-016"));
    EXPECT_TRUE(csv.contains(QStringLiteral(";0;Flytta till hus  Hus A1 Hus B2 Hus C3 ;;;")))
        << csv.toStdString();
}

// A move in the batch's start period, whose line is the start row, and one
// in a period without any task of the batch: the CSV file lists each move
// where the document does.
TEST_F(WorkListTest, EveryMoveTheDocumentListsIsInTheCsvFile)
{
    Crop(QStringLiteral("SAL"), 1, {{"Start", 1, 0.5}, {"Glesning", 4, 0.5}, {"Slut", 2}});
    const std::vector<QString> times{QStringLiteral("2011-012"), QStringLiteral("2011-016"),
                                     QStringLiteral("2011-018")};
    struct Case {
        const char *ID, *move, *document, *csv;
    };
    const Case cases[] = {
        {"S1", "2011-012", "2011-012 | SAL | S1 | A1  | Flytta till hus  B2 ",
         "2011-012;SAL;S1;A1 ;0;Flytta till hus  B2 ;;;"},
        {"S2", "2011-014", "2011-014 | SAL | S2 | A1  | Flytta till hus  B2 ",
         "2011-014;SAL;S2;A1 ;0;Flytta till hus  B2 ;;;"},
    };
    for (const Case &c : cases)
        Batch(QStringLiteral("SAL"), QString::fromLatin1(c.ID), 3, times,
              QString::fromLatin1(c.move));
    Print("2011-012", "2011-016");
    const QStringList rows = AllRows();
    const QStringList lines =
        QString::fromLatin1(Csv("2011-012", "2011-016")).split(QStringLiteral("\r\n"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_TRUE(std::ranges::any_of(rows, [&](const QString &row) {
            return row.endsWith(QString::fromLatin1(c.document).section(QStringLiteral(" | "), 1));
        })) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.csv)))
            << lines.join(QLatin1Char('\n')).toStdString();
    }
    // The start row keeps its own line.
    EXPECT_TRUE(lines.contains(QStringLiteral("2011-012;SAL;S1;A1 ;1;Start 3 000 st;1,50;;0°;")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// ----------------------------------------------------------- CSV file

TEST_F(WorkListTest, CsvFileMatchesItsReference)
{
    Crop(QStringLiteral("ROS"), 1,
         {{"Plantering", 1, 0.5, 0, 0, 18},
          {"Skörd", 5, 0, 0.5, 100, 20},
          {"Slut", 2, 0, 0, 0, 20}});
    Batch(QStringLiteral("ROS"), QStringLiteral("R;1"), 10,
          {QStringLiteral("2011-012"), QStringLiteral("2011-014"), QStringLiteral("2011-018")},
          QStringLiteral("2011-014"));
    // Tending between harvest and end.
    f.plan.Conn().execute(
        QStringLiteral("UPDATE ArbRad SET Passning = 0.2 WHERE IDK = 'ROS' AND RadNr = 2"));
    const QByteArray bytes = Csv("2011-012", "2011-016");
    QFile reference(QStringLiteral(BRUMEO_SOURCE_DIR "/tests/print/reference/worklist.csv"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, reference.readAll()) << bytes.toStdString();
    EXPECT_FALSE(f.recorder->Document());
}

TEST_F(RoseWorkList, CsvOfAnEmptyRangeHoldsTheHeaderAndAFailedWriteLeavesNoFile)
{
    EXPECT_EQ(Csv("2011-016", "2011-012"),
              QByteArray("Vecka;Kultur;Omg\xe5ng;Yta;Typ;Arbete;tim;sk.tim;temp\r\n"));

    const QString missing = f.programFolder.path() + QStringLiteral("/saknas/Arbete.csv");
    EXPECT_THROW(VeckoArbetsLista(*f.form, QStringLiteral("2011-012"), QStringLiteral("2011-016"),
                                  11, 0, true, true, missing),
                 std::exception);
    EXPECT_FALSE(QFile::exists(missing));
}

// ------------------------------------------------ special work list

TEST_F(RoseWorkList, SpecialListShowsTheBatchesOfTheChosenTaskTypes)
{
    Crop(QStringLiteral("TOM"), 1, {{"Sådd", 3, 1}, {"Slut", 2}});
    Batch(QStringLiteral("TOM"), QStringLiteral("T1"), 2,
          {QStringLiteral("2011-014"), QStringLiteral("2011-020")});
    SpecialArbetsLista(*f.form, QStringLiteral("2011-012"), QStringLiteral("2011-016"),
                       QStringLiteral(" 5 ,3 "), 0, 1, false);
    const QStringList rows = AllRows();
    // Only period 14 holds rows of types 5 and 3; both batches list every
    // row of that period, and no sales follow in 15 and 16. The move before
    // the listed periods is not known: R1 shows its first phase's houses.
    EXPECT_EQ(rows.mid(2), QStringList({
                               QStringLiteral("2011-014 | ROS | R1 | A1  | Skörd 2 500 st | "
                                              "25,0 | ______ | 18° >20°"),
                               QStringLiteral("TOM | T1 | A1 B2 C3  | Sådd 2 000 st | 2,0 | "
                                              "______ | 0°"),
                               QStringLiteral("SUMMA för perioden  2011-012 - 2011-016 | 2,0 | "
                                              "______ | 25,0 | ______"),
                           }));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(RoseWorkList, SpecialListRefusesATaskTypeThatIsNoNumber)
{
    SpecialArbetsLista(*f.form, QStringLiteral("2011-012"), QStringLiteral("2011-016"),
                       QStringLiteral("1,x"), 0, 1, false);
    EXPECT_FALSE(f.recorder->Document());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Shown().front().text.contains(QStringLiteral("\"x\"")));
}

TEST_F(RoseWorkList, EachListReadsBackFromPdf)
{
    Print("2011-012", "2011-016");
    const QString text =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/w.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Veckoarbetslista")));
    EXPECT_TRUE(text.contains(QStringLiteral("Flytta till hus")));
    EXPECT_TRUE(text.contains(QStringLiteral("18° >20°")));
    EXPECT_TRUE(text.contains(QStringLiteral("SUMMA för perioden")));

    SpecialArbetsLista(*f.form, QStringLiteral("2011-012"), QStringLiteral("2011-016"),
                       QStringLiteral("1"), 0, 1, false);
    const QString special =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/s.pdf"));
    EXPECT_TRUE(special.contains(QStringLiteral("Specialarbetslista 1")));
    EXPECT_TRUE(special.contains(QStringLiteral("Plantering 10 000 st")));
}

} // namespace
} // namespace brumeo
