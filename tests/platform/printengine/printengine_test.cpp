/*
 * Tests of the print engine on the recording backend. They cover the open and close rules, cell
 * placement through the position codes, line heights measured from the font, wrapping and
 * shrinking of text, flow onto new pages, orientation and margins, style sets, shared looks and
 * pictures, font substitution, the LineDraw character mapping, width measuring, and the preview,
 * print and progress calls the backend receives. EngineTest opens a portrait document through
 * test::OpenPortraitDocument, and the expected rectangles assume its margins of 150 left, 100 top,
 * 2020 right and 2870 bottom. Results are read back as PrintObjects from engine.Document() or from
 * the recorder's FindText. The page widths 2100 and 2970 put one unit at a tenth of a millimetre.
 */
#include "platform/printengine/fontsubstitution.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/recordingbackend.h"
#include "tests/support/printrecording.h"
#include "tests/support/tempdir.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace brumeo {
namespace {

// An engine on the recording backend with a document opened the way the
// printouts open theirs: portrait A4 with the print core's margins.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec = test::RecordPrintouts(engine);
        test::OpenPortraitDocument(engine);
    }

    // The default output rectangle is set to the same four values. Without that, a later PageBreak
    // would bring back the document's opening margins instead of these.
    void SetMargins(double l, double t, double r, double b)
    {
        engine.nLeftMargin(l);
        engine.nTopMargin(t);
        engine.nRightMargin(r);
        engine.nBottomMargin(b);
        engine.SetDefOutRect(l, t, r, b);
    }

    // RenderPrint measures without writing anything. The negated render height is a negative
    // number that can be passed directly as a height code, so callers negate it again to get the
    // line height.
    double LineHeight()
    {
        engine.RenderPrint(0, 0, "x");
        return -engine.nRenderHeight();
    }

    // The reference points at the last object of the last page. It is valid only after something
    // has been written.
    const PrintObject &LastObject() { return engine.Document()->pages.back().objects.back(); }

    PrintEngine engine;
    std::shared_ptr<RecordingBackend> rec;
};

TEST(PrintEngineErrors, EveryOperationNeedsAnOpenDocument)
{
    PrintEngine engine(std::make_shared<RecordingBackend>());
    // Even closing and reading nBottom must throw when no document has been opened.
    const std::vector<std::function<void()>> ops = {
        [&] { engine.CloseDoc(); },       [&] { engine.Write(0, 0, -10, -10, "a"); },
        [&] { engine.Print(0, 0, "a"); }, [&] { engine.RenderPrint(0, 0, "a"); },
        [&] { engine.PageBreak(); },      [&] { engine.SetFont("Arial", 8); },
        [&] { engine.StoreSet(1); },      [&] { engine.nLeftMargin(10); },
        [&] { (void)engine.nBottom(); },  [&] { engine.RefreshDoc(); },
        [&] { engine.PrintDoc(false); },  [&] { engine.OpenProgressBar(); },
    };
    for (std::size_t i = 0; i < ops.size(); ++i)
        EXPECT_THROW(ops[i](), PrintEngineError) << "operation " << i;
}

TEST(PrintEngineErrors, SecondOpenFailsUntilTheFirstIsClosed)
{
    auto rec = std::make_shared<RecordingBackend>();
    PrintEngine engine(rec);
    engine.OpenDoc();
    engine.Print(0, 0, "first");
    EXPECT_THROW(engine.OpenDoc(), PrintEngineError);
    // The failed open leaves the first document as it was.
    ASSERT_TRUE(engine.IsOpen());
    // Only the first document's text reached the backend. The refused open did not reset or reopen
    // the document.
    EXPECT_EQ(rec->Texts(), QStringList{"first"});
    engine.CloseDoc();
    EXPECT_THROW(engine.Print(0, 0, "late"), PrintEngineError);
    EXPECT_NO_THROW(engine.OpenDoc());
    // The failed second open is not counted, so there are two opens against one close.
    EXPECT_EQ(rec->OpenCount(), 2);
    EXPECT_EQ(rec->CloseCount(), 1);
}

