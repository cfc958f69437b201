// The picture windows' work without widgets: reading picture files by
// kind, the JPEG display options, the path of a batch picture, the printed
// size and the stored viewer placement.

#include "core/planfile/globsettings.h"
#include "pictures/core/picturefile.h"
#include "pictures/core/pictureprint.h"
#include "pictures/core/viewerplacement.h"
#include "tests/pictures/picturefiles.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The picture is scaled to the page width first. If the result is then too tall, it is scaled to
// the page height. Fractions are cut off, not rounded. For 300x400 on 4000x6000: scaling to height
// gives 4500 wide, which is too wide, so width 4000 gives height 5333.33, stored as 5333. For
// 1000x9000: height 6000 gives width 666.67, stored as 666.
TEST(PrintedPictureSize, FillsThePageKeepingTheProportions)
{
    struct Case {
        QSizeF picture, page;
        QSize printed;
    };
    for (const Case &c : {
             // 400x300 times 10 gives 4000x3000, which fits the 6000 height, so width alone
             // decides. A picture with zero width prints as 0x0.
             Case{{400, 300}, {4000, 6000}, {4000, 3000}},  // wide: to the page's width
             Case{{300, 400}, {4000, 6000}, {4000, 5333}},  // tall: height, then width
             Case{{5000, 1000}, {4000, 6000}, {4000, 800}}, // wider than the page
             Case{{1000, 9000}, {4000, 6000}, {666, 6000}}, // higher than the page
             Case{{4000, 100}, {4000, 6000}, {4000, 100}},  // as wide as the page: as is
             Case{{10, 10}, {2100, 2970}, {2100, 2100}},
             Case{{0, 300}, {4000, 6000}, {0, 0}},
         })
        EXPECT_EQ(PrintedPictureSize(c.picture, c.page), c.printed)
            << c.picture.width() << "x" << c.picture.height();
}

// The folder loses trailing blanks and separators, and the name loses trailing blanks. Backslashes
// in either part become separators. A name that is already an absolute path ignores the folder.
// The expected path goes through toNativeSeparators, so the comparison holds on every platform.
TEST(PictureInFolder, JoinsWithThePlatformSeparator)
{
    struct Case {
        const char *folder, *name, *path;
    };
    for (const Case &c : {Case{"/bilder", "ros.jpg", "/bilder/ros.jpg"},
                          Case{"/bilder/", "ros.jpg", "/bilder/ros.jpg"},
                          Case{"/bilder  ", "Ros\\a.jpg ", "/bilder/Ros/a.jpg"},
                          Case{"\\bilder", "a.jpg", "/bilder/a.jpg"},
                          Case{"/bilder", "/andra/a.jpg", "/andra/a.jpg"}})
        EXPECT_EQ(PictureInFolder(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)),
                  QDir::toNativeSeparators(QString::fromLatin1(c.path)))
            << c.folder << " + " << c.name;
}

// Covers PNG, baseline JPEG, progressive JPEG (the last flag passed to WritePicture) and BMP
// files, plus two files holding plain text.
TEST(ReadPictureFile, ReadsPicturesClearsOnNonPicturesAndReportsMissingPictureFiles)
{
    test::TempDir dir;
    test::WritePicture(dir.file(QStringLiteral("a.png")), "png", {40, 30});
    test::WritePicture(dir.file(QStringLiteral("b.jpg")), "jpeg", {40, 30});
    test::WritePicture(dir.file(QStringLiteral("c.jpg")), "jpeg", {40, 30}, true);
    test::WritePicture(dir.file(QStringLiteral("d.bmp")), "bmp", {40, 30});
    // trasig.jpg has a .jpg name but text content, and it is expected to give neither an image nor
    // the jpeg flag.
    for (const char *name : {"trasig.jpg", "text.txt"}) {
        QFile file(dir.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    }
    struct Case {
        const char *name;
        bool picture, jpeg, progressive;
    };
    for (const Case &c :
         {Case{"a.png", true, false, false}, Case{"b.jpg", true, true, false},
          Case{"c.jpg", true, true, true}, Case{"d.bmp", true, false, false},
          Case{"trasig.jpg", false, false, false}, Case{"text.txt", false, false, false},
          Case{"saknas.txt", false, false, false}}) {
        SCOPED_TRACE(c.name);
        const PictureFile file = ReadPictureFile(dir.file(QString::fromLatin1(c.name)));
        EXPECT_EQ(!file.image.isNull(), c.picture);
        EXPECT_EQ(file.jpeg, c.jpeg);
        EXPECT_EQ(file.progressive, c.progressive);
    }
    // A missing file with a picture extension throws, even in upper case (.PNG), and the message
    // includes the file name.
    for (const char *missing : {"saknas.jpg", "saknas.PNG"}) {
        try {
            ReadPictureFile(dir.file(QString::fromLatin1(missing)));
            ADD_FAILURE() << missing << ": a missing picture file is reported";
        } catch (const PictureFileError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(missing)));
        }
    }
}

