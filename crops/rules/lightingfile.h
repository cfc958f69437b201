#pragma once

// A crop's lighting weeks as a small text file (".bel"), for moving the
// table from one crop to another: one line per week in week order, ten
// fields separated by ";" (Vecka; tim1..tim3; CO2tim1..CO2tim3;
// ppm1..ppm3), numbers in the user's number format, an empty field for a
// missing value, Windows-1252 text with CR LF line ends. House group and
// crop code are not in the file.

#include "crops/rules/croprows.h"
#include "platform/text/formatsettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace brumeo {

class Connection;

struct LightingWeek {
    int Vecka = 0;
    // tim1..tim3, CO2tim1..CO2tim3, ppm1..ppm3 in file order; empty when missing.
    std::array<std::optional<double>, 9> Values;
};

// What a file held: its weeks, or the first line that is not a lighting
// week (1-based) with what is wrong with it in the program's language.
struct LightingFileContent {
    std::vector<LightingWeek> Weeks;
    int BadLine = 0;
    QString Problem;
    bool Ok() const { return BadLine == 0; }
};

// The file text of the crop's weeks (empty for a crop without weeks).
QByteArray LightingFileText(Connection &Conn, const CropKey &Crop,
                            const FormatSettings &Fs = CurrentFormatSettings());

// Reads a file's text. Every line must hold ten fields: a whole week number
// and numbers (decimal comma or point) or empty texts, each a value the
// lighting-row rule takes (core/model/lightingrow.h: weeks 1..53 each once,
// at most 36 of them, hours per day 0..24, whole CO2 levels 0..65535).
// Empty lines are skipped; a line holding a control character is refused.
// What the crop could not load is refused here, before anything is stored;
// a bad text is quoted by its start.
// Files larger than kLightingFileLimit are refused unread.
inline constexpr qint64 kLightingFileLimit = 64 * 1024; // 36 lines of ten numbers need 10 KB
LightingFileContent ParseLightingFile(const QByteArray &Bytes);

// Whether the crop has lighting weeks.
bool HasLightingWeeks(Connection &Conn, const CropKey &Crop);

// Replaces the crop's weeks (only this house group's) with Weeks, all or
// nothing. Throws DbError with nothing changed.
void ReplaceLightingWeeks(Connection &Conn, const CropKey &Crop,
                          const std::vector<LightingWeek> &Weeks);

} // namespace brumeo
