#pragma once

// The calculation headings of a plan: 31 rows of row text, name, account,
// two parts and three flags in the plan header, read from the installation's
// heading file when a plan is made.

#include <QString>

namespace brumeo {

// Fills slots 1..31 of the eight heading arrays of Gnd from "Kalkrub.csv"
// (Swedish) or "Kalkrube.csv" (English texts) in Folder, one line per slot;
// slots 32 and 33 stay as they are. Lines are ";"-separated, Windows-1252:
// row number (not kept); row text; name; account; part 1; part 2; "always"
// flag; "if present" flag; "in sum" flag (the rest of the line, trimmed). A
// flag is set by exactly "J". Missing fields and lines read as empty, longer
// texts are cut to their slot. A missing file shows
// "Planeringsprogrammet är felaktigt installerat!!" and leaves Gnd as it was.
void ReadKalkRub(const QString &Folder);

} // namespace brumeo
