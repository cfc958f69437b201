/*
 * Tests the rules for a crop's growing template (Odl) and its rows (OdlR) as the master data
 * enforces them: creating, refusing, browsing, marking and deleting. Each test starts from the
 * CropPlanTest fixture, where the current crop already has a five-row template and a second group
 * holds another template. GoToCropWithoutTemplate adds a crop "NY" with no template and makes it
 * current, so an insert can succeed. The counter Gnd.GNOdl.N and the CropRuleEvents signals show
 * what an insert or delete has done.
 */
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/crops/cropplan_fixture.h"

namespace brumeo::test {
namespace {

class TemplateRulesTest : public CropPlanTest {
protected:
    Dataset &Odl() { return Mast().TbOdl; }
    Dataset &OdlR() { return Mast().TbOdlR; }
    // A crop "NY" of group 1 with six work rows and no template, current.
    void GoToCropWithoutTemplate()
    {
        // Sista is set to 6 to match the six work rows added below, and the test expects six
        // template rows.
        plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("NY"), .Sista = 6});
        for (int r = 1; r <= 6; ++r)
            plan.AddWorkRow(
                {.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("NY"), .RadNr = r});
        // Klt is refreshed first so GoToCrop can find the crop just added.
        Klt().Refresh();
        GoToCrop(QStringLiteral("1"), QStringLiteral("NY"));
        ASSERT_TRUE(Odl().IsEmpty());
    }
    QStringList NewTemplateRows()
    {
        // Each row comes back as RadNr/RefRad/OmgNr/Frm1, with '-' for a null Frm1, e.g.
        // "3/3/1/-".
        return ColumnTexts(
            Conn(), QStringLiteral("SELECT RadNr||'/'||RefRad||'/'||OmgNr||'/'||IFNULL(Frm1,'-')"
                                   " FROM OdlRad WHERE IDK='NY' ORDER BY RadNr"));
    }
};

TEST_F(TemplateRulesTest, ANewTemplateIsStoredAtOnceWithOneEmptyRowPerWorkRow)
{
    GoToCropWithoutTemplate();
    int stored = 0;
    bool created = false;
    form.StoreTemplate = [&](Dataset &) { ++stored; };
    QObject on;
    QObject::connect(&CropEvents(), &CropRuleEvents::TemplateCreated, &on, [&] { created = true; });
    // Seeded at 4 so the expected 5 shows that one insert raises the counter by exactly one.
    Gnd.GNOdl.N = 4;
    Odl().Insert();
    EXPECT_EQ(Odl().State(), DatasetState::Browse);
    EXPECT_EQ(
        ColumnTexts(
            Conn(),
            QStringLiteral(
                "SELECT "
                "HGrupp||'|'||OmgNr||'|'||IDP||'|'||Start||Slut||Bel1b||Bel3s||Del1||Del5||'|'||"
                "HVal||'|'||Antal||'|'||Utfall||'|'||EgnaPlant FROM Odl WHERE IDK='NY'")),
        QStringList{QStringLiteral("1|1||000000||0.0|100.0|0")});
    // Each row refers to the work row of its own number, with OmgNr 1 and no Frm1.
    EXPECT_EQ(NewTemplateRows(),
              (QStringList{"1/1/1/-", "2/2/1/-", "3/3/1/-", "4/4/1/-", "5/5/1/-", "6/6/1/-"}));
    EXPECT_EQ(OdlR().RecordCount(), 6);
    EXPECT_EQ(Gnd.GNOdl.N, 5);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(created);
}

TEST_F(TemplateRulesTest, ATemplateWhoseRowsCannotBeStoredIsNotStoredEither)
{
    GoToCropWithoutTemplate();
    // The trigger aborts every OdlRad insert, so this checks that the template row is rolled back
    // along with its rows.
    Conn().execute(QStringLiteral("CREATE TRIGGER NoTemplateRows BEFORE INSERT ON OdlRad"
                                  " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(Odl().Insert(), DbError);
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Odl WHERE IDK='NY'")).toInt(),
              0);
    EXPECT_TRUE(Odl().IsEmpty());
    EXPECT_EQ(Odl().State(), DatasetState::Browse);
}

TEST_F(TemplateRulesTest, ASecondTemplateIsRefusedInTheLanguageOfTheSettings)
{
    // The fixture's crop already has a template, so each insert raises SilentAbort and leaves only
    // the message.
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        EXPECT_THROW(Odl().Insert(), SilentAbort);
        EXPECT_EQ(messages.Last().text,
                  english
                      ? QStringLiteral("There can only be one growing pattern record for each crop")
                      : QStringLiteral("Endast en odlingsmall kan finnas för varje kultur"));
    }
    // Reset so later tests see the Swedish default.
    GlobSettings.EngelskText = false;
    // Still the fixture's two templates: neither refused insert wrote a row.
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Odl")).toInt(), 2);
    EXPECT_EQ(Odl().State(), DatasetState::Browse);
}

