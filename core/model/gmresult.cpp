/*
 * Gives numbered access to the thirty series of a gross-margin result and keeps a compact record
 * of the result rows known to be stored, by batch. Series maps a number to a member through a
 * table of pointers to members. PackedRows is an open-addressing table with linear probing over a
 * power-of-two vector, keyed by Recnum and holding only a digest of each row. Erasing leaves a
 * marker that searches pass over; Grow rebuilds the table without these markers.
 */
#include "core/model/gmresult.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace brumeo {

namespace {

// The position here is the series number: kSeries[11] is BatchAreaSeries, so reordering the
// entries renumbers the series that callers ask for.
constexpr GMSeries GMResultType::*kSeries[GMResultType::SeriesCount] = {
    &GMResultType::SerIntakt,      &GMResultType::SerIntaktKval1, &GMResultType::SerSalt,
    &GMResultType::SerSaltKval1,   &GMResultType::SerArbete,      &GMResultType::SerSkordArbete,
    &GMResultType::SerArbKost,     &GMResultType::SerMaskinKost,  &GMResultType::SerBransleKost,
    &GMResultType::SerBelysKost,   &GMResultType::SerCO2Kost,     &GMResultType::BatchAreaSeries,
    &GMResultType::SerYtTid,       &GMResultType::SerBransle,     &GMResultType::SerBelysnKWh,
    &GMResultType::SerCO2,         &GMResultType::SerCO2ProcKost, &GMResultType::SerBioBekKost,
    &GMResultType::SerRetardKost,  &GMResultType::SerGodselKost,  &GMResultType::SerKemikalKost,
    &GMResultType::SerNetto,       &GMResultType::SerReserv,      &GMResultType::SerEtikettKost,
    &GMResultType::SerEmbKost,     &GMResultType::SerPasKost,     &GMResultType::SerFraktKost,
    &GMResultType::SerDivforsKost, &GMResultType::SerOmgforsKost, &GMResultType::SerForsKost,
};

} // namespace

GMSeries &GMResultType::Series(int Nr)
{
    // The non-const overload reuses the const one's range check; casting const away only restores
    // what *this already is.
    return const_cast<GMSeries &>(std::as_const(*this).Series(Nr));
}

const GMSeries &GMResultType::Series(int Nr) const
{
    if (Nr < 0 || Nr >= SeriesCount)
        throw std::out_of_range("gross-margin series number out of range");
    return this->*kSeries[Nr];
}

std::uint64_t GMStoredResults::PackedRows::Digest(const Row &Values)
{
    // Each number's bits stirred into the digest in turn, so that the same
    // numbers in other columns give another digest.
    std::uint64_t h = 0x243F6A8885A308D3u;
    // The digest works on bit patterns, so 0.0 and -0.0 give different digests.
    for (const double v : Values) {
        h ^= std::bit_cast<std::uint64_t>(v);
        h *= 0x9E3779B97F4A7C15u;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9u;
        h ^= h >> 32;
    }
    return h;
}

namespace {

std::size_t SlotOf(std::int32_t Recnum, std::size_t Mask)
{
    std::uint64_t h = static_cast<std::uint32_t>(Recnum) * 0x9E3779B97F4A7C15u;
    // The high half of the product depends on every bit of the key; the mask then picks a slot,
    // e.g. the low six bits when there are 64 slots.
    return static_cast<std::size_t>(h >> 32) & Mask;
}

} // namespace

std::size_t GMStoredResults::PackedRows::Find(std::int32_t Recnum) const
{
    // With no slots, 0 is equal to slots_.size(), which is the "not found" answer.
    if (slots_.empty())
        return 0;
    const std::size_t mask = slots_.size() - 1;
    // The loop always ends because Keep keeps kept-plus-erased slots at three quarters of the
    // table or fewer, so a free slot remains.
    for (std::size_t i = SlotOf(Recnum, mask);; i = (i + 1) & mask) {
        if (slots_[i].recnum == Recnum)
            return i;
        if (slots_[i].recnum == kFree)
            return slots_.size();
    }
}

bool GMStoredResults::PackedRows::Holds(std::int32_t Recnum, const Row &Values) const
{
    const std::size_t i = Find(Recnum);
    return i < slots_.size() && slots_[i].digest == Digest(Values);
}

void GMStoredResults::PackedRows::Keep(std::int32_t Recnum, const Row &Values)
{
    // The marker values cannot be keys, since Find would take them for free or erased slots.
    if (Recnum == kFree || Recnum == kErased)
        return; // no row has such a counter
    const std::uint64_t digest = Digest(Values);
    if (const std::size_t at = Find(Recnum); at < slots_.size()) {
        slots_[at].digest = digest;
        return;
    }
    // At most three quarters of the slots in use, erased ones counted.
    if ((used_ + 1) * 4 > slots_.size() * 3)
        Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = SlotOf(Recnum, mask);
    while (slots_[i].recnum != kFree && slots_[i].recnum != kErased)
        i = (i + 1) & mask;
    // An erased slot that is reused was already counted in used_, so only taking a free slot
    // raises it.
    if (slots_[i].recnum == kFree)
        ++used_;
    slots_[i] = {Recnum, digest};
}

void GMStoredResults::PackedRows::erase(std::int32_t Recnum)
{
    if (const std::size_t at = Find(Recnum); at < slots_.size())
        slots_[at].recnum = kErased;
}

void GMStoredResults::PackedRows::clear()
{
    // Swapping with an empty vector gives the memory back, not just the contents.
    std::vector<Slot>().swap(slots_);
    used_ = 0;
}

void GMStoredResults::PackedRows::Grow()
{
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t kept = 0;
    for (const Slot &s : old)
        kept += s.recnum != kFree && s.recnum != kErased;
    std::size_t size = 64;
    // The size is the smallest power of two from 64 that is at least twice the live rows: 100 rows
    // give 202 > 128, so 256.
    while ((kept + 1) * 2 > size)
        size *= 2;
    slots_.assign(size, Slot{});
    used_ = 0;
    const std::size_t mask = size - 1;
    for (const Slot &s : old) {
        if (s.recnum == kFree || s.recnum == kErased)
            continue;
        std::size_t i = SlotOf(s.recnum, mask);
        while (slots_[i].recnum != kFree)
            i = (i + 1) & mask;
        slots_[i] = s;
        ++used_;
    }
}

} // namespace brumeo
