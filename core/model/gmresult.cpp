#include "core/model/gmresult.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace brumeo {

namespace {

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
    return const_cast<GMSeries &>(std::as_const(*this).Series(Nr));
}

const GMSeries &GMResultType::Series(int Nr) const
{
    if (Nr < 0 || Nr >= SeriesCount)
        throw std::out_of_range("gross-margin series number out of range");
    return this->*kSeries[Nr];
}

bool GMStoredResults::PackedRows::Holds(std::int32_t Recnum, const Row &Values) const
{
    const auto known = rows_.find(Recnum);
    if (known == rows_.end())
        return false;
    const Packed &p = known->second;
    int at = 0;
    for (int n = 0; n < Columns; ++n) {
        const auto bits = std::bit_cast<std::uint64_t>(Values[static_cast<std::size_t>(n)]);
        const bool held = (p.held >> n) & 1;
        if (held != (bits != 0) || (held && std::bit_cast<std::uint64_t>(p.values[at++]) != bits))
            return false;
    }
    return true;
}

void GMStoredResults::PackedRows::Keep(std::int32_t Recnum, const Row &Values)
{
    Packed p;
    int count = 0;
    for (int n = 0; n < Columns; ++n)
        if (std::bit_cast<std::uint64_t>(Values[static_cast<std::size_t>(n)]) != 0) {
            p.held |= std::uint64_t(1) << n;
            ++count;
        }
    p.values = std::make_unique<double[]>(static_cast<std::size_t>(count));
    int at = 0;
    for (int n = 0; n < Columns; ++n)
        if ((p.held >> n) & 1)
            p.values[at++] = Values[static_cast<std::size_t>(n)];
    rows_[Recnum] = std::move(p);
}

} // namespace brumeo
