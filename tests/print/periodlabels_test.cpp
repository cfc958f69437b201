// The periods the work lists, the operating budget and the gross-margin
// charts name, on a plan of weeks, of months and of days across the new
// year 2026/27 (2026 has ISO week 53: Monday 28 December 2026 to Sunday
// 3 January 2027). Every label was counted by hand on the calendar: a week
// belongs to the month of its Thursday.

#include "core/db/maindatamodule.h"
#include "core/model/gmresult.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmdisplay.h"
#include "print/budget/budgetprintouts.h"
#include "print/work/veckoarbetslista.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

struct KindCase {
    const char *name;
    test::PrintAxis axis;
    // A batch planted in the last period of 2026 and ended in the first of
    // 2027: the work list's period column and its two rows.
    const char *heading, *planted, *ended;
    // The operating budget's captions of its first six months, over the
    // new year.
    std::vector<const char *> months;
    // A batch over these periods, for the gross-margin charts: the labels
    // of the labour chart and of the sales (and lighting) chart, bar by bar
    // (empty: no label).
    const char *chartFrom, *chartTo;
    std::vector<const char *> labour, sales;
};

void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

// Weeks from 2026-040, months from 2026-010, days from 2026-300 (27
// October); each plan starts at its axis' first period.
const KindCase kCases[] = {
    {"Weeks",
     {2026, 40, 60, 53, 1, 30},
     "Vecka",
     "2026-053",
     "2027-001",
     // Each month its weeks by their Thursdays: week 53 (Thursday 31
     // December) is December's, week 4 (Thursday 28 January) January's.
     {"2026-010   (v. 040-044)", "2026-011   (v. 045-048)", "2026-012   (v. 049-053)",
      "2027-001   (v. 001-004)", "2027-002   (v. 005-008)", "2027-003   (v. 009-012)"},
     "2026-048",
     "2027-011",
     // Week 48 first (a blank), 50 unnamed, 2027 at week 1, then 10.
     {" ", "", "", "", "", "", "2027", "", "", "", "", "", "", "", "", "10", ""},
     {"", "", "50", "", "", "", "", "", "", "", "", "", "", "", "", "10", ""}},
    {"Months",
     {2026, 10, 24, 12, 1, 8},
     "Månad",
     "2026-012",
     "2027-001",
     {"2026-010", "2026-011", "2026-012", "2027-001", "2027-002", "2027-003"},
     "2026-010",
     "2027-003",
     {"okt 2026", "nov", "dec", "jan 2027", "feb", "mar"},
     {"okt", "nov", "dec", "jan", "feb", "mar"}},
    {"Days",
     {2026, 300, 200, 366, 1, 150},
     "Dag",
     "2026-365",
     "2027-001",
     {"2026-010   (27 okt-31 okt)", "2026-011   (1 nov-30 nov)", "2026-012   (1 dec-31 dec)",
      "2027-001   (1 jan-31 jan)", "2027-002   (1 feb-28 feb)", "2027-003   (1 mar-31 mar)"},
     "2026-359",
     "2027-012",
     // 25 December 2026 to 12 January 2027.
     {"25 dec 2026", "", "", "", "", "", "", "1 jan 2027", "", "", "", "", "", "", "", "", "",
      "11 jan", ""},
     {"", "", "", "", "", "", "", "1 jan", "", "", "", "", "", "", "", "", "", "11 jan", ""}},
};

class PeriodLabels : public ::testing::TestWithParam<KindCase> {
protected:
    PeriodLabels() : f(GetParam().axis)
    {
        f.AddSettingsRows();
        f.plan.AddHouse({.ID = QStringLiteral("A1"), .Namn = QStringLiteral("A1")});
        f.plan.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor"), .Sista = 2});
        int r = 0;
        for (const char *task : {"Plantering", "Slut"})
            f.plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", QStringLiteral("0")},
                                                     {"IDK", QStringLiteral("ROS")},
                                                     {"RadNr", ++r},
                                                     {"Mom", QString::fromLatin1(task)},
                                                     {"Timmar", 1.0},
                                                     {"AktAntal", 1000}});
        const QString planted = QString::fromLatin1(GetParam().planted);
        const QString ended = QString::fromLatin1(GetParam().ended);
        f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                         .ID = QStringLiteral("R1"),
                         .TmSStart = planted,
                         .TmSSlut = ended,
                         .HVal = QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                         .Antal = 1,
                         .RowTimes = {planted, ended}});
        DataModule3->ReadAccessData();
    }

    test::PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
};

