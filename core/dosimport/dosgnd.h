#pragma once

// The three settings files of an old DOS plan: "GND.TXT" (the plan
// settings), "GNDNY.TXT" (further settings) and "GNDR.TXT" (calculation
// headings and account data). They go into the plan header and the chart of
// accounts; the header then says version "3.20", so the imported plan is
// not offered the upgrade of older plans.
//
// Each reader throws DosFileError with the file and line of the first value
// it cannot take (a missing line, a line that is not a number where one is
// read, a whole number too large for its header field).

#include "core/planfile/planheader.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace brumeo {

class Connection;
class DosFolder;
class DosLineReader;

// "GND.TXT" into G.
void ReadDosGnd(DosLineReader &R, GndType &G);
// "GNDNY.TXT" into G, then the values the DOS plan has no line for: no
// picture folder, 300 days of normal use, house group "0".
void ReadDosGndNy(DosLineReader &R, GndType &G);

// One change of a Kontoplan row: the row RadNr, the column ("Namn",
// "MomsRegel" or "KreditTid") and its new value.
using DosAccountChange =
    std::function<void(int RadNr, const QString &Column, const QVariant &Value)>;
// "GNDR.TXT": calculation heading names into G, account names, VAT rules
// and credit times through Account.
void ReadDosGndR(DosLineReader &R, GndType &G, const DosAccountChange &Account);

// Reads the three files of Folder into Gnd (and ComparisonUnit) and the
// open plan's Kontoplan, and writes the header: all or nothing (inside a
// larger change of Conn, the header is written by that change). Settings
// that no plan header may hold (a table counter above its table, an unknown
// number of periods per year, ...) are refused with a DosFileError naming
// "GND.TXT" and the field.
void ConvGnd(Connection &Conn, const DosFolder &Folder);

} // namespace brumeo
