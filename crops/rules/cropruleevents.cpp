/*
 * Holds the one event sender, a function-local static made on first call.
 */
#include "crops/rules/cropruleevents.h"

namespace brumeo {

CropRuleEvents &CropEvents()
{
    static CropRuleEvents events;
    return events;
}

} // namespace brumeo
