#pragma once

// Writing a crop data file ("Skriv till fil"): the crop of the planning
// form with its work, lighting, template and development-time rows, one
// value a line, Windows-1252 text with CR LF line ends:
//
//   Kultur
//   <value>;;<column>;;<position>     one line per crop column after Recnum
//   Arbrad, then its values           per work row, by RadNr
//   Belysn / Odl / OdlRad / UtvTid / UtvTidRad, then the row's values
//   [Omg, its values, then OmgRad and values for each of its rows]
//   Slut
//
// "Null" stands for a missing value. The line-production form writes the
// development-time rows by week and its batches into a batch file of their
// own (".OMG": "Omg", the batch lines, "Slut"); the LP form writes them by
// row number and its batches into the crop file.

#include "crops/rules/croprows.h" // CropKey
#include "platform/text/formatsettings.h"

#include <QByteArray>
#include <QString>

namespace brumeo {

class Connection;

enum class CropFileForm { LineProduction, Lp };

// The crop file's text. WithBatches adds the batches (LP form only).
QByteArray CropFileText(Connection &Conn, const CropKey &Crop, CropFileForm Form, bool WithBatches,
                        const FormatSettings &Fs = CurrentFormatSettings());
// The line-production form's batch file of the crop.
QByteArray BatchFileText(Connection &Conn, const CropKey &Crop,
                         const FormatSettings &Fs = CurrentFormatSettings());

} // namespace brumeo
