#pragma once

// Conversions between the 8-bit code pages of the plan files and QString.
//
// Text files written for Windows are in Windows-1252; the files of the old
// DOS program are in OEM code page 850. Code page 437 is only shown (the
// line-drawing face of the printouts), never read or written. Both conversions are byte-exact in
// both directions for all 256 codes: every byte turns into one character and
// that character turns back into the same byte. The five codes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same number so that they survive a round trip.
// A character that the target code page cannot hold becomes '?'; a character
// outside the Basic Multilingual Plane (a surrogate pair) becomes one '?'.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace brumeo {

QString FromCp1252(const QByteArray &bytes);
QByteArray ToCp1252(const QString &text);

QString FromOem850(const QByteArray &bytes);
QByteArray ToOem850(const QString &text);

// Single-byte forms, for fixed-size records.
QChar Cp1252ToChar(unsigned char byte);
// The character of a byte of code page 437, the character set of the
// fixed-pitch line-drawing face.
QChar Cp437ToChar(unsigned char byte);
// The Windows-1252 byte of a character, or '?' when it has none.
char CharToCp1252(QChar ch);

} // namespace brumeo
