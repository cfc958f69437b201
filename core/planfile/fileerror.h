#pragma once

#include <QString>

#include <stdexcept>

namespace brumeo {

// A file of the program could not be read or written. The message names the
// file and says what went wrong, in the language of the program's texts; it
// is meant to be shown to the user as it stands.
class FileError : public std::runtime_error {
public:
    FileError(const QString &fileName, const QString &message);

    const QString &fileName() const { return fileName_; }
    const QString &message() const { return message_; }

private:
    QString fileName_;
    QString message_;
};

} // namespace brumeo
