#include "core/rules/housegrouprules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

class HouseGroupRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLanguageTexts(false);
        for (const char *id : {"A", "B", "C"})
            plan_.AddHouse({.ID = QString::fromLatin1(id), .Namn = QStringLiteral("Hus ") + id});
        plan_.AddHouseGroup("1", "Bana ett");
        plan_.AddHouseGroup("2", "Tom");
        plan_.AddGroupMember("1", 2, 1);
        TMastData &m = plan_.Mast();
        m.TbHus.Open();
        m.TbHusGr.Open();
        m.TbHusGHus.Open();
        ASSERT_TRUE(m.TbHusGr.Locate("ID", "1"));
    }
    Dataset &Members() { return plan_.Mast().TbHusGHus; }
    int Count(const QString &group)
    {
        return plan_.Conn()
            .queryValue("SELECT COUNT(*) FROM HusGHus WHERE HusGID=?", {group})
            .toInt();
    }
    // Appends a membership; false when the post was refused.
    bool AddMember(const QVariant &houseNr)
    {
        Members().Append();
        if (!houseNr.isNull())
            Members().FieldByName("HusNr").SetValue(houseNr);
        try {
            Members().Post();
        } catch (const SilentAbort &) {
            return false;
        }
        return true;
    }

    test::FixturePlan plan_;
    test::ScriptedMessages messages_;
};

TEST_F(HouseGroupRulesTest, NewMembersTakeTheGroupAndShowTheirHouse)
{
    ASSERT_TRUE(AddMember(3));
    EXPECT_EQ(Members().FieldByName("HusGID").AsString().trimmed(), "1");
    EXPECT_EQ(Members().FieldByName("HusID").DisplayText(), "C");
    EXPECT_EQ(Members().FieldByName("HusNamn").DisplayText(), "Hus C");
    EXPECT_EQ(Count("1"), 2);

    // The first member of an empty group takes the group's code.
    ASSERT_TRUE(plan_.Mast().TbHusGr.Locate("ID", "2"));
    ASSERT_TRUE(Members().IsEmpty());
    ASSERT_TRUE(AddMember(1));
    EXPECT_EQ(Members().FieldByName("HusGID").AsString().trimmed(), "2");
    EXPECT_EQ(Count("2"), 1);
    EXPECT_EQ(messages_.Count(), 0);
}

TEST_F(HouseGroupRulesTest, DuplicateAndEmptyMembersAreDropped)
{
    EXPECT_FALSE(AddMember(2));
    EXPECT_EQ(messages_.Last().text, "Denna yta finns redan i gruppen. Raden kommer att raderas");
    EXPECT_EQ(Members().State(), DatasetState::Browse);
    EXPECT_EQ(Count("1"), 1);

    messages_.Clear();
    EXPECT_FALSE(AddMember(QVariant()));
    EXPECT_EQ(messages_.Count(), 0);
    EXPECT_EQ(Members().State(), DatasetState::Browse);
    EXPECT_EQ(Count("1"), 1);

    // Editing a row to a house the group already lists is refused; editing
    // a row without changing its house is not.
    ASSERT_TRUE(AddMember(3));
    Members().Edit();
    Members().FieldByName("HusNr").SetAsInteger(2);
    EXPECT_THROW(Members().Post(), SilentAbort);
    EXPECT_EQ(plan_.Conn().queryValue("SELECT COUNT(*) FROM HusGHus WHERE HusNr=3").toInt(), 1);
    Members().Edit();
    Members().FieldByName("Skala").SetAsInteger(2);
    EXPECT_NO_THROW(Members().Post());
    EXPECT_EQ(Count("1"), 2);

    // Another group may list the same house.
    ASSERT_TRUE(plan_.Mast().TbHusGr.Locate("ID", "2"));
    EXPECT_TRUE(AddMember(2));
}

TEST_F(HouseGroupRulesTest, ForeignKeysHoldForGroupsAndHouses)
{
    // A house that a group lists cannot be deleted; a member must name a
    // house; deleting a group deletes its memberships.
    EXPECT_THROW(plan_.Conn().execute("DELETE FROM Hus WHERE Nr=2"), DbError);
    EXPECT_THROW(AddMember(9), DbError);
    Members().Cancel();
    ASSERT_TRUE(plan_.Mast().TbHusGr.Locate("ID", "1"));
    plan_.Mast().TbHusGr.Delete();
    EXPECT_EQ(Count("1"), 0);
}

} // namespace
} // namespace brumeo
