// The batch picture viewer and the picture browser as windows: a picture
// shown with its options, the scale choice kept in the plan header, the
// placement kept in the global settings, and printing through the print
// engine.

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "pictures/core/picturefile.h"
#include "pictures/fotoform.h"
#include "pictures/jpegbild.h"
#include "platform/ui/filedialogs.h"
#include "tests/pictures/picturefiles.h"
#include "tests/support/printrecording.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brumeo {
namespace {

using test::ScriptedMessages;
using test::TempDir;
using test::WritePicture;

// Each test runs against the global plan header Gnd and the global settings. SetUp points the plan
// file and the settings file into a fresh temporary folder and writes a 400 by 300 JPEG and BMP
// there, and TearDown puts the globals back so no later test sees them.
class PictureViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole header is reset first so no field from an earlier test carries over. BildMapp
        // makes the bare names given to OpenFile resolve inside the temporary folder, as the
        // Label1 check shows.
        Gnd = GndType{};
        Gnd.Version = QStringLiteral("3.20");
        Gnd.PlanLength = 52;
        Gnd.BildMapp = dir.path();
        // The viewer starts on this stored scale choice, index 1.
        Gnd.BildSkala = 1;
        PlanFile = dir.file(QStringLiteral("plan.teu"));
        GlobIniPath = dir.file(QStringLiteral("PlanGlob.ini"));
        // FotoTop starts at 0, so the 90 checked later can only come from the viewer.
        GlobSettings.FotoTop = 0;
        // Both pictures have the same size, so any difference between them comes from the format
        // alone.
        WritePicture(dir.file(QStringLiteral("ros.jpg")), "jpeg", {400, 300});
        WritePicture(dir.file(QStringLiteral("ros.bmp")), "bmp", {400, 300});
    }
    void TearDown() override
    {
        // Clearing the paths means no later test reaches this fixture's folder through them.
        PlanFile.clear();
        GlobIniPath.clear();
        Gnd = GndType{};
        GlobSettings = saved_;
    }
    // The scale choice as the header file holds it.
    int StoredScale() const { return ReadPlanHeaderFile(PlanFile).BildSkala; }

    TempDir dir;
    ScriptedMessages messages;
    // The copy is taken when the fixture is built, before SetUp changes FotoTop, so TearDown
    // restores the settings as they stood before the test.
    GlobSettingsType saved_ = GlobSettings;
};

