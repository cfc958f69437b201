#pragma once

// The tables a crop data file (".KLT") carries, each as its columns after
// Recnum in the plan's column order with the kind of value each holds. The
// file matches values to columns by position, so the receiving plan's own
// layout is what a file is read with.

#include "core/model/lightingrow.h"
#include "devplan/data/devtimerow.h"
#include "platform/db/storedtext.h"
#include "platform/text/formatsettings.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace brumeo {

class Connection;

struct CropFileColumn {
    enum class Kind { Text, Integer, Real, Bool };
    // What a value must be beyond its kind for the receiving plan to use it.
    enum class Use {
        Any,
        TimePoint,      // a period text of the plan's time axis, or unused
        ShortTimePoint, // the short form of one
        HouseChoice,    // sixteen house numbers of the plan (0 for none)
        LightingRow,    // what the lighting-row rule takes (core/model/lightingrow.h)
        DevTimeRow,     // what the development-time row rule takes (devplan/data/devtimerow.h)
    };
    QString Name;
    Kind kind = Kind::Text;
    int Width = 0; // the characters a text column holds
    // What a CHAR (n) column or a memo holds (platform/db/storedtext.h).
    TextColumnRule Stored;
    // The whole numbers an integer column holds: 16 bits for a SMALLINT,
    // 32 for an INTEGER, as the plan model reads them.
    qint64 Low = 0, High = 0;
    Use use = Use::Any;
    LightingValue Lighting = LightingValue::Other; // the column's kind in a lighting row
    DevTimeValue DevTime = DevTimeValue::Other;    // in a development-time row
};

// The characters a text column without a declared width (a memo) takes
// from a file: far more than any remark a grower writes.
inline constexpr int kCropFileMemoWidth = 64 * 1024;
using CropFileTable = std::vector<CropFileColumn>;

struct CropFileLayout {
    CropFileTable Klt, ArbRad, Belysn, Odl, OdlRad, UtvTid, UtvTidRad, Omg, OmgRad;
};

// The layout of the plan Conn opens (PRAGMA table_info).
CropFileLayout CropFileLayoutOf(Connection &Conn);
// The layout of the plans this program makes.
CropFileLayout PlanCropFileLayout();

// A column's value as the file writes it: "Null" for none, "True" or
// "False", a number in Fs's number format (with the digits reading it back
// equal takes), a text as it stands unless it must be escaped
// (EscapedCropFileText).
QString CropFileValueText(const QVariant &Value, CropFileColumn::Kind Kind,
                          const FormatSettings &Fs);

// The character that begins an escaped text. No line a reader of the file
// takes holds a control character, so no file written without escapes
// holds it: every such file reads as it always did.
inline constexpr QChar kCropFileEscape = QChar(0x10);
// A text as the file holds it, one value a line, read back equal: a text
// that holds a line break or ";;" (the end of a crop-part value), that is
// the word "Null" (no value), or that has a character Windows-1252 lacks,
// is written as kCropFileEscape followed by the text with kCropFileEscape
// + "n" for a line feed, + "r" for a carriage return, + "s" for ";" and +
// "u" and four hex digits for a character the code page lacks. Any other
// text as it stands.
QString EscapedCropFileText(const QString &Text);

// A value of the file for a column of Kind: "Null" is none; a number with
// a decimal comma or point; "True"/"False" (also -1, 1 and 0); a text as it
// stands or escaped (EscapedCropFileText). False when the text is not a
// value of that kind.
bool ReadCropFileValue(const QString &Text, CropFileColumn::Kind Kind, QVariant &Value);

} // namespace brumeo
