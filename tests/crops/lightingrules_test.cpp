/*
 * Tests the rules the crop form's lighting dataset TbBel keeps when weeks are typed. A new row is
 * a copy of the current one that waits for its week, and a crop's first row starts at zeros. A
 * week the crop already has is refused by its own message, and a row left without a week is
 * dropped. Values reads the current record and shows Vecka only as '-' or '?', so a test can see
 * whether the new row still lacks its week. Weeks reads the stored rows of ROS in group 1 back
 * from the database.
 */
#include "core/model/planmodel.h"
#include "platform/db/silentabort.h"
#include "tests/crops/cropplan_fixture.h"
#include "tests/support/scriptedmessages.h"

namespace brumeo::test {
namespace {

class LightingRulesTest : public CropPlanTest {
protected:
    Dataset &Bel() { return Mast().TbBel; }
    QString Values()
    {
        QStringList v;
        for (const char *f : {"HGrupp", "IDK", "tim1", "tim2", "CO2tim3", "ppm1", "ppm3"})
            v << Bel().FieldByName(QString::fromLatin1(f)).AsString();
        v << (Bel().FieldByName(QStringLiteral("Vecka")).IsNull() ? QStringLiteral("-")
                                                                  : QStringLiteral("?"));
        return v.join(u' ');
    }
    QStringList Weeks()
    {
        return ColumnTexts(Conn(),
                           QStringLiteral("SELECT Vecka||':'||tim1||':'||ppm1 FROM Belysn"
                                          " WHERE HGrupp='1' AND IDK='ROS' ORDER BY Vecka"));
    }
};

TEST_F(LightingRulesTest, ANewWeekCopiesTheCurrentRowAndWaitsForItsWeek)
{
    // Week 12 gets tim2, CO2tim3 and ppm3, so the copy below can be seen to carry them.
    Conn().execute(QStringLiteral("UPDATE Belysn SET tim2=2, CO2tim3=3, ppm3=400 WHERE Vecka=12"));
    Bel().Refresh();
    ASSERT_TRUE(Bel().Locate(QStringLiteral("Vecka"), 12));
    Bel().Append();
    EXPECT_EQ(Values(), QStringLiteral("1 ROS 16 2 3 800 400 -"));
    Bel().FieldByName(QStringLiteral("Vecka")).SetAsInteger(14);
    // KltCacheKey is set to ROS first, so the "+-" expected after the post shows the post changed
    // it.
    KltCacheKey = QStringLiteral("ROS");
    Bel().Post();
    EXPECT_EQ(Weeks(), (QStringList{"10:14.0:800", "12:16.0:800", "14:16.0:800"}));
    EXPECT_EQ(KltCacheKey, QStringLiteral("+-"));
}

// A week the crop already has is refused naming the week, not by the
// database's key; the row stays as typed, to be given another week.
TEST_F(LightingRulesTest, AWeekTheCropHasIsRefusedNamingTheWeek)
{
    ScriptedMessages messages;
    Bel().Append();
    Bel().FieldByName(QStringLiteral("Vecka")).SetAsInteger(12);
    // The duplicate is refused with SilentAbort after its own message. The row stays in insert or
    // edit, so another week can be typed.
    EXPECT_THROW(Bel().Post(), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("vecka 12 finns redan"));
    EXPECT_NE(Bel().State(), DatasetState::Browse);
    Bel().FieldByName(QStringLiteral("Vecka")).SetAsInteger(13);
    Bel().Post();
    EXPECT_EQ(Bel().RecordCount(), 3);
    // A stored week posted again is its own.
    ASSERT_TRUE(Bel().Locate(QStringLiteral("Vecka"), 12));
    Bel().Edit();
    Bel().FieldByName(QStringLiteral("tim1")).SetAsFloat(9);
    Bel().Post();
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(LightingRulesTest, TheFirstWeekOfACropStartsAtZero)
{
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("NY")});
    Klt().Refresh();
    GoToCrop(QStringLiteral("1"), QStringLiteral("NY"));
    ASSERT_TRUE(Bel().IsEmpty());
    Bel().Insert();
    // Every value of the crop's first row is 0, and Vecka is still empty.
    EXPECT_EQ(Values(), QStringLiteral("1 NY 0 0 0 0 0 -"));
}

TEST_F(LightingRulesTest, ARowLeftWithoutAWeekDisappears)
{
    const QStringList before = Weeks();
    Bel().Append();
    Bel().FieldByName(QStringLiteral("tim2")).SetAsFloat(3);
    // Posting a row without a week drops it instead of storing it, and the dataset returns to
    // Browse with its two weeks.
    Bel().Post();
    EXPECT_EQ(Bel().State(), DatasetState::Browse);
    EXPECT_EQ(Bel().RecordCount(), 2);
    // Leaving it for another row drops it the same way.
    Bel().Append();
    Bel().FieldByName(QStringLiteral("tim2")).SetAsFloat(3);
    // Moving to another row drops the weekless row the same way as a post.
    Bel().First();
    EXPECT_EQ(Bel().State(), DatasetState::Browse);
    EXPECT_EQ(Bel().RecordCount(), 2);
    EXPECT_EQ(Weeks(), before);
}

} // namespace
} // namespace brumeo::test
