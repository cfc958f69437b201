// The engine's real outputs: the PDF file and the Qt preview window.
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/previewwindow.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/qtprintbackend.h"
#include "platform/printengine/recordingbackend.h"
#include "tests/support/printrecording.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A short printout: a header, a table of framed cells, a text chart row in
// the line-drawing face and, after a page break, a landscape page.
void WriteOutputSample(PrintEngine &engine)
{
    test::OpenPortraitDocument(engine);
    engine.Print(250, 100, "Produktionsplanering för Växthuset Åkerö   2011-001 - 2011-053");
    engine.Line(PosLeftMargin, 230, PosRightMargin, 230);
    engine.SetFont("Arial", 8);
    engine.RenderPrintBox(0, 0, "x");
    const double h = -engine.nRenderHeight();
    engine.WriteBox(PosLeftMargin, PosPrevBottom, -400, h, "Kultur");
    engine.TextAlignment(AlignRight);
    engine.WriteBox(PosPrevRight, PosPrevTop, -300, h, "Antal");
    engine.TextAlignment(AlignLeft);
    engine.WriteBox(PosLeftMargin, PosPrevBottom, -400, h, "Pelargon räkning");
    engine.TextAlignment(AlignRight);
    engine.WriteBox(PosPrevRight, PosPrevTop, -300, h, "1 250");
    engine.SetFont("MS LineDraw", 8);
    engine.TextAlignment(AlignLeft);
    engine.Write(PosLeftMargin, PosPrevBottom, PosFree, PosFree,
                 QString(QChar(0xDA)) + QString(8, QChar(0xC4)) + QChar(0xBF));
    engine.PageOrientation(PrintOrientation::Landscape);
    engine.PageBreak();
    engine.SetFont("Arial", 10);
    engine.Print(PosLeftMargin, PosPrevBottom, "Sida två på tvären");
}

TEST(PdfOutput, TextsReadBackInOrderWithSwedishLettersAndBoxDrawing)
{
    test::TempDir dir;
    auto rec = std::make_shared<RecordingBackend>();
    PrintEngine engine(rec);
    WriteOutputSample(engine);
    const QString pdf = dir.file("sample.pdf");
    WritePdf(*engine.Document(), pdf);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    const QStringList want = {
        "Produktionsplanering för Växthuset Åkerö",
        "Kultur",
        "Antal",
        "Pelargon räkning",
        "1 250",
        QString::fromUtf8("┌────────┐"),
        "Sida två på tvären",
    };
    qsizetype at = 0;
    for (const QString &w : want) {
        const qsizetype found = text.indexOf(w, at);
        EXPECT_GE(found, 0) << w.toStdString() << " missing or out of order in:\n"
                            << text.toStdString();
        if (found >= 0)
            at = found + w.size();
    }
    EXPECT_EQ(text.count(QChar('\f')), 2); // two pages
}

TEST(PdfOutput, AnUnwritableFileIsReported)
{
    PrintEngine engine(std::make_shared<RecordingBackend>());
    engine.OpenDoc();
    engine.Print(0, 0, "x");
    EXPECT_THROW(WritePdf(*engine.Document(), "/nonexistent-folder/out.pdf"), PrintEngineError);
}

TEST(PageRendering, TextIsDrawnInsideItsObject)
{
    PrintEngine engine(std::make_shared<RecordingBackend>());
    engine.OpenDoc();
    engine.SetFont("Arial", 12);
    engine.BkgMode(BkgSolid);
    engine.BkgColor(QColor(192, 0, 0));
    engine.TextColor(Qt::white);
    engine.WriteBox(200, 200, -600, -100, "Bana 1");
    const PrintPage &page = engine.Document()->pages.front();

    QImage image(int(page.width / 5), int(page.height / 5),
                 QImage::Format_RGB32); // 2 units a pixel... 0.5 px
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintPage(painter, page, 0.2);
    }
    // The solid background fills the cell and nothing spills past it.
    EXPECT_EQ(image.pixelColor(60, 50), QColor(192, 0, 0));
    EXPECT_EQ(image.pixelColor(170, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 70), QColor(Qt::white));
}

