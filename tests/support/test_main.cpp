// Entry point of every test program: the program's application object on
// the offscreen platform, so that widgets, fonts and painting work without
// a display. Message boxes and modal dialogs are answered without a window
// unless a test scripts them, and a request to end the program is only
// recorded.
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/printengine/qtprintbackend.h"
#include "platform/ui/messagebox.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brumeo::Application app(argc, argv);
    brumeo::SetMessageHandler(brumeo::test::AnswerQuietly);
    brumeo::Dialog::SetModalDriver(brumeo::test::CancelQuietly);
    brumeo::SetProgramEndHandler([] {});
    // As in the program: an engine given no backend previews on screen.
    brumeo::SetDefaultPrintBackend([] { return std::make_shared<brumeo::QtPrintBackend>(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
