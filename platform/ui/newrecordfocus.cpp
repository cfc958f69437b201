#include "platform/ui/newrecordfocus.h"

namespace brumeo {

namespace {
int startingInControl = 0;
} // namespace

RecordStartedInControl::RecordStartedInControl()
{
    ++startingInControl;
}

RecordStartedInControl::~RecordStartedInControl()
{
    --startingInControl;
}

bool NewRecordTakesFocus()
{
    return startingInControl == 0;
}

} // namespace brumeo
