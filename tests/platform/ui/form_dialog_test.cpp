#include "platform/db/receivercallback.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/validateonexit.h"
#include "tests/platform/ui/dbfixture.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A form that logs its life-cycle handlers and may refuse to close.
class LoggingForm : public Form {
public:
    QStringList log;
    bool allowClose = true;

protected:
    void FormShow() override { log << "show"; }
    void FormHide() override { log << "hide"; }
    bool FormCloseQuery() override
    {
        log << "closequery";
        return allowClose;
    }
    void FormClose() override { log << "close"; }
};

struct WindowListFixture : ::testing::Test {
    QStringList windowList;
    QObject listener; // the connections end with the fixture
    void SetUp() override
    {
        QObject::connect(&FormSignals::Instance(), &FormSignals::FormShown, &listener,
                         [this](Form &f) { windowList << "+" + f.objectName(); });
        QObject::connect(&FormSignals::Instance(), &FormSignals::FormHidden, &listener,
                         [this](Form &f) { windowList << "-" + f.objectName(); });
    }
};

using FormLifeCycle = WindowListFixture;

TEST_F(FormLifeCycle, ShowHideAndCloseReachHandlersAndWindowList)
{
    LoggingForm form;
    form.setObjectName("Houses");
    form.show();
    form.hide();
    form.show();
    EXPECT_TRUE(form.CloseForm());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.log, QStringList({"show", "hide", "show", "closequery", "close", "hide"}));
    EXPECT_EQ(windowList, QStringList({"+Houses", "-Houses", "+Houses", "-Houses"}));
    // Closing hides the form; it stays alive to be shown again.
    form.show();
    EXPECT_TRUE(form.isVisible());
    form.hide();
}

TEST_F(FormLifeCycle, RefusedCloseKeepsTheFormShown)
{
    LoggingForm form;
    form.allowClose = false;
    form.show();
    EXPECT_FALSE(form.CloseForm());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.log, QStringList({"show", "closequery"}));
    form.allowClose = true;
    form.hide();
}

// Escape that no control takes gives up the record in hand and stores
// nothing; with nothing left to give up it closes the window as its close
// button would.
struct FormEscape : test::DbFixture {
    LoggingForm form;
    DbEdit *name = new DbEdit(&form);
    DbEdit *count = new DbEdit(&form);

    void SetUp() override
    {
        DbFixture::SetUp();
        auto *fields = new QVBoxLayout(&form);
        fields->addWidget(name);
        fields->addWidget(count);
        name->SetDataSource(&src);
        name->SetDataField("Namn");
        count->SetDataSource(&src);
        count->SetDataField("Antal");
        Show();
    }
    void Show()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TypeInto(DbEdit *edit, const char *text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Escape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }
};

// Typed and left with Tab, or typed into two fields, or changed by the
// window itself: the first Escape gives the record up, the window staying
// open on it as stored; the next closes the window. Nothing is stored, and
// no post is tried.
TEST_F(FormEscape, EscapeGivesUpTheChangedRecordThenClosesTheWindow)
{
    const struct Case {
        const char *how;
        std::function<void(FormEscape &)> change;
    } cases[] = {
        {"a field left with Tab",
         [](FormEscape &f) {
             f.TypeInto(f.name, "Q");
             QTest::keyClick(f.name, Qt::Key_Tab);
         }},
        {"two fields, the second not left",
         [](FormEscape &f) {
             f.TypeInto(f.name, "Q");
             QTest::keyClick(f.name, Qt::Key_Tab);
             f.TypeInto(f.count, "7");
             // The first Escape takes back the text being typed.
             Escape();
             EXPECT_EQ(f.count->text(), "1");
         }},
        {"a value the window set",
         [](FormEscape &f) {
             f.count->setFocus();
             f.ds.Edit();
             f.ds.FieldByName("Namn").SetAsString("Q");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        Show();
        form.log.clear();
        events.clear();
        c.change(*this);
        ASSERT_EQ(ds.State(), DatasetState::Edit);
        Escape();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ds.State(), DatasetState::Browse);
        EXPECT_EQ(name->text(), "A");
        Escape();
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.log.contains("closequery"));
        EXPECT_FALSE(Stored("Antal", "Q").isValid());
        EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
        EXPECT_FALSE(events.contains("BeforePost")) << events.join(' ').toStdString();
    }

    // A record only put into edit holds nothing to give up: Escape closes.
    Show();
    name->setFocus();
    ds.Edit();
    Escape();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ds.State(), DatasetState::Browse);

    // A window without controls (an about box) closes too.
    LoggingForm about;
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

