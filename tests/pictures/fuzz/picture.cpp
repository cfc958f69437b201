// Feeds arbitrary bytes to the picture readers as a JPEG file: the picture
// windows' reader (with the walk over the JPEG markers that tells a
// progressive picture) and every display option, and the print engine's
// loading of a picture into a document. A broken picture gives no picture;
// nothing may crash or throw. Seeds: seeds/picture (small JPEG pictures,
// one baseline and one progressive, and a PNG picture).
#include "pictures/core/picturefile.h"
#include "platform/printengine/printengine.h"
#include "platform/printengine/recordingbackend.h"
#include "tests/support/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

using brumeo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char *argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    static QTemporaryDir dir;
    (void)platform;

    static const QString path = QDir(dir.path()).filePath(QStringLiteral("picture.jpg"));
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }

    const PictureFile picture = ReadPictureFile(path);
    Check(!picture.progressive || picture.jpeg);
    for (int scale = 0; scale <= 3; ++scale) {
        for (const PictureOptions options :
             {PictureOptions{scale, false, false, false}, PictureOptions{scale, true, false, true},
              PictureOptions{scale, false, true, false}}) {
            const QImage shown = ShownPicture(picture, options);
            Check(shown.isNull() == picture.image.isNull());
        }
    }

    PrintEngine engine(std::make_shared<RecordingBackend>());
    engine.OpenDoc();
    engine.Picture(PosLeftMargin, 70, -70, PosFree, path);
    engine.CloseDoc();
    return 0;
}
