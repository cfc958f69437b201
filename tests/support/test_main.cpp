// Entry point of every test program: the program's application object on
// the offscreen platform, so that widgets, fonts and painting work without
// a display. Message boxes and modal dialogs are answered without a window
// unless a test scripts them, and a request to end the program is only
// recorded. An error that unwinds through Qt's event dispatch instead of
// stopping at its handler fails the test it happened in, and so does a text
// of a recorded printout that is too small to read. Temporary folders are
// made in memory where the system has room for them.
#include "platform/printengine/qtprintbackend.h"
#include "platform/printengine/recordingbackend.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/messagebox.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The tests' temporary folders are made in memory (/dev/shm) where the
// system has room there, unless TMPDIR names a place: the program syncs each
// file it writes and each transaction it commits, and on a disk the tests
// spent about a sixth of their time waiting for those syncs. In memory a
// sync costs nothing, and the files behave as on a disk in all else the
// tests check (names, renames, links, locks, rights).
void TemporaryFilesInMemory()
{
    constexpr unsigned long long kRoomNeeded = 1ULL << 30; // far more than the tests use
    struct statvfs memory {};
    if (qEnvironmentVariableIsSet("TMPDIR") || ::statvfs("/dev/shm", &memory) != 0
        || ::access("/dev/shm", W_OK) != 0
        || static_cast<unsigned long long>(memory.f_bavail) * memory.f_frsize < kRoomNeeded)
        return;
    qputenv("TMPDIR", "/dev/shm");
}

class EscapedErrorCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        before_ = brumeo::Application::EscapedErrors();
    }
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        if (brumeo::Application::EscapedErrors() == before_)
            return;
        std::fprintf(stderr, "%s.%s: an error unwound through Qt's event dispatch\n",
                     info.test_suite_name(), info.name());
        failed_ = true;
    }
    bool Failed() const { return failed_; }

private:
    int before_ = 0;
    bool failed_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TemporaryFilesInMemory();
    brumeo::Application app(argc, argv);
    brumeo::SetMessageHandler(brumeo::test::AnswerQuietly);
    brumeo::Dialog::SetModalDriver(brumeo::test::CancelQuietly);
    brumeo::SetProgramEndHandler([] {});
    // As in the program: an engine given no backend previews on screen.
    brumeo::SetDefaultPrintBackend([] { return std::make_shared<brumeo::QtPrintBackend>(); });
    brumeo::RecordingBackend::SetSmallTextHandler([](const brumeo::RecordingBackend::SmallText &t) {
        ADD_FAILURE() << "a printout text below the readable size: " << t.size << " pt on page "
                      << t.page + 1 << ": \"" << t.text.toStdString() << '"';
    });
    ::testing::InitGoogleTest(&argc, argv);
    auto *check = new EscapedErrorCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check); // owned by the listener list
    const int result = RUN_ALL_TESTS();
    return result != 0 || check->Failed() ? 1 : result;
}