// A window closed (its close box, a command) over a record changed and
// not stored asks whether it is stored: Cancel keeps the window and the
// edit, No gives the edit up, Yes stores it; a post the rules refuse keeps
// the window open on the record. Nothing typed, nothing is asked.
TEST_F(FormEscape, ClosingOverAChangedRecordAsksWhetherItIsStored)
{
    const struct Case {
        ModalResult answer;
        bool refused;
        bool closes;
        int stored; // rows named Q
    } cases[] = {
        {ModalResult::Cancel, false, false, 0},
        {ModalResult::Yes, true, false, 0},
        {ModalResult::No, false, true, 0},
        {ModalResult::Yes, false, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.answer) << " refused " << c.refused);
        Show();
        if (ds.State() != DatasetState::Edit) {
            TypeInto(name, "Q");
            QTest::keyClick(name, Qt::Key_Tab);
        }
        ds.BeforePost = [&c](Dataset &) {
            if (c.refused)
                throw SilentAbort{};
        };
        test::ScriptedMessages boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(form.close(), c.closes);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().type, MsgDlgType::Confirmation);
        EXPECT_EQ(boxes.Last().text, "Det finns ändringar som inte är sparade. Ska de sparas "
                                     "innan fönstret stängs?");
        EXPECT_EQ(form.isVisible(), !c.closes);
        EXPECT_EQ(ds.State(), c.closes ? DatasetState::Browse : DatasetState::Edit);
        EXPECT_EQ(Stored("Antal", "Q").isValid() ? 1 : 0, c.stored);
    }

    test::ScriptedMessages boxes;
    Show();
    name->setFocus();
    ds.Edit();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(boxes.Count(), 0);
}

// A new row nothing was typed into is left by Escape: dropped, the window
// stays open; Escape again closes it.
TEST_F(FormEscape, EscapeLeavesAnUntouchedNewRowOnly)
{
    const int rows = ds.RecordCount();
    name->setFocus();
    ds.Append();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), rows);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(ds.RecordCount(), rows);
}

// A new row the grower has typed into is given up by Escape, stored or
// refused, and the window stays open: Escape never closes a window over a
// new record. It is given up as the navigator's cancel over it gives it up
// (its before-action runs). An edited stored row is given up alike.
TEST_F(FormEscape, EscapeGivesUpATypedNewRowAndKeepsTheWindowOpen)
{
    DbNavigator navigator(&form);
    form.layout()->addWidget(&navigator);
    navigator.SetDataSource(&src);
    QStringList actions;
    navigator.BeforeAction = [&actions](DbNavigator &, NavigateBtn button) {
        actions << QString::number(static_cast<int>(button));
    };
    bool refuse = false;
    ds.BeforePost = [&refuse](Dataset &) {
        if (refuse)
            throw SilentAbort{};
    };
    const auto typeInto = [](DbEdit *edit, const char *text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    const auto escape = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        refuse = refused;
        actions.clear();
        ds.Append();
        typeInto(name, "D");
        typeInto(count, "5");
        escape();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ds.State(), DatasetState::Browse);
        EXPECT_EQ(ds.RecordCount(), 3);
        EXPECT_FALSE(Stored("Antal", "D").isValid());
        EXPECT_EQ(actions, QStringList{QString::number(static_cast<int>(NavigateBtn::Cancel))});
    }
    refuse = false;
    typeInto(count, "6");
    escape();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
    escape();
    EXPECT_FALSE(form.isVisible());
}

