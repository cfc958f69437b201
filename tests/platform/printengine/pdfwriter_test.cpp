// The PDF file written in the standard faces: a file readers accept, its
// texts where the engine placed them, its letters intact.
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/pdfwriter.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/recordingbackend.h"
#include "tests/support/pdfwords.h"
#include "tests/support/printrecording.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

using test::PdfWord;
constexpr double kPoints = test::PointsPerUnit;

// Returns the first word whose text matches exactly, or nullptr. If a text occurs more than once,
// only the earliest in ReadPdfWords' order is ever found.
const PdfWord *FindWord(const std::vector<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// A page of cells in the three faces, aligned three ways, and a landscape
// page with a framed, filled box.
std::shared_ptr<RecordingBackend> WriteSample(PrintEngine &engine)
{
    // Recording starts before the document is opened. The caller keeps the returned backend to
    // look up each text's recorded rectangle and page.
    auto rec = test::RecordPrintouts(engine);
    test::OpenPortraitDocument(engine);
    engine.SetFont("Arial", 12);
    engine.TextBold(true);
    engine.Print(250, 100, "Växthuset Åkerö");
    engine.TextBold(false);
    engine.Line(PosLeftMargin, 230, PosRightMargin, 230);
    engine.SetFont("Arial Narrow", 9);
    // A negative right and bottom are a width and a height: a cell 400 wide and 40 high from the
    // left margin at 300. The next two cells chain off its right edge, top and bottom, so all
    // three share one row.
    engine.Write(PosLeftMargin, 300, -400, -40, "Täcknings-");
    engine.TextAlignment(AlignRight);
    // Parentheses, like the backslash written below, are characters that a PDF literal string must
    // balance or escape. Both therefore pass through the writer's string encoding.
    engine.Write(PosPrevRight, PosPrevTop, -300, PosPrevBottom, "(1 234 567)");
    engine.TextAlignment(AlignCentred);
    engine.Write(PosPrevRight, PosPrevTop, -300, PosPrevBottom, "åäöÅÄÖ");
    engine.SetFont("Arial", 10);
    engine.TextAlignment(AlignRight);
    engine.Write(PosLeftMargin, PosPrevBottom, -1000, -45, "€12,50\\");
    engine.SetFont("MS LineDraw", 8);
    engine.TextAlignment(AlignLeft);
    engine.Write(PosLeftMargin, PosPrevBottom, PosFree, PosFree, "Sida:2");
    // Changed before the break, so only the page that follows is landscape; the first page keeps
    // its portrait size.
    engine.PageOrientation(PrintOrientation::Landscape);
    engine.PageBreak();
    engine.SetFont("Arial", 10);
    // The solid grey background and WriteBox make the framed, filled box. Its framed flag is what
    // makes the position test apply BoxInsetX.
    engine.BkgMode(BkgSolid);
    engine.BkgColor(QColor(220, 220, 220));
    engine.WriteBox(PosLeftMargin, PosPrevBottom, -600, PosFree, "Tvären");
    return rec;
}

TEST(StandardFontPdf, CrossReferencePointsAtEveryObject)
{
    test::TempDir dir;
    PrintEngine engine;
    WriteSample(engine);
    const QString pdf = dir.file("sample.pdf");
    WriteStandardFontPdf(*engine.Document(), pdf);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF-1.4\n"));
    ASSERT_TRUE(bytes.endsWith("%%EOF\n"));
    // The trailer's startxref is the last one in the file. "startxref\n" is ten bytes long, so
    // start + 10 is the first digit of the cross-reference offset.
    const qsizetype start = bytes.lastIndexOf("startxref\n");
    ASSERT_GT(start, 0);
    const qsizetype xref = bytes.mid(start + 10).split('\n').front().toLongLong();
    ASSERT_TRUE(bytes.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> lines = bytes.mid(xref).split('\n');
    // lines[0] is "xref" and lines[1] is the subsection header "0 N". Its second field is the
    // entry count, and that count includes the free object 0.
    const int count = lines[1].split(' ')[1].toInt();
    // The trailing blank stops a shorter number from matching a longer one, for example /Size 1
    // inside /Size 12.
    EXPECT_TRUE(bytes.contains("/Size " + QByteArray::number(count) + " "));
    // lines[2] is the entry for free object 0, so object n's entry is lines[2 + n]; its first ten
    // digits are the object's byte offset. With a count of 12, objects 1 to 11 are checked.
    for (int n = 1; n < count; ++n) {
        const qsizetype offset = lines[2 + n].left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\n"))
            << "object " << n;
    }
}

TEST(StandardFontPdf, TextsStandWhereTheEngineLaidThemOut)
{
    test::TempDir dir;
    PrintEngine engine;
    const auto rec = WriteSample(engine);
    const QString pdf = dir.file("sample.pdf");
    WritePdf(*engine.Document(), pdf); // the standard faces fit this document
    ASSERT_TRUE(FitsStandardPdfFonts(*engine.Document()));

    const std::vector<PdfWord> words = test::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext read nothing";
    // Pages from pdftotext count from zero. The last word read ("Tvären") is on the landscape
    // page, so it gives the page count.
    EXPECT_EQ(words.back().page + 1, rec->PageCount());

    struct Case {
        QString recorded; // the object's text
        QString word;     // the word of it the reader finds
        int alignment;
    };
    // pdftotext splits text at blanks. A left-aligned text is therefore checked by its first word
    // against the left edge, and a right-aligned one by its last word, here "567)", against the
    // right edge.
    const Case cases[] = {
        {"Växthuset Åkerö", "Växthuset", AlignLeft},
        {"Täcknings-", "Täcknings-", AlignLeft},
        {"(1 234 567)", "567)", AlignRight},
        {"åäöÅÄÖ", "åäöÅÄÖ", AlignCentred},
        {"€12,50\\", "€12,50\\", AlignRight},
        {"Sida:2", "Sida:2", AlignLeft},
        {"Tvären", "Tvären", AlignLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recorded.toStdString());
        int page = -1;
        // FindText also reports the zero-based page index the object was recorded on; it is
        // compared with pdftotext's page.
        const PrintObject *obj = rec->FindText(c.recorded, &page);
        ASSERT_NE(obj, nullptr);
        const PdfWord *w = FindWord(words, c.word);
        ASSERT_NE(w, nullptr) << "not in the file";
        EXPECT_EQ(w->page, page);
        // A framed box draws its text inset by BoxInsetX on each side, so the expected edges move
        // inward. Unframed cells use their rectangle as it is. Both are converted to points.
        const double inset = obj->framed ? BoxInsetX * kPoints : 0.0;
        const double left = obj->rect.left * kPoints + inset;
        const double right = obj->rect.right * kPoints - inset;
        // The alignment picks the edge to compare: xMin for left, xMax for right, and the two
        // midpoints for centred text. Each must agree within half a point.
        if (c.alignment == AlignLeft)
            EXPECT_NEAR(w->xMin, left, 0.5);
        else if (c.alignment == AlignRight)
            EXPECT_NEAR(w->xMax, right, 0.5);
        else
            EXPECT_NEAR((w->xMin + w->xMax) / 2, (left + right) / 2, 0.5);
        // The text's middle lies inside its object's line.
        const double middle = (w->yMin + w->yMax) / 2;
        EXPECT_GT(middle, obj->rect.top * kPoints);
        // Both axes grow downward from the page top. The text's middle must fall below the cell's
        // top and above one line height lower, with two points of slack.
        EXPECT_LT(middle, obj->rect.top * kPoints + obj->LineHeight() * kPoints + 2);
    }
}

// A text shared by cells that follow each other (a report's zeros) ends
// at each cell's right edge in each cell's font: its width is that font's.
TEST(StandardFontPdf, ASharedTextEndsAtTheRightEdgeInEachFont)
{
    const QString shared = QStringLiteral("12345");
    PrintEngine engine;
    test::RecordPrintouts(engine);
    test::OpenPortraitDocument(engine);
    engine.TextAlignment(AlignRight);
    engine.SetFont("Arial Narrow", 9);
    // All four cells are right-aligned and chained by PosPrevRight, so their left-to-right order
    // is the order they were written. The third is bold, 14 pt and 60 high.
    engine.Write(PosLeftMargin, 300, -400, -40, shared);
    engine.Write(PosPrevRight, PosPrevTop, -400, PosPrevBottom, shared);
    engine.SetFont("Arial", 14);
    engine.TextBold(true);
    engine.Write(PosPrevRight, PosPrevTop, -400, -60, shared);
    engine.SetFont("Arial Narrow", 9);
    engine.TextBold(false);
    engine.Write(PosPrevRight, PosPrevTop, -400, -40, shared);
    test::TempDir dir;
    const QString pdf = dir.file("shared.pdf");
    WriteStandardFontPdf(*engine.Document(), pdf);

    std::vector<PdfWord> words = test::ReadPdfWords(pdf);
    // Sorting by xMin puts the words in writing order, so words[i] pairs with objects[i].
    std::sort(words.begin(), words.end(),
              [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    const auto &objects = engine.Document()->pages.front().objects;
    // The shared text has no blanks, so each cell must yield exactly one word.
    ASSERT_EQ(words.size(), objects.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i].text, shared);
        // A width taken from another cell's font would move the word's right edge off its own
        // cell's right edge.
        EXPECT_NEAR(words[i].xMax, objects[i].rect.right * kPoints, 0.5);
    }
}

TEST(StandardFontPdf, OnlyTextsWithWindows1252CodesFitTheStandardFaces)
{
    const struct {
        QString text;
        bool fits;
    } cases[] = {
        {"Täckningsbidrag € 1 234,50 (kv.1) Dygns·m² ?", true},
        {QString::fromUtf8("┌────┐"), false},
        {QString::fromUtf8("Ω"), false},
    };
    test::TempDir dir;
    const QString pdf = dir.file("fits.pdf");
    for (const auto &c : cases) {
        PrintEngine engine;
        test::RecordPrintouts(engine);
        engine.OpenDoc();
        // The tested text goes on the second page, so the fit check must look past the first page.
        engine.Print(0, 0, "Rubrik");
        engine.PageBreak();
        engine.Print(0, 0, c.text);
        EXPECT_EQ(FitsStandardPdfFonts(*engine.Document()), c.fits) << c.text.toStdString();

        // Written in the standard faces only when the texts fit them; a
        // file that does not fit leaves the one before in place.
        {
            QFile before(pdf);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            // The file is pre-filled with "before" so the later read can show whether this call
            // replaced it.
            before.write("before");
        }
        EXPECT_EQ(WriteStandardFontPdf(*engine.Document(), pdf, true), c.fits)
            << c.text.toStdString();
        QFile after(pdf);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // A written file starts with "%PDF-"; a file left in place still starts with "before".
        EXPECT_EQ(after.readAll().startsWith("%PDF-"), c.fits) << c.text.toStdString();
    }
}

TEST(StandardFontPdf, APictureOnEveryPageIsStoredOnce)
{
    test::TempDir dir;
    QImage logo(20, 10, QImage::Format_ARGB32);
    // A semi-transparent picture is stored with an alpha channel, 20 by 10 pixels.
    logo.fill(QColor(0, 128, 0, 128));
    const QString logoFile = dir.file("logo.png");
    ASSERT_TRUE(logo.save(logoFile));

    PrintEngine engine;
    test::RecordPrintouts(engine);
    engine.OpenDoc();
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            engine.PageBreak();
        engine.Picture(150, 70, -70, PosFree, logoFile);
        engine.Print(PosLeftMargin, 200, "Sida");
    }
    const QString pdf = dir.file("logo.pdf");
    WriteStandardFontPdf(*engine.Document(), pdf);

    QProcess p;
    // "pdfimages -list" prints two header rows, then one row per image drawn. In each row, fields
    // 3 and 4 are the width and height, and field 10 is the image's object number.
    p.start("pdfimages", {"-list", pdf});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    // Header lines, then one line per page showing the picture, each naming
    // the image object it draws.
    QStringList rows =
        QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 3);
    QSet<QString> objects;
    for (const QString &row : rows) {
        // simplified() collapses the column padding, so splitting at single blanks gives the
        // fields by index.
        const QStringList f = row.simplified().split(' ');
        EXPECT_EQ(f[3], "20");
        EXPECT_EQ(f[4], "10");
        objects.insert(f[10]);
    }
    // Three rows that all name one object mean the picture was stored once and drawn on each page.
    EXPECT_EQ(objects.size(), 1);
}

} // namespace
} // namespace brumeo
