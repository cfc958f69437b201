#pragma once

// The batch list file: every batch of the plan, all house groups, in the
// batch order, one line each "Rnum;IDK;ID;Antal" (numbers in the user's
// number format), Windows-1252 text with CR LF line ends, no heading. It
// is written beside the plan file and never read by the program.

#include "platform/text/formatsettings.h"

#include <QByteArray>
#include <QString>

namespace brumeo {

class Connection;

// The plan file's path without its extension ".teu" (lower case only),
// then ".txt": "Odling.teu" gives "Odling.txt", "Odling.TEU"
// "Odling.TEU.txt"; a ".teu" in a folder's name stays.
QString BatchListFileName(const QString &PlanFile);

QByteArray BatchListFileText(Connection &Conn,
                             const FormatSettings &Fs = CurrentFormatSettings());

} // namespace brumeo
