#include "core/model/gmresult.h"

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

} // namespace brumeo
