#pragma once

// Helpers of the crop dialog tests.

#include "core/planfile/globsettings.h"
#include "tests/support/modalscript.h"

#include <functional>

namespace brumeo::test {

// Shows the next dialog through the script: the step looks at it as the
// dialog type D and ends it.
template <class D> void ThenLook(ModalScript &script, std::function<void(D &)> look)
{
    script.Then([look](Dialog &d) { look(dynamic_cast<D &>(d)); });
}

// English program texts for the guard's lifetime.
struct EnglishTexts {
    EnglishTexts() { GlobSettings.EngelskText = true; }
    ~EnglishTexts() { GlobSettings.EngelskText = false; }
};

} // namespace brumeo::test
