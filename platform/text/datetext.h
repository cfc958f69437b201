#pragma once

// Dates and times as the user's settings write them, and typed dates read
// back.

#include "platform/text/formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace brumeo {

// The date in the short date format ("2012-03-01" in Swedish settings).
QString DateToStr(QDate date, const FormatSettings &fs = CurrentFormatSettings());
// The short date, a blank and the time in the long time format; the time is
// left out at midnight exactly.
QString DateTimeToStr(const QDateTime &moment, const FormatSettings &fs = CurrentFormatSettings());

// A date typed in the order of day, month and year of the short date format,
// the parts separated by any characters that are not digits, blanks around
// it skipped. Without a year the current year is meant; a year below 100 is
// in the current century. Not a real date: EConvertError
// "'<text>' is not a valid date".
QDate StrToDate(const QString &text, const FormatSettings &fs = CurrentFormatSettings());
bool TryStrToDate(const QString &text, QDate &date,
                  const FormatSettings &fs = CurrentFormatSettings());

} // namespace brumeo