TEST_F(TemplateRulesTest, TemplateRowsAreNeverInsertedByHandAndTheLastIsNeverCurrent)
{
    EXPECT_THROW(OdlR().Insert(), SilentAbort);
    EXPECT_THROW(OdlR().Append(), SilentAbort);
    // The fixture's template has five rows, and neither call added one.
    EXPECT_EQ(OdlR().RecordCount(), 5);

    OdlR().Last();
    EXPECT_EQ(OdlR().FieldByName(QStringLiteral("RadNr")).AsInteger(), 4);
    // Last stops on RadNr 4, not 5, and Next does not move past it.
    OdlR().Next();
    EXPECT_EQ(OdlR().FieldByName(QStringLiteral("RadNr")).AsInteger(), 4);

    // A template of one row keeps it.
    GoToCropWithoutTemplate();
    // Sista 1 gives a one-row template, whose only row can be current.
    Conn().execute(QStringLiteral("UPDATE Klt SET Sista = 1 WHERE IDK='NY'"));
    Klt().Refresh();
    Odl().Insert();
    ASSERT_EQ(OdlR().RecordCount(), 1);
    OdlR().Last();
    EXPECT_EQ(OdlR().FieldByName(QStringLiteral("RadNr")).AsInteger(), 1);
}

TEST_F(TemplateRulesTest, RowsWhoseWorkRowYieldsAreMarkedAndAPostReloadsTheTemplate)
{
    // Only a positive yield marks a row: 25 at row 2 is marked, while NULL at row 3 and 0
    // elsewhere are not.
    Conn().execute(
        QStringLiteral("UPDATE ArbRad SET Skord = CASE RadNr WHEN 2 THEN 25 WHEN 3 THEN NULL"
                       " ELSE 0 END WHERE HGrupp='1'"));
    // The same code in the other group yields at row 1: not this template's.
    Conn().execute(QStringLiteral("UPDATE ArbRad SET Skord = 5 WHERE HGrupp='2' AND RadNr=1"));
    // Work rows are requeried before the template rows so the marks are computed from the new
    // yields.
    Mast().TbArbRad.Requery();
    OdlR().Requery();
    QStringList marks;
    for (int row = 0; row < OdlR().RecordCount(); ++row)
        marks << OdlR().RowValue(row, OdlR().FieldByName(QStringLiteral("Sell"))).toString();
    EXPECT_EQ(marks, (QStringList{"", "s", "", "", ""}));
    EXPECT_EQ(OdlR().RowValue(1, OdlR().FieldByName(QStringLiteral("Mom"))).toString(),
              QStringLiteral("M2"));

    // Set to a known key so the post's reset to "--" can be seen.
    OdlCacheKey = QStringLiteral("ROS");
    OdlR().First();
    OdlR().Edit();
    OdlR().FieldByName(QStringLiteral("Frm2")).SetAsInteger(3);
    OdlR().Post();
    EXPECT_EQ(OdlCacheKey, QStringLiteral("--"));
}

TEST_F(TemplateRulesTest, DeletingTheTemplateTakesItsRowsAndEmptiesTheFormsTemplateFields)
{
    bool cleared = false;
    QObject on;
    QObject::connect(&CropEvents(), &CropRuleEvents::TemplateCleared, &on, [&] { cleared = true; });
    // Seeded at 2, and the delete takes it down to 1.
    Gnd.GNOdl.N = 2;
    Odl().Delete();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(Gnd.GNOdl.N, 1);
    EXPECT_EQ(TemplateRows(), QStringList{});
    // The other group's template keeps all five of its rows.
    EXPECT_EQ(TemplateRows(QStringLiteral("2")).size(), 5);
}

} // namespace
} // namespace brumeo::test
