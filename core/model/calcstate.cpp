#include "core/model/calcstate.h"

#include "platform/memory/zeropages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace brumeo {

double &BookedArea::operator[](int c)
{
    Q_ASSERT(c >= RlView::low() && c <= RlView::high());
    if (values_.empty()) {
        first_ = c;
        values_.push_back(0.0);
    } else if (c < first_) {
        values_.insert(values_.begin(), static_cast<std::size_t>(first_ - c), 0.0);
        first_ = c;
    } else if (static_cast<std::size_t>(c - first_) >= values_.size()) {
        values_.resize(static_cast<std::size_t>(c - first_) + 1, 0.0);
    }
    return values_[static_cast<std::size_t>(c - first_)];
}

// calloc gives memory that reads as zero (zero bits are 0.0) and, for a
// block this large, leaves its pages untouched until they are used.
ZeroedAreaTables::ZeroedAreaTables()
    : tables_(static_cast<AreaTables *>(std::calloc(1, sizeof(AreaTables))))
{
    if (!tables_)
        throw std::bad_alloc();
}

ZeroedAreaTables::~ZeroedAreaTables()
{
    std::free(tables_);
}

void ZeroedAreaTables::ZeroTables()
{
    ZeroAndGiveBack(tables_, sizeof(AreaTables));
}

void CalcState::Clear()
{
    ++AreaTablesCleared;
    ZeroTables();
    for (auto &views : HouseBatchViews)
        std::vector<RlViewOmg>().swap(views);
    GMResult = GMResultType{};
    GMStored = GMStoredResults{};
    Budget.Clear();
    Lane.Clear();
}

} // namespace brumeo
