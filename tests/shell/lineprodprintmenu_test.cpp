// The line-production printouts from the main window: "Utskrifter" opens
// their menu, the "Marvos listor" items and the plan status ask their
// dialogs, and Cancel starts nothing.
#include "print/marvoutskform.h"
#include "shell/calendarform.h"
#include "shell/mainform.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/modalscript.h"

#include <QAction>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// The program is started in SetUp, before every test body, so MainForm and MarvoUtskForm exist by
// the time a command is tried.
class LineProdPrintMenuTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
    }
};

TEST_F(LineProdPrintMenuTest, UtskrifterOpensTheMenuAndEachCommandAsksItsDialogFirst)
{
    NewPlan(File(QStringLiteral("Bana.teu")));
    // A plan must be open first; Button15 then has to show the printout form, whose Button9 and
    // Button7 are used by two of the cases below.
    MainForm->Button15->click();
    EXPECT_TRUE(MarvoUtskForm->isVisible());

    const struct {
        std::function<void()> command;
        const char *dialog;
    } cases[] = {
        {[] { MainForm->MenuItem(QStringLiteral("Skrdeversikt1"))->trigger(); },
         "VeckoBanValForm"},
        {[] { MainForm->MenuItem(QStringLiteral("Sddversikt1"))->trigger(); }, "VeckoBanValForm"},
        {[] { MainForm->MenuItem(QStringLiteral("Slistaperkultur1"))->trigger(); },
         "UtskrVeckoValEnForm"},
        {[] { MainForm->MenuItem(QStringLiteral("Slistaperprodukt1"))->trigger(); },
         "UtskrVeckoValEnForm"},
        {[] { MarvoUtskForm->Button9->click(); }, "BanUseValForm"},
        {[] { MarvoUtskForm->Button7->click(); }, TValjKalenderForm::staticMetaObject.className()},
    };
    // A fresh script per case: each command must show exactly one dialog, of the listed class, and
    // Cancel closes it; both overview items share VeckoBanValForm.
    for (const auto &c : cases) {
        ModalScript script;
        script.Press(ModalResult::Cancel);
        c.command();
        EXPECT_EQ(script.Shown(), QStringList{QString::fromLatin1(c.dialog)});
    }
    // Read after the loop, so the title is the one the Button7 case gave the calendar dialog, the
    // last command run.
    EXPECT_EQ(ValjKalenderForm->windowTitle(),
              QStringLiteral("Välj dag för kontroll att plan är gjord"));
    EXPECT_EQ(messages_->Count(), 0) << "Cancel starts nothing and says nothing";
    MarvoUtskForm->close();
}

} // namespace
} // namespace brumeo::test
