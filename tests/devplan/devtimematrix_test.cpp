#include "tests/devplan/laneplan_fixture.h"

#include "devplan/data/devtimematrix.h"

namespace brumeo::test {
namespace {

// Crop ROS with a standard deviation of 3 days around harvest day 100 and
// three development-time rows from the plan's start (one before it).
class DevTimeMatrixTest : public LanePlanTest {
protected:
    void SetUp() override
    {
        LanePlanTest::SetUp();
        plan.Conn().execute(
            QStringLiteral("UPDATE Klt SET Snabbast=100, UtvStdAvik=3, SommarOkn=20"));
        AddDevHeader();
        plan.Conn().execute(QStringLiteral("UPDATE UtvTid SET SimLPLowBound=4"));
        AddDevRow(QStringLiteral("2010-40"), 99, 9, 9);
        AddDevRow(QStringLiteral("2011-10"), 70, 7, 21); // 49 days in the gutters
        AddDevRow(QStringLiteral("2011-11"), 63, 7, 28); // 35
        AddDevRow(QStringLiteral("2011-12"), 77, 7, 21); // 56
    }

    double Header(const char *Column)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM UtvTid").arg(QString::fromLatin1(Column)))
            .toDouble();
    }
};

TEST_F(DevTimeMatrixTest, MatrixRowsAndLpFiguresOfTheCrop)
{
    const auto data = Open<TMarvoData>();
    ASSERT_TRUE(CalcUtvMat(*data, true));
    const auto &mat = plan.Mast().Calc().Lane.UtvMat;
    ASSERT_EQ(mat.size(), 3u); // the row before the plan start's week is left out
    EXPECT_EQ(mat[0].TmSTPkt, QStringLiteral("2011-10"));
    EXPECT_DOUBLE_EQ(mat[0].TidIRannor, 49);
    EXPECT_DOUBLE_EQ(mat[1].StartVecka, 2);
    // 20 gutters * 25 holes / 49 plants = 10.2 trays: 10.
    EXPECT_EQ(Header("BrickorIHus"), 10);
    EXPECT_EQ(Header("MaxRannTid"), 56);
    EXPECT_EQ(Header("MinRannTid"), 35);
    EXPECT_DOUBLE_EQ(Header("KalkLPLowBound"), 10 * 7.0 / 56 / 5);
    EXPECT_DOUBLE_EQ(Header("KalkLPUpBound"), 10 * 7.0 / 35 / 5);
    EXPECT_DOUBLE_EQ(Header("KalkSommOkn"), 60);
    // The derived columns were written back, the one before the plan left.
    EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral("SELECT IFNULL(TidIRannor, '-')||'/'||"
                                                      "IFNULL(SkordeDag, '-') FROM UtvTidRad"
                                                      " ORDER BY TmSTPkt")),
              QStringList({QStringLiteral("-/-"), QStringLiteral("49/66"),
                           QStringLiteral("35/73"), QStringLiteral("56/80")}));
}

// The derived weeks are kept in whole-number columns: a start 66 days
// before week 13 is week 4 (3.57), not a fraction in the grid.
TEST_F(DevTimeMatrixTest, DerivedWeeksAreStoredAsWholeWeeks)
{
    AddDevRow(QStringLiteral("2011-13"), 66, 10, 21);
    const auto data = Open<TMarvoData>();
    ASSERT_TRUE(CalcUtvMat(*data, true));
    EXPECT_EQ(ColumnTexts(plan.Conn(),
                          QStringLiteral("SELECT StartVecka||'/'||UtstVecka||'/'||PlantVecka||'/'||"
                                         "TidIBK||'/'||TidIRannor FROM UtvTidRad"
                                         " WHERE TmSTPkt = '2011-13'")),
              QStringList({QStringLiteral("4/5/8/11/45")}));
}

