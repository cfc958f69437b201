// The budget windows: edits in the month rows mark the budget out of date,
// the navigator's Insert makes the missing rows of the account, and the
// budget settings check their fields and re-time the interest rows.
#include "core/db/schemamodule.h"
#include "core/model/calcstate.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/budform.h"
#include "economy/budsetform.h"
#include "economy/calc/budgetstore.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace brumeo {
namespace {

// A month plan of 2012 and 2013, the budget over 2012; two accounts, the
// second the interest account, with their rows of the budget.
class BudgetFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2012, 1, 24, 12, 1);
        for (const char *konto : {"3010", "8413"})
            plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", konto}, {"KreditTid", 1}});
        Gnd.BudStart = TimeAxis[1].W;
        Gnd.BudEnd = TimeAxis[12].W;
        Gnd.PlanStartMonth = TimeAxis[3].M;
        Gnd.KontoRanta = QStringLiteral("8413");
        Gnd.RanteManader = 12;
        Gnd.RanteManad = 1;
        plan.WriteHeader();
        auto state = std::make_unique<CalcState>();
        ASSERT_TRUE(LoadBudMat(plan.Conn(), state->Budget));
        BudForm = &form;
        DataModule2 = &schema;
    }
    void TearDown() override
    {
        BudForm = nullptr;
        DataModule2 = nullptr;
    }
    int Rows(const char *konto)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM LikvBud WHERE Konto = ?"),
                        {QString::fromLatin1(konto)})
            .toInt();
    }
    QString PaidIn(const char *month)
    {
        return plan.Conn()
            .queryValue(QStringLiteral(
                            "SELECT BetManad FROM LikvBud WHERE Konto = '8413' AND TmSMonth = ?"),
                        {QString::fromLatin1(month)})
            .toString();
    }

    static void Activate(QWidget &window)
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
    }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
    TDataModule2 schema{plan.Conn()};
    TBudForm form;
};

TEST_F(BudgetFormsTest, EditsOfTheMonthRowsMarkTheBudgetOutOfDate)
{
    form.show();
    ASSERT_TRUE(form.TbKpl.Locate(QStringLiteral("Konto"), QStringLiteral("3010")));
    // The rows of an account open on the first budget month.
    EXPECT_EQ(form.TbBudRad.FieldValue(QStringLiteral("TmSMonth")).toString(),
              QStringLiteral("2012-003"));

    ClearCalcFlag(kBudgetMatrixDue);
    form.TbBudRad.Edit();
    form.TbBudRad.FieldByName(QStringLiteral("Fakt")).SetValue(1234.5);
    form.TbBudRad.Post();
    EXPECT_TRUE(IsCalcFlag(kBudgetMatrixDue));
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kBudgetMatrixDue));
    EXPECT_EQ(form.StatusBar1->text(), QStringLiteral("Budget ej beräknad"));
    // So do the payment months made again, in the header written with them.
    ClearCalcFlag(kBudgetMatrixDue);
    WritePlanHeader();
    form.Fixabetalningsmnad1Click();
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kBudgetMatrixDue));

    // Leaving a column marks it too; "Månad" and "Betalning" are passed by.
    ClearCalcFlag(kBudgetMatrixDue);
    form.DBGrid2->setFocus();
    form.DBGrid2->SetSelectedIndex(2);
    EXPECT_EQ(form.DBGrid2->SelectedIndex(), 3);
    EXPECT_TRUE(IsCalcFlag(kBudgetMatrixDue));
    form.DBGrid2->SetSelectedIndex(0);
    EXPECT_EQ(form.DBGrid2->SelectedIndex(), 1);
}