TEST(ShownPicture, AppliesTheOptionsToJpegPicturesOnly)
{
    test::TempDir dir;
    test::WritePicture(dir.file(QStringLiteral("a.jpg")), "jpeg", {64, 45});
    test::WritePicture(dir.file(QStringLiteral("a.png")), "png", {64, 45});
    const PictureFile jpeg = ReadPictureFile(dir.file(QStringLiteral("a.jpg")));
    const PictureFile png = ReadPictureFile(dir.file(QStringLiteral("a.png")));

    const QImage half = ShownPicture(jpeg, {.scale = 1, .grayscale = true});
    // Each step of scale halves the size, rounding up. At scale 1, 64x45 becomes 32x22.5, which
    // rounds up to 32x23.
    EXPECT_EQ(half.size(), QSize(32, 23)) << "rounded up";
    EXPECT_TRUE(half.isGrayscale());
    // Scale 3 divides by 8: 64/8 = 8, and 45/8 = 5.625, which rounds up to 6.
    EXPECT_EQ(ShownPicture(jpeg, {.scale = 3, .eightBit = true}).size(), QSize(8, 6));
    EXPECT_EQ(ShownPicture(jpeg, {.scale = 3, .eightBit = true}).format(), QImage::Format_Indexed8);
    EXPECT_FALSE(ShownPicture(jpeg, {}).isGrayscale());

    // For a PNG, scale and grayscale are ignored, and the picture is shown at full size in colour.
    const QImage other = ShownPicture(png, {.scale = 2, .grayscale = true});
    EXPECT_EQ(other.size(), QSize(64, 45));
    EXPECT_FALSE(other.isGrayscale());
    // A default PictureFile has no image, so the shown picture is null.
    EXPECT_TRUE(ShownPicture(PictureFile{}, {.scale = 1}).isNull());
}

TEST(ViewerPlacement, IsStoredClampedToTheSettingsRange)
{
    // GlobSettings is global, so a copy is taken here and written back at the end.
    const GlobSettingsType saved = GlobSettings;
    StoreViewerPlacement({.top = -12,
                          .left = -3,
                          .height = 500,
                          .clientHeight = 480,
                          .width = 70000,
                          .clientWidth = 640});
    // Negative top and left values are clamped to 0.
    EXPECT_EQ(GlobSettings.FotoTop, 0);
    EXPECT_EQ(GlobSettings.FotoLeft, 0);
    // A width of 70000 is clamped to 65535, the top of the stored range.
    EXPECT_EQ(GlobSettings.FotoWidth, 65535);
    EXPECT_FALSE(StoredViewerPlacement()) << "a top of 0 reads as never placed";

    StoreViewerPlacement({.top = 40,
                          .left = 30,
                          .height = 500,
                          .clientHeight = 480,
                          .width = 660,
                          .clientWidth = 640});
    const auto stored = StoredViewerPlacement();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->top, 40);
    EXPECT_EQ(stored->left, 30);
    EXPECT_EQ(stored->clientHeight, 480);
    EXPECT_EQ(stored->clientWidth, 640);
    GlobSettings = saved;
}

} // namespace
} // namespace brumeo