TEST_F(DevTimeMatrixTest, RefusalsNameTheFaultAndWriteNothing)
{
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"UPDATE UtvTidRad SET UtvInnanRannor=UtvTid WHERE TmSTPkt='2011-11'",
         "Kulturen ROS har en utvecklingsrad utan tid i rännor."},
        {"DELETE FROM UtvTidRad WHERE TmSTPkt>='2011'",
         "Kulturen ROS har inga utvecklingstider från planens start."},
        {"UPDATE Klt SET HusID=NULL", "Bana är ej angiven för denna kultur!"},
        {"UPDATE Klt SET HalPerRanna=0", "Ange antal hål per ränna!"},
        {"UPDATE Klt SET AntPerBratt=0", "Ange antal plantor per brätt!"},
    };
    for (const auto &c : cases) {
        Transaction undo(plan.Conn());
        plan.Conn().execute(QString::fromLatin1(c.sql));
        {
            const auto data = Open<TMarvoData>();
            messages.Clear();
            EXPECT_FALSE(CalcUtvMat(*data, true)) << c.sql;
            ASSERT_EQ(messages.Count(), 1) << c.sql;
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(Header("BrickorIHus"), 0) << c.sql;
        EXPECT_EQ(plan.Conn()
                      .queryValue(QStringLiteral("SELECT COUNT(*) FROM UtvTidRad WHERE"
                                                 " SkordeDag IS NOT NULL"))
                      .toInt(),
                  0)
            << c.sql;
        undo.rollback();
    }
}

// The matrix is recomputed by every batch command of the lane window: a crop
// without a standard deviation gets its LP figures without a seasonal
// increase and no message.
TEST_F(DevTimeMatrixTest, CropWithoutStandardDeviationHasNoSeasonalIncrease)
{
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET UtvStdAvik=0"));
    const auto data = Open<TMarvoData>();
    ASSERT_TRUE(CalcUtvMat(*data, true));
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Header("BrickorIHus"), 10);
    EXPECT_EQ(Header("MinRannTid"), 35);
    for (const UtvMatRow &row : plan.Mast().Calc().Lane.UtvMat) {
        EXPECT_EQ(row.SeasonFactor, 0) << row.TmSTPkt.toStdString();
        EXPECT_DOUBLE_EQ(row.SeasonLowBound, 4) << row.TmSTPkt.toStdString();
    }
}

TEST_F(DevTimeMatrixTest, NormalQuantityIsNeverComputedWithZeroDays)
{
    const auto data = Open<TMarvoData>();
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10"));
    data->TbKlt.Refresh();
    EXPECT_DOUBLE_EQ(CalcNormPlantor(*data, 35), 0.02);
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_DOUBLE_EQ(CalcNormPlantor(*data, 0), 0);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("ROS")));
}

TEST_F(DevTimeMatrixTest, NormalTraysTextByStoredAndByDevelopmentTimes)
{
    const int b = AddBatch(20, 83, 1); // ends in week 2011-12: 77 days, 21 before the gutters
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10, HalPerRanna=40"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET UtvTid=77, BkTid=21 WHERE Recnum=?"), {b});
    const auto data = Open<TMarvoData>();
    // x = 20 * 40 * 7 / 10 = 560; 560 / 56 / 5 = 2.
    EXPECT_EQ(NormalTraysText(*data),
              QStringLiteral("Antal brickor per dag vid 5 skördedagar per vecka: 2,0"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET UtvTid=70, BkTid=21"));
    data->TBHusOmg.Refresh();
    EXPECT_EQ(NormalTraysText(*data),
              QStringLiteral(
                  "Antal brickor per dag vid 5 skördedagar per vecka enl. omgångsdata: 2,3\n\r"
                  "Antal brickor per dag vid 5 skördedagar per vecka enl. utvecklingstider: 2,0"));
    // 10.5 plants per tray count as 10, as in the normal batch size.
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=10.5"));
    data->TbKlt.Refresh();
    EXPECT_TRUE(NormalTraysText(*data).endsWith(QStringLiteral("utvecklingstider: 2,0")))
        << NormalTraysText(*data).toStdString();
}

} // namespace
} // namespace brumeo::test
