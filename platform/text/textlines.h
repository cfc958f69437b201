#pragma once

// Line-by-line reading of the small Windows-1252 text files the program
// takes from outside (CR LF or LF line ends).

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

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

} // namespace brumeo
