#include "core/db/schemamodule.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "tests/support/dbrows.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

int Code(int year, int number)
{
    return (year << 16) + number;
}

class BudgetRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(dir.file("plan.mdb"), Connection::OpenMode::Create);
        schema = std::make_unique<TDataModule2>(conn);
        schema->CreateTableKpl();
        schema->CreateTableLikvBud();
        conn.execute("INSERT INTO Kontoplan (Konto,KreditTid) VALUES ('2611',2),('3010',0)");
    }
    void TearDown() override { SetTimeAxisCount(0); }

    // A monthly axis of count months from November 2024; the budget period
    // covers its first three months (or all, when shorter).
    void MonthlyAxis(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const int year = i <= 2 ? 2024 : 2025, month = (10 + i - 1) % 12 + 1;
            TimeAxis[i].W = TimeAxis[i].M = Code(year, month);
            TimeAxis[i].TmSW = TimeAxis[i].TmSM = PeriodCodeToText(Code(year, month));
        }
        SetTimeAxisCount(count);
        Gnd.BudStart = TimeAxis[1].W;
        Gnd.BudEnd = TimeAxis[std::min(count, 3)].W;
    }
    QStringList Rows()
    {
        return test::ColumnTexts(conn, "SELECT Konto||' '||TmSMonth||' '||IFNULL(BetManad,'') FROM "
                                       "LikvBud ORDER BY Konto, TmSMonth");
    }
    test::TempDir dir;
    Connection conn;
    std::unique_ptr<TDataModule2> schema;
    test::ScriptedMessages messages;
};

TEST_F(BudgetRows, OneRowPerAccountAndMonthWithThePaymentMonth)
{
    MonthlyAxis(5);
    schema->MakeAllBudLines();
    const QStringList expected{"2611 2024-011 2025-001", "2611 2024-012 2025-002",
                               "2611 2025-001 ",         "3010 2024-011 2024-011",
                               "3010 2024-012 2024-012", "3010 2025-001 2025-001"};
    EXPECT_EQ(Rows(), expected);
    // A second run adds nothing.
    schema->MakeAllBudLines();
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(BudgetRows, PaymentMonthPastTheAxisIsEmpty)
{
    MonthlyAxis(2);
    EXPECT_TRUE(schema->MakeBudLines("2611", 2));
    EXPECT_EQ(Rows(), (QStringList{"2611 2024-011 "}));
}

TEST_F(BudgetRows, BudgetPeriodOffTheAxisIsRefused)
{
    MonthlyAxis(3);
    Gnd.BudEnd = Code(2030, 1);
    schema->MakeAllBudLines();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(messages.Count(), 1);
}

} // namespace
} // namespace brumeo