// A payment month that is no month of the time axis would never be paid:
// it is refused naming what was typed, where it is typed and as the row is
// stored, the row kept in edit with its amount; a month of the axis, or no
// month at all (the interest of the axis's last months), is stored.
TEST_F(BudgetFormsTest, APaymentMonthThatIsNoMonthIsRefusedWithTheRowKept)
{
    form.show();
    ASSERT_TRUE(form.TbKpl.Locate(QStringLiteral("Konto"), QStringLiteral("3010")));
    const QString noMonth =
        QStringLiteral("Betalningsmånad %1 är ingen månad. Skriv år och månad: 2026-008.");
    const QString offAxis = QStringLiteral(
        "Betalningsmånad %1 ligger utanför tidsaxeln, som har månaderna 2012-001 till 2013-012.");
    struct Case {
        const char *typed;
        const QString *refusal; // null: stored
    };
    const Case cases[] = {
        {"2012-13", &noMonth},  {"2012-013", &noMonth},  {"2012-000", &noMonth},
        {"maj", &noMonth},      {"2012-0050", &noMonth}, {"2099-005", &offAxis},
        {"2011-012", &offAxis}, {"2012-005", nullptr},   {"2013-012", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        Field &payment = form.TbBudRad.FieldByName(QStringLiteral("BetManad"));
        // Typed into the grid's cell.
        messages.Clear();
        form.TbBudRad.Edit();
        form.TbBudRad.FieldByName(QStringLiteral("Fakt")).SetValue(700);
        if (c.refusal) {
            try {
                payment.SetText(typed);
                ADD_FAILURE() << "taken where typed";
            } catch (const DbError &error) {
                EXPECT_EQ(error.message(), c.refusal->arg(typed));
            }
            EXPECT_NE(payment.AsString(), typed);
        } else {
            payment.SetText(typed);
            form.TbBudRad.Post();
            EXPECT_EQ(messages.Count(), 0);
            EXPECT_EQ(
                plan.Conn()
                    .queryValue(QStringLiteral("SELECT IFNULL(BetManad, '') FROM LikvBud "
                                               "WHERE Recnum = ?"),
                                {form.TbBudRad.FieldByName(QStringLiteral("Recnum")).AsInteger()})
                    .toString(),
                typed);
            continue;
        }
        // Set by code, the row is refused as it is stored.
        if (typed.size() <= 8) {
            payment.SetValue(typed);
            EXPECT_THROW(form.TbBudRad.Post(), SilentAbort);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, c.refusal->arg(typed));
            EXPECT_EQ(form.TbBudRad.State(), DatasetState::Edit);
            EXPECT_EQ(form.TbBudRad.FieldByName(QStringLiteral("Fakt")).AsFloat(), 700);
        }
        form.TbBudRad.Cancel();
    }
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT COUNT(*) FROM LikvBud WHERE BetManad IN "
                                             "('2012-13', '2012-013', '2012-000', 'maj', "
                                             "'2099-005', '2011-012')"))
                  .toInt(),
              0);

    GlobSettings.EngelskText = true;
    form.TbBudRad.Edit();
    form.TbBudRad.FieldByName(QStringLiteral("BetManad")).SetValue(QStringLiteral("2012-13"));
    EXPECT_THROW(form.TbBudRad.Post(), SilentAbort);
    form.TbBudRad.FieldByName(QStringLiteral("BetManad")).SetValue(QStringLiteral("2099-005"));
    EXPECT_THROW(form.TbBudRad.Post(), SilentAbort);
    GlobSettings.EngelskText = false;
    form.TbBudRad.Cancel();
    ASSERT_GE(messages.Count(), 2);
    EXPECT_EQ(messages.Shown()[messages.Shown().size() - 2].text,
              QStringLiteral("Payment month 2012-13 is no month. Write the year and the month: "
                             "2026-008."));
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Payment month 2099-005 lies outside the time axis, which has the "
                             "months 2012-001 to 2013-012."));
}

TEST_F(BudgetFormsTest, InsertMakesTheMissingRowsOfTheAccountNeverABlankRow)
{
    plan.Conn().execute(
        QStringLiteral("DELETE FROM LikvBud WHERE Konto = '3010' AND TmSMonth > '2012-006'"));
    form.show();
    ASSERT_TRUE(form.TbKpl.Locate(QStringLiteral("Konto"), QStringLiteral("3010")));
    EXPECT_EQ(form.TbBudRad.RecordCount(), 6);
    EXPECT_FALSE(form.DBNavigator2->BtnClick(NavigateBtn::Insert));
    EXPECT_EQ(form.TbBudRad.State(), DatasetState::Browse);
    EXPECT_EQ(form.TbBudRad.RecordCount(), 12);
    EXPECT_EQ(Rows("3010"), 12);
    EXPECT_EQ(form.TbBudRad.FieldValue(QStringLiteral("TmSMonth")).toString(),
              QStringLiteral("2012-003"));

    // Down on the last row, or the grid's Insert key, begins no blank row
    // either: a row without its month could never be stored.
    form.TbBudRad.Last();
    form.DBGrid2->setFocus();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Insert}) {
        QTest::keyClick(form.DBGrid2, key);
        EXPECT_EQ(form.TbBudRad.State(), DatasetState::Browse) << key;
        EXPECT_EQ(form.TbBudRad.RecordCount(), 12) << key;
        EXPECT_EQ(form.TbBudRad.FieldValue(QStringLiteral("TmSMonth")).toString(),
                  QStringLiteral("2012-012"))
            << key;
    }
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Rows("3010"), 12);
}

