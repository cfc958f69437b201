#pragma once

// The texts of a work-list line that depend on one batch and one work row:
// the harvest figures of a row, the quantity text of a batch's start row,
// the houses of a batch's phase, the chosen task types of the special work
// list, and a field of the work list's CSV file.

#include "core/model/planmodel.h"

#include <QString>

#include <bitset>

namespace brumeo {

// The harvest of work row Row of Batch (a crop of type KulturTyp): the
// text " <quantity> <unit>" (at most 28 characters) and the hours the
// harvest takes. A row without harvest, a crop type without harvest unit
// (0) and a batch without yield sum (RelAvk 0) give no text and no hours.
struct HarvestFigures {
    QString Text;
    double Hours = 0;
};
HarvestFigures CalcHarvestText(const WorkRowType &Row, const OmgType &Batch, int KulturTyp);

// A harvest quantity as the line shows it: whole, with the digit grouping
// of the number format ("12 345" in Swedish, "12,345" in English),
// right-justified in 3 characters.
QString HarvestNumberText(double Quantity);

// Antal in whole units of its crop type (plants, m², boxes, bed metres;
// hectares with three decimals), in the number format and led by one
// blank: 12.5 thousand plants is " 12 500", 0.5 ha " 0,500" in Swedish.
QString StartQuantityText(double Antal, int KulturTyp);

// The line text of a batch's start row: the task, its quantity and the
// crop type's unit.
QString StartRowText(const QString &Mom, double Antal, int KulturTyp);

// The names of the houses of phases FirstPhase..LastPhase of the batch (of
// each phase the houses its slots of the house choice hold, by the batch's
// number of phases), each followed by a blank; at most 40 characters.
QString BatchHouseNames(const OmgType &Batch, int FirstPhase, int LastPhase);

// The task types of the special work list, typed as numbers separated by
// ",": blanks around a number are allowed, an empty text chooses none and
// numbers outside 0..255 are passed over. Returns false, with the piece
// that is no whole number in BadPiece, when a piece cannot be read.
using TaskTypeSet = std::bitset<256>;
bool ParseTaskTypes(const QString &Text, TaskTypeSet &Types, QString *BadPiece = nullptr);
// The refusal of such a piece.
QString NotATaskTypeText(const QString &Piece);

// A CSV field: quoted (with its quotes doubled) when it holds ";", a quote
// or a line break, otherwise as it stands.
QString CsvField(const QString &Field);

} // namespace brumeo
