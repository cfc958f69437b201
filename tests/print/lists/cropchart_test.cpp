// The crop chart: each batch's line over the plan's periods, its marks and
// numbers, the blocks and pages, and the house group.

#include "print/lists/cropchart.h"
#include "tests/print/lists/listfixture.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;

// The chart's line-drawing codes as plain characters, to read a line.
QString Plain(QString line)
{
    // Each chart code is replaced by the plain character paired with it, so expected lines can be
    // written as plain strings. Characters that are not in the table pass through unchanged.
    const std::pair<char16_t, char> shapes[] = {
        {0xDA, '/'}, {0xC2, 'T'}, {0xBF, '\\'}, {0xC4, '-'}, {0xC3, '['}, {0xC5, '+'},
        {0xB4, ']'}, {0xB3, '|'}, {0xC0, 'L'}, {0xC1, 'A'}, {0xD9, 'J'},
    };
    for (const auto &[code, plain] : shapes)
        line.replace(QChar(code), QLatin1Char(plain));
    return line;
}

// The chart lines (texts in the chart face that are not blank) of a page,
// plain.
QStringList ChartLines(const PrintDocument &doc, int page)
{
    // The chart is recognised by its face alone. Lines made only of blanks are dropped, and the
    // lines keep the page's drawing order.
    QStringList lines;
    for (const PrintObject &o : doc.pages[std::size_t(page)].objects)
        if (o.kind == PrintObjectKind::Text && o.Style().font.name == QStringLiteral("MS LineDraw")
            && !o.text.trimmed().isEmpty())
            lines << Plain(o.text);
    return lines;
}

// Plan weeks 2011-010 .. 2011-029: grid marks at weeks 10, 15, 20 and 25.
class CropChartTest : public ::testing::Test {
protected:
    // Crop ROS has three steps, and only the middle one carries a harvest share of 100.
    CropChartTest()
    {
        l.f.plan.AddCrop({.IDK = "ROS", .Namn = "Rosor", .Sista = 3});
        const char *steps[] = {"Start", "Skörd", "Avslut"};
        for (int r = 1; r <= 3; ++r)
            l.f.plan.AddWorkRow({.IDK = "ROS", .RadNr = r, .Mom = QString::fromUtf8(steps[r - 1]),
                                 .Skord = r == 2 ? 100.0 : 0.0});
    }

    // The first row time becomes the batch's start and the last its end. Because rows.front() and
    // rows.back() are called, rows must not be empty. before fills TmSUtv0, and an empty QString
    // leaves it empty.
    int Batch(std::vector<QString> rows, const char *ID, double Antal = 1, QString before = {})
    {
        return l.f.plan.AddBatch({.IDK = "ROS", .ID = QString::fromLatin1(ID),
                                  .TmSStart = rows.front(), .TmSSlut = rows.back(),
                                  .TmSUtv0 = before, .Antal = Antal, .RowTimes = rows});
    }

    // The texts beside the chart line of batch ID.
    QString Beside(const char *ID) const
    {
        // All other texts on the ID's top, outside the chart face and not blank, are joined with "
        // | ". When the ID is missing, "(none)" makes the failure message readable.
        const PrintObject *id = l.f.recorder->FindText(QString::fromLatin1(ID));
        if (!id)
            return QStringLiteral("(none)");
        QStringList texts;
        for (const PrintObject &o : l.Doc().pages[0].objects)
            if (o.kind == PrintObjectKind::Text && o.rect.top == id->rect.top
                && o.Style().font.name != QStringLiteral("MS LineDraw")
                && !o.text.trimmed().isEmpty())
                texts << o.text.trimmed();
        return texts.join(QStringLiteral(" | "));
    }

    ListFixture l;
};

TEST_F(CropChartTest, ALineCarriesTheStepLettersSalesMovesAndGridAndItsNumbers)
{
    const int b = Batch({"2011-012", "2011-014", "2011-017"}, "mitt", 2.5);
    // TmSDel1 moves part of the batch at 2011-013, and Utfall 90 is used for the number to sell.
    l.f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel1 = '2011-013', Utfall = 90"
                                           " WHERE Recnum = ?"),
                            {b});
    KulturDiagram(*l.f.form, 2, 0, true);

    const QStringList lines = ChartLines(l.Doc(), 0);
    // There are five lines: the ruler, the top border, the batch's line, the bottom border and the
    // ruler again.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral(" 10        20         ")) << "no year starts in the window";
    EXPECT_EQ(lines[1], QStringLiteral("/T----T----T----T----\\"));
    // The bar's letters fill weeks 12 to 17 and cover the grid mark at week 15. The marks at weeks
    // 10, 20 and 25 still show.
    EXPECT_EQ(lines[2], QStringLiteral("|| SHSFFA  |    |    |"));
    EXPECT_EQ(lines[3], QStringLiteral("LA----A----A----A----J"));
    EXPECT_EQ(lines[4], lines[0]);
    // 2.5 thousand planted prints as "2 500 st". The number to sell is 2500 × 90 / 100 = 2 250.
    EXPECT_EQ(Beside("mitt"), QStringLiteral("ROS | mitt | 2 500 st | 2 250 st"));
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Sida: 2:1")));
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("H = till annat Hus    F = Försäljning")));
    EXPECT_EQ(l.Cut(), QStringList());
}

