#pragma once

// The import of an old DOS plan into the open plan. The user chooses the
// DOS plan's settings file "GND.TXT"; every other file of the DOS plan is
// read from the same folder.
//
// Each import is all or nothing: it runs in one transaction of the plan's
// connection, and the full import writes the plan header only after that
// has committed. A file that is missing, ends too early or holds a value of
// the wrong kind stops the import with a DosFileError naming the file and
// the line; the plan's database and header (file and Gnd) are then as they
// were. Apart from the header, the plan in memory is not touched: the caller
// loads the plan again afterwards.
//
// A batch or template whose house slots name a house above the plan's last
// possible house is passed over, and so is a batch with a time point that
// the plan's time axis lacks (the full import's axis is the DOS plan's);
// the import goes on, and the message of each record passed over (file,
// line, problem) is returned. A DOS plan whose batches do not all fit the
// plan's batch limit (beside the open plan's batches that stay) is not
// read: a DosFileError naming "OmgF.TXT" says how many do not fit.

#include <QString>
#include <QStringList>

namespace brumeo {

class Connection;
class TDataModule2;

// Replaces the open plan by the DOS plan: every table but VeckoProd is made
// anew (VeckoProd is emptied: its rows belong to the products replaced),
// seeded as a new plan's and filled from the DOS files; the header takes
// the DOS settings and is written. InstallDir holds the seed files of a new
// plan; EnglishSteps chooses the language of the seeded work steps.
QStringList ReadDosData(TDataModule2 &Schema, const QString &GndPath, const QString &InstallDir,
                        bool EnglishSteps);

// Adds the crops (with work and lighting rows), batches (with batch rows)
// and growing templates of the DOS plan to the open plan's tables. The
// chart of accounts, the houses, the time axis and the header stay as they
// are.
QStringList ReadDosKultData(Connection &Conn, const QString &GndPath);

} // namespace brumeo