TEST(PrintEngineErrors, AnEngineWithoutOutputRefusesToOpenUntilOneIsHandedIn)
{
    // An empty factory leaves a default-constructed engine without output. The engine takes the
    // factory installed at the time OpenDoc is called, not the one present when it was
    // constructed.
    const PrintBackendFactory previous = SetDefaultPrintBackend({});
    PrintEngine engine;
    EXPECT_THROW(engine.OpenDoc(), PrintEngineError);
    EXPECT_FALSE(engine.IsOpen());
    auto rec = std::make_shared<RecordingBackend>();
    SetDefaultPrintBackend([rec] { return rec; });
    engine.OpenDoc();
    EXPECT_EQ(&engine.Backend(), rec.get());
    engine.CloseDoc();
    // EXPECT does not abort the test, so this restore runs even after a failed check.
    SetDefaultPrintBackend(previous);
}

TEST_F(EngineTest, CellsChainOnOneLineAndTheNextLineStartsBelow)
{
    const double h = LineHeight();
    // The line at y 500 sets the chaining point, so the first row's PosPrevBottom is 500.
    engine.Line(PosLeftMargin, 500, PosRightMargin, 500);
    engine.Write(PosLeftMargin, PosPrevBottom, -200, h, "a1");
    engine.Write(PosPrevRight, PosPrevTop, -300, h, "a2");
    engine.Write(PosPrevRight, PosPrevTop, -100, h, "a3");
    // PosLeftMargin with PosPrevBottom starts the second row at the left margin, just below the
    // last cell (a3).
    engine.Write(PosLeftMargin, PosPrevBottom, -200, h, "b1");
    engine.Write(PosPrevRight, PosPrevTop, -300, h, "b2");

    const double lh = -h;
    struct Want {
        const char *text;
        PrintRect rect;
    };
    const Want want[] = {
        {"a1", {150, 500, 350, 500 + lh}},          {"a2", {350, 500, 650, 500 + lh}},
        {"a3", {650, 500, 750, 500 + lh}},          {"b1", {150, 500 + lh, 350, 500 + 2 * lh}},
        {"b2", {350, 500 + lh, 650, 500 + 2 * lh}},
    };
    for (const Want &w : want) {
        const PrintObject *obj = rec->FindText(w.text);
        ASSERT_NE(obj, nullptr) << w.text;
        EXPECT_EQ(obj->rect, w.rect) << w.text;
    }
    // nRight and nBottom report the last object's edges. After b2 these are 650 and 500 + 2 × lh.
    EXPECT_DOUBLE_EQ(engine.nRight(), 650);
    EXPECT_DOUBLE_EQ(engine.nBottom(), 500 + 2 * lh);
}

TEST_F(EngineTest, RightAndBottomResolveAsCodesSizesOrPositions)
{
    engine.Write(300, 400, 700, 450, "prev");
    struct Case {
        double r, b;
        PrintRect want;
    };
    const Case cases[] = {
        {-250, -60, {1000, 1000, 1250, 1060}},  // negative: width and height
        {1500, 1200, {1000, 1000, 1500, 1200}}, // absolute positions
        {PosRightMargin, PosPrevBottom, {1000, 1000, 2020, 450}},
        {PosPrevRight, PosPrevTop, {1000, 1000, 700, 400}},
        {PosLeftMargin, -1.5, {1000, 1000, 150, 1001.5}},
    };
    for (const Case &c : cases) {
        // A fresh engine for each case makes every case start from the same "prev" object (300,400
        // to 700,450) and the same margins of 150 and 2020.
        PrintEngine probe(std::make_shared<RecordingBackend>());
        probe.OpenDoc();
        probe.nLeftMargin(150);
        probe.nRightMargin(2020);
        probe.Write(300, 400, 700, 450, "prev");
        probe.Write(1000, 1000, c.r, c.b, "cell");
        const PrintObject &obj = probe.Document()->pages.back().objects.back();
        EXPECT_EQ(obj.rect, c.want) << c.r << " " << c.b;
    }
}

TEST_F(EngineTest, LeftAndTopCodesPlaceAgainstMarginsAndPreviousObject)
{
    engine.Write(500, 600, -100, -40, "prev");
    engine.Write(PosPrevRight, PosPrevBottom, -10, -10, "a");
    // "prev" spans 500 to 600 across and 600 to 640 down, so "a" starts at its right and bottom
    // corner: 600, 640.
    EXPECT_EQ(LastObject().rect, (PrintRect{600, 640, 610, 650}));
    engine.Write(PosRightMargin, PosPrevTop, -10, -10, "b");
    // PosPrevTop now refers to "a", the object just written, so "b" gets 640 rather than prev's
    // 600.
    EXPECT_EQ(LastObject().rect, (PrintRect{2020, 640, 2030, 650}));
}

