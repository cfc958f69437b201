#include "tests/support/printrecording.h"

namespace brumeo::test {

std::shared_ptr<RecordingBackend> RecordPrintouts(PrintEngine &engine)
{
    auto recorder = std::make_shared<RecordingBackend>();
    engine.SetBackend(recorder);
    return recorder;
}

void OpenPortraitDocument(PrintEngine &engine)
{
    engine.OpenDoc();
    engine.nLeftMargin(150);
    engine.nTopMargin(100);
    engine.nRightMargin(2020);
    engine.nBottomMargin(2870);
    engine.SetDefOutRect(150, 100, 2020, 2870);
}

} // namespace brumeo::test