TEST_F(BudgetFormsTest, SettingsCheckTheScheduleAndReTimeTheInterestRowsWhenItChanges)
{
    TBudSetForm settings;
    settings.show();
    Activate(settings);
    ASSERT_EQ(settings.Edit17->text(), QStringLiteral("12"));

    // Closing unchanged leaves the interest rows as they are.
    plan.Conn().execute(QStringLiteral("UPDATE LikvBud SET BetManad = '2099-001'"));
    EXPECT_TRUE(settings.CloseForm());
    EXPECT_EQ(PaidIn("2012-002"), QStringLiteral("2099-001"));

    settings.show();
    Activate(settings);
    for (const char *bad : {"5", "x"}) {
        messages.Clear();
        settings.Edit17->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(settings.CloseForm());
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Månader mellan betalnig måste vara 1,2,3,4,6 eller 12"));
    }
    settings.Edit17->setText(QStringLiteral("3"));
    settings.Edit18->setText(QStringLiteral("13"));
    EXPECT_FALSE(settings.CloseForm());
    EXPECT_EQ(messages.Last().text, QStringLiteral("Månader måste anges mellan 1 och 12"));
    GlobSettings.EngelskText = true;
    EXPECT_FALSE(settings.CloseForm());
    EXPECT_EQ(messages.Last().text, QStringLiteral("The month must be given between 1 and 12"));
    settings.Edit17->setText(QStringLiteral("5"));
    EXPECT_FALSE(settings.CloseForm());
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Months between payments must be 1, 2, 3, 4, 6 or 12"));
    settings.Edit17->setText(QStringLiteral("3"));
    settings.Edit18->setText(QStringLiteral("1"));
    settings.Edit12->setText(QStringLiteral("x"));
    EXPECT_FALSE(settings.CloseForm());
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("x är inget decimaltal. Försök igen! Decimaltecknet är komma."));
    GlobSettings.EngelskText = true;
    EXPECT_FALSE(settings.CloseForm());
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("x is not a decimal number. Try again! The decimal sign is a comma."));
    settings.Edit12->setText(QStringLiteral("3,5"));
    ClearCalcFlag(kBudgetMatrixDue);
    EXPECT_TRUE(settings.CloseForm());
    EXPECT_EQ(PaidIn("2012-002"), QStringLiteral("2012-004"));
    EXPECT_EQ(PaidIn("2012-004"), QStringLiteral("2012-007"));
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_EQ(stored.RanteManader, 3);
    EXPECT_DOUBLE_EQ(stored.ASkattesats, 3.5);
    EXPECT_TRUE(stored.CalcFlags.contains(kBudgetMatrixDue));
}

// Escape gives up what was typed in the settings, the fields showing the
// header again and the window open; a second Escape closes it. Nothing
// typed reaches the plan header.
TEST_F(BudgetFormsTest, EscapeInTheSettingsStoresNothing)
{
    Gnd.ASkattesats = 30;
    plan.WriteHeader();
    TBudSetForm settings;
    settings.show();
    Activate(settings);
    settings.Edit12->setFocus();
    settings.Edit12->selectAll();
    QTest::keyClicks(settings.Edit12, QStringLiteral("12,5"));
    settings.Edit17->setText(QStringLiteral("3"));
    settings.Edit19->setText(QStringLiteral("100000"));
    QTest::keyClick(settings.Edit12, Qt::Key_Escape);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(settings.Edit12->text(), QStringLiteral("30,00"));
    EXPECT_EQ(settings.Edit17->text(), QStringLiteral("12"));
    EXPECT_EQ(settings.Edit19->text(), QStringLiteral("0"));

    settings.Edit19->setText(QStringLiteral("5000"));
    QTest::keyClick(settings.Edit12, Qt::Key_Escape);
    QTest::keyClick(settings.Edit12, Qt::Key_Escape);
    EXPECT_FALSE(settings.isVisible());
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_DOUBLE_EQ(Gnd.ASkattesats, 30);
    EXPECT_EQ(Gnd.IngLikvida, 0);
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_DOUBLE_EQ(stored.ASkattesats, 30);
    EXPECT_EQ(stored.RanteManader, 12);
    EXPECT_EQ(stored.IngLikvida, 0);
}