TEST_F(EngineTest, WritingNTopAndNBottomMovesTheChainingPoint)
{
    engine.Write(PosLeftMargin, 1000, -100, -50, "a");
    // Setting nBottom replaces the chaining point that "a" left at 1050.
    engine.nBottom(1300);
    engine.Write(PosLeftMargin, PosPrevBottom, -100, -50, "b");
    EXPECT_DOUBLE_EQ(LastObject().rect.top, 1300);
    engine.nTop(200);
    engine.Write(PosPrevRight, PosPrevTop, -100, -50, "c");
    // nTop sets only the top. PosPrevRight still comes from "b" (150 + 100 = 250).
    EXPECT_EQ(LastObject().rect, (PrintRect{250, 200, 350, 250}));
}

TEST_F(EngineTest, MeasuredLineHeightsFollowTheFontAndDriveTheLayout)
{
    const double h10 = -LineHeight();
    engine.RenderPrintBox(0, 0, "x");
    const double box10 = engine.nRenderHeight();
    EXPECT_GT(h10, 30); // a 10-point line is about 4 mm
    EXPECT_LT(h10, 60);
    // A box adds BoxInsetY above and below the measured line.
    EXPECT_DOUBLE_EQ(box10, h10 + 2 * BoxInsetY);

    engine.SetFont("Arial", 7);
    const double h7 = -LineHeight();
    EXPECT_LT(h7, h10);
    engine.SetFont("Arial", 14);
    EXPECT_GT(-LineHeight(), h10);

    // A blank written with free size is one line high, so rows placed
    // below it step down by exactly one measured line.
    engine.SetFont("Arial", 7);
    engine.Line(PosLeftMargin, 1000, PosRightMargin, 1000);
    engine.Write(PosLeftMargin, PosPrevBottom, PosFree, PosFree, " ");
    engine.Write(PosLeftMargin, PosPrevBottom, PosFree, PosFree, " ");
    // The first blank spans 1000 to 1000 + h7, so the second starts where the first ends.
    EXPECT_DOUBLE_EQ(LastObject().rect.top, 1000 + h7);
    EXPECT_DOUBLE_EQ(LastObject().rect.bottom, 1000 + 2 * h7);
    // Measuring writes nothing and leaves the chaining point alone.
    const std::size_t count = engine.Document()->pages.back().objects.size();
    engine.RenderPrint(PosLeftMargin, PosPrevBottom, "measured only");
    EXPECT_EQ(engine.Document()->pages.back().objects.size(), count);
    EXPECT_DOUBLE_EQ(engine.nBottom(), 1000 + 2 * h7);
}

TEST_F(EngineTest, TextWrapsInAFixedWidthBoxWithFreeHeight)
{
    const double lh = -LineHeight();
    const QString text =
        "Kommentar om kulturen som är alldeles för lång för en smal kolumn i listan";
    // RenderWriteBox measures the wrapped height without writing. The written box must come out at
    // that same height.
    engine.RenderWriteBox(0, 0, -300, PosFree, text);
    const double measured = engine.nRenderHeight();
    EXPECT_DOUBLE_EQ(engine.nRenderWidth(), 300);

    engine.WriteBox(PosLeftMargin, 800, -300, PosFree, text);
    const PrintObject &obj = LastObject();
    EXPECT_GT(obj.Lines().size(), 2);
    EXPECT_DOUBLE_EQ(obj.rect.height(), obj.Lines().size() * lh + 2 * BoxInsetY);
    EXPECT_DOUBLE_EQ(obj.rect.height(), measured);
    EXPECT_EQ(obj.Lines().join(' '), text); // wrapped at blanks, nothing lost

    const QStringList lines = obj.Lines();
    for (const QString &line : lines) {
        engine.RenderPrint(0, 0, line);
        // Each wrapped line must fit the 300-unit width minus the inset on both sides.
        EXPECT_LE(engine.nRenderWidth(), 300 - 2 * BoxInsetX) << line.toStdString();
    }
}

