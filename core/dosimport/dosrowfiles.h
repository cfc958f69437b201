#pragma once

// The readers of the row files of an old DOS plan. Each reads its file from
// the plan's folder and inserts rows into the plan database through the
// connection it is given, inside the caller's transaction: a reader opens
// none, and on an error it throws (DosFileError naming the file and line,
// for a missing file, a file that ends too early, a value of the wrong kind
// or a row the database refuses) and leaves the rollback to the caller.
// Every value is bound. The tables must exist; the readers of batches and
// templates need the houses imported first (they name them in the house
// rows).
//
// Records whose house slots name a house above 110 are passed over, and so
// are batches with a time point (start, end, lighting, move or row time)
// that the plan's time axis lacks; the readers that can meet one add a
// message naming the file and line to skipped.

#include <QString>
#include <QStringList>

namespace brumeo {

class Connection;
class DosFolder;
class DosLineReader;
class LightingWeeks;

// "HUSF.TXT": houses, numbered 1, 2, ... in file order.
void WriteHusF(Connection &conn, const DosFolder &folder);
// "TIDF.TXT": the time axis.
void WriteTidF(Connection &conn, const DosFolder &folder);
// Every "*.PPN" file of the folder in name order: one product each, with
// its prices.
void ConvPris(Connection &conn, const DosFolder &folder);
// One product file.
void WriteProdName(Connection &conn, const QString &path);
// "KltF.TXT": crops with their work rows and lighting rows, numbered in
// file order on after the highest crop number already in the plan.
void WriteKlt(Connection &conn, const DosFolder &folder);
// "OmgF.TXT": batches with their batch rows, numbered on after the highest
// batch number already in the plan.
void WriteOmg(Connection &conn, const DosFolder &folder, QStringList &skipped);
// "OmgRadF.TXT" when the folder has one: more rows of batches already read.
// A row off the time axis takes its batch out again, with every row of it.
void WriteOmgRad(Connection &conn, const DosFolder &folder, QStringList &skipped);
// The first and last row time of every batch of the plan (TmSUtv0 and
// TmSUtv9; empty for a batch without rows).
void SetOmgUtv09(Connection &conn);
// "OdlF.TXT": growing templates with their rows.
void WriteOdl(Connection &conn, const DosFolder &folder, QStringList &skipped);
// "ArbRadF.TXT" when the folder has one: more work rows.
void WriteArbRad(Connection &conn, const DosFolder &folder);
// "EACF.TXT": energy and labour prices.
void WriteEAPris(Connection &conn, const DosFolder &folder);

// One work row of 25 lines (an empty one is passed over). A step name that
// is none of the import's nine and not yet a work step is added to the work
// steps. Returns the row's crop code, empty for an empty row.
QString AddArbRad(Connection &conn, DosLineReader &r);
// One lighting row of 7 lines for crop IDK (an empty one is passed over),
// its values as the lighting-row rule takes them (core/model/lightingrow.h)
// and its week not among the crop's weeks read before it.
void AddBelRad(Connection &conn, DosLineReader &r, const QString &IDK, LightingWeeks &weeks);

// The step type of a work row by its step name (trimmed) as the import
// knows them: "Start" 1, "Glesning" 2, "Inkrukning" 3, "Toppning" 4,
// "Uppbindning" 5, "Hopflyttning" 6, "Temperaturänd" 7, "KD-behandling" 8,
// "Försäljning" 9, any other name 0.
int DosStepType(const QString &Mom);

} // namespace brumeo
