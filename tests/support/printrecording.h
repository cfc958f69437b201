#pragma once

#include "platform/printengine/printengine.h"
#include "platform/printengine/recordingbackend.h"

#include <memory>

namespace brumeo::test {

// Sends the engine's documents to a recorder instead of the preview window
// and the printer, and returns the recorder to read the printout from.
// The engine must have no document open.
std::shared_ptr<RecordingBackend> RecordPrintouts(PrintEngine &engine);

// While it lives, recorded texts below the readable size pass unremarked:
// for tests of the engine's own sizes, not of printouts.
class AllowSmallTexts {
public:
    AllowSmallTexts() : saved_(RecordingBackend::CurrentSmallTextHandler())
    {
        RecordingBackend::SetSmallTextHandler({});
    }
    ~AllowSmallTexts() { RecordingBackend::SetSmallTextHandler(saved_); }
    AllowSmallTexts(const AllowSmallTexts &) = delete;
    AllowSmallTexts &operator=(const AllowSmallTexts &) = delete;

private:
    RecordingBackend::SmallTextHandler saved_;
};

// Opens a portrait A4 document with margins left 150, top 100, right 2020
// and bottom 2870, which are also its default output rectangle.
void OpenPortraitDocument(PrintEngine &engine);

} // namespace brumeo::test