TEST_F(PictureViewerTest, AJpegShowsWithTheListsAndItsScaleIsThePlans)
{
    TFotoForm viewer;
    viewer.show();
    EXPECT_EQ(viewer.Scale->currentIndex(), 1) << "the plan's stored choice";
    // The colour choice is set before opening, so the first load is already greyscale.
    viewer.ColorSpace->setCurrentIndex(1);
    viewer.OpenFile(QStringLiteral("ros.jpg"));
    EXPECT_TRUE(viewer.Scale->isEnabled());
    EXPECT_TRUE(viewer.ColorSpace->isEnabled());
    // Scale index 1 halves the 400 by 300 picture to 200 by 150.
    EXPECT_EQ(viewer.Picture().size(), QSize(200, 150));
    EXPECT_TRUE(viewer.Picture().isGrayscale());
    EXPECT_EQ(viewer.Image1->size(), QSize(200, 150)) << "the picture sizes itself";
    EXPECT_EQ(viewer.Label1->text(), dir.file(QStringLiteral("ros.jpg")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Form1"));

    viewer.Scale->setCurrentIndex(3);
    // Index 3 gives an eighth: 400 / 8 = 50 and 300 / 8 = 37.5, which comes out as 38.
    EXPECT_EQ(viewer.Picture().size(), QSize(50, 38));
    EXPECT_EQ(Gnd.BildSkala, 3);
    EXPECT_EQ(StoredScale(), 3) << "the header is written";
    // The header is removed and the same options are applied again, which shows that a write
    // happens only when the choice changes.
    QFile::remove(PlanFile);
    viewer.SetJPEGOptions();
    EXPECT_FALSE(QFile::exists(PlanFile)) << "an unchanged choice writes nothing";
    viewer.hide();
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(PictureViewerTest, OtherPicturesIgnoreTheListsAndNonPicturesEmptyTheViewer)
{
    TFotoForm viewer;
    viewer.show();
    viewer.OpenFile(QStringLiteral("ros.bmp"));
    // For a BMP both lists are disabled, and a scale change neither rescales the picture nor
    // reaches Gnd or the header file.
    EXPECT_FALSE(viewer.Scale->isEnabled());
    EXPECT_FALSE(viewer.ColorSpace->isEnabled());
    viewer.Scale->setCurrentIndex(2);
    EXPECT_EQ(viewer.Picture().size(), QSize(400, 300));
    EXPECT_EQ(Gnd.BildSkala, 1) << "not stored";
    EXPECT_FALSE(QFile::exists(PlanFile));

    QFile text(dir.file(QStringLiteral("ros.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("text");
    text.close();
    // A file that is no picture empties the viewer instead of keeping the BMP shown before.
    viewer.OpenFile(QStringLiteral("ros.txt"));
    EXPECT_TRUE(viewer.Picture().isNull());
    EXPECT_TRUE(viewer.Label1->text().isEmpty());

    viewer.OpenFile(QStringLiteral("ros.jpg"));
    // A missing file throws PictureFileError and also drops the picture opened just before it.
    EXPECT_THROW(viewer.OpenFile(QStringLiteral("saknas.jpg")), PictureFileError);
    EXPECT_TRUE(viewer.Picture().isNull()) << "the previous picture is gone";
    EXPECT_TRUE(viewer.Label1->text().isEmpty());
    viewer.hide();
}

TEST_F(PictureViewerTest, FollowsBatchesOnlyWhileVisibleAndReopensWhereItWasHidden)
{
    {
        TFotoForm viewer;
        FotoForm = &viewer;
        // The deleter clears the global FotoForm when the block ends. It is declared after viewer,
        // so it runs before the viewer is destroyed and the global never points at a dead window.
        const std::unique_ptr<TFotoForm *, void (*)(TFotoForm **)> reset(
            &FotoForm, [](TFotoForm **viewer) { *viewer = nullptr; });
        FollowInPictureViewer(QStringLiteral("ros.jpg"));
        EXPECT_TRUE(viewer.Picture().isNull()) << "hidden: nothing loaded";

        // The toggle returns whether the viewer is now shown, and showing it loads the named
        // picture.
        EXPECT_TRUE(TogglePictureViewer(QStringLiteral("ros.jpg")));
        EXPECT_TRUE(viewer.isVisible());
        EXPECT_FALSE(viewer.Picture().isNull());
        // A name of only blanks counts as no picture.
        FollowInPictureViewer(QStringLiteral("  "));
        EXPECT_TRUE(viewer.Picture().isNull()) << "a batch without a picture empties it";

        viewer.move(120, 90);
        viewer.resize(500, 400);
        // Hiding through the toggle is what the stored placement checked below is taken from.
        EXPECT_FALSE(TogglePictureViewer(QStringLiteral("ros.jpg")));
        EXPECT_FALSE(viewer.isVisible());
    }
    EXPECT_EQ(GlobSettings.FotoTop, 90);
    EXPECT_EQ(GlobSettings.FotoLeft, 120);
    EXPECT_EQ(GlobSettings.FotoClientWidth, 500);
    EXPECT_EQ(GlobSettings.FotoClientHeight, 400);
    ASSERT_TRUE(QFile::exists(GlobIniPath)) << "the settings are written";
    // FotoTop is zeroed before reading, so the 90 can only come back from the settings file.
    GlobSettings.FotoTop = 0;
    ReadGlobSettings();
    EXPECT_EQ(GlobSettings.FotoTop, 90) << "and read back after a restart";

    // A new viewer takes its position and size from the stored settings.
    TFotoForm again;
    again.show();
    EXPECT_EQ(again.pos(), QPoint(120, 90));
    EXPECT_EQ(again.size(), QSize(500, 400));
    // Escape hides the viewer.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(messages.Count(), 0);
}

// Adds the picture browser, with the printouts of its print engine recorded and a file dialog
// handler that stores each request in asked and answers with chosen.
class PictureBrowserTest : public PictureViewerTest {
protected:
    void SetUp() override
    {
        // The base runs first so the pictures and globals are in place before the browser is used.
        PictureViewerTest::SetUp();
        recorder = test::RecordPrintouts(browser.Engine);
        // The handler in place before is kept so TearDown can restore it.
        previousFiles_ = SetFileDialogHandler([this](const FileDialogRequest &request) {
            asked = request;
            return chosen;
        });
    }
    void TearDown() override
    {
        SetFileDialogHandler(previousFiles_);
        PictureViewerTest::TearDown();
    }

    TJPEGbild browser;
    std::shared_ptr<RecordingBackend> recorder;
    FileDialogRequest asked;
    QString chosen;
    FileDialogHandler previousFiles_;
};

TEST_F(PictureBrowserTest, AnOpenedPictureIsPrintedToThePageKeepingItsProportions)
{
    browser.show();
    chosen = dir.file(QStringLiteral("ros.jpg"));
    browser.Open1->trigger();
    // The open dialog's filter lists both lower-case and upper-case extensions.
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.jpg")));
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.PNG")));
    browser.Scale->setCurrentIndex(1);
    ASSERT_EQ(browser.Picture().size(), QSize(200, 150));

    browser.Print1->trigger();
    ASSERT_EQ(messages.Count(), 0);
    ASSERT_EQ(recorder->PageCount(), 1);
    ASSERT_EQ(recorder->PrintRequests().size(), 1u);
    // One print request, made through the setup dialog, produces one page and one close.
    EXPECT_TRUE(recorder->PrintRequests()[0].withSetup) << "after the print dialog";
    EXPECT_EQ(recorder->CloseCount(), 1);
    const auto &objects = recorder->Document()->pages[0].objects;
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].kind, PrintObjectKind::Picture);
    // The picture fills the page width of 2100 and keeps its 4:3 shape: 2100 * 150 / 200 = 1575.
    EXPECT_EQ(objects[0].rect, (PrintRect{0, 0, 2100, 1575})) << "the page's width, 4:3";
    // What is printed is the scaled picture as shown, not the 400 by 300 file.
    EXPECT_EQ(objects[0].picture->size(), QSize(200, 150)) << "the picture as shown";
    browser.hide();
}

TEST_F(PictureBrowserTest, PrintingWithoutAPictureIsRefused)
{
    browser.show();
    // With nothing opened, printing shows one message and never opens the print engine.
    browser.Print1->trigger();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Det finns ingen bild att skriva ut."));
    EXPECT_EQ(recorder->OpenCount(), 0);

    // A file that is no picture leaves none to print either.
    chosen = dir.file(QStringLiteral("plan.txt"));
    QFile text(chosen);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("text");
    text.close();
    browser.Open1->trigger();
    browser.Print1->trigger();
    // The second refusal adds a second message.
    EXPECT_EQ(messages.Count(), 2);
    EXPECT_EQ(recorder->OpenCount(), 0);
    browser.hide();
}

} // namespace
} // namespace brumeo
