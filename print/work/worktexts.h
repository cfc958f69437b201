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

// A harvest quantity as the line shows it: whole and right-justified in 3
// characters below 1000, else in thousands with three decimals after a
// point (12345 -> "12.345"), a comma where the decimal separator is a
// point ("12,345").
QString HarvestNumberText(double Quantity);

// Antal in the scale and unit of BatchQuantityText (core/model/
// quantitytext.h) as the lists take it, written with three decimals after a
// point (a comma where the decimal separator is a point), in 10 characters
// with leading blanks taken away down to one ("    12.500" -> " 12.500").
// Where the type counts thousands (plants, m², boxes, bed metres), less
// than one thousand is written whole, as a harvest quantity is (0.115 ->
// " 115"), never as a thousands group of none ("0,115"); hectares keep
// their decimals after a point in every locale (0.5 -> " 0.500").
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