// So is a new record its insert stored at once (a crop with its rows), in
// its first edit: Escape gives it up, and it is deleted.
TEST_F(FormEscape, EscapeGivesUpANewRecordItsInsertStored)
{
    ds.AfterInsert = [](Dataset &d) {
        d.FieldByName("Namn").SetAsString("NY");
        d.Post();
    };
    ds.DropsGivenUpNewRow = true;
    ds.Append();
    ASSERT_EQ(Stored("Namn", "NY").toString(), "NY");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "B");
    // The typed text first goes back to the stored one, then the record.
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), "NY");
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_FALSE(Stored("Namn", "NY").isValid());
    EXPECT_EQ(ds.RecordCount(), 3);
}

// Escape given to a grid the rows are typed in closes the open cell, then
// cancels the row, and goes no further: the window never closes on it. A
// grid that only shows rows (a picker) leaves Escape to its window.
TEST_F(FormEscape, EscapeInAGridCancelsItsRowAndNeverClosesTheWindow)
{
    auto *grid = new DbGrid(&form);
    form.layout()->addWidget(grid);
    DbGridColumn antal;
    antal.FieldName = "Antal";
    grid->SetColumns({antal});
    grid->SetDataSource(&src);
    grid->setFocus();
    test::InputAhead grower;
    grower.Type("7").Key(Qt::Key_Escape).Type("8").Key(Qt::Key_Return);
    grower.Key(Qt::Key_Escape).Key(Qt::Key_Escape).Key(Qt::Key_Escape);
    ASSERT_TRUE(grower.Run());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.log.contains("closequery"));
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "1");

    grid->SetReadOnly(true);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// A window freed while shown, a cell of its grid holding a typed value: the
// focus leaves the cell as the window goes, and none of the window's
// handlers runs then (its own parts are gone by that time), nor does the
// typed value reach the record.
using FormFreeing = test::DbFixture;

TEST_F(FormFreeing, FocusLeavingAFreedWindowRunsNoneOfItsHandlers)
{
    QStringList heard; // outlives the window
    auto *form = new Form;
    auto *grid = new DbGrid(form);
    (new QVBoxLayout(form))->addWidget(grid);
    grid->SetDataSource(&src);
    grid->OnExit = [&heard](DbGrid &) { heard << "exit"; };
    grid->OnColExit = [&heard](DbGrid &) { heard << "column exit"; };
    src.OnDataChange = WhileAlive(form, [&heard](DataSource &, Field *) { heard << "change"; });
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, grid->ColumnOf("Antal")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr);
    ASSERT_EQ(ds.State(), DatasetState::Edit);

    heard.clear();
    delete form;
    EXPECT_EQ(heard, QStringList());
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 1);
    ds.Cancel();
}

TEST_F(FormLifeCycle, FormOutsideTheWindowListIsNotReported)
{
    LoggingForm form;
    form.SetInWindowList(false);
    form.show();
    form.hide();
    EXPECT_TRUE(windowList.isEmpty());
    EXPECT_EQ(form.log, QStringList({"show", "hide"}));
}

// A small dialog with a field and OK/Cancel buttons; OK is refused while
// the field is empty.
class NameDialog : public Dialog {
public:
    QLineEdit *name = new QLineEdit(this);
    QPushButton *ok = new QPushButton("OK", this);
    QPushButton *cancel = new QPushButton("Avbryt", this);
    QStringList log;

    NameDialog()
    {
        setObjectName("NameDialog");
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        SetButtonResult(ok, ModalResult::Ok);
        SetButtonResult(cancel, ModalResult::Cancel);
    }

protected:
    void FormShow() override { log << "show"; }
    void FormHide() override { log << "hide"; }
    bool FormCloseQuery() override
    {
        return GetModalResult() != ModalResult::Ok || !name->text().isEmpty();
    }
};

