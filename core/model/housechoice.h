#pragma once

// House choice of a batch or growing template, and small text helpers of
// the forms and printouts.
//
// A batch moves through up to six phases, each in its own houses. Its house
// choice has sixteen slots, each holding a house number (index in Houses) or
// 0. The number of phases follows from which move time points are filled,
// and each phase owns a fixed range of slots 0..7 (slots 8..15 belong to no
// phase):
//
//   phases  1     2     3     4     5     6
//   1       0-7
//   2       0-3   4-7
//   3       0-1   2-3   4-7
//   4       0     1-2   3-4   5-7
//   5       0     1     2-3   4-5   6-7
//   6       0     1     2     3     4-5   6-7
//
// The house choice is stored as text: the sixteen numbers in slot order,
// each followed by one blank.

#include "core/model/planmodel.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace brumeo {

// The five move time points of a batch (period texts) or template (row
// numbers). A move point is unused when it is null, a blank text, or "0"
// (as text or number).
struct MovePoints {
    QVariant Del1, Del2, Del3, Del4, Del5;
};
MovePoints MovePointsOf(const OmgType &Batch);
MovePoints MovePointsOf(const OdlType &Template);
MovePoints MovePointsOf(const BatchListType &Entry);

// Number of phases (1..6) and the slot range of each; unused phases get
// (0, 0). Only the highest used move point counts, and Del3, Del4 and Del5
// count only when Gnd.MaxFlytt allows that many moves (above 2, above 3,
// exactly 5).
void PhaseSlots(PhaseSlotsType &Slots, std::uint8_t &Phases, const MovePoints &Del);

// The slot range of phase Phase of a batch of Phases phases (the table
// above); (0, 0) for a phase outside 1..Phases or a count outside 1..6.
PhaseSlotRange PhaseSlotRangeOf(int Phases, int Phase);

// The houses of phase Phase of a batch of Phases phases: the house numbers
// in the phase's slots that are in use (Till), in slot order (a house
// repeated within the phase once).
std::vector<int> HousesOfPhase(const ValWeekNY &HVal, const UsedHousesTyp &Till, int Phases,
                               int Phase);

// Reads a stored house-choice text into HVal, then PhaseSlots. An empty text
// changes nothing. For slots 0..14 the characters before the first blank
// are taken as a number and removed with the blank; when that fails (no
// blank left, or not a number) the slot gets 0 and the text stays. Slot 15
// gets the trimmed rest, or 0.
void HValFromText(const QString &HValText, ValWeekNY &HVal, PhaseSlotsType &Slots,
                  std::uint8_t &Phases, const MovePoints &Del);

// The same parse for the plan loader: a number that is not a whole number
// 0..65535 is an error (ModelError) instead of 0. An empty text leaves HVal
// as it was.
void ReadHouseChoiceText(const QString &HValText, ValWeekNY &HVal);
// The same for the stored bytes of the text in the form the program writes
// (HouseChoiceText), read without a copy: false for a text of any other form
// (ReadHouseChoiceText then reads it, or names its fault), HVal then
// undefined.
bool ReadPlainHouseChoice(QByteArrayView Stored, ValWeekNY &HVal);

// A house number of a house-choice text: a whole number 0..65535 (false,
// value unchanged, for anything else).
bool WordFromText(QStringView text, std::uint16_t &value);

// The stored text of a house choice: sixteen numbers, each with a blank.
QString HouseChoiceText(const ValWeekNY &HVal);

// The slot set of a stored Till text: numbers separated by blanks; numbers
// outside 0..15 (and words that are not numbers) are ignored.
UsedHousesTyp UsedSlotsFromText(const QString &TillText);

// The stored Till text of a slot set: the slot numbers in ascending order,
// separated by one blank.
QString UsedSlotsText(const UsedHousesTyp &Till);

// The house-row text of each phase: the IDs of the houses in the phase's
// slots (a house repeated within a phase once), each padded to three
// characters and followed by a blank, cut to four characters per slot of the
// phase (a single phase: 21 characters). Rows past Phases are empty. House
// numbers that name no loaded house are skipped.
void HouseRowTexts(HRType &HR, ValWeekNY HVal, std::uint8_t Phases);
// The same with the IDs of houses 1, 2, ... given (HouseIds[0] is house 1)
// instead of the loaded houses.
void HouseRowTexts(HRType &HR, ValWeekNY HVal, std::uint8_t Phases,
                   const std::vector<QString> &HouseIds);

// Stores the house IDs typed for one phase into its slots. Edit 6..11 names
// phase 1..6 (an Edit beyond the last phase means the last phase). ",", "."
// and "_" count as blanks; each word (at most 4 characters) becomes the
// index of the first house whose ID equals it, or 0. Phases and Slots are
// recomputed from the move points before and after.
void HousesFromPhaseText(std::uint8_t &Phases, PhaseSlotsType &Slots, ValWeekNY &HVal, int Edit,
                         const QString &Text, const MovePoints &Del);

// A house that a new division into phases left no room for: its number
// and the phase it stood in.
struct HouseLeftOut {
    int Phase = 0;
    int House = 0;
};

// Lays the houses of a house choice whose phases follow the move points
// From into the slot ranges of the phases of the move points To, when
// their numbers of phases differ. A phase of To takes the houses of the
// phase of From that starts at the same move (the last of them where
// several do: the phases before it hold no period; the first phase those
// of the first), each once and in slot order, as far as its range holds them; a
// phase starting at a move From has not starts empty, and the houses of a
// phase To has no match for go. Slots 8..15 stay as they are. The houses of
// matched phases that found no room are returned.
std::vector<HouseLeftOut> RelayPhaseHouses(ValWeekNY &HVal, const MovePoints &From,
                                           const MovePoints &To);

// Index in Houses of the last loaded house whose ID equals ID; 0 when none.
std::uint16_t FindHouseByName(const QString &ID);

// The slots 0..7 that hold a house: the slots a batch uses over all its
// phases (every division into phases covers 0..7).
UsedHousesTyp UsedSlots(const ValWeekNY &HVal);

// Batch identifier: the short texts of the start and end time points
// (characters 3-4 and 6-8) joined by a middle dot.
QString MakeOmgID(const QString &Start, const QString &Slut);

// ---- Text helpers ---------------------------------------------------------------

// N copies of Ch.
QString RepeatChar(QChar Ch, int N);
// X with Decimals decimals (the system's decimal separator), groups of three
// integer digits separated by blanks while the text is shorter than Width
// (at most four blanks), right-aligned in Width. A longer text is not cut.
QString FormatFixed(int Width, int Decimals, double X);
// Text trimmed; a text that is only "-" (an empty time-point field) becomes
// empty.
QString TrimDash(const QString &Text);
// The first N characters of Text, padded with blanks to exactly N.
QString PadRight(const QString &Text, int N);
// Space div 2 blanks, the trimmed Text, then the rest of Space in blanks.
QString Centre(const QString &Text, int Space);
// Every Old in the trimmed Text replaced by New, padded to the length Text
// had before trimming.
QString ReplaceChar(QChar Old, QChar New, const QString &Text);

} // namespace brumeo