// A cell of a given size shows all of its text on the lines it has room for,
// in a smaller size when needed; a text that fits keeps its size.
// Smaller, but never below the smallest readable size: a text that needs
// less is left for its printout to give a wider column.
TEST_F(EngineTest, ATextTooBigForItsCellIsDrawnSmallerDownToAReadableSize)
{
    engine.SetFont("Arial Narrow", 9);
    const double h = LineHeight(); // minus one line
    // The width of one blank in 9 pt Arial Narrow. It is the room a right-aligned text needs in
    // front of it, as the "Omg.spec" cases show.
    const double blank = [&] {
        engine.RenderPrint(0, 0, " ");
        return engine.nRenderWidth();
    }();
    engine.RenderPrint(0, 0, "Omg.spec");
    const double specWidth = engine.nRenderWidth();
    const struct {
        const char *text;
        double width, height;
        int alignment;
        bool smaller;
        bool fits = true; // at a readable size
    } cases[] = {
        {"kg/m²", 50, h, AlignLeft, true},               // a word wider than its cell
        {"Försäljningskostn", 130, h, AlignRight, true, false}, // so is this heading, at 6 pt too
        {"Inkomster", 170, h, AlignRight, false},        // room to spare
        {"Omg.spec", specWidth, h, AlignLeft, false},    // exactly its width
        {"Omg.spec", specWidth, h, AlignRight, true},    // but no blank before it
        {"Omg.spec", specWidth + blank, h, AlignRight, false},
        {"Särkost- nader", 130, 2 * h, AlignRight, false}, // two lines where two fit
        {"Försäljningskostn", 100, h, AlignRight, true, false}, // the same in a narrower cell
        {"kg/m²", 50, h, AlignLeft, true},                       // and again, as in every row
    };
    for (const auto &c : cases) {
        engine.TextAlignment(c.alignment);
        engine.Write(PosLeftMargin, 500, -c.width, c.height, QString::fromUtf8(c.text));
        const PrintObject &obj = LastObject();
        // A text that cannot fit even at the smallest size is only checked to be drawn at
        // MinReadableFontSize.
        if (!c.fits) {
            EXPECT_EQ(obj.Style().font.size, MinReadableFontSize) << c.text;
            continue;
        }
        // The number of lines that fit in the cell at the size chosen. The 1e-6 keeps a height of
        // exactly 2h from rounding down to one line.
        const double lines = std::floor(-c.height / obj.LineHeight() + 1e-6);
        EXPECT_LE(obj.Lines().size(), lines) << c.text;
        // Comparing with blanks removed allows breaks both at blanks and inside words, as with
        // "Särkost-" and "nader", while still proving that no letter was lost.
        EXPECT_EQ(obj.Lines().join(QString()).remove(' '), QString::fromUtf8(c.text).remove(' '))
            << c.text;
        EXPECT_EQ(obj.Style().font.size < 9, c.smaller) << c.text;
        EXPECT_GE(obj.Style().font.size, MinReadableFontSize) << c.text;
        for (const QString &line : obj.Lines()) {
            // Each line is measured again in the object's chosen size. The font is set back to 9
            // pt afterwards so the next case starts from the same size.
            engine.SetFont("Arial Narrow", obj.Style().font.size);
            engine.RenderPrint(0, 0, line);
            EXPECT_LE(engine.nRenderWidth(), c.width + 1e-6) << c.text;
        }
        engine.SetFont("Arial Narrow", 9);
        EXPECT_DOUBLE_EQ(obj.rect.width(), c.width) << "the column stays as wide" << c.text;
    }
}

TEST_F(EngineTest, LineFeedsStartLinesAndACarriageReturnAfterThemIsIgnored)
{
    const double lh = -LineHeight();
    // The leading line feed gives an empty first line. The carriage return right after it is
    // dropped, so the object has three lines and is three lines high.
    engine.Write(PosLeftMargin, 500, -800, PosFree, "\n\rSumma\nrad");
    EXPECT_EQ(LastObject().Lines(), (QStringList{"", "Summa", "rad"}));
    EXPECT_DOUBLE_EQ(LastObject().rect.height(), 3 * lh);
}

TEST_F(EngineTest, FreeWidthTextWrapsAtTheRightMargin)
{
    // Starting at 1800 leaves only 220 units before the right margin of 2020, so a free-width text
    // that long must wrap.
    engine.Print(1800, 500, "ett två tre fyra fem sex sju åtta nio tio");
    const PrintObject &obj = LastObject();
    EXPECT_LE(obj.rect.right, 2020);
    EXPECT_GT(obj.Lines().size(), 1);
}

