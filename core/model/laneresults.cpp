/*
 * Grows weekly sales rows on demand and finds a product's row by its trimmed code.
 */
#include "core/model/laneresults.h"

namespace brumeo {

void WeeklySalesRow::Add(int k, double value)
{
    if (k < 0)
        return;
    // Writing week 7 into a row of 3 weeks grows it to 8 weeks, the new ones 0.
    if (k >= static_cast<int>(Weeks.size()))
        Weeks.resize(static_cast<size_t>(k) + 1, 0.0);
    Weeks[static_cast<size_t>(k)] += value;
}

const WeeklySalesRow *LaneResults::RowOf(const std::vector<WeeklySalesRow> &Table,
                                         const QString &Code)
{
    const QString code = Code.trimmed();
    for (const WeeklySalesRow &row : Table)
        if (row.Code == code)
            return &row;
    return nullptr;
}

} // namespace brumeo
