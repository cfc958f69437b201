#pragma once

#include <QString>

namespace brumeo {

// The name of a file made from a code (a crop's code) and an extension
// such as ".bel": the trimmed code with every character that would lead
// out of the folder or that file names cannot hold (path separators, ":",
// "*?\"<>|", control characters) replaced by "_", and a "_" before a name
// that would be empty or start with "." (a hidden file, or "." and "..").
QString FileNameOfCode(const QString &Code, const QString &Extension);

} // namespace brumeo