TEST_F(CropChartTest, BarsReachingPastThePlanAreOpenAndMarked)
{
    // fore starts at 2011-005, before the plan's first week 10, and efter ends at 2011-033, after
    // its last week 29.
    Batch({"2011-005", "2011-011", "2011-013"}, "fore", 1, "2011-005");
    Batch({"2011-026", "2011-028", "2011-033"}, "efter");
    KulturDiagram(*l.f.form, 2, 0, true);
    const QStringList lines = ChartLines(l.Doc(), 0);
    ASSERT_GE(lines.size(), 4);
    // A bar running in from before the plan opens its line with '[' and '+' instead of the border
    // and grid mark. A bar running past the end closes its line with ']'. Beside the line, '<' or
    // '>' says which way it runs.
    EXPECT_EQ(lines[2], QStringLiteral("[+SFA |    |    |    |"));
    EXPECT_EQ(lines[3], QStringLiteral("||    |    |    |S-SF]"));
    EXPECT_EQ(Beside("fore"), QStringLiteral("ROS | fore | < | 1 000 st | 1 000 st"));
    EXPECT_EQ(Beside("efter"), QStringLiteral("ROS | efter | > | 1 000 st | 1 000 st"));
}

TEST_F(CropChartTest, TheNumberToSellFollowsTheCropTypesUnit)
{
    const struct {
        int type;
        const char *planted; // 1 thousand plants or m², 1 ha
        const char *toSell;  // in the unit counted when sold
    } cases[] = {{1, "1 000 st", "900 st"}, {4, "1,000 ha", "90 kg"}, {2, "1 000 m²", "90 000 kg"}};
    // A fresh fixture per case means the three crops named T never meet in one plan.
    for (const auto &c : cases) {
        ListFixture fresh;
        fresh.f.plan.AddCrop({.IDK = "T", .KulturTyp = c.type, .Sista = 1});
        fresh.f.plan.AddWorkRow({.IDK = "T", .RadNr = 1, .Mom = "Start"});
        fresh.f.plan.AddBatch({.IDK = "T", .ID = "t", .TmSStart = "2011-012",
                               .TmSSlut = "2011-014", .Utfall = 90, .RowTimes = {"2011-012"}});
        KulturDiagram(*fresh.f.form, 2, 0, true);
        const PrintObject *planted = fresh.f.recorder->FindText(QString::fromUtf8(c.planted));
        ASSERT_NE(planted, nullptr) << c.type;
        EXPECT_TRUE(fresh.Texts().contains(QString::fromUtf8(c.toSell))) << c.type;
    }
}

TEST(CropChartRuler, TheYearStandsAtItsFirstPeriodAndEveryTenthPeriodIsNumbered)
{
    // 20 weeks from week 48: 2011 has 52 weeks, 2026 has 53.
    const struct {
        int year;
        const char *ruler, *grid;
    } cases[] = {
        // Weeks 48..52 of 2011, then 1..15 of 2012: grid at 50, 1, 5, 10, 15.
        {2011, "   50 2012     10     ", "/--T--T---T----T----T\\"},
        // Weeks 48..53 of 2026, then 1..14 of 2027: grid at 50, 1, 5, 10.
        {2026, "   50  2027     10    ", "/--T---T---T----T----\\"},
    };
    for (const auto &c : cases) {
        ListFixture l;
        // The time axis is replaced, so the 20 plan weeks start at week 48 of the case's year and
        // run over the new year.
        l.f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
        l.f.plan.AddTimeAxis(c.year, 1, 200, 53, 48); // plan start week 48, 20 weeks
        KulturDiagram(*l.f.form, 2, 0, true);
        const QStringList lines = ChartLines(l.Doc(), 0);
        ASSERT_GE(lines.size(), 2) << c.year;
        // The new year's number stands where week 1 would be numbered. Week 53 of 2026 moves the
        // later grid marks one column to the right.
        EXPECT_EQ(lines[0], QString::fromLatin1(c.ruler)) << c.year;
        EXPECT_EQ(lines[1], QString::fromLatin1(c.grid)) << c.year;
    }
}

