// The data-file check: which crops, templates and batches it names, how
// its lines fill the pages, and its preview.

#include "print/crop/odlmallkoll.h"
#include "tests/print/grossmarginreports.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

// A crop whose last row is Sista, with work rows 1..workRows.
void Crop(PrintFixture &f, const char *IDK, const char *Namn, int Sista, int workRows)
{
    f.plan.AddCrop({.IDK = QString::fromLatin1(IDK), .Namn = QString::fromUtf8(Namn), .Sista = Sista});
    for (int r = 1; r <= workRows; ++r)
        f.plan.AddWorkRow({.IDK = QString::fromLatin1(IDK), .RadNr = r});
}

// A template of the crop with rows 1..rows.
void Template(PrintFixture &f, const char *IDK, int rows)
{
    const QString code = QString::fromLatin1(IDK);
    const int odl = f.plan.AddTemplate({.IDK = code, .IDP = QStringLiteral("P1")});
    for (int r = 1; r <= rows; ++r)
        f.plan.AddTemplateRow(odl, QStringLiteral("0"), code, r, 1, 53);
}

// A batch of the crop with rows 1..rows.
void Batch(PrintFixture &f, const char *IDK, const char *ID, int rows)
{
    f.plan.AddBatch({.IDK = QString::fromLatin1(IDK),
                     .ID = QString::fromLatin1(ID),
                     .TmSStart = QStringLiteral("2011-010"),
                     .TmSSlut = QStringLiteral("2011-030"),
                     .RowTimes = std::vector<QString>(rows, QStringLiteral("2011-010"))});
}

QStringList CheckLines(const PrintFixture &f)
{
    QStringList lines;
    for (const PrintPage &page : f.recorder->Document()->pages)
        for (const QString &row : test::PageRows(page))
            lines << row.section(QLatin1Char(':'), 1);
    return lines;
}

TEST(DataFileCheck, NamesEveryRowSetThatDoesNotEndAtTheCropsLastRow)
{
    PrintFixture f;
    Crop(f, "OK", "Hela", 3, 3); // consistent: template and batch end at 3 too
    Template(f, "OK", 3);
    Batch(f, "OK", "ok1", 3);
    Crop(f, "ROS", "Rosor", 12, 11); // work rows end at 11
    Crop(f, "TUL", "Tulpaner", 4, 4);
    Template(f, "TUL", 5);
    Batch(f, "TUL", "t1", 4);
    Batch(f, "TUL", "t2", 2);
    Batch(f, "TUL", "t3", 0); // no rows at all
    Crop(f, "NOT", "Utan mall", 2, 2); // no template, no batches: nothing to say

    OdlMallKoll(*f.form, 1, false);
    EXPECT_EQ(CheckLines(f),
              (QStringList{
                  "Fel på antal arbrader på kultur Rosor",
                  "Fel på antal odlingsmallsrader på kultur TUL  Tulpaner  kultur:4  mall:5",
                  "Fel på antal omgångsrader på kultur TUL  t2  Tulpaner  kultur:4  omgång:2",
                  "Fel på antal omgångsrader på kultur TUL  t3  Tulpaner  kultur:4  omgång:0",
              }));
    EXPECT_TRUE(test::CutTexts(*f.recorder->Document()).isEmpty());
    ASSERT_EQ(f.recorder->PrintRequests().size(), 1u) << "Mode 1 prints and closes";
    EXPECT_EQ(f.recorder->CloseCount(), 1);
}

// House groups 1 and 2 each grow a crop "BAS" named "Basilika", each with a
// fault: the lines name the group, so that the grower knows which crop to
// mend; a code no other group grows is named alone.
TEST(DataFileCheck, NamesTheGroupOfACropWhoseCodeGroupsShare)
{
    PrintFixture f;
    for (const char *lane : {"1", "2"}) {
        const QString group = QString::fromLatin1(lane);
        f.plan.AddCrop({.HGrupp = group, .IDK = QStringLiteral("BAS"),
                        .Namn = QStringLiteral("Basilika"), .Sista = 2});
        f.plan.AddWorkRow({.HGrupp = group, .IDK = QStringLiteral("BAS"), .RadNr = 1});
    }
    f.plan.AddBatch({.HGrupp = QStringLiteral("2"),
                     .IDK = QStringLiteral("BAS"),
                     .ID = QStringLiteral("b1"),
                     .TmSStart = QStringLiteral("2011-010"),
                     .TmSSlut = QStringLiteral("2011-030"),
                     .RowTimes = {QStringLiteral("2011-010")}});
    Crop(f, "ROS", "Rosor", 12, 11);

    OdlMallKoll(*f.form, 1, false);
    EXPECT_EQ(CheckLines(f),
              (QStringList{
                  "Fel på antal arbrader på kultur Basilika (husgrupp 1)",
                  "Fel på antal arbrader på kultur Basilika (husgrupp 2)",
                  "Fel på antal omgångsrader på kultur BAS (husgrupp 2)  b1  Basilika  kultur:2  "
                  "omgång:1",
                  "Fel på antal arbrader på kultur Rosor",
              }));
}

TEST(DataFileCheck, ConsistentPlanPrintsThePageHeaderWithABlankTitleOnly)
{
    PrintFixture f;
    Crop(f, "OK", "Hela", 2, 2);
    OdlMallKoll(*f.form, 0, true);
    EXPECT_TRUE(CheckLines(f).isEmpty());
    EXPECT_EQ(f.recorder->PageCount(), 1);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 12:1")), nullptr);
    EXPECT_TRUE(f.recorder->PreviewShown()) << "Mode 0 shows the finished document";
    EXPECT_EQ(f.recorder->CloseCount(), 0);
}

TEST(DataFileCheck, FirstPageTakes27LinesAndLaterPages28WithTheHeaderRepeated)
{
    PrintFixture f;
    for (int c = 1; c <= 60; ++c)
        Crop(f, qPrintable(QStringLiteral("K%1").arg(c)), "Kultur", 5, 4);
    OdlMallKoll(*f.form, 1, false);
    const PrintDocument &doc = *f.recorder->Document();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(test::PageRows(doc.pages[0]).size(), 27);
    EXPECT_EQ(test::PageRows(doc.pages[1]).size(), 28);
    EXPECT_EQ(test::PageRows(doc.pages[2]).size(), 5);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 12:3")), nullptr);

    const QString text =
        test::PdfText(doc, f.programFolder.file(QStringLiteral("datafilen.pdf")));
    EXPECT_EQ(text.count(QStringLiteral("Fel på antal arbrader på kultur Kultur")), 60) << text.toStdString();
}

} // namespace
} // namespace brumeo