TEST_F(EngineTest, AMeasuredTextPrintedToEndAtTheRightMarginStaysOnOneLine)
{
    engine.PageOrientation(PrintOrientation::Landscape);
    SetMargins(80, 150, 2870, 2020);
    const double r = engine.nRightMargin();
    const QString stamp = "Utskrift: 2011-03-14   14:05";
    for (const char *font : {"Arial Narrow", "Arial", "MS LineDraw"}) {
        engine.SetFont(font, 9);
        engine.RenderPrint(0, 0, stamp);
        // Placing the text at r minus its measured width must end exactly at r and stay on one
        // line. Measuring and placing must agree in every face, or the text would be pushed onto a
        // second line.
        engine.Print(r - engine.nRenderWidth(), 200, stamp);
        EXPECT_DOUBLE_EQ(LastObject().rect.right, r) << font;
        EXPECT_EQ(LastObject().Lines().size(), 1) << font;
    }
    engine.TextAlignment(AlignRight);
    engine.Write(r - 500, PosPrevTop, -500, PosPrevBottom, "Sida: 3:2");
    EXPECT_DOUBLE_EQ(LastObject().rect.right, 2870);
}

TEST_F(EngineTest, RowsPastTheBottomMarginFlowToANewPage)
{
    const double h = LineHeight();
    engine.Line(PosLeftMargin, 100, PosRightMargin, 100);
    int rows = 0;
    // Rows are written until a second page appears. The 200-row limit stops the loop if flowing
    // never happens.
    while (engine.Document()->pages.size() == 1) {
        engine.Write(PosLeftMargin, PosPrevBottom, -200, h, QString("r%1").arg(++rows));
        engine.Write(PosPrevRight, PosPrevTop, -200, h, QString("c%1").arg(rows));
        ASSERT_LT(rows, 200);
    }
    ASSERT_EQ(engine.Document()->pages.size(), 2u);
    const PrintPage &first = engine.Document()->pages[0];
    for (const PrintObject &obj : first.objects)
        EXPECT_LE(obj.rect.bottom, 2870) << obj.text.toStdString();

    int page = -1;
    const PrintObject *moved = rec->FindText(QString("r%1").arg(rows), &page);
    EXPECT_EQ(page, 1);
    // The row that crossed the bottom margin moved as a whole to the new page's top margin of 100.
    EXPECT_DOUBLE_EQ(moved->rect.top, 100); // the top margin of the new page
    // The rest of the row follows it on the same line.
    const PrintObject *cell = rec->FindText(QString("c%1").arg(rows), &page);
    EXPECT_EQ(page, 1);
    EXPECT_DOUBLE_EQ(cell->rect.top, 100);
    // Its second cell follows through PosPrevTop, at 150 + 200 = 350.
    EXPECT_DOUBLE_EQ(cell->rect.left, 350);
}

TEST_F(EngineTest, AnObjectTallerThanAPageStaysWhereItStarts)
{
    // A cell 3000 high cannot fit on any page, so it stays on the page it started on and no break
    // occurs.
    engine.Write(PosLeftMargin, 100, -200, -3000, "huge");
    EXPECT_EQ(engine.Document()->pages.size(), 1u);
}

TEST_F(EngineTest, OrientationAndMarginsChangeForTheFollowingPages)
{
    engine.PageOrientation(PrintOrientation::Landscape);
    SetMargins(80, 150, 2870, 2020);
    EXPECT_DOUBLE_EQ(engine.PageWidth(), 2970);
    // On the landscape page, PosRightMargin resolves to the new right margin of 2870.
    engine.Write(PosRightMargin, PosPrevBottom, -10, -10, "chart"); // on the landscape page

    // Switched back while the page holds objects: from the next page on.
    engine.PageOrientation(PrintOrientation::Portrait);
    // DevOrientation is switched along with the page orientation, and the portrait margins are
    // set, before the break that starts the portrait page.
    engine.DevOrientation(PrintOrientation::Portrait);
    SetMargins(150, 100, 2020, 2870);
    engine.PageBreak();
    engine.Write(PosLeftMargin, PosPrevBottom, -10, -10, "legend");

    const auto &pages = engine.Document()->pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].orientation, PrintOrientation::Landscape);
    EXPECT_DOUBLE_EQ(pages[0].width, 2970);
    EXPECT_DOUBLE_EQ(pages[0].height, 2100);
    EXPECT_EQ(pages[1].orientation, PrintOrientation::Portrait);
    EXPECT_DOUBLE_EQ(pages[1].width, 2100);
    EXPECT_EQ(rec->FindText("legend")->rect.left, 150);
    EXPECT_EQ(rec->FindText("legend")->rect.top, 100);
}

