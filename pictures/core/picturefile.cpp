#include "pictures/core/picturefile.h"

#include "core/planfile/globsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace brumeo {

namespace {

// A progressive JPEG has a start-of-frame marker of the progressive kind
// (0xFFC2) before its first scan.
bool ProgressiveJpeg(QIODevice &File)
{
    const QByteArray head = File.read(1 << 16);
    for (qsizetype i = 2; i + 3 < head.size();) {
        if (static_cast<unsigned char>(head[i]) != 0xFF)
            return false;
        const auto marker = static_cast<unsigned char>(head[i + 1]);
        if (marker == 0xC2)
            return true;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xDA)
            return false;
        const int length = (static_cast<unsigned char>(head[i + 2]) << 8)
                           | static_cast<unsigned char>(head[i + 3]);
        i += 2 + length;
    }
    return false;
}

bool ReadableType(const QString &Path)
{
    const QByteArray suffix = QFileInfo(Path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

} // namespace

PictureFile ReadPictureFile(const QString &Path)
{
    QFile file(Path);
    if (!QFileInfo(Path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (!ReadableType(Path))
            return {};
        throw PictureFileError(
            (ProgramText("Bildfilen kan inte öppnas: ", "The picture file cannot be opened: ")
             + QDir::toNativeSeparators(Path))
                .toStdString());
    }
    PictureFile picture;
    QImageReader reader(&file);
    picture.jpeg = reader.format() == "jpeg";
    picture.image = reader.read(); // no picture: a null image, no message
    if (picture.image.isNull())
        return {};
    if (picture.jpeg && file.seek(0))
        picture.progressive = ProgressiveJpeg(file);
    return picture;
}

QImage ShownPicture(const PictureFile &File, const PictureOptions &Options)
{
    QImage image = File.image;
    if (!File.jpeg || image.isNull())
        return image;
    const int divisor = 1 << std::clamp(Options.scale, 0, 3);
    if (divisor > 1) {
        // Rounded up, as a scaled decoder does: never smaller than a pixel.
        const QSize size((image.width() + divisor - 1) / divisor,
                         (image.height() + divisor - 1) / divisor);
        image = image.scaled(size, Qt::IgnoreAspectRatio,
                             Options.speed ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    if (Options.grayscale)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    else if (Options.eightBit)
        image = image.convertToFormat(QImage::Format_Indexed8);
    return image;
}

QStringList PictureMasks()
{
    QStringList masks;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        masks << QStringLiteral("*.") + QString::fromLatin1(format);
    return masks;
}

QString PictureFilter(const QString &Description)
{
    QStringList masks = PictureMasks();
    for (const QString &mask : PictureMasks())
        masks << mask.toUpper();
    return Description + QStringLiteral(" (") + masks.join(u' ') + u')';
}

QString PictureInFolder(const QString &Folder, const QString &Name)
{
    QString name = Name.trimmed();
    name.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(name))
        return QDir::toNativeSeparators(name);
    QString folder = Folder.trimmed();
    folder.replace(u'\\', u'/');
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return QDir::toNativeSeparators(folder + name);
}

} // namespace brumeo