TEST_F(CropChartTest, The46thBatchStartsPage2AfterTheFirstPagesFoot)
{
    for (int k = 1; k <= 46; ++k)
        Batch({"2011-012", "2011-014", "2011-017"}, qPrintable(QStringLiteral("b%1").arg(k)));
    KulturDiagram(*l.f.form, 14, 1, false);
    ASSERT_EQ(l.Doc().pages.size(), 2u);
    const QStringList first = ChartLines(l.Doc(), 0);
    // Head (ruler and border), 45 lines, 8 separators, foot (2).
    ASSERT_EQ(first.size(), 2 + 45 + 8 + 2);
    EXPECT_EQ(first[2 + 5], QStringLiteral("[+----+----+----+----]"));
    EXPECT_TRUE(first[first.size() - 2].startsWith(QStringLiteral("LA")));
    const QStringList second = ChartLines(l.Doc(), 1);
    // Page 2 holds the head, the 46th batch and the foot, and repeats the title.
    ASSERT_EQ(second.size(), 2 + 1 + 2);
    EXPECT_TRUE(second[1].startsWith(QStringLiteral("/T")));
    EXPECT_EQ(l.Texts().count(QStringLiteral("KulturDiagram")), 2);
}

// A plan too long for a readable face goes on in spans of periods, each
// with the batch's texts beside its line, and nothing leaves the page.
TEST_F(CropChartTest, AFourHundredPeriodPlanGoesOnInSpansWithinThePage)
{
    l.f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    // The axis has 450 periods with the plan starting at slot 10, and the plan is 400 periods
    // long.
    l.f.plan.AddTimeAxis(2011, 1, 450, 53, 10);
    l.f.plan.Header().PlanLength = 400;
    l.f.plan.Header().ScreenPeriods = 405;
    l.f.plan.WriteHeader();
    // Slot 12 lies inside the plan and slot 420 lies past its last slot, 409.
    Batch({test::AxisText(12), test::AxisText(200), test::AxisText(420)}, "lang");
    KulturDiagram(*l.f.form, 2, 1, false);

    // The batch's line in each span: every plan period once, the bar open
    // where it goes on in the next span and past the plan at its end.
    QString periods;
    QStringList ends;
    int beside = 0;
    for (std::size_t p = 0; p < l.Doc().pages.size(); ++p)
        for (const QString &line : ChartLines(l.Doc(), int(p)))
            if (line.startsWith(QLatin1Char('|')) || line.startsWith(QLatin1Char('['))) {
                periods += line.mid(1, line.size() - 2);
                ends << line.left(1) + line.right(1);
            }
    for (const QString &t : l.Texts())
        beside += t == QStringLiteral("lang");
    EXPECT_EQ(periods.size(), 400);
    ASSERT_GE(ends.size(), 2) << "more than one span";
    EXPECT_EQ(beside, ends.size()) << "each span's line has its texts";
    // The first span begins inside the plan ('|') and goes on (']'). The last span continues from
    // before ('[') and runs past the plan (']').
    EXPECT_EQ(ends.front(), QStringLiteral("|]"));
    EXPECT_EQ(ends.back(), QStringLiteral("[]"));

    for (const PrintPage &page : l.Doc().pages)
        for (const PrintObject &o : page.objects) {
            // Every object must stay within the portrait margins, allowing half a unit, and no
            // text may be smaller than 6 points.
            EXPECT_GE(o.rect.left, PortraitMargins.left - 0.5) << o.text.toStdString();
            EXPECT_LE(o.rect.right, PortraitMargins.right + 0.5) << o.text.toStdString();
            EXPECT_LE(o.rect.bottom, PortraitMargins.bottom + 0.5) << o.text.toStdString();
            if (o.kind == PrintObjectKind::Text) {
                EXPECT_GE(o.Style().font.size, 6) << o.text.toStdString();
            }
        }
}

TEST_F(CropChartTest, AChosenHouseGroupChartsItsOwnBatchesAndAnEmptyChartSaysSo)
{
    l.f.plan.AddCrop({.HGrupp = "2", .IDK = "G2", .Namn = "Tvåan", .Sista = 1});
    l.f.plan.AddWorkRow({.HGrupp = "2", .IDK = "G2", .RadNr = 1, .Mom = "Start"});
    Batch({"2011-012", "2011-014", "2011-017"}, "noll");
    l.f.plan.AddBatch({.HGrupp = "2", .IDK = "G2", .ID = "tva", .TmSStart = "2011-012",
                       .TmSSlut = "2011-014", .RowTimes = {"2011-012"}});
    // The ROS batch "noll" is not in group 2, so only G2's batch "tva" is charted.
    l.ChooseGroup("2");
    KulturDiagram(*l.f.form, 2, 0, true);
    EXPECT_NE(l.f.recorder->FindText(QStringLiteral("tva")), nullptr);
    EXPECT_EQ(l.f.recorder->FindText(QStringLiteral("noll")), nullptr);

    // The first chart's document is closed before the second chart is printed.
    l.f.form->VPEngine1.CloseDoc();
    l.ChooseGroup("3");
    KulturDiagram(*l.f.form, 2, 0, true);
    // Group 3 has no batches, yet the title, a message, the legend and the year are still printed.
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("KulturDiagram")));
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Inga omgångar att visa i diagrammet.")));
    const QString pdf = test::PdfText(l.Doc(), l.f.programFolder.file("diagram.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Teckenförklaring"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("2011"))) << pdf.toStdString();
}

} // namespace
} // namespace brumeo