TEST_F(EngineTest, APageBreakRestoresTheDefaultOutputRectangle)
{
    engine.nLeftMargin(600);
    engine.nTopMargin(900);
    engine.PageBreak();
    // PageBreak brings back the default output rectangle. The chaining point also restarts at the
    // top margin, so nBottom is 100.
    EXPECT_DOUBLE_EQ(engine.nLeftMargin(), 150);
    EXPECT_DOUBLE_EQ(engine.nTopMargin(), 100);
    EXPECT_DOUBLE_EQ(engine.nBottom(), 100);
}

TEST_F(EngineTest, StyleSetsStoreApplyAndDrop)
{
    const PrintStyle start = engine.CurrentStyle();
    // Set 1 holds the starting style, and set 2, stored after the changes, holds the changed one.
    engine.StoreSet(1);
    engine.SetFont("Arial Narrow", 9);
    engine.TextBold(true);
    engine.TextUnderlined(true);
    engine.TextAlignment(AlignRight);
    engine.TextColor(Qt::white);
    engine.BkgMode(BkgSolid);
    engine.BkgColor(QColor(192, 0, 0));
    engine.PenSize(0);
    engine.Write(PosLeftMargin, 500, -500, PosFree, "styled");
    engine.StoreSet(2);

    engine.UseSet(1);
    EXPECT_EQ(engine.CurrentStyle(), start);
    engine.Write(PosLeftMargin, PosPrevBottom, -500, PosFree, "plain");

    const PrintStyle &styled = rec->FindText("styled")->Style();
    EXPECT_EQ(styled.font, (PrintFont{"Arial Narrow", 9, true, true}));
    EXPECT_EQ(styled.alignment, AlignRight);
    EXPECT_EQ(styled.bkgMode, BkgSolid);
    EXPECT_EQ(styled.bkgColor, QColor(192, 0, 0));
    EXPECT_EQ(rec->FindText("plain")->Style(), start);

    engine.UseSet(2);
    EXPECT_EQ(engine.CurrentStyle(), styled);
    engine.RemoveSet(2);
    engine.UseSet(1);
    // Once set 2 is removed, UseSet(2) finds nothing and leaves the style that UseSet(1) just
    // applied.
    engine.UseSet(2); // dropped: changes nothing
    EXPECT_EQ(engine.CurrentStyle(), start);
    // Removing a set number that was never stored does not throw.
    EXPECT_NO_THROW(engine.RemoveSet(7));
}

// The cells of a long report share a few looks, and every cell keeps the
// style it was written in however the styles alternate.
TEST_F(EngineTest, CellsShareTheLookOfTheirStyleAndKeepTheirOwn)
{
    engine.Write(PosLeftMargin, 200, -100, 40, "first");
    for (int i = 0; i < 60; ++i) {
        // Alignment alternates every cell and bold every third cell, so the combinations keep
        // changing from one cell to the next.
        engine.TextAlignment(i % 2 ? AlignLeft : AlignRight);
        engine.TextBold(i % 3 == 0);
        engine.Write(PosPrevRight, PosPrevTop, -20, PosPrevBottom, QString::number(i));
    }
    engine.Line(PosLeftMargin, 300, PosRightMargin, 300);
    for (int i = 0; i < 60; ++i) {
        // Every cell is checked after all sixty are written. A later style change must not alter a
        // cell written earlier.
        const PrintObject *cell = rec->FindText(QString::number(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->Style().alignment, i % 2 ? AlignLeft : AlignRight) << i;
        EXPECT_EQ(cell->Style().font.bold, i % 3 == 0) << i;
        // Bold and plain text at the same size give the same line height as "first".
        EXPECT_EQ(cell->LineHeight(), rec->FindText("first")->LineHeight()) << i;
    }
    EXPECT_EQ(LastObject().LineHeight(), 0) << "a line has no text lines";
    // Left and right, bold and plain, and the line's.
    EXPECT_LE(engine.Document()->looks.size(), 5u);
}

TEST_F(EngineTest, APictureShownTwiceIsHeldOnce)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    engine.Picture(PosLeftMargin, 70, -70, PosFree, image, "a");
    const QImage *first = LastObject().picture;
    engine.Picture(PosLeftMargin, 200, -70, PosFree, image, "a");
    // The same key "a" gives back the same stored image pointer, and the document holds only one
    // picture.
    EXPECT_EQ(LastObject().picture, first);
    EXPECT_EQ(LastObject().picture->size(), QSize(20, 10));
    EXPECT_EQ(engine.Document()->pictures.size(), 1u);
}

