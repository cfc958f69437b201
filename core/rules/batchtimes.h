#pragma once

// The rule of a batch's time points, one rule wherever a batch is written
// (a window, a grid, a command, an import): the move points lie in the
// batch and in time order, without a gap,
//
//   start <= move 1 < move 2 < ... <= end,
//
// a move left empty is followed by no filled one, and every point set is a
// period of the plan's time axis (so of the plan's kind of period). An
// empty start or end is not judged here (the batch's own rules ask for
// them); the moves are then held to the points that are set.
//
// The database of the open plan holds every write of a batch to this rule
// (core/db/batchtimeguard.h); the windows ask it first, so that a typed
// week is refused where it is typed, and the area planning asks it of the
// batches it books.

#include <QString>

#include <array>
#include <functional>

namespace brumeo {

enum class BatchTimeField { Start, Move1, Move2, Move3, Move4, Move5, End };

// The field of move N (1..5).
BatchTimeField MoveField(int N);

// A batch's time points as stored (period texts "YYYY-PPP", blank or empty
// when not set): TmSStart, TmSDel1..TmSDel5, TmSSlut.
struct BatchTimes {
    QString Start;
    std::array<QString, 5> Moves;
    QString End;
};

// The first point that breaks the rule, in the order start, end, move 1 ..
// move 5.
struct BatchTimeBreach {
    enum Kind {
        None,
        NotOnAxis, // Field is no period of the plan's time axis
        Gap,       // Field is set after the empty Other
        Before,    // Field lies before Other
        NotAfter,  // Field does not lie after Other (the move before it)
        After,     // Field lies after Other (the end)
        SamePeriod, // Field lies on Other's period: the phase between them would
                    // hold none (core/rules/batchphases.h)
    };
    Kind What = None;
    BatchTimeField Field = BatchTimeField::Start;
    QString Value;
    BatchTimeField Other = BatchTimeField::Start;
    QString OtherValue;

    explicit operator bool() const { return What != None; }
};

// Whether the period code Code is one of the axis' periods.
using AxisHolds = std::function<bool(int Code)>;

// The open plan's time axis in memory.
bool OnPlanAxis(int Code);

BatchTimeBreach CheckBatchTimes(const BatchTimes &Times, const AxisHolds &OnAxis = OnPlanAxis);

// The field's name in the program's language: "Start", "Flytt 1" ..
// "Flytt 5", "Slut" ("Start", "Move 1" .. "Move 5", "End").
QString BatchTimeFieldName(BatchTimeField Field);

// The breach in words, in the program's language: "Flytt 2 2011-014
// ligger inte efter Flytt 1 2011-016".
QString BatchTimeBreachWords(const BatchTimeBreach &Breach);

// A batch as the grower finds it: its crop code and identifier ("ROS
// 11010·11020"), the code with its lane where another lane has a crop of
// that code ("ROS (bana 02) 11010·11020").
QString BatchNamed(const QString &HGrupp, const QString &IDK, const QString &ID, bool LaneShown);
// The same with the lane's word in the given language.
QString BatchNamed(const QString &HGrupp, const QString &IDK, const QString &ID, bool LaneShown,
                   bool English);

// The refusal of a write of the batch Batch (BatchNamed): "Omgång ROS
// 11010·11020: Flytt 2 2011-014 ligger inte efter Flytt 1 2011-016."
QString BatchTimesRefusal(const QString &Batch, const BatchTimeBreach &Breach);

// The moves closed up: an empty move followed by a filled one takes the
// next one's place (the later ones move up one place), and a move equal to
// the one before it is dropped the same way.
std::array<QString, 5> ClosedUpMoves(std::array<QString, 5> Moves);

// The two move weeks the grower typed for a batch (the start weeks of its
// phases 2 and 3, "11012" or "2011-012", blank for none), read by the one
// reading of a typed period (core/time/periodentry.h) under the names of
// moves 1 and 2: they take the places of moves 1 and 2, the batch's moves
// 3..5 stay. Two of them on one period are refused, naming the one typed
// and the other (no phase goes without a word); a move emptied takes the
// phase it started away, the later moves moving up (MovesWithoutGaps,
// core/rules/batchphases.h). Refused, when not empty, says why a typed
// text is no period of the axis; otherwise, when the moves change, Breach
// is the first point of the batch with these moves that breaks the rule of
// its time points or of its phases (a move 1 typed on its first period:
// First, the first time point of its rows TmSUtv0, or its start).
struct TypedMoves {
    std::array<QString, 5> Moves;
    QString Refused;
    BatchTimeBreach Breach;

    bool Taken() const { return Refused.isEmpty() && !Breach; }
};
TypedMoves MovesTyped(const BatchTimes &Times, const QString &Typed1, const QString &Typed2,
                      const QString &First = QString());

// ---- Batches of a dataset ----------------------------------------------

class Connection;
class Dataset;

// The time points of the batch Batch stands on (its fields TmSStart,
// TmSDel1..TmSDel5, TmSSlut).
BatchTimes TimesOfBatch(const Dataset &Batch);
// The first time point of its rows (TmSUtv0; empty where the dataset has
// none).
QString FirstTimeOfBatch(const Dataset &Batch);

// The batch Batch stands on named as the grower finds it (BatchNamed), its
// lane beside the code where another lane of the plan on Conn has a crop of
// that code.
QString BatchNameOf(Connection &Conn, const Dataset &Batch);

// The batch ID of crop IDK in lane HGrupp named as BatchNameOf names it.
QString BatchNameIn(Connection &Conn, const QString &HGrupp, const QString &IDK, const QString &ID);
// Whether another lane than HGrupp has a crop of the code IDK (compared as
// the plan compares keys): a batch or file of the crop is then named with
// its lane.
bool CropCodeShared(Connection &Conn, const QString &HGrupp, const QString &IDK);

// Why the batch Batch is about to post cannot be stored: its time points,
// new or changed (blanks around a text aside), break the rule
// (BatchTimesRefusal); empty when they keep it or were not changed.
QString PostedBatchTimesProblem(Connection &Conn, const Dataset &Batch);

// Why the moves typed for the batch Batch stands on (MovesTyped of its
// times) are refused, the batch named (and, for a phase that would vanish,
// how a move is taken away); empty when they are taken.
QString TypedMovesProblem(Connection &Conn, const Dataset &Batch, const TypedMoves &Typed);

// The time-point fields of a batch dataset (TmSStart, TmSSlut, TmSDel1..5)
// take what the grower types through the one reading of a typed period: a
// text that is no period of the plan's axis is refused where it is typed,
// naming the field by its caption and the text.
void ReadTypedBatchTimes(Dataset &Batches);

} // namespace brumeo
