#pragma once

// Line-by-line reading of the small Windows-1252 text files the program
// takes from outside (CR LF or LF line ends).

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <string_view>

namespace brumeo {

// Where a file stopped being read: its 1-based line and what is wrong with
// it; Line 0 when every line was taken.
struct TextLineProblem {
    int Line = 0;
    QString Problem;
};

// Why a line of a text file from outside is no text: it holds a control
// character other than the tab (a NUL byte of a damaged file, say), told by
// its code and place; empty when it holds none. Number readers pass over
// such characters as blanks, so a reader asks this of every line first.
QString ControlCharacterProblem(QStringView Line);

// Hands each line that is not blank (without its line end) and its number
// to Take, which returns what is wrong with it or an empty text when it
// took the line; reading stops at the first problem. A line holding a
// control character is refused before Take sees it.
TextLineProblem ReadAnsiTextLines(const QByteArray &Bytes,
                                  const std::function<QString(const QString &Line, int Number)> &Take);

// The lines of a text in memory, one after another, without their line
// ends (LF or CR LF), numbered from 1: a file's last line may end without a
// line end, and a text that ends with a line end has no empty line after it.
class ByteLines {
public:
    explicit ByteLines(std::string_view Text) : text_(Text) {}
    // The next line; false after the last.
    bool Next(std::string_view &Line);
    // The number of the line Next gave last (0 before the first).
    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

} // namespace brumeo
