#pragma once

// A picture file as the picture windows show it: read through the image
// formats the program has, with the display options that apply to JPEG
// pictures (scale, grey scale, pixel format, speed of scaling).

#include <QImage>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace brumeo {

// A picture file of a readable type that cannot be opened (missing,
// unreadable); the message names the file.
class PictureFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PictureFile {
    QImage image; // null: no picture
    bool jpeg = false;
    bool progressive = false; // a JPEG stored progressively
};

// Reads Path. A file that is no picture the program can read (an unknown
// extension, broken contents) gives no picture; a file of a readable
// picture type that cannot be opened throws PictureFileError.
PictureFile ReadPictureFile(const QString &Path);

// The display options of the picture windows, by the position of their
// choices: Scale 0..3 = 1:1, 1:2, 1:4, 1:8.
struct PictureOptions {
    int scale = 0;
    bool grayscale = false;
    bool eightBit = false; // pixel format "8 bit" rather than "24 bit"
    bool speed = false;    // scaling for speed rather than quality
};

// The picture as shown: a JPEG picture with Options applied, any other
// picture as read.
QImage ShownPicture(const PictureFile &File, const PictureOptions &Options);

// The name masks of the readable picture types ("*.png", "*.jpg", ...).
QStringList PictureMasks();
// The open dialog's filter line of every readable picture type.
QString PictureFilter(const QString &Description);

// The full path of a batch picture: Name below the picture folder Folder,
// joined with the platform's separator. Stored names may carry "\" as
// their separator; a name that is already an absolute path stands as it is.
QString PictureInFolder(const QString &Folder, const QString &Name);

} // namespace brumeo
