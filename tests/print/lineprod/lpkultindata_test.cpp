// The LP input data of a crop: the figures of the current rows of the
// line-production data module, empty cells for empty values, and the
// development-time rows from the plan start's week in groups of five.

#include "devplan/data/devdatamodule.h"
#include "print/lineprod/lpkultindata.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace brumeo {
namespace {

using test::LineProdPlan;

// Lane 1 with crops ROS and TOM, both with 49 a tray. Only ROS gets figures, a development-time
// header and a template; TOM has none of these.
struct LpInputPlan : LineProdPlan {
    LpInputPlan()
    {
        Lane(QStringLiteral("1"));
        Crop(QStringLiteral("1"), QStringLiteral("ROS"), 49);
        Crop(QStringLiteral("1"), QStringLiteral("TOM"), 49);
        // SommarOkn set to NULL is what later leaves the "Sommarökning:" cell empty.
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET UtvStdAvik = 3, StraffPris = 1234.5,"
                                           " Snabbast = 42, SommarOkn = NULL WHERE IDK = 'ROS'"));
        // 1200 trays in the house and a lower bound of 800 come back as "1 200" and "Lägsta antal:
        // 800".
        plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", QStringLiteral("1")},
                                               {"IDK", QStringLiteral("ROS")},
                                               {"BrickorIHus", 1200},
                                               {"SimLPLowBound", 800}});
        plan.AddTemplate({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("ROS")});
        // MarknMin is set after AddTemplate has made the Odl row; 2.5 is printed as "2,500".
        plan.Conn().execute(QStringLiteral("UPDATE Odl SET MarknMin = 2.5 WHERE IDK = 'ROS'"));
    }

    // Every row carries the same figures, 30, 44, 7, 45, 14, 47, 21 and 3; only the week, the
    // development time and the comment vary. The 2010-52 expectation below checks them in that
    // order.
    void DevRow(const QString &Week, const QVariant &UtvTid, const QVariant &Anm = {})
    {
        plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", QStringLiteral("1")},
                                                  {"IDK", QStringLiteral("ROS")},
                                                  {"TmSTPkt", Week},
                                                  {"UtvTid", UtvTid},
                                                  {"UtvInnanRannor", 30},
                                                  {"StartVecka", 44},
                                                  {"TidIGro", 7},
                                                  {"UtstVecka", 45},
                                                  {"TidIBK", 14},
                                                  {"PlantVecka", 47},
                                                  {"TidIRannor", 21},
                                                  {"SkordeDag", 3},
                                                  {"Anm", Anm}});
    }

    // The module on lane 1, standing on crop IDK.
    std::unique_ptr<TMarvoData> Module(const QString &IDK)
    {
        // Opened on lane 1; the EXPECT reports a crop the module cannot locate.
        auto data = std::make_unique<TMarvoData>(plan.Mast());
        data->OpenLane(QStringLiteral("1"));
        EXPECT_TRUE(data->TbKlt.Locate(QStringLiteral("IDK"), IDK));
        return data;
    }

    // The texts of the line whose first cell is First, left to right.
    QStringList LineOf(const QString &First) const
    {
        // Only page 0 is searched, and only tops exactly equal to First's count, in the order the
        // page holds its objects; an empty list comes back when One finds nothing.
        const PrintObject *first = One(First);
        QStringList line;
        if (!first)
            return line;
        for (const PrintObject &o : Doc().pages[0].objects)
            if (o.kind == PrintObjectKind::Text && o.rect.top == first->rect.top)
                line << o.text;
        return line;
    }
};

