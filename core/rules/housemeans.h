#pragma once

// The area-weighted means of the houses and the plan header's values that
// follow the houses: their count and their total net and gross area.

#include <QVariant>

#include <array>

namespace brumeo {

class Connection;

// Area-weighted means of the houses (weights: gross area YtaB; houses
// without gross area count nowhere). A mean is 0 when nothing was weighed;
// GrossNet is 1 without any net area.
struct HouseMeans {
    double TotNetto = 0, TotBrutto = 0;
    double Watt = 0, CO2 = 0, Luftbyten = 0, LuftVolym = 0, KVarde = 0, GyBy = 0, Vav = 0;
    double GrossNet = 1;
};

// The columns of a house the means read, in the order HouseMeansSum::Add
// takes their values.
inline constexpr std::array<const char *, 9> kHouseMeanColumns = {
    "YtaN",      "YtaB",   "Watt", "CO2VaxtKons",   "Luftbyten",
    "LuftVolym", "KVarde", "GyBy", "RorligSparProc"};

// The means of houses added one by one in the order of their numbers (the
// same houses in the same order give the same sums to the last bit).
class HouseMeansSum {
public:
    // One house: its values of kHouseMeanColumns, null where empty (an
    // empty weighed value counts nowhere).
    void Add(const std::array<QVariant, kHouseMeanColumns.size()> &Values);
    HouseMeans Result() const;

private:
    static constexpr std::size_t kWeighed = kHouseMeanColumns.size() - 2;
    double totNetto_ = 0, totBrutto_ = 0;
    std::array<double, kWeighed> sums_{}, weights_{};
};

// The means of the houses of the plan's table Hus.
HouseMeans HouseMeansOf(Connection &Conn);

// The plan header's values that follow the houses, set from Hus as it
// stands: the count of houses (Gnd.GN[kGNHouses].N, at most MaxHouses),
// the total net and gross area, and the budget marked out of date (the
// house means it reads changed). A change of the houses sets them inside
// the change that writes the header with it.
void SetHouseHeaderValues(Connection &Conn);

} // namespace brumeo
