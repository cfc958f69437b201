#pragma once

// The ";"-separated text files the economic reports write for spreadsheet
// programs: Windows-1252 text, lines ending in CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brumeo {

class CsvText {
public:
    // One line of fields. With separatorAfterLast every field is followed
    // by ";", the last one too; otherwise the fields are only separated.
    void AddLine(const QStringList &fields, bool separatorAfterLast = true);
    // The fields of a line one by one, each followed by ";", straight into
    // the file's bytes; EndLine ends the line.
    CsvText &operator<<(QStringView field);
    CsvText &operator<<(const QStringList &fields);
    void EndLine();
    const QByteArray &Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Writes bytes as the whole of the file path, through a temporary file
// beside it that replaces it when complete: on failure nothing of the new
// file is left and an existing file keeps its old content. Throws FileError
// naming the path.
void WriteCsvFile(const QString &path, const QByteArray &bytes);

} // namespace brumeo
