// Every line-production printout in a plan of days, of weeks and of months:
// the batches' time points are the plan's own periods ("2011-020" is week
// 20 in a plan of weeks), and each printout finds the batches of the weeks
// it shows. A week's point stands on its Monday, a month's on its 1st.

#include "print/lineprod/banoversikt.h"
#include "print/lineprod/odlingsoversikt.h"
#include "print/lineprod/prodprognos.h"
#include "print/lineprod/produktoversikt.h"
#include "print/lineprod/saddlistor.h"
#include "print/lineprod/statuslistor.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <memory>

namespace brumeo {
namespace {

using test::LineProdPlan;

// One plan kind: two batches of product SAL on lane 1, the first of 4 500
// plants (45 trays of 100), the second of 5 500 (55 trays), with their
// sowing and harvest points, the weeks these fall in, the weekday the first
// batch is sown on, and two days around the end of the second sowing's
// period.
struct PlanKind {
    int perYear;
    const char *sow1, *harvest1, *sow2, *harvest2;
    const char *sowWeek1, *harvestWeek1, *sowWeek2, *harvestWeek2;
    const char *sowDay1;
    const char *lastDayOfSow2, *dayAfterSow2;
};

constexpr PlanKind kKinds[] = {
    // Wednesdays of weeks 14, 20, 24 and 30.
    {366, "2011-096", "2011-138", "2011-166", "2011-208", "14", "20", "24", "30", "onsdag",
     "2011-166", "2011-167"},
    // Each on its Monday.
    {53, "2011-014", "2011-020", "2011-024", "2011-030", "14", "20", "24", "30", "måndag",
     "2011-170", "2011-171"},
    // On the 1st: 1 April (a Friday, week 13), 1 May (a Sunday: the week
    // after it, 18), 1 June (week 22), 1 July (week 26).
    {12, "2011-004", "2011-005", "2011-006", "2011-007", "13", "18", "22", "26", "fredag",
     "2011-181", "2011-182"},
};

std::unique_ptr<LineProdPlan> PlanOf(const PlanKind &k)
{
    auto f = std::make_unique<LineProdPlan>(k.perYear);
    f->Lane(QStringLiteral("1"));
    f->Product(QStringLiteral("SAL"), 10, QStringLiteral("Sallat"));
    f->Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
             QString::fromLatin1(k.sow1), QString::fromLatin1(k.harvest1), 4.5);
    f->Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
             QString::fromLatin1(k.sow2), QString::fromLatin1(k.harvest2), 5.5);
    return f;
}

QString Week(const char *number)
{
    return QStringLiteral("2011-") + QString::fromLatin1(number);
}

// Text stands in the document, and every line that holds it holds Week.
void ExpectOnTheLineOfWeek(const LineProdPlan &f, const QString &Text, const char *Week)
{
    const std::vector<QStringList> lines = f.LinesOf(Text);
    ASSERT_FALSE(lines.empty()) << Text.toStdString();
    for (const QStringList &line : lines)
        EXPECT_TRUE(line.contains(QString::fromLatin1(Week)))
            << Text.toStdString() << ": " << line.join(QLatin1Char('|')).toStdString();
}

TEST(LineProdPlanKinds, LaneUtilisationShowsTheProductInItsHarvestWeeks)
{
    for (const PlanKind &k : kKinds) {
        SCOPED_TRACE(k.perYear);
        const auto f = PlanOf(k);
        OdlingsOversikt(*f->form, QStringLiteral("2011-10"), QStringLiteral("2011-31"), 0, false, 0,
                        true);
        f->ExpectNoMessage();
        const std::vector<QStringList> lines = f->LinesOf(QStringLiteral("SAL"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].contains(QString::fromLatin1(k.harvestWeek1)));
        EXPECT_TRUE(lines[1].contains(QString::fromLatin1(k.harvestWeek2)));
    }
}

