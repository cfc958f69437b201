#pragma once

// House columns of a batch or growing template read from an old DOS plan.
//
// A DOS record names its houses in sixteen slot lines (slot 0..15, a house
// number 1..110 or 0) and, for batches, marks the slots in use with sixteen
// flag lines. The plan keeps them as HVal (the slot houses as text),
// HusVal0..HusVal5 (the house-row text of each phase, the house codes) and
// Till (the slots in use). The DOS files carry at most two move points, so
// an imported record has one to three phases.
//
// Pure functions: the caller reads the lines and supplies the house codes.

#include <QString>

#include <array>
#include <functional>

namespace brumeo {

// The sixteen slot (or flag) lines of a record, slot 0 first.
using DosSlotLines = std::array<QString, 16>;

// Code (Hus.ID) of house number 1..110; empty when the plan has no such
// house.
using DosHouseCode = std::function<QString(int Nr)>;

struct DosHouseColumns {
    QString HVal;                  // the trimmed slot texts joined by one blank
    std::array<QString, 6> HusVal; // HusVal0..HusVal5; phases past the count empty
    // The slot whose line stops the record (a house number above 110 in
    // slots 0..7, or a last slot that is not a whole number), -1 when none;
    // the caller reports it with its file and line and skips the record.
    int FaultSlot = -1;
    QString Fault; // what is wrong with that slot (Swedish)
};

// HVal and the house rows of a record. Del1 and Del2 are its two move
// points (a batch's period codes, a template's Del1 and Del2): the record
// has 3 phases when Del2 > 0, else 2 when Del1 > 0, else 1. Within a phase a
// repeated house counts once; each house adds its code and a blank to its
// phase's row, and the rows are cut to 21 (1 phase), 16+16 (2) or 8+8+16 (3)
// characters and trimmed.
DosHouseColumns DosHouseRows(const DosSlotLines &SlotLines, double Del1, double Del2,
                             const DosHouseCode &HouseCode);

// Till of a batch: the numbers of the slots whose flag line holds "true",
// joined by one blank (empty when none).
QString DosUsedSlots(const DosSlotLines &FlagLines);

} // namespace brumeo
