// The months the operating and liquidity budgets print, for seasons that
// start early, in the middle and late in the year, on week, month and day
// plans. A plan gets its budget periods as File > New gives them, then its
// header holds the twelve printed months that earlier versions stored for
// every plan; the printouts cover the plan's own months all the same: from
// the month of its first period through the month of its last.
//
// The months were counted by hand on the test axes (a week belongs to the
// month of its Thursday, a day to its own month); 2026 has 53 weeks.

#include "print/budget/budgetprintouts.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "tests/print/budget/sheetrows.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

struct SeasonCase {
    const char *name;
    test::PrintAxis axis;
    int longestCrop;          // Gnd.MaxKulturLangd
    const char *first, *last; // the first and last printed month
    int months;               // how many
};

// Week axis from 2025-001 (slot of 2026-w: 52 + w, of 2027-w: 105 + w),
// month axis from 2025-001 (2026-m: 12 + m, 2027-m: 24 + m), day axis from
// 2026-250 (2026-d: d - 249; 2027-d: 116 + d).
constexpr test::PrintAxis WeekPlan(int startSlot, int length)
{
    return {2025, 1, 320, 53, startSlot, length};
}
constexpr test::PrintAxis MonthPlan(int startSlot, int length)
{
    return {2025, 1, 72, 12, startSlot, length};
}
constexpr test::PrintAxis DayPlan(int startSlot, int length)
{
    return {2026, 250, 500, 366, startSlot, length};
}

class BudgetSeasons : public ::testing::TestWithParam<SeasonCase> {
protected:
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
};

// The month texts of the month captions of every page, in order, and the
// whole-period amount of account 5010 on the first page.
struct PrintedMonths {
    QStringList months;
    QString wholePeriod;
};

PrintedMonths Printed(const PrintDocument &doc)
{
    PrintedMonths printed;
    for (const PrintPage &page : doc.pages)
        for (const QString &caption : test::RowCells(page, QStringLiteral("MÅNAD")))
            if (caption != QStringLiteral("Hela året"))
                printed.months << caption.left(8);
    if (!doc.pages.empty())
        printed.wholePeriod = test::RowCells(doc.pages[0], QStringLiteral("5010   Hyra")).value(3);
    return printed;
}

QStringList MonthsFromTo(const QString &first, int count)
{
    QStringList out;
    int year = first.left(4).toInt();
    int month = first.mid(5, 3).toInt();
    for (int i = 0; i < count; ++i) {
        out << QStringLiteral("%1-%2").arg(year).arg(month, 3, 10, QLatin1Char('0'));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return out;
}

TEST_P(BudgetSeasons, PrintThePlansOwnMonths)
{
    const SeasonCase &c = GetParam();
    test::PrintFixture f(c.axis);
    GndType &g = f.plan.Header();
    g.MaxKulturLangd = static_cast<std::uint16_t>(c.longestCrop);
    f.plan.WriteHeader();
    DataModule3->SetBudStart(); // as a new plan gets its budget periods
    EXPECT_EQ(Gnd.BudPerioder, c.months);
    Gnd.BudPerioder = 12; // as earlier versions stored every plan
    f.plan.WriteHeader();

    // Rent of 1 a month, invoiced and paid, in every month of the axis: the
    // whole-period column counts the printed months.
    f.plan.Insert(QStringLiteral("Kontoplan"),
                  {{"Konto", "5010"}, {"Namn", "Hyra"}, {"Inbetalning", false}});
    QString month;
    for (int p = 1; p <= TimeAxisCount(); ++p) {
        if (TimeAxis[p].TmSM == month)
            continue;
        month = TimeAxis[p].TmSM;
        f.plan.Insert(QStringLiteral("LikvBud"), {{"Konto", "5010"},
                                                  {"TmSMonth", month},
                                                  {"Fakt", 1.0},
                                                  {"Bet", 1.0},
                                                  {"BetManad", month}});
    }
    DataModule3->ReadAccessData();

    const QStringList expected = MonthsFromTo(QString::fromLatin1(c.first), c.months);
    ASSERT_EQ(expected.last(), QString::fromLatin1(c.last)) << "the case's own count";
    for (const bool liquidity : {false, true}) {
        SCOPED_TRACE(liquidity ? "Likviditetsbudget" : "Resultatbudget");
        if (liquidity)
            Likvidbudget(*f.form, QStringLiteral("per omgång"), false, true, false, 0, true);
        else
            Operatingbudget(*f.form, false, 0, true);
        ASSERT_NE(f.recorder->Document(), nullptr);
        const PrintedMonths printed = Printed(*f.recorder->Document());
        EXPECT_EQ(printed.months, expected);
        EXPECT_EQ(printed.wholePeriod, QString::number(c.months));
        f.form->VPEngine1.CloseDoc();
    }
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(ReadPlanHeaderFile(f.plan.HeaderPath()).BudPerioder, c.months)
        << "the budget run stores the plan's months";
}

INSTANTIATE_TEST_SUITE_P(
    Seasons, BudgetSeasons,
    ::testing::Values(
        SeasonCase{"Weeks2027_001For20", WeekPlan(106, 20), 60, "2027-001", "2027-005", 5},
        SeasonCase{"Weeks2027_001For52", WeekPlan(106, 52), 60, "2027-001", "2027-012", 12},
        SeasonCase{"Weeks2026_027For20", WeekPlan(79, 20), 60, "2026-007", "2026-011", 5},
        SeasonCase{"Weeks2026_027For52", WeekPlan(79, 52), 60, "2026-007", "2027-006", 12},
        // 2026-045 .. 2027-011 (week 53 of 2026 between).
        SeasonCase{"Weeks2026_045For20", WeekPlan(97, 20), 60, "2026-011", "2027-003", 5},
        SeasonCase{"Weeks2026_045For52", WeekPlan(97, 52), 60, "2026-011", "2027-010", 12},
        SeasonCase{"Months2027_001For5", MonthPlan(25, 5), 60, "2027-001", "2027-005", 5},
        SeasonCase{"Months2026_007For12", MonthPlan(19, 12), 60, "2026-007", "2027-006", 12},
        SeasonCase{"Months2026_011For5", MonthPlan(23, 5), 60, "2026-011", "2027-003", 5},
        SeasonCase{"Months2026_011For20", MonthPlan(23, 20), 60, "2026-011", "2028-006", 20},
        // 2026-305 (1 November) .. 2027-079 (20 March).
        SeasonCase{"Days2026_305For140", DayPlan(56, 140), 60, "2026-011", "2027-003", 5},
        // 2026-320 (16 November) with crops of at most 20 days: no month
        // begins in the 10 days before the plan start, and the budget still
        // starts with the plan's first month.
        SeasonCase{"Days2026_320For120", DayPlan(71, 120), 20, "2026-011", "2027-003", 5}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brumeo
