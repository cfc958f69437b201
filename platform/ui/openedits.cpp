#include "platform/ui/openedits.h"

#include <utility>

namespace brumeo {

namespace {

std::function<bool()> &settler()
{
    static std::function<bool()> settle;
    return settle;
}

} // namespace

bool SettleOpenEdits()
{
    return !settler() || settler()();
}

std::function<bool()> SetOpenEditsSettler(std::function<bool()> Settle)
{
    return std::exchange(settler(), std::move(Settle));
}

} // namespace brumeo