TEST(LpInputData, ShowsTheCurrentCropsFiguresAndItsRowsFromThePlanStartInFives)
{
    LpInputPlan f;
    // The plan starts on 2011-001, a Saturday of week 2010-52.
    f.DevRow(QStringLiteral("2010-50"), 99);
    f.DevRow(QStringLiteral("2010-51"), 99);
    f.DevRow(QStringLiteral("2010-52"), QVariant(), QStringLiteral("Tom tid"));
    for (int week = 1; week <= 11; ++week)
        f.DevRow(QStringLiteral("2011-%1").arg(week, 2, 10, QChar('0')), 60 + week);
    const auto data = f.Module(QStringLiteral("ROS"));

    LPKultIndata(*f.form, *data, QStringLiteral("ROS"), 0, 0, true);
    EXPECT_NE(f.One(QStringLiteral("LP indata för ROS  husgrupp 1")), nullptr);
    // Ten blanks after a number where its cell has room for them, else as
    // many as it has.
    const QString ten(10, QLatin1Char(' '));
    const QStringList first = f.LineOf(QStringLiteral("Brickor i huset:"));
    // Four label/value pairs make eight cells.
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(first[0], QStringLiteral("Brickor i huset:"));
    EXPECT_EQ(first[2], QStringLiteral("Std.avvikelse:"));
    EXPECT_EQ(first[3], "3" + ten);
    EXPECT_EQ(first[6], QStringLiteral("Markn. minimum.:"));
    EXPECT_EQ(first[7], QStringLiteral("2,500"));
    // Only the start is checked, since the number of trailing blanks depends on the cell's room;
    // the loop below then checks that the padded texts stay on one line, aligned right.
    EXPECT_TRUE(first[1].startsWith(QStringLiteral("1 200     "))) << first[1].toStdString();
    EXPECT_TRUE(first[5].startsWith(QStringLiteral("1 234,500     "))) << first[5].toStdString();
    for (const QString &text : {first[1], first[5]}) {
        const PrintObject *o = f.One(text);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Lines(), QStringList{text}) << "not wrapped: the blanks stand";
        EXPECT_EQ(o->Style().alignment, AlignRight);
    }
    EXPECT_EQ(
        f.LineOf(QStringLiteral("Snabbaste omgång:")),
        (QStringList{"Snabbaste omgång:", "42" + ten, "Sommarökning:", "", "Lägsta antal:", "800"}))
        << "an empty summer increase leaves its cell empty";
    // Twelve cells: the week, an empty development time, the eight fixed figures, an empty cell,
    // then the comment.
    EXPECT_EQ(
        f.LineOf(QStringLiteral("2010-52")),
        (QStringList{"2010-52", "", "30", "44", "7", "45", "14", "47", "21", "3", "", "Tom tid"}));
    EXPECT_EQ(f.One(QStringLiteral("Tom tid"))->Style().alignment, AlignLeft);
    // "61" is week 2011-01's development time, 60 + 1, and is the only text "61" on the page.
    EXPECT_TRUE(f.One(QStringLiteral("61"))->Style().font.bold) << "total time";

    // Below the headings, what starts at the left margin: an empty line
    // before the first row and after every fifth.
    const PrintObject *heading = f.One(QStringLiteral("Skörde\n\rvecka"));
    ASSERT_NE(heading, nullptr);
    QStringList starts;
    // A blank row is recorded as "-"; any other text as its last two characters, the week number.
    for (const PrintObject &o : f.Doc().pages[0].objects)
        if (o.kind == PrintObjectKind::Text && o.rect.top >= heading->rect.bottom
            && o.rect.left == PortraitMargins.left)
            starts << (o.text == QStringLiteral(" ") ? QStringLiteral("-") : o.text.right(2));
    // Worked: 2010-52 and 2011-01 to 2011-04 make the first five, 05 to 09 the next five, and 10
    // and 11 the rest, with 2010-50 and 2010-51 left out.
    EXPECT_EQ(starts, (QStringList{"-", "52", "01", "02", "03", "04", "-", "05", "06", "07", "08",
                                   "09", "-", "10", "11"}));
    for (const PrintObject *o : f.recorder->TextObjects()) {
        if (o->rect.top > heading->rect.top) {
            // Every text below the headings' top, rows included, uses 8-point type.
            EXPECT_EQ(o->Style().font.size, 8) << o->text.toStdString();
        }
    }
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty())
        << test::CutTexts(f.Doc()).join('|').toStdString();

    const QString pdf = test::PdfText(f.Doc(), f.programFolder.file(QStringLiteral("lp.pdf")));
    for (const char *word : {"LP indata för ROS", "Brickor i huset:", "1 234,500", "gro.kam.",
                             "kommentar", "2011-11", "Tom tid"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(word))) << word << "\n" << pdf.toStdString();
}

TEST(LpInputData, ACropWithoutHeaderTemplateOrRowsGetsEmptyCells)
{
    LpInputPlan f;
    const auto data = f.Module(QStringLiteral("TOM"));
    LPKultIndata(*f.form, *data, QStringLiteral("TOM"), 0, 0, true);
    // Each of the four figures is an empty cell rather than a zero.
    EXPECT_EQ(f.LineOf(QStringLiteral("Brickor i huset:")),
              (QStringList{"Brickor i huset:", "", "Std.avvikelse:", "", "Max. antalsökn.:", "",
                           "Markn. minimum.:", ""}));
    const PrintObject *heading = f.One(QStringLiteral("\n\rkommentar"));
    ASSERT_NE(heading, nullptr);
    const auto &objects = f.Doc().pages[0].objects;
    // With no rows, nothing is drawn after the headings, so the comment heading is the page's last
    // object.
    EXPECT_EQ(&objects.back(), heading) << "the headings are the last";
}

} // namespace
} // namespace brumeo