TEST_F(WindowListFixture, ModalDialogDrivenToOkAndCancel)
{
    NameDialog dialog;
    test::ModalScript script;
    script
        .Then([](Dialog &d) {
            auto &nd = static_cast<NameDialog &>(d);
            EXPECT_TRUE(nd.isVisible());
            EXPECT_TRUE(nd.IsShowingModal());
            nd.name->setText("Tomat");
            nd.ok->click();
        })
        .Press(ModalResult::Cancel);

    EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(dialog.name->text(), "Tomat");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(script.Shown(), QStringList({"NameDialog", "NameDialog"}));
    EXPECT_EQ(dialog.log, QStringList({"show", "hide", "show", "hide"}));
    EXPECT_TRUE(windowList.isEmpty()) << "dialogs stay out of the window list";
}

// A small dialog is made wide enough for its caption.
TEST(Dialog, IsShownAtLeastAsWideAsItsCaption)
{
    Dialog dialog;
    dialog.setWindowTitle(QStringLiteral("Skapa omgångar för rullande kulturer"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    dialog.show();
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));

    // A caption given while it is shown (a window takes its caption in the
    // program's language when it is activated) widens it the same way, on
    // both sides: a dialog centred where it was shown stays centred there.
    const int centre = dialog.frameGeometry().center().x();
    dialog.setWindowTitle(
        QStringLiteral("Move all batches (back or) forth in time, a caption far longer than the "
                       "first"));
    EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
    EXPECT_NEAR(dialog.frameGeometry().center().x(), centre, 1);

    // A caption that fits leaves the window where the grower put it, even
    // partly off the screen.
    const QRect screen = dialog.screen()->availableGeometry();
    dialog.move(screen.right() - dialog.width() / 2, screen.top() + 10);
    const QPoint put = dialog.pos();
    dialog.setWindowTitle(QStringLiteral("Kort"));
    EXPECT_EQ(dialog.pos(), put);
    dialog.hide();
}

