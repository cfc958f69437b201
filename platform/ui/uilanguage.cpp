#include "platform/ui/uilanguage.h"

namespace brumeo {

namespace {
bool english = false;
} // namespace

void SetUiEnglish(bool on)
{
    english = on;
}

bool UiEnglish()
{
    return english;
}

} // namespace brumeo