// Every week asked stands in the lane utilisation, over a year end with a
// week 53: weeks 2026-36 to 2027-37 are 55 lines, on two pages. A harvest
// on 1 September 2027 (the day, its week or its month) is in week 35.
TEST(LineProdPlanKinds, LaneUtilisationShowsEveryWeekAskedOverTheNewYear)
{
    const struct {
        int perYear;
        const char *harvest;
    } kinds[] = {{366, "2027-244"}, {53, "2027-035"}, {12, "2027-009"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.perYear);
        LineProdPlan f(k.perYear);
        f.Lane(QStringLiteral("1"));
        f.Batch(QStringLiteral("1"), QStringLiteral("SAL-1"), QStringLiteral("SAL"),
                QString::fromLatin1(k.harvest), QString::fromLatin1(k.harvest), 4.5);
        OdlingsOversikt(*f.form, QStringLiteral("2026-36"), QStringLiteral("2027-37"), 0, false, 0,
                        true);
        f.ExpectNoMessage();
        ASSERT_EQ(f.Doc().pages.size(), 2u);
        QStringList weeks;
        for (const PrintPage &page : f.Doc().pages)
            for (const PrintObject &o : page.objects)
                if (o.framed && o.rect.left == 150 && o.text.size() == 2)
                    weeks << o.text;
        ASSERT_EQ(weeks.size(), 55);
        EXPECT_EQ(weeks.first(), QStringLiteral("36"));
        EXPECT_EQ(weeks[17], QStringLiteral("53"));
        EXPECT_EQ(weeks[18], QStringLiteral("01"));
        EXPECT_EQ(weeks.last(), QStringLiteral("37"));
        ExpectOnTheLineOfWeek(f, QStringLiteral("SAL"), "35");
    }
}

TEST(LineProdPlanKinds, ProductOverviewAndForecastListSetThePotsInTheirHarvestWeeks)
{
    for (const PlanKind &k : kKinds) {
        SCOPED_TRACE(k.perYear);
        {
            const auto f = PlanOf(k);
            ProduktOversikt(*f->form, QStringLiteral("2011-10"), QStringLiteral("2011-31"),
                            QStringLiteral("SAL"), 0, false, 0, true, false);
            f->ExpectNoMessage();
            // The lane's pots, with the week's deviation and total.
            ExpectOnTheLineOfWeek(*f, QStringLiteral("4 500"), k.harvestWeek1);
            ExpectOnTheLineOfWeek(*f, QStringLiteral("5 500"), k.harvestWeek2);
        }
        {
            const auto f = PlanOf(k);
            ProdPrognosLista(*f->form, QStringLiteral("2011-10"), QStringLiteral("2011-31"),
                             QStringLiteral("SAL"), 0, false, 0, true);
            f->ExpectNoMessage();
            ExpectOnTheLineOfWeek(*f, QStringLiteral("4 500"), k.harvestWeek1);
            ExpectOnTheLineOfWeek(*f, QStringLiteral("5 500"), k.harvestWeek2);
            EXPECT_FALSE(f->LinesOf(QStringLiteral("10 000")).empty()) << "the totals";
        }
    }
}

TEST(LineProdPlanKinds, TheForecastOfAWeekListsItsHarvestAndSaysWhenThereIsNone)
{
    for (const PlanKind &k : kKinds) {
        SCOPED_TRACE(k.perYear);
        {
            const auto f = PlanOf(k);
            ProdPrognosVecka(*f->form, Week(k.harvestWeek1), Week(k.harvestWeek1), 0, false, 0,
                             true);
            f->ExpectNoMessage();
            const std::vector<QStringList> lines = f->LinesOf(QStringLiteral("Sallat"));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines.front().contains(QStringLiteral("4 500")));
            EXPECT_TRUE(f->LinesOf(QStringLiteral("5 500")).empty());
        }
        {
            const auto f = PlanOf(k);
            ProdPrognosVecka(*f->form, Week(k.sowWeek1), Week(k.sowWeek1), 0, false, 0, true);
            EXPECT_EQ(f->recorder->OpenCount(), 0);
            ASSERT_EQ(f->messages.Count(), 1);
            EXPECT_EQ(f->messages.Last().text, QStringLiteral("Ingenting skördas vecka ")
                                                   + Week(k.sowWeek1) + QLatin1Char('.'));
        }
    }
}