// The middle of the first run of rows from Top to Bottom that are dark from
// column Left to Right (a line drawn across them), in tenths of a
// millimetre at PixelsPerUnit; -1 when there is none.
double LineAcross(const QImage &image, double pixelsPerUnit, double left, double right, double top,
                  double bottom)
{
    const auto dark = [&](int y) {
        const int from = int(left * pixelsPerUnit), to = int(right * pixelsPerUnit);
        int n = 0;
        for (int x = from; x < to; ++x)
            n += qGray(image.pixel(x, y)) < 128;
        return n * 20 >= (to - from) * 19;
    };
    int first = -1, last = -1;
    for (int y = int(top * pixelsPerUnit); y < int(bottom * pixelsPerUnit); ++y) {
        if (dark(y)) {
            if (first < 0)
                first = y;
            last = y;
        } else if (first >= 0) {
            break;
        }
    }
    return first < 0 ? -1 : (first + last + 1) / 2.0 / pixelsPerUnit;
}

// The top left corner of the first page as the PDF file shows it, Size
// tenths of a millimetre, rasterised at PixelsPerUnit.
QImage PdfPageImage(const QString &pdf, double pixelsPerUnit, QSizeF size)
{
    const QString out = pdf + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(pixelsPerUnit * 254.0), QStringLiteral("-gray"),
             QStringLiteral("-W"), QString::number(int(size.width() * pixelsPerUnit)),
             QStringLiteral("-H"), QString::number(int(size.height() * pixelsPerUnit)),
             QStringLiteral("-singlefile"), pdf, out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(out + QStringLiteral(".pgm"));
}

// An underlined title over the next row, as the budget printouts head their
// sections: at every zoom of the preview its line stands under the title,
// where the PDF file draws it, and not in the row below.
TEST(PageRendering, AnUnderlineStandsWhereThePdfDrawsItAtEveryZoom)
{
    test::TempDir dir;
    auto rec = std::make_shared<RecordingBackend>();
    PrintEngine engine(rec);
    test::OpenPortraitDocument(engine);
    engine.SetFont("Arial", 10);
    engine.TextUnderlined(true);
    engine.Write(200, 300, -800, -50, "INTÄKTER");
    engine.TextUnderlined(false);
    engine.Write(200, PosPrevBottom, -800, -50, "SUMMA Kontoklass 4");
    const PrintDocument &doc = *engine.Document();
    const PrintObject &title = *rec->FindText(QStringLiteral("INTÄKTER"));
    const PrintObject &next = *rec->FindText(QStringLiteral("SUMMA Kontoklass 4"));
    const QString pdf = dir.file("underline.pdf");
    WritePdf(doc, pdf);

    // Across the title's first letters, down to the end of the row below.
    const double left = title.rect.left + 20, right = title.rect.left + 150;
    const double top = title.rect.top, bottom = next.rect.bottom;
    for (const double pixelsPerUnit : {0.8, 1.6}) {
        SCOPED_TRACE(pixelsPerUnit);
        // Painted as a window paints the page: below its tool bar and
        // beside the scroll area's margin, its painter moved there.
        const QPoint offset(37, 150);
        QImage window(int(1000 * pixelsPerUnit) + offset.x(), int(800 * pixelsPerUnit) + offset.y(),
                      QImage::Format_RGB32);
        window.fill(Qt::white);
        {
            QPainter painter(&window);
            painter.translate(offset);
            PaintPage(painter, doc.pages.front(), pixelsPerUnit);
        }
        const QImage shown =
            window.copy(QRect(offset, window.size() - QSize(offset.x(), offset.y())));
        const QImage printed = PdfPageImage(pdf, pixelsPerUnit, QSizeF(1000, 800));
        ASSERT_FALSE(printed.isNull()) << "pdftoppm gave nothing";
        const double inPdf = LineAcross(printed, pixelsPerUnit, left, right, top, bottom);
        ASSERT_GT(inPdf, title.rect.top + title.LineHeight() / 2);
        ASSERT_LT(inPdf, title.rect.bottom);
        EXPECT_NEAR(LineAcross(shown, pixelsPerUnit, left, right, top, bottom), inPdf, 3.0);
    }
}

