#pragma once

// The times of runs taken in pairs with their floor, by figure name (the
// program's runs under the name, the floor's under the name + "Floor"), for
// the table that this benchmark program prints at its end.

#include <map>
#include <string>
#include <vector>

namespace brumeo::test {

inline std::map<std::string, std::vector<double>> &PairedMs()
{
    static std::map<std::string, std::vector<double>> ms;
    return ms;
}

} // namespace brumeo::test