TEST(LineProdPlanKinds, LaneOverviewsPlaceTheTraysInTheirSowingAndHarvestWeeks)
{
    for (const PlanKind &k : kKinds) {
        SCOPED_TRACE(k.perYear);
        for (const bool byHarvest : {false, true}) {
            SCOPED_TRACE(byHarvest ? "harvest" : "sowing");
            const auto f = PlanOf(k);
            (byHarvest ? SkordeOversikt : SaddOversikt)(*f->form, QStringLiteral("2011-10"),
                                                        QStringLiteral("2011-31"),
                                                        QStringLiteral("1"), 0, false, 0, true);
            f->ExpectNoMessage();
            // The week's number stands in its first cell; a day cell and
            // the sum show the trays.
            ExpectOnTheLineOfWeek(*f, QStringLiteral("45"),
                                  byHarvest ? k.harvestWeek1 : k.sowWeek1);
            ExpectOnTheLineOfWeek(*f, QStringLiteral("55"),
                                  byHarvest ? k.harvestWeek2 : k.sowWeek2);
        }
    }
}

TEST(LineProdPlanKinds, SowingListsShowTheWeeksSowingOnItsDay)
{
    for (const PlanKind &k : kKinds) {
        SCOPED_TRACE(k.perYear);
        for (const bool perProduct : {false, true}) {
            SCOPED_TRACE(perProduct ? "per product" : "per crop");
            const auto f = PlanOf(k);
            if (perProduct)
                SaddListaMarvoProd(*f->form, Week(k.sowWeek1), Week(k.sowWeek1), 0, false, 0, true);
            else
                SaddListaMarvoKlt(*f->form, Week(k.sowWeek1), QStringLiteral("alla"), 0, false, 0,
                                  true);
            f->ExpectNoMessage();
            const auto trays = f->Find(QStringLiteral("45"));
            ASSERT_EQ(trays.size(), 1u);
            EXPECT_TRUE(f->Find(QStringLiteral("55")).empty()) << "sown in another week";
            // The day heading over the trays' column.
            const double x = (trays.front()->rect.left + trays.front()->rect.right) / 2;
            QString day;
            for (const PrintObject &o : f->Doc().pages.front().objects)
                if (o.framed && o.text.endsWith(QStringLiteral("\n\r")) && o.rect.left < x
                    && x < o.rect.right)
                    day = o.text.chopped(2);
            EXPECT_EQ(day, QString::fromUtf8(k.sowDay1));
        }
    }
}

// A lane's planning reaches a day that lies in its planned-until period.
TEST(LineProdPlanKinds, PlanStatusSetsTheDayAgainstThePlannedUntilPeriod)
{
    for (const PlanKind &k : kKinds) {
        SCOPED_TRACE(k.perYear);
        for (const auto &[day, marked] :
             {std::pair{k.lastDayOfSow2, false}, std::pair{k.dayAfterSow2, true}}) {
            SCOPED_TRACE(day);
            const auto f = PlanOf(k);
            f->plan.Conn().execute(
                QStringLiteral("UPDATE HusGrupp SET PlanTill = ? WHERE ID = '1'"),
                {QString::fromLatin1(k.sow2)});
            PlanStatus(*f->form, QString::fromLatin1(day), 0, false, 0, true);
            f->ExpectNoMessage();
            const PrintObject *till = f->One(QString::fromLatin1(k.sow2).mid(2));
            ASSERT_NE(till, nullptr);
            EXPECT_EQ(till->Style().bkgMode == BkgSolid, marked);
        }
    }
}

} // namespace
} // namespace brumeo