class PreviewTest : public ::testing::Test {
protected:
    std::shared_ptr<QtPrintBackend> backend = std::make_shared<QtPrintBackend>();
    PrintEngine engine{backend};
};

TEST_F(PreviewTest, ShowsThePagesWrittenSoFarAndClosingItEndsTheDocument)
{
    engine.OpenDoc();
    engine.PreviewDoc(200, 10, 850, 1000, 1);
    PreviewWindow *preview = backend->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    engine.Print(PosLeftMargin, PosPrevBottom, "sida 1");
    engine.RefreshDoc();
    EXPECT_EQ(preview->PageCount(), 1);
    engine.PageBreak();
    engine.Print(PosLeftMargin, PosPrevBottom, "sida 2");
    engine.RefreshDoc();
    EXPECT_EQ(preview->PageCount(), 2);

    preview->ShowPage(5);
    EXPECT_EQ(preview->CurrentPage(), 1);
    preview->SetZoom(2.0);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 2.0);

    test::TempDir dir;
    EXPECT_TRUE(preview->SaveAsPdf(dir.file("copy.pdf")));
    EXPECT_TRUE(QFile::exists(dir.file("copy.pdf")));

    test::ScriptedMessages messages;
    EXPECT_FALSE(preview->SaveAsPdf("/nonexistent-folder/copy.pdf"));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().type, MsgDlgType::Warning);

    preview->close();
    EXPECT_FALSE(engine.IsOpen());
    EXPECT_EQ(backend->Preview(), nullptr);
    EXPECT_NO_THROW(engine.OpenDoc()); // the next printout may start
}

TEST_F(PreviewTest, EscapeClosesThePreviewAsItsCloseButtonDoes)
{
    engine.OpenDoc();
    engine.Preview();
    PreviewWindow *preview = backend->Preview();
    ASSERT_NE(preview, nullptr);
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_EQ(backend->Preview(), nullptr);
    EXPECT_FALSE(engine.IsOpen());
}

TEST_F(PreviewTest, ClosingTheDocumentClosesItsPreview)
{
    engine.OpenDoc();
    engine.Preview();
    ASSERT_NE(backend->Preview(), nullptr);
    engine.OpenProgressBar();
    engine.SetStatusText("Vänta ...");
    engine.CloseDoc();
    EXPECT_EQ(backend->Preview(), nullptr);
}

TEST_F(PreviewTest, WithoutPreviewProgressShowsInAWindowOfItsOwn)
{
    engine.OpenDoc();
    engine.OpenProgressBar();
    engine.SetStatusText("Vänta ...");
    ASSERT_NE(backend->ProgressWindow(), nullptr);
    EXPECT_TRUE(backend->ProgressWindow()->isVisible());
    engine.CloseProgressBar();
    EXPECT_EQ(backend->ProgressWindow(), nullptr);
    engine.OpenProgressBar();
    engine.CloseDoc();
    EXPECT_EQ(backend->ProgressWindow(), nullptr);
}

TEST_F(PreviewTest, PrintingWithoutAnyPrinterIsReportedNotSilentlyDropped)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    engine.OpenDoc();
    engine.Print(0, 0, "x");
    EXPECT_THROW(engine.PrintDoc(false), PrintEngineError);
    EXPECT_TRUE(engine.IsOpen());
}

} // namespace
} // namespace brumeo