TEST_F(EngineTest, ANewDocumentStartsWithTheEnginesStartingStyle)
{
    const PrintStyle start = engine.CurrentStyle();
    engine.SetFont("MS LineDraw", 8);
    engine.StoreSet(1);
    engine.CloseDoc();
    engine.OpenDoc();
    EXPECT_EQ(engine.CurrentStyle(), start);
    engine.TextBold(true);
    // The closed document's set 1 is gone, so bold stays on.
    engine.UseSet(1); // sets belong to the document that stored them
    EXPECT_TRUE(engine.CurrentStyle().font.bold);
}

TEST(FontSubstitution, NamesMapToInstalledFaces)
{
    struct Case {
        const char *name;
        const char *family;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"MS LineDraw", "DejaVu Sans Mono"},
        {"Ariel", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    // The cases cover a different case, a misspelled name and an empty name; the last two come out
    // as Liberation Sans.
    for (const Case &c : cases)
        EXPECT_EQ(SubstituteFontFamily(c.name), QString(c.family)) << c.name;
}

TEST(FontSubstitution, LineDrawCodesBecomeBoxDrawingCharacters)
{
    const QString codes = QString(QChar(0xDA)) + QChar(0xC2) + QChar(0xC4) + QChar(0xBF)
                          + QChar(0xB3) + QChar(0xC5) + QChar(0xC0) + QChar(0xC1) + QChar(0xD9)
                          + QChar(0xC3) + QChar(0xB4) + QChar(0xF9) + "A1 ";
    // Each code becomes the character at the same position in the expected string. Letters, digits
    // and the blank pass through unchanged.
    EXPECT_EQ(MapLineDrawText(codes), QString::fromUtf8("┌┬─┐│┼└┴┘├┤∙A1 "));
}

// Any code of the face shows its code page 437 shape, also the letters
// whose Latin-1 numbers are line-drawing codes (142 Ä against 196 ─).
TEST(FontSubstitution, EveryCodeOfTheFaceCanBeWritten)
{
    QString codes;
    for (const unsigned char c : {142, 143, 153, 146, 134, 165, 224, 225, 230, 236, 174, 175, 156,
                                  196, 250, 65, 92})
        codes += LineDrawChar(c);
    EXPECT_EQ(MapLineDrawText(codes), QString::fromUtf8("ÄÅÖÆåÑαßµ∞«»£─·A\\"));
    EXPECT_EQ(LineDrawChar(196), QChar(0xC4)) << "line-drawing codes stay as they are";
}

// Widths come from cached advances of single characters where that gives
// what the font engine gives for the whole text.
TEST(TextMeasuring, WidthsAgreeWithTheFontEngineWholeText)
{
    const PrintFont fonts[] = {
        {"Arial", 10, false, false},
        {"Arial Narrow", 9, false, false},
        {"Arial", 14, true, false},
        {"MS LineDraw", 8, false, false},
    };
    // The texts include kerning pairs, ligatures, a tab and accents. Where whole-text shaping
    // differs from summing the characters, the measurer must still match the whole-text advance
    // within 1e-9.
    const QString texts[] = {
        "Täcknings-",
        "(1 234 567)",
        "office fi fl",
        "AVWAToTa",
        "€ 12,50 Dygns·m²",
        "ÅÄÖ åäö",
        QString::fromUtf8("┌──┐"),
        "Tab\there",
        QString::fromUtf8("été"),
    };
    QImage device(1, 1, QImage::Format_Mono);
    // 100000 dots per metre is 100 dots per millimetre. Dividing the advance by 10 therefore gives
    // tenths of a millimetre, the engine's unit.
    device.setDotsPerMeterX(100000);
    device.setDotsPerMeterY(100000);
    TextMeasurer measurer;
    for (const PrintFont &font : fonts) {
        const QFontMetricsF metrics(TextMeasurer::MakeQFont(font), &device);
        for (const QString &text : texts) {
            // Twice: the second time from the cache.
            for (int round = 0; round < 2; ++round)
                EXPECT_NEAR(measurer.TextWidth(text, font), metrics.horizontalAdvance(text) / 10.0,
                            1e-9)
                    << font.name.toStdString() << " " << text.toStdString();
        }
    }
}

TEST_F(EngineTest, LineDrawCellsOfOneCharacterLineUp)
{
    engine.SetFont("MS LineDraw", 8);
    const QString cells[] = {QString(QChar(0xB3)), QString(QChar(0xC4)), QString(QChar(0xC5)), "x",
                             " "};
    engine.Write(PosLeftMargin, 500, PosFree, PosFree, QString(QChar(0xDA)));
    double width = -1;
    for (const QString &c : cells) {
        engine.Write(PosPrevRight, PosPrevTop, PosFree, PosFree, c);
        const PrintObject &obj = LastObject();
        // The width of the first cell after the corner becomes the reference that every other
        // one-character cell must match.
        if (width < 0)
            width = obj.rect.width();
        EXPECT_NEAR(obj.rect.width(), width, 0.01) << c.toStdString();
    }
    EXPECT_EQ(rec->FindText(QString(QChar(0xDA)))->Lines(), QStringList{QString::fromUtf8("┌")});
    // A row written as one text is as wide as the same row written cell by cell.
    engine.Write(PosLeftMargin, 700, PosFree, PosFree, QString(6, QChar(0xC4)));
    // Six characters written as one text must be as wide as six separate cells, within 0.05.
    EXPECT_NEAR(LastObject().rect.width(), 6 * width, 0.05);
}

TEST_F(EngineTest, PicturesTakeTheirProportionsAndAMissingOneDrawsNothing)
{
    test::TempDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(dir.file("logo.png")));

    engine.Picture(PosLeftMargin, 70, -70, PosFree, dir.file("logo.png"));
    // A 200 by 100 picture shown 70 wide keeps its proportions: 70 × 100 / 200 = 35 high, so it
    // spans 70 to 105.
    EXPECT_EQ(LastObject().rect, (PrintRect{150, 70, 220, 105}));
    engine.Picture(PosLeftMargin, 70, -70, PosFree, dir.file("missing.bmp"));
    // A file that cannot be loaded still adds an object, but with a null picture and zero height.
    EXPECT_TRUE(LastObject().picture->isNull());
    EXPECT_DOUBLE_EQ(LastObject().rect.height(), 0);
}

