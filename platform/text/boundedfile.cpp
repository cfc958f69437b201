#include "platform/text/boundedfile.h"

#include "platform/text/language.h"

#include <QFile>

namespace brumeo {

namespace {

QString TooLarge(qint64 Limit)
{
    return TextInLanguage("filen är större än %1 byte, mer än en sådan fil någonsin håller",
                          "the file is larger than %1 bytes, more than such a file ever holds")
        .arg(Limit);
}

} // namespace

bool ReadBoundedFile(const QString &Path, qint64 Limit, QByteArray &Bytes, QString &Problem)
{
    Bytes.clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Problem = file.errorString();
        return false;
    }
    if (file.size() > Limit) {
        Problem = TooLarge(Limit);
        return false;
    }
    Bytes = file.read(Limit + 1);
    if (file.error() != QFileDevice::NoError) {
        Problem = file.errorString();
        Bytes.clear();
        return false;
    }
    if (Bytes.size() > Limit) {
        Problem = TooLarge(Limit);
        Bytes.clear();
        return false;
    }
    return true;
}

} // namespace brumeo