// The settings show rates to two decimals and the funds whole: closing
// stores what was typed and leaves every other field's stored value as it
// was, never rounded; a VAT period the header cannot hold is refused.
TEST_F(BudgetFormsTest, ClosingTheSettingsStoresWhatWasTypedAndRoundsNothingElse)
{
    Gnd.ASkattesats = 30.125;
    Gnd.RantaLikvida = 1.375;
    Gnd.IngLikvida = 2500.5;
    plan.WriteHeader();
    TBudSetForm settings;
    settings.show();
    Activate(settings);
    ASSERT_EQ(settings.Edit12->text(), QStringLiteral("30,13"));
    settings.Edit13->setText(QStringLiteral("31,425"));
    for (const char *bad : {"70000", "-1"}) {
        messages.Clear();
        settings.Edit14->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(settings.CloseForm()) << bad;
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Momsredovisningsperiodens längd måste vara mellan 0 och 65535."));
    }
    GlobSettings.EngelskText = true;
    EXPECT_FALSE(settings.CloseForm());
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Length of the VAT period must be between 0 and 65535."));
    EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).MomsPeriod, 0);
    settings.Edit14->setText(QStringLiteral("65535"));
    // A rate beyond what the header holds is refused naming its field.
    const struct {
        QLineEdit *edit;
        const char *swedish, *english;
    } rates[] = {
        {settings.Edit12, "A-skattesats", "Income tax rate"},
        {settings.Edit13, "Sociala kostnader inkl AMF", "Social costs incl. insurance"},
        {settings.Edit16, "Ränta på likvida medel", "Interest on liquid funds"},
    };
    for (const auto &rate : rates) {
        const QString before = rate.edit->text();
        rate.edit->setText(QStringLiteral("2000000000000000"));
        EXPECT_FALSE(settings.CloseForm());
        EXPECT_EQ(messages.Last().text,
                  QString::fromUtf8(rate.swedish)
                      + QStringLiteral(" måste vara mellan -1000000000000000 och "
                                       "1000000000000000."));
        GlobSettings.EngelskText = true;
        EXPECT_FALSE(settings.CloseForm());
        GlobSettings.EngelskText = false;
        EXPECT_EQ(messages.Last().text,
                  QString::fromUtf8(rate.english)
                      + QStringLiteral(" must be between -1000000000000000 and "
                                       "1000000000000000."));
        rate.edit->setText(before);
    }
    EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).MomsPeriod, 0);
    EXPECT_TRUE(settings.CloseForm());
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_EQ(stored.MomsPeriod, 65535);
    EXPECT_DOUBLE_EQ(stored.SocialaKostnader, 31.425);
    EXPECT_DOUBLE_EQ(stored.ASkattesats, 30.125);
    EXPECT_DOUBLE_EQ(stored.RantaLikvida, 1.375);
    EXPECT_DOUBLE_EQ(stored.IngLikvida, 2500.5);

    // A field typed over is stored as typed, whatever it showed before.
    settings.show();
    Activate(settings);
    settings.Edit19->setText(QStringLiteral("2600"));
    EXPECT_TRUE(settings.CloseForm());
    EXPECT_DOUBLE_EQ(ReadPlanHeaderFile(plan.HeaderPath()).IngLikvida, 2600);
}

// "Beräkna" computes the months of the budget period: amounts the grower
// typed in a month before the budget start stay; only rows before 2000
// are cleared.
TEST_F(BudgetFormsTest, ComputingKeepsTheAmountsOfMonthsBeforeTheBudget)
{
    Gnd.BudStart = TimeAxis[3].W;
    plan.WriteHeader();
    plan.Conn().execute(QStringLiteral("UPDATE LikvBud SET Fakt = 500, Bet = 400 "
                                       "WHERE Konto = '3010' AND TmSMonth = '2012-001'"));
    plan.Insert(QStringLiteral("LikvBud"), {{"Konto", "3010"},
                                            {"TmSMonth", "1999-012"},
                                            {"Fakt", 70},
                                            {"Bet", 60},
                                            {"BetManad", "2000-001"}});
    form.show();
    form.Button1Click();
    const auto amounts = [this](const char *month) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT Fakt || '/' || Bet FROM LikvBud "
                                       "WHERE Konto = '3010' AND TmSMonth = ?"),
                        {QString::fromLatin1(month)})
            .toString();
    };
    EXPECT_EQ(amounts("2012-001"), QStringLiteral("500.0/400.0"));
    EXPECT_EQ(amounts("1999-012"), QStringLiteral("0.0/0.0"));
}

} // namespace
} // namespace brumeo
