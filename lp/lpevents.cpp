/*
 * Holds the one LpEvents object, built on first call and shared by every caller.
 */
#include "lp/lpevents.h"

namespace brumeo {

LpEvents &LpCommandEvents()
{
    static LpEvents events;
    return events;
}

} // namespace brumeo
