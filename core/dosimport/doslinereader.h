#pragma once

#include "core/planfile/fileerror.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace brumeo {

// A file of an old DOS plan that cannot be read as its layout says: missing,
// ending too early, or holding a value of the wrong kind. line() is the
// 1-based number of the offending line (0 when the file as a whole is the
// problem). The message names the file and the line and can be shown as it
// stands.
class DosFileError : public FileError {
public:
    DosFileError(const QString &fileName, int line, const QString &problem);

    int line() const { return line_; }
    // What is wrong, without the file and line.
    const QString &problem() const { return problem_; }

private:
    int line_;
    QString problem_;
};

// Whole numbers and reals as the DOS files write them: leading blanks and
// tabs skipped, then one token up to the next blank (the rest of the line is
// not looked at). A whole number is an optional sign and decimal digits
// within 64 bits; a real adds an optional fraction after "." and an optional
// exponent ("E" or "e", sign, digits) and must be finite. nullopt when the
// token is anything else (including an empty line).
std::optional<qint64> ParseDosWhole(QStringView line);
std::optional<double> ParseDosReal(QStringView line);

// A DOS plan's largest file, its growing templates, holds some 1300 short
// lines a template, about 13 KB; a plan of a few hundred templates stays
// below a tenth of this.
inline constexpr qint64 kDosFileLimit = 64 * 1024 * 1024;

// Reads one DOS file line by line: OEM code page 850 text, lines ended by
// CR LF, LF or CR, the file ending at its last byte or at the first
// end-of-file mark (0x1A). The whole file is read when the reader is made;
// a file larger than kDosFileLimit is refused unread.
// Every read names the line it took; reading past the last line, a line
// that does not hold the kind of value asked for, or one that holds a
// control character other than the tab (a NUL of a damaged file), throws
// DosFileError with the file and that line.
class DosLineReader {
public:
    // Reads the file; throws DosFileError (line 0) when it cannot be read.
    explicit DosLineReader(const QString &path);
    // A reader over bytes already in memory (fileName only names them).
    DosLineReader(const QString &fileName, const QByteArray &bytes);

    const QString &FileName() const { return fileName_; }
    // Number of the line last read (0 before the first read).
    int LineNo() const { return lineNo_; }
    // True when no line is left, or only blank ones (trailing blank lines
    // after the last record are not a record).
    bool AtEnd() const;

    // The next line whole, converted from code page 850.
    QString Line();
    // The next line cut to at most maxLength characters.
    QString Text(int maxLength);
    // The next line as a whole number / real (see ParseDosWhole/Real).
    qint64 Whole();
    // The same, refused unless it lies in [min, max].
    qint64 Whole(qint64 min, qint64 max);
    double Real();
    // The next line as a flag: true when it holds "true" (blanks around it
    // ignored), false for any other text.
    bool Flag();
    // The next line as a Boolean column value: "true" or "false" in any
    // case, or a whole number (non-zero is true); anything else throws.
    bool Boolean();
    // Passes over the next count lines; they must be there.
    void Skip(int count);

    // How the first line of a fixed-length record marks an empty slot.
    enum class SlotMark {
        EmptyLine,     // the line is empty (blanks only)
        NotPositive,   // the line is a whole number at or below 0
        AtOrBelowZero, // the line, as text, sorts at or below "0"
    };
    // Reads the first line of a record of recordLines lines. For an empty
    // slot the rest of the record is passed over and false returned; else
    // true, the first line being Current(). A NotPositive first line that is
    // not a whole number throws.
    bool StartRecord(int recordLines, SlotMark mark);
    // The line last read, converted.
    QString Current() const;

    // Parse a text taken from the line last read; throw naming that line.
    qint64 ToWhole(QStringView text) const;
    double ToReal(QStringView text) const;

    // Throws DosFileError for the line last read / for a given line.
    [[noreturn]] void Fail(const QString &problem) const;
    [[noreturn]] void FailAt(int line, const QString &problem) const;
    // The message of such an error, for a fault that is reported without
    // stopping the import.
    QString NoteAt(int line, const QString &problem) const;

private:
    QByteArray Next();
    void FindEnds();

    QString fileName_;
    QByteArray bytes_;
    qsizetype end_ = 0;     // the end of the lines: the first 0x1A or the last byte
    qsizetype usedEnd_ = 0; // after the last byte that is not blank
    qsizetype next_ = 0;    // start of the next line
    QByteArray current_;    // the line last read (a view into bytes_)
    int lineNo_ = 0;
};

} // namespace brumeo