// A window goes inside the screen less its task bars, its frame included:
// moved in, made smaller when larger (never below what its controls need),
// its caption kept in sight when even that is too large.
TEST(WindowPlacement, AWindowIsPlacedInsideTheAvailableArea)
{
    const QRect area(0, 30, 800, 570); // a task bar of 30 at the top
    const QMargins frame(4, 24, 4, 4);
    struct Case {
        const char *name;
        QRect proposed;
        QSize minimum;
        QRect placed;
    };
    const Case cases[] = {
        {"fits where it is", {100, 100, 300, 200}, {0, 0}, {100, 100, 300, 200}},
        {"reaches below", {100, 319, 648, 448}, {0, 0}, {100, 152, 648, 448}},
        {"taller than the area", {0, 319, 648, 748}, {300, 300}, {0, 30, 648, 570}},
        {"above and left of it", {-50, 0, 200, 100}, {0, 0}, {0, 30, 200, 100}},
        {"past the right edge", {700, 100, 300, 100}, {0, 0}, {500, 100, 300, 100}},
        {"controls need more room", {0, 0, 900, 700}, {892, 672}, {0, 30, 900, 700}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceInside(c.proposed, frame, c.minimum, area), c.placed) << c.name;
}

// Shown on a small screen, a tall window stands inside its available area,
// its buttons at the bottom in sight; shown again after being moved off the
// screen, it comes back in.
TEST(WindowPlacement, AFormIsShownInsideItsScreen)
{
    Form form;
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(new QLineEdit(&form));
    layout->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    layout->addWidget(ok);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form.resize(area.width() / 2, area.height() + 200);
    form.show();
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().y();
    EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    form.hide();
    form.move(area.right() - 20, area.bottom() - 20);
    form.show();
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().x();
    form.hide();
}

// A dialog made once for the whole program stands over the window it is
// asked from while it shows, and over the dialog it is asked from within;
// afterwards it is free again, so that it never goes with either.
TEST(Dialog, TheWindowItIsAskedFromIsItsParentWhileItShows)
{
    NameDialog outer, inner;
    {
        QWidget window;
        auto *edit = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QWidget *outerParent = nullptr, *innerParent = nullptr;
        test::ModalScript script;
        script
            .Then([&](Dialog &) {
                outerParent = outer.parentWidget();
                inner.ShowModal();
            })
            .Then([&](Dialog &) { innerParent = inner.parentWidget(); });
        outer.ShowModal();
        EXPECT_EQ(outerParent, &window);
        EXPECT_EQ(innerParent, &outer);
        EXPECT_TRUE(outer.isWindow());
    }
    EXPECT_EQ(outer.parentWidget(), nullptr);
    EXPECT_EQ(inner.parentWidget(), nullptr);
}

TEST(Dialog, RefusedOkKeepsTheDialogOpen)
{
    NameDialog dialog;
    test::ModalScript script;
    script.Then([](Dialog &d) {
        auto &nd = static_cast<NameDialog &>(d);
        nd.ok->click();
        EXPECT_EQ(nd.GetModalResult(), ModalResult::None);
        EXPECT_TRUE(nd.isVisible());
        nd.name->setText("Gurka");
        nd.ok->click();
    });
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
}

// A text the field refused is given up by a click on Avbryt, as by Escape:
// the focus passing to the button runs no check, and the dialog ends as
// Cancel; leaving the field otherwise still checks it.
TEST(Dialog, CancelGivesUpARefusedTextWithoutCheckingIt)
{
    NameDialog dialog;
    test::ScriptedMessages boxes;
    int checks = 0;
    ExitValidator::Attach(dialog.name, [&] {
        ++checks;
        if (dialog.name->text() == QLatin1String("Tomat"))
            return true;
        SystemMessageBox("Okänd kultur", "Felaktig inmatning");
        return false;
    });
    test::ModalScript script;
    script.Then([&](Dialog &d) {
        auto &nd = static_cast<NameDialog &>(d);
        QApplication::setActiveWindow(&nd);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nd));
        nd.name->setFocus();
        QTest::keyClicks(nd.name, "Tomxt");
        QTest::keyClick(nd.name, Qt::Key_Tab);
        EXPECT_EQ(checks, 1);
        EXPECT_TRUE(nd.name->hasFocus()) << "refused";
        QTest::mouseClick(nd.cancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(checks, 1) << "Cancel ran the field's check again";
    EXPECT_EQ(boxes.Count(), 1);
}

// Enter in a field presses the default button as a click on it does: the
// field is left with its check first, and a text it refuses keeps the
// dialog open on the field; Enter on a focused button presses that button.
TEST(Dialog, EnterPressesTheDefaultButtonAfterTheFieldsCheck)
{
    NameDialog dialog;
    dialog.ok->setDefault(true);
    test::ScriptedMessages boxes;
    ExitValidator::Attach(dialog.name, [&] {
        if (dialog.name->text() == QLatin1String("Tomat"))
            return true;
        SystemMessageBox("Okänd kultur", "Felaktig inmatning");
        return false;
    });
    test::ModalScript script;
    script
        .Then([&](Dialog &d) {
            auto &nd = static_cast<NameDialog &>(d);
            QApplication::setActiveWindow(&nd);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&nd));
            nd.name->setFocus();
            QTest::keyClicks(nd.name, "Tomxt");
            QTest::keyClick(nd.name, Qt::Key_Return);
            EXPECT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(nd.name->hasFocus()) << "refused";
            EXPECT_EQ(nd.GetModalResult(), ModalResult::None);
            nd.name->setText("Tomat");
            QTest::keyClick(nd.name, Qt::Key_Enter, Qt::KeypadModifier);
        })
        .Then([&](Dialog &d) {
            auto &nd = static_cast<NameDialog &>(d);
            QApplication::setActiveWindow(&nd);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&nd));
            nd.cancel->setFocus();
            QTest::keyClick(nd.cancel, Qt::Key_Return);
        });
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(boxes.Count(), 1);
}

