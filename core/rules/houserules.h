#pragma once

// Data rules of the house table (TMastData::TbHus).
//
// Houses are numbered Nr 1..n without gaps. The house choices of batches
// (Omg.HVal) and growing templates (Odl.HVal) name houses by that number, so
// every change of the numbering rewrites them. The rules:
// - a new house starts from the same defaults wherever it is added (never
//   from another house's name, areas or hidden geometry): appended, it gets
//   the number after the last house; inserted before house a, the number a,
//   after the houses a..n moved up by one and the house choices followed
//   them;
// - a house without a code cannot be posted;
// - the gap opened for an inserted house lasts only as long as the insert:
//   the house table holds it until the house is posted, and every other end
//   of the insert (cancel, the window or the plan closed, program exit)
//   closes it again with the house choices; once the house is posted, the
//   houses in memory take the new numbering;
// - deleting house c moves the houses after it down by one and the house
//   choices with them; a choice of house c becomes empty (it never passes
//   to another house), the house-row texts of those choices follow, and the
//   grower is told how many batches and templates lost their house; when
//   batches did, the areas are unchecked.
// Each renumbering (houses and house choices) runs in one transaction, so it
// is done whole or not at all, and once it is done (a delete, an inserted
// house posted) everything that holds a house choice reads it again
// (TMastData::HousesRenumbered). Before it, when batches or templates
// exist, the edits the open windows have not posted are settled, so that
// none of them writes an old house number back. A house that a house
// group lists is not deleted: the membership must go first. Every post
// and delete of a house writes the plan header in the same change, with the
// values that follow the houses (their count and areas, the budget out of
// date: core/rules/housemeans.h), so that a program ended at any moment
// leaves the two agreeing.

#include <QString>
#include <QVariant>

#include <functional>

namespace brumeo {

class Connection;
class Dataset;
class TMastData;

// The starting values of a new house row, made before the insert and
// written into the row after it.
struct NewHouseValues {
    int Nr = 0;
    QString Namn, Arealtyp;
    double YtaN = 0, YtaB = 0, KVarde = 0, TomTemp = 0, CO2VaxtKons = 0, Luftbyten = 0,
           LuftVolym = 0, YtLgd = 0, YtBredd = 0, StandSida = 0, Tm1K = 0, Tm2K = 0, FastK = 0,
           MedVind = 0;
    int Watt = 0, Skala = 0, AntSkepp = 0, Takvinkel = 0, Tm2Proc = 0, FastProc = 0,
        RorligSparProc = 0, NyttjandeGrad = 0, RannAnt = 0, BrickorIBK = 0;
};

// State of the house rules between the events of one operation.
struct HouseRuleState {
    NewHouseValues NewHouse;
    // The new house's row as the insert filled it: an appended house left
    // so, without a code, is dropped unasked; one typed in is not.
    QVariantList NewHouseRow;
    // A house is being inserted between others and the numbering has
    // already been opened for it (reset by every end of the insert).
    bool HouseInsertedBetween = false;
    // Number of the house being deleted or cancelled.
    int SavedHouseNr = 0;
    // The house being posted is a new one (from its write to AfterPost).
    bool HouseAdded = false;
    // What the grower is told once a delete is done (empty: nothing).
    QString LostNotice;
};
extern HouseRuleState HouseRules;

// Attaches the rules to Mast.TbHus. Mast announces every scroll, post and
// delete of a house and the rules' status texts (HouseScrolled, HousesChanged,
// HouseRulesStatus). SettleOpenEdits, when given, settles the open
// windows' edits before a renumbering; false (the grower cancelled)
// refuses the delete or the insert.
void AttachHouseRules(TMastData &Mast, std::function<bool()> SettleOpenEdits = {});

// The starting values of a new house numbered Nr: no code, name or area,
// one span, a roof of 30 degrees, side walls of 2 m, cover material 1 of
// U-value 7.0, a mean wind of 4 m/s and 80 % of the floor grown on.
NewHouseValues NewHouseDefaults(int Nr);

// A house-choice text with every house number >= From moved by Delta
// (numbers that would fall below 0 become 0; 0 stays 0). The first fifteen
// numbers are the blank-separated words, the rest of the text is the
// sixteenth; a word that is not a number counts 0. An empty text stays
// empty.
QString ShiftHouseChoice(const QString &Text, int From, int Delta);

// A house-choice text after house House is deleted: a slot naming it
// becomes 0, a slot naming a later house names it under its number one
// lower, every other slot stays. Lost, when given, tells whether any slot
// named the house. An empty text stays empty.
QString RemoveHouseFromChoice(const QString &Text, int House, bool *Lost = nullptr);

// How many batches and growing templates named a deleted house.
struct HousesLost {
    int Batches = 0;
    int Templates = 0;
};

// Rewrites the house choices of every batch and growing template after
// house House was deleted and the houses after it renumbered (Hus already
// holds the new numbering), with RemoveHouseFromChoice; the rows that named
// the house get their house-row texts (HusVal0..HusVal5) built again from
// the houses' IDs. Only changed rows are written. Runs on the caller's
// transaction. The mark "area planning done" stays: the caller clears it
// when batches lost their house.
HousesLost RemoveHouseFromChoices(Connection &Conn, int House);

// What the grower is told after house Nr (code ID) was deleted from the
// choices of Lost's batches and templates.
QString HousesLostText(int Nr, const QString &ID, const HousesLost &Lost);

// Rewrites the house choices of every batch and growing template with
// ShiftHouseChoice; only changed rows are written. Runs on the caller's
// transaction. The mark "area planning done" stays (the same houses).
void ShiftHouseChoices(Connection &Conn, int From, int Delta);

// Moves the numbers of the houses numbered >= From by Delta, in two steps
// so that the unique house number never collides on the way. Memberships in
// house groups follow through the relation's update cascade.
void ShiftHouseNumbers(Connection &Conn, int From, int Delta);

// True when any batch or growing template exists.
bool BatchesOrTemplatesExist(Connection &Conn);

} // namespace brumeo
