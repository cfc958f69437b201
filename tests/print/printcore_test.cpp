// The print core: page geometry, the page header and its page numbers, the
// logo, the close in preview and print mode, a second printout over an open
// preview and a printout that fails half-way.

#include "tests/print/printfixture.h"

#include "core/planfile/planheader.h"
#include "platform/db/silentabort.h"
#include "platform/printengine/printbackend.h"
#include "tests/support/fixedclock.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QImage>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

// Counts the Picture objects of a page; each bool comparison adds 0 or 1.
int PicturesOn(const PrintPage &page)
{
    int n = 0;
    for (const PrintObject &o : page.objects)
        n += o.kind == PrintObjectKind::Picture;
    return n;
}

// Each Headline call after the first starts a new page and raises SidaNr. The label "Sida: 3:2"
// pairs printout number 3 with page 2 and lies on the second page (index 1), right-aligned at the
// right margin.
TEST(PrintCore, PageNumbersFollowThePrintoutNumberAndOnlyLaterPagesBreak)
{
    PrintFixture f;
    test::SwedishFormatGuard swedish;
    // The fixed clock makes the print stamp predictable; the stamp keeps only minutes, so 14:05:33
    // appears as 14:05.
    test::FixedClockGuard clock(QDateTime(QDate(2011, 3, 14), QTime(14, 5, 33)));
    f.form->OpenVPEDoc(0, false);
    int SidaNr = 0;
    f.form->Headline(QStringLiteral("Titel"), 3, SidaNr);
    EXPECT_EQ(f.recorder->PageCount(), 1) << "the first header writes on the first page";
    f.form->Headline(QStringLiteral("Titel"), 3, SidaNr);
    EXPECT_EQ(SidaNr, 2);
    ASSERT_EQ(f.recorder->PageCount(), 2);
    int page = -1;
    const PrintObject *label = f.recorder->FindText(QStringLiteral("Sida: 3:2"), &page);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(page, 1);
    EXPECT_DOUBLE_EQ(label->rect.right, PortraitMargins.right);
    EXPECT_EQ(label->Style().alignment, AlignRight);

    const QStringList texts = f.recorder->Texts();
    // The company name appears without the padding spaces the fixture stores it with.
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Produktionsplanering för Gröna Hus AB   2011-010 - 2011-029")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Utskrift: 2011-03-14   14:05")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 3.20")));
    EXPECT_TRUE(texts.contains(f.plan.DatabasePath()));
    // The rule under the header is the previous object: the printout's
    // first line starts right below it.
    EXPECT_DOUBLE_EQ(f.form->VPEngine1.nBottom(), PortraitMargins.top + 130);
}

TEST(PrintCore, ContentsNumberZeroWritesNoPageNumber)
{
    PrintFixture f;
    f.form->OpenVPEDoc(0, false);
    int SidaNr = 0;
    f.form->Headline(QStringLiteral("Innehållsförteckning"), 0, SidaNr);
    for (const QString &t : f.recorder->Texts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("Sida:"))) << t.toStdString();
}

TEST(PrintCore, HeadlineRefreshesTheFirstPageOnlyHeadlineLEveryPage)
{
    // Headline refreshes the preview only for page 1, while HeadlineL refreshes after every page,
    // so three calls record 1 or 1, 2, 3.
    for (bool everyPage : {false, true}) {
        PrintFixture f;
        f.form->OpenVPEDoc(0, false);
        int SidaNr = 0;
        for (int i = 0; i < 3; ++i) {
            if (everyPage)
                f.form->HeadlineL(QStringLiteral("T"), 1, SidaNr);
            else
                f.form->Headline(QStringLiteral("T"), 1, SidaNr);
        }
        const std::vector<int> expected =
            everyPage ? std::vector<int>{1, 2, 3} : std::vector<int>{1};
        EXPECT_EQ(f.recorder->Refreshes(), expected);
    }
}

