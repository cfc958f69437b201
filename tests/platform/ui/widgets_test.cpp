/*
 * Tests for the program's PopupMenu, SpinEdit and Form widgets, each built for real and driven by
 * sent events, QTest key clicks or window activation, with checks on the hooks each widget calls.
 * PopupMenu must run OnPopup on a context-menu event and stay hidden when the hook throws
 * SilentAbort. SpinEdit must clamp its value and report each change through OnChange. Form must
 * call FormActivate on each activation, show an activation error in one box per activation, and
 * pass keys to FormKeyDown first only once key preview is on.
 */
#include "platform/db/silentabort.h"
#include "platform/ui/form.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/spinedit.h"
#include "tests/support/boxesonscreen.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace brumeo {
namespace {

TEST(PopupMenu, RightClickOpensAfterOnPopupUnlessRefused)
{
    QLineEdit control;
    control.show();
    PopupMenu menu;
    QAction *remove = menu.addAction("Radera");
    // AttachTo ties the menu to this control, so a context-menu event sent to the control is what
    // opens it.
    menu.AttachTo(&control);
    bool refuse = false;
    // The hook disables an action and checks that PopupComponent names the clicked control, so a
    // disabled action after the event proves the hook ran. On the second click it refuses by
    // throwing SilentAbort.
    menu.OnPopup = [&](PopupMenu &m) {
        remove->setEnabled(false);
        EXPECT_EQ(m.PopupComponent(), &control);
        if (refuse)
            throw SilentAbort{};
    };

    // A mouse-reason event at local point (5, 5), with its global point mapped from the control.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            control.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&control, &click);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(remove->isEnabled());
    // Closing first makes the later visibility check show only the second click's effect, not the
    // menu left over from the first.
    menu.close();

    refuse = true;
    QApplication::sendEvent(&control, &click);
    EXPECT_FALSE(menu.isVisible());
}

TEST(SpinEdit, ValueStaysInRangeAndReportsChanges)
{
    SpinEdit spin;
    spin.SetRange(1, 53);
    int changes = 0;
    spin.OnChange = [&](SpinEdit &) { ++changes; };
    // 60 lies above the range 1..53, so the value is clamped to 53, and that is the first change.
    spin.SetValue(60);
    EXPECT_EQ(spin.Value(), 53);
    // Down steps from 53 to 52, the second change, so two reports mean one call to OnChange per
    // change.
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 52);
    EXPECT_EQ(changes, 2);
}

TEST(Form, ActivationReachesFormActivate)
{
    struct ActivatedForm : Form {
        int activations = 0;
        void FormActivate() override { ++activations; }
    } form;
    Form other;
    // Both windows must be exposed before they can be activated. The casts give the braced list a
    // single element type.
    for (QWidget *window : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&other)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Showing may already have activated form, so the count restarts here and only the switches
    // below are counted.
    form.activations = 0;
    // The order form, other, form activates form twice, and going to other in between must not
    // count for form.
    for (QWidget *window : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&other),
                            static_cast<QWidget *>(&form)}) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    EXPECT_EQ(form.activations, 2);
    form.hide();
}

TEST(Form, AnActivationErrorIsShownOncePerActivation)
{
    // Every activation counts a run and then throws std::runtime_error.
    struct FailingForm : Form {
        int runs = 0;
        void FormActivate() override
        {
            ++runs;
            throw std::runtime_error("the plan header cannot be written");
        }
    } form;
    Form other;
    // Other is active first, so showing and activating form is a real switch of windows.
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    test::BoxesOnScreen boxes;
    form.show();
    form.activateWindow();
    // The thrown error must surface as exactly one box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Asked().size() == 1; }));

    // The box closes; the window below it is activated again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Pending events run here, so a second FormActivate triggered by the box closing would be
    // counted before the checks below.
    QApplication::processEvents();
    EXPECT_EQ(form.runs, 1);
    EXPECT_EQ(boxes.Asked().size(), 1);

    // Coming back to the window from another is a new activation.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.runs == 2; }));
    EXPECT_EQ(boxes.Asked().size(), 2);
    form.hide();
    other.hide();
}

TEST(Form, KeyPreviewSeesKeysBeforeTheControls)
{
    struct PreviewForm : Form {
        QLineEdit *edit = new QLineEdit(this);
        QStringList seen;
        // Records each key's text and returns true only for PageDown.
        bool FormKeyDown(QKeyEvent &key) override
        {
            seen << key.text();
            return key.key() == Qt::Key_PageDown;
        }
    } form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edit->setFocus();

    // Before preview is on, the edit takes 'a' and FormKeyDown sees nothing.
    QTest::keyClick(form.edit, Qt::Key_A);
    EXPECT_TRUE(form.seen.isEmpty()) << "without preview the control takes its keys";
    form.SetKeyPreview(true);
    QTest::keyClick(form.edit, Qt::Key_B);
    QTest::keyClick(form.edit, Qt::Key_PageDown);
    // The edit still receives 'b' after preview, so "ab" shows that the previewed key went on to
    // the control. The two entries in seen are 'b' and PageDown.
    EXPECT_EQ(form.edit->text(), "ab");
    EXPECT_EQ(form.seen.size(), 2);
    form.hide();
}

} // namespace
} // namespace brumeo