TEST_P(PeriodLabels, WorkListNamesThePlansPeriods)
{
    const KindCase &c = GetParam();
    const QString planted = QString::fromLatin1(c.planted);
    const QString ended = QString::fromLatin1(c.ended);
    VeckoArbetsLista(*f.form, planted, ended, 11, 1, false, false);
    ASSERT_NE(f.recorder->Document(), nullptr);
    const QStringList rows = test::AllCellRows(*f.recorder->Document());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows[0].startsWith(QString::fromUtf8(c.heading) + QStringLiteral(" | Kultur")))
        << rows[0].toStdString();
    const auto rowOf = [&](const QString &period) {
        for (const QString &row : rows)
            if (row.startsWith(period + QStringLiteral(" | ROS | R1")))
                return row;
        return QString();
    };
    EXPECT_TRUE(rowOf(planted).contains(QStringLiteral("Plantering")))
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rowOf(ended).contains(QStringLiteral("Slut"))) << rows.join(u'\n').toStdString();

    const QString path = f.programFolder.path() + QStringLiteral("/Arbete.csv");
    VeckoArbetsLista(*f.form, planted, ended, 11, 0, true, true, path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(written.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(c.heading) + QStringLiteral(";Kultur;")))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines.filter(planted + QStringLiteral(";ROS;R1;")).join(u' ').contains(u"Plantering"));
    EXPECT_TRUE(lines.filter(ended + QStringLiteral(";ROS;R1;")).join(u' ').contains(u"Slut"));
}

TEST_P(PeriodLabels, OperatingBudgetCaptionsNameTheMonthsPeriods)
{
    const KindCase &c = GetParam();
    f.plan.Insert(QStringLiteral("Kontoplan"),
                  {{"Konto", "5010"}, {"Namn", "Hyra"}, {"Inbetalning", false}});
    // Everything the budget books goes to the one account: the budget is
    // computed (a budget that refuses prints nothing).
    GndType &g = f.plan.Header();
    for (int i = 1; i <= 31; ++i)
        g.KalkRubKonto[i] = QStringLiteral("5010");
    for (ShortString<8> *account : {&g.KontoSkatt, &g.KontoSociala, &g.KontoUtgMoms,
                                    &g.KontoIngMoms, &g.KontoMomsRed, &g.KontoRanta})
        *account = QStringLiteral("5010");
    f.plan.WriteHeader();
    DataModule3->SetBudStart();
    DataModule3->ReadAccessData();
    Operatingbudget(*f.form, false, 0, true);
    ASSERT_NE(f.recorder->Document(), nullptr);
    ASSERT_FALSE(f.recorder->Document()->pages.empty());
    // Three months a page beside the whole year, the heading again on each
    // page of the same months.
    QStringList captions;
    for (const PrintPage &page : f.recorder->Document()->pages)
        for (const QString &row : test::CellRows(page))
            if (row.startsWith(QStringLiteral("MÅNAD | ")))
                for (const QString &caption : row.split(QStringLiteral(" | ")).mid(1))
                    if (caption != QStringLiteral("Hela året") && !captions.contains(caption))
                        captions << caption;
    QStringList expected;
    for (const char *month : c.months)
        expected << QString::fromUtf8(month);
    EXPECT_EQ(captions.mid(0, expected.size()), expected);
}

TEST_P(PeriodLabels, GrossMarginChartsNameThePlansPeriods)
{
    const KindCase &c = GetParam();
    GMResultType g;
    g.FirstIdx = PeriodTextToIndex(QString::fromLatin1(c.chartFrom));
    g.LastIdx = PeriodTextToIndex(QString::fromLatin1(c.chartTo));
    ASSERT_GT(g.FirstIdx, 0);
    ASSERT_EQ(g.LastIdx - g.FirstIdx + 1, int(c.labour.size()));
    const GMDisplayView view = BuildGMDisplay(g, true, false);
    const auto labels = [](const std::vector<GMBar> &bars) {
        QStringList out;
        for (const GMBar &bar : bars)
            out << bar.Label;
        return out;
    };
    const auto expected = [](const std::vector<const char *> &texts) {
        QStringList out;
        for (const char *text : texts)
            out << QString::fromUtf8(text);
        return out;
    };
    EXPECT_EQ(labels(view.Labour), expected(c.labour));
    EXPECT_EQ(labels(view.Sales), expected(c.sales));
    EXPECT_EQ(labels(view.Lighting), expected(c.sales));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PeriodLabels, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// In English the months and dates of the charts are named in English.
TEST(PeriodLabelsInEnglish, ChartsNameMonthsInEnglish)
{
    test::PrintFixture f({2026, 10, 24, 12, 1, 8});
    GMResultType g;
    g.FirstIdx = PeriodTextToIndex(u"2026-012");
    g.LastIdx = PeriodTextToIndex(u"2027-001");
    const GMDisplayView view = BuildGMDisplay(g, true, true);
    ASSERT_EQ(view.Labour.size(), 2u);
    EXPECT_EQ(view.Labour[0].Label, QStringLiteral("Dec 2026"));
    EXPECT_EQ(view.Labour[1].Label, QStringLiteral("Jan 2027"));
    EXPECT_EQ(view.Sales[1].Label, QStringLiteral("Jan"));
}

} // namespace
} // namespace brumeo