// Enter presses the dialog's OK from every kind of field, a drop-down a
// period is typed into or chosen from among them; OK is the default button
// of a dialog that names none.
TEST(Dialog, EnterInAnyFieldPressesOk)
{
    struct FieldsDialog : Dialog {
        QLineEdit *edit = new QLineEdit(this);
        QComboBox *typed = new QComboBox(this);
        QComboBox *listed = new QComboBox(this);
        QPushButton *ok = new QPushButton("OK", this);
        QPushButton *cancel = new QPushButton("Avbryt", this);
        FieldsDialog()
        {
            typed->setEditable(true);
            for (QComboBox *box : {typed, listed})
                box->addItems({"2026-001", "2026-002"});
            auto *layout = new QVBoxLayout(this);
            for (QWidget *w : std::initializer_list<QWidget *>{edit, typed, listed, ok, cancel})
                layout->addWidget(w);
            SetButtonResult(cancel, ModalResult::Cancel);
            SetButtonResult(ok, ModalResult::Ok);
        }
    } dialog;
    EXPECT_TRUE(dialog.ok->isDefault());
    EXPECT_FALSE(dialog.cancel->isDefault());
    for (QWidget *field : std::initializer_list<QWidget *>{
             dialog.edit, dialog.typed, dialog.typed->lineEdit(), dialog.listed}) {
        SCOPED_TRACE(field->metaObject()->className());
        test::ModalScript script;
        script.Then([field](Dialog &d) {
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            field->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
    }
}

// A grid that only shows rows (the template list of the new-batch dialog,
// a picker's list) leaves Enter to its dialog, which takes OK; in a grid the
// rows are typed in Enter only confirms the cell and the dialog stays open.
using DialogGrid = test::DbFixture;
TEST_F(DialogGrid, EnterInAListPressesOkAndInATypedGridStaysOnTheCell)
{
    struct GridDialog : Dialog {
        DbGrid *grid = new DbGrid(this);
        QPushButton *ok = new QPushButton("OK", this);
        QPushButton *cancel = new QPushButton("Avbryt", this);
        GridDialog()
        {
            auto *layout = new QVBoxLayout(this);
            for (QWidget *w : std::initializer_list<QWidget *>{grid, ok, cancel})
                layout->addWidget(w);
            SetButtonResult(cancel, ModalResult::Cancel);
            SetButtonResult(ok, ModalResult::Ok);
        }
    };
    for (const bool list : {true, false}) {
        SCOPED_TRACE(list ? "a list" : "a grid typed in");
        GridDialog dialog;
        DbGridColumn antal;
        antal.FieldName = "Antal";
        dialog.grid->SetColumns({antal});
        dialog.grid->SetReadOnly(list);
        dialog.grid->SetDataSource(&src);
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            dialog.grid->setFocus();
            QTest::keyClick(dialog.grid, Qt::Key_Return);
            EXPECT_EQ(d.GetModalResult(), list ? ModalResult::Ok : ModalResult::None);
        });
        EXPECT_EQ(dialog.ShowModal(), list ? ModalResult::Ok : ModalResult::Cancel);
    }
}

TEST(Dialog, DriverThatPressesNothingGivesCancel)
{
    NameDialog dialog;
    test::ModalScript script;
    script.Then([](Dialog &) {});
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(Dialog, EventLoopEndsOnButtonAndOnWindowClose)
{
    // Without a driver the dialog runs its own event loop; a queued click
    // or close ends it.
    const Dialog::ModalDriver saved = Dialog::SetModalDriver({});
    NameDialog dialog;
    dialog.name->setText("x");
    QMetaObject::invokeMethod(dialog.ok, &QPushButton::click, Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
    QMetaObject::invokeMethod(&dialog, &QWidget::close, Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Cancel);
    Dialog::SetModalDriver(saved);
}

TEST(Dialog, ShownAsAPlainWindowItsButtonsCloseIt)
{
    NameDialog dialog;
    dialog.show();
    dialog.ok->click(); // refused while the field is empty
    EXPECT_TRUE(dialog.isVisible());
    dialog.name->setText("Gurka");
    dialog.ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetModalResult(), ModalResult::Ok);

    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetModalResult(), ModalResult::Cancel);
}

} // namespace
} // namespace brumeo