TEST(PrintCore, ClosingInPreviewModeRefreshesTheFinishedDocument)
{
    PrintFixture f;
    f.form->OpenVPEDoc(0, false);
    int SidaNr = 0;
    for (int i = 0; i < 3; ++i)
        f.form->Headline(QStringLiteral("T"), 1, SidaNr);
    // Closing in preview mode adds a refresh of the last page, 3, to the first page's refresh, and
    // the engine stays open for the viewer.
    f.form->CloseVPEDoc(0, true);
    EXPECT_EQ(f.recorder->Refreshes(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(f.form->VPEngine1.IsOpen());
}

TEST(PrintCore, LandscapeDocumentTurnsPageAndPrinterAndUsesItsMargins)
{
    PrintFixture f;
    // Landscape uses its own margins, and the page number label's right edge follows them to 2870;
    // the preview window gets a fixed rectangle.
    f.form->OpenVPEDoc(0, true);
    TVPEngine &e = f.form->VPEngine1;
    EXPECT_EQ(e.nLeftMargin(), 80);
    EXPECT_EQ(e.nTopMargin(), 150);
    EXPECT_EQ(e.nRightMargin(), 2870);
    EXPECT_EQ(e.nBottomMargin(), 2020);
    int SidaNr = 0;
    f.form->Headline(QStringLiteral("T"), 7, SidaNr);
    const PrintDocument *doc = f.recorder->Document();
    EXPECT_EQ(doc->deviceOrientation, PrintOrientation::Landscape);
    EXPECT_EQ(doc->pages[0].orientation, PrintOrientation::Landscape);
    EXPECT_DOUBLE_EQ(f.recorder->FindText(QStringLiteral("Sida: 7:1"))->rect.right, 2870);
    EXPECT_TRUE(f.recorder->PreviewShown());
    EXPECT_EQ(f.recorder->PreviewRect(), QRect(QPoint(200, 10), QPoint(850, 1000)));
}

TEST(PrintCore, LineHeightsAreMinusOneLineOfTheStartingFont)
{
    PrintFixture f;
    // Mode 1 opens no preview window. LineHeight is negative: a free-height write spans
    // -LineHeight, and NewLine returns to the left margin one such step lower, so a line written
    // at 500 is followed by one at 500 - LineHeight.
    f.form->OpenVPEDoc(1, false);
    TVPEngine &e = f.form->VPEngine1;
    EXPECT_LT(f.form->LineHeight, 0);
    EXPECT_LT(f.form->BoxLineHeight, f.form->LineHeight)
        << "a framed box is taller than plain text";
    e.Write(PosLeftMargin, 500, PosFree, PosFree, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(e.nBottom() - e.nTop(), -f.form->LineHeight);
    f.form->NewLine();
    EXPECT_DOUBLE_EQ(e.nLeft(), PortraitMargins.left);
    EXPECT_DOUBLE_EQ(e.nTop(), 500 - f.form->LineHeight);
    EXPECT_FALSE(f.recorder->PreviewShown());
}

TEST(PrintCore, CloseSendsToPrinterOnlyInPrintMode)
{
    struct Case {
        int mode;
        bool prSetup;
        bool printed;
    };
    // Mode 0 never prints, whatever prSetup says. Mode 1 sends one request carrying prSetup and
    // closes the engine.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{1, true, true}}) {
        PrintFixture f;
        f.form->OpenVPEDoc(c.mode, false);
        f.form->VPEngine1.StoreSet(2);
        f.form->CloseVPEDoc(c.mode, c.prSetup);
        ASSERT_EQ(f.recorder->PrintRequests().size(), c.printed ? 1u : 0u);
        if (c.printed) {
            EXPECT_EQ(f.recorder->PrintRequests()[0].withSetup, c.prSetup);
        }
        EXPECT_EQ(f.form->VPEngine1.IsOpen(), !c.printed)
            << "a preview stays open until the user closes it";
    }
}

// A logo put in the folder while a printout is written shows from the next
// page on, in a folder just made as in one that had been left unchanged
// for long (where the pages before it had found none without reading it
// again).
TEST(PrintCore, LogoComesFromTheProgramFolderAndAMissingOneLeavesThePageWithoutIt)
{
    // The settled case backdates the program folder by an hour before any page is written.
    for (const bool settled : {false, true}) {
        PrintFixture f;
        if (settled) {
            const std::filesystem::path folder(f.programFolder.path().toStdString());
            std::filesystem::last_write_time(folder, std::filesystem::file_time_type::clock::now()
                                                         - std::chrono::hours(1));
        }
        f.form->OpenVPEDoc(0, false);
        int SidaNr = 0;
        f.form->Headline(QStringLiteral("T"), 1, SidaNr);
        f.form->Headline(QStringLiteral("T"), 1, SidaNr);
        // The first two pages get no picture because no logo file exists yet, but their page
        // number is still written.
        EXPECT_EQ(PicturesOn(f.recorder->Document()->pages[0]), 0) << settled;
        EXPECT_EQ(PicturesOn(f.recorder->Document()->pages[1]), 0) << settled;
        EXPECT_TRUE(f.recorder->FindText(QStringLiteral("Sida: 1:1")));

        // A 40 by 60 picture is drawn 70 wide, so its height keeps the 2:3 ratio: 70 * 60 / 40 =
        // 105.
        QImage logo(40, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        ASSERT_TRUE(logo.save(f.programFolder.file(QStringLiteral("t.bmp")), "BMP"));
        f.form->Headline(QStringLiteral("T"), 1, SidaNr);
        const PrintPage &page = f.recorder->Document()->pages[2];
        ASSERT_EQ(PicturesOn(page), 1) << settled;
        // The logo is the first object on the page, drawn before the header texts.
        const PrintObject &pic = page.objects[0];
        EXPECT_EQ(pic.text, f.programFolder.file(QStringLiteral("t.bmp")));
        EXPECT_FALSE(pic.picture->isNull());
        EXPECT_DOUBLE_EQ(pic.rect.left, PortraitMargins.left);
        EXPECT_DOUBLE_EQ(pic.rect.top, PortraitMargins.top - 30);
        EXPECT_DOUBLE_EQ(pic.rect.width(), 70);
        EXPECT_DOUBLE_EQ(pic.rect.height(), 105) << "height from the picture's proportions";
    }
}

// Answering No aborts the new printout with SilentAbort after one question and keeps the first
// document. Yes closes the old document and opens a new one, counted as one close and two opens.
TEST(PrintCore, SecondPrintoutOverAnOpenPreviewReplacesItOnlyAfterYes)
{
    PrintFixture f;
    f.form->OpenVPEDoc(0, false);
    const auto first = f.form->VPEngine1.Document();
    {
        test::ScriptedMessages boxes;
        boxes.Answer(ModalResult::No);
        EXPECT_THROW(f.form->OpenVPEDoc(0, true), SilentAbort);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(f.form->VPEngine1.Document(), first) << "No keeps the first preview";
    }
    test::ScriptedMessages boxes;
    boxes.Answer(ModalResult::Yes);
    f.form->OpenVPEDoc(0, true);
    EXPECT_NE(f.form->VPEngine1.Document(), first);
    EXPECT_EQ(f.recorder->CloseCount(), 1);
    EXPECT_EQ(f.recorder->OpenCount(), 2);
}

TEST(PrintCore, PrintoutFailingAfterOpeningClosesItsDocumentAndPassesTheErrorOn)
{
    PrintFixture f;
    // RunPrintout closes a document opened inside the failing call and rethrows the same exception
    // type.
    EXPECT_THROW(f.form->RunPrintout([&] {
        f.form->OpenVPEDoc(0, false);
        int SidaNr = 0;
        f.form->Headline(QStringLiteral("T"), 1, SidaNr);
        throw PrintEngineError("broken");
    }),
                 PrintEngineError);
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    EXPECT_EQ(f.recorder->CloseCount(), 1);

    // A printout stopped before it opened anything leaves an earlier
    // preview alone.
    f.form->OpenVPEDoc(0, false);
    EXPECT_THROW(f.form->RunPrintout([] { throw SilentAbort{}; }), SilentAbort);
    EXPECT_TRUE(f.form->VPEngine1.IsOpen());
}

TEST(PrintCore, SettingsRowSetsOrientationLetterAndGroupingFlag)
{
    PrintFixture f;
    f.AddSettingsRows();
    f.SetLandscape(12, true);
    f.plan.Conn().execute(
        QStringLiteral("UPDATE Utskrifter SET Kultur = 0, Alla = 0 WHERE Nr = 12"));
    // Orientering starts shorter than the row number, so it is padded with P up to position 11 and
    // L lands at position 12.
    GlobSettings.Orientering = QStringLiteral("PPP");
    const PrintoutOptions o = f.form->ApplySettingsRow(12, 12);
    EXPECT_TRUE(o.found);
    EXPECT_FALSE(o.Alla);
    EXPECT_FALSE(o.Kultur);
    EXPECT_TRUE(o.Liggande);
    EXPECT_TRUE(Gnd.UtskriftFlags.contains(12)) << "per product sets the bit";
    EXPECT_EQ(GlobSettings.Orientering.str(), QStringLiteral("PPPPPPPPPPPL"));

    // The second call writes a 13th letter, P, keeps the earlier L and clears flag 12.
    f.form->ApplySettingsRow(13, 12);
    EXPECT_FALSE(Gnd.UtskriftFlags.contains(12)) << "per crop clears it";
    EXPECT_EQ(GlobSettings.Orientering.str(), QStringLiteral("PPPPPPPPPPPLP"));

    // Asking for number 8 finds no settings row.
    EXPECT_FALSE(f.form->ApplySettingsRow(8).found);
}

TEST(PrintCore, SettingsRowCountsAsStoredWhileTheSettingsWindowHoldsTheRowsOpen)
{
    PrintFixture f;
    f.AddSettingsRows();
    f.form->OpenSettings();
    // The settings window's dataset is placed on row 3 before stored row 12 is changed behind it
    // with plain SQL.
    Dataset &rows = f.form->TbUtsk;
    ASSERT_TRUE(rows.Locate(QStringLiteral("Nr"), 3));
    f.plan.Conn().execute(
        QStringLiteral("UPDATE Utskrifter SET Liggande = 1, Kultur = 0 WHERE Nr = 12"));
    GlobSettings.Orientering = QString();
    // The result follows the SQL update rather than the window's dataset; an empty Orientering is
    // padded the same way, 11 P then L.
    const PrintoutOptions o = f.form->ApplySettingsRow(12, 12);
    EXPECT_TRUE(o.Liggande);
    EXPECT_FALSE(o.Kultur);
    EXPECT_TRUE(Gnd.UtskriftFlags.contains(12));
    EXPECT_EQ(GlobSettings.Orientering.str(), QStringLiteral("PPPPPPPPPPPL"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Nr")).AsInteger(), 3)
        << "the window's cursor stays where the grower left it";
}

} // namespace
} // namespace brumeo
