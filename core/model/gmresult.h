#pragma once

// The result block of one gross-margin calculation: the start costs and the
// per-period series of the batch last computed by the gross-margin engine
// (economy/calc). Every amount and quantity is per 1000 started plants;
// callers multiply by the batch's Antal (thousands of plants).
//
// Series index k is the time-axis period FirstIdx + k, for k = 0 ..
// LastIdx - FirstIdx (at most 320).

#include "core/planfile/recordfields.h"

#include "platform/db/writestamp.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace brumeo {

// Multiplier from a crop type's sales value per harvest share to the batch
// revenue per 1000 plants, by KulturTyp 1..8 (element 0 unused): 1000
// divided by TypeUnitFactor.
inline constexpr std::array<int, 9> RevenueUnitFactor{0, 10, 1000, 1000, 1, 10, 1000, 1000, 10};

// One value per period of the batch (the same type as AxisSeries of
// core/model/calchelpers.h).
using GMSeries = IndexedArray<double, 0, 320>;

struct GMResultType {
    // Start costs (pots, soil, plants, royalty, tying, other material,
    // machine) and the interest on working capital.
    double KrukKost = 0, JordKost = 0, PlantKost = 0, RoyaltyKost = 0, UppbindKost = 0,
           AnnatmatKost = 0, MaskinKost = 0, DrKapKost = 0;

    GMSeries SerIntakt{};       // sales value, both qualities
    GMSeries SerIntaktKval1{};  // sales value of the first quality
    GMSeries SerSalt{};         // quantity harvested for sale
    GMSeries SerSaltKval1{};    // quantity of the first quality
    GMSeries SerArbete{};       // labour hours
    GMSeries SerSkordArbete{};  // harvest hours
    GMSeries SerArbKost{};      // labour cost
    GMSeries SerMaskinKost{};   // tractor cost
    GMSeries SerBransleKost{};  // fuel cost
    GMSeries SerBelysKost{};    // electricity cost of lighting
    GMSeries SerCO2Kost{};      // CO2 cost
    GMSeries BatchAreaSeries{}; // area per 1000 plants
    GMSeries SerYtTid{};        // area x period days
    GMSeries SerBransle{};      // heat energy (MWh)
    GMSeries SerBelysnKWh{};    // lighting energy (kWh)
    GMSeries SerCO2{};          // CO2 quantity
    GMSeries SerCO2ProcKost{};  // area-dependent CO2 supply cost
    GMSeries SerBioBekKost{};   // biological control
    GMSeries SerRetardKost{};   // retardants
    GMSeries SerGodselKost{};   // fertiliser
    GMSeries SerKemikalKost{};  // chemicals
    GMSeries SerNetto{};        // costs minus sales (net outlay)
    GMSeries SerReserv{};       // kept empty
    GMSeries SerEtikettKost{};  // labels
    GMSeries SerEmbKost{};      // packaging
    GMSeries SerPasKost{};      // bags
    GMSeries SerFraktKost{};    // freight
    GMSeries SerDivforsKost{};  // other sales costs
    GMSeries SerOmgforsKost{};  // batch-specific sales costs
    GMSeries SerForsKost{};     // sales commission

    double SkordArbKost = 0; // harvest labour cost
    double ArbetsSumma = 0;  // labour hours
    int FirstIdx = 0;        // time-axis index of the batch's first period
    int LastIdx = 0;         // and of its last
    // Time-axis indexes of the sale periods without a price row of their
    // own, in order: the batch's income then counts as 0.
    std::vector<int> PricesMissing;

    // The batch (its Rnum) whose calculation the block holds: set when a
    // calculation has gone through, 0 from the start of the next one until
    // it does, so 0 after a calculation that was refused (it said why) or
    // found a time point off the axis.
    int Rnum = 0;

    // Series 0..29 by their number, in the order above.
    GMSeries &Series(int Nr);
    const GMSeries &Series(int Nr) const;
    static constexpr int SeriesCount = 30;
};

// The result columns of table Omg as the gross-margin engine last stored
// them or found them stored, by the batch's Recnum, with the state of
// table Omg they hold for: while no row of it has been written since (by
// anyone, nor put back by a rollback), a run need not ask it again whether
// a row holds its result.
struct GMStoredResults {
    static constexpr int Columns = 46;
    using Row = std::array<double, Columns>;

    // Each row kept as a 64-bit digest of its numbers' bits, in one table
    // open by Recnum (a plan at the model's limits keeps twelve thousand
    // rows, 16 bytes each). A row whose numbers differ in any bit is told
    // from the kept one unless their digests meet, which for numbers that
    // differ is one chance in 2^64: the row is then not written again.
    class PackedRows {
    public:
        // Whether batch Recnum is known to hold Values.
        bool Holds(std::int32_t Recnum, const Row &Values) const;
        // Batch Recnum holds Values.
        void Keep(std::int32_t Recnum, const Row &Values);
        void erase(std::int32_t Recnum);
        void clear();

    private:
        struct Slot {
            std::int32_t recnum = kFree;
            std::uint64_t digest = 0;
        };
        // Slots never used end a search; erased ones are passed over.
        static constexpr std::int32_t kFree = INT32_MIN;
        static constexpr std::int32_t kErased = INT32_MIN + 1;
        static std::uint64_t Digest(const Row &Values);
        // The slot of Recnum, or the number of slots when none holds it.
        std::size_t Find(std::int32_t Recnum) const;
        void Grow();
        std::vector<Slot> slots_; // a power of two of them, or none
        std::size_t used_ = 0;    // slots kept or erased
    };

    PackedRows Rows;
    WriteStamp TrueAt; // the state of table Omg they hold for
};

} // namespace brumeo