TEST_F(EngineTest, PreviewRefreshPrintAndProgressReachTheBackend)
{
    engine.PreviewDoc(200, 10, 850, 1000, 1);
    engine.OpenProgressBar();
    engine.SetStatusText("Kalkylering pågår ..... Vänta ...");
    engine.SetStatusProgress(140);
    engine.Print(PosLeftMargin, PosPrevBottom, "a");
    engine.RefreshDoc();
    engine.PageBreak();
    engine.RefreshDoc();
    engine.CloseProgressBar();
    engine.PrintDoc(true);

    EXPECT_TRUE(rec->PreviewShown());
    // The preview rectangle is built from its two corner points, 200,10 and 850,1000.
    EXPECT_EQ(rec->PreviewRect(), QRect(QPoint(200, 10), QPoint(850, 1000)));
    // Each refresh records the page count at that moment: one page before the break and two after
    // it.
    EXPECT_EQ(rec->Refreshes(), (std::vector<int>{1, 2}));
    ASSERT_EQ(rec->PrintRequests().size(), 1u);
    EXPECT_TRUE(rec->PrintRequests()[0].withSetup);
    const auto &p = rec->Progress();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_TRUE(p[1].open);
    EXPECT_EQ(p[1].text, "Kalkylering pågår ..... Vänta ...");
    // Progress of 140 is recorded as 100.
    EXPECT_EQ(p[2].percent, 100);
    EXPECT_FALSE(p[3].open);
}

} // namespace
} // namespace brumeo
