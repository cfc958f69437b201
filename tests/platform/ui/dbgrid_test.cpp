#include "platform/db/field.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/waitcursor.h"
#include "tests/platform/ui/dbfixture.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fieldnotices.h"
#include "tests/support/gridclicks.h"
#include "tests/support/inputahead.h"
#include "tests/support/scriptedmessages.h"

#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <functional>
#include <stdexcept>

namespace brumeo {
namespace {

struct GridFixture : test::DbFixture {
    DbGrid *grid = new DbGrid(&window);

    void SetUp() override
    {
        DbFixture::SetUp();
        layout->addWidget(grid);
        DbGridColumn namn;
        namn.FieldName = "Namn";
        namn.ReadOnly = true;
        DbGridColumn antal;
        antal.FieldName = "Antal";
        antal.Title = "Antal plantor";
        DbGridColumn period;
        period.FieldName = "Period";
        grid->SetColumns({namn, antal, period});
        grid->SetDataSource(&src);
        ShowWindow();
        grid->setFocus();
    }

    // The window's closing takes the focus from the grid: the enter and exit
    // handlers of a test, counting into its locals, must not run then.
    void TearDown() override
    {
        if (grid) {
            grid->OnEnter = nullptr;
            grid->OnExit = nullptr;
        }
    }

    void GoToCell(int row, int column) { grid->setCurrentIndex(grid->model()->index(row, column)); }

    // Types into the current cell: the first key opens the cell editor,
    // the rest go to the editor; then the key that leaves the cell.
    void TypeIntoCell(const QString &text, Qt::Key leave)
    {
        QTest::keyClick(grid, text.front().toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), leave);
    }
};

TEST_F(GridFixture, EditPostsThroughTheEventsAndARefusalKeepsTheRow)
{
    // Antal may not be negative.
    ds.BeforePost = [this](Dataset &d) {
        events << "BeforePost";
        if (d.FieldByName("Antal").AsInteger() < 0)
            throw SilentAbort{};
    };
    GoToCell(0, 1);
    events.clear();

    TypeIntoCell("-5", Qt::Key_Down);
    EXPECT_EQ(events, QStringList({"BeforeEdit", "BeforePost"}));
    EXPECT_EQ(grid->currentIndex().row(), 0) << "a refused post keeps the grid on the row";
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), -5);
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);

    events.clear();
    TypeIntoCell("7", Qt::Key_Down);
    EXPECT_EQ(events, QStringList({"BeforePost", "AfterPost"}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(Stored("Antal", "A").toInt(), 7);
}

TEST_F(GridFixture, CursorAndGridFollowEachOther)
{
    ds.Last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    GoToCell(1, 2);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(grid->SelectedField()->FieldName(), "Period");
}

TEST_F(GridFixture, ReadOnlyColumnAndTitles)
{
    QAbstractItemModel *model = grid->model();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Namn");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Antal plantor");
    grid->SetColumnTitle(0, "Name");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    grid->SetColumnVisible(2, false);
    EXPECT_TRUE(grid->isColumnHidden(2));

    // Typing in the read-only column starts no edit.
    GoToCell(0, 0);
    QTest::keyClicks(grid, "x");
    EXPECT_EQ(ds.State(), DatasetState::Browse);
}

TEST_F(GridFixture, ColumnEventsAndAForcedColumn)
{
    QStringList log;
    grid->OnColExit = [&](DbGrid &g) { log << "exit " + QString::number(g.SelectedIndex()); };
    grid->OnColEnter = [&](DbGrid &g) {
        log << "enter " + QString::number(g.SelectedIndex());
        // The read-only first column never keeps the focus.
        if (g.SelectedIndex() == 0)
            g.SetSelectedIndex(1);
    };
    GoToCell(0, 2);
    log.clear();
    GoToCell(0, 0);
    EXPECT_EQ(grid->SelectedIndex(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(log, QStringList({"exit 2", "enter 0", "exit 0", "enter 1"}));

    // Moved there by a key or a click, the forced cell is the one selected.
    const auto selectedCells = [this] {
        std::vector<std::pair<int, int>> cells;
        for (const QModelIndex &i : grid->selectionModel()->selectedIndexes())
            cells.emplace_back(i.row(), i.column());
        return cells;
    };
    GoToCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(selectedCells(), (std::vector<std::pair<int, int>>{{1, 1}}));
    GoToCell(2, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 0)).center());
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(selectedCells(), (std::vector<std::pair<int, int>>{{2, 1}}));
    // A right click, whose release goes to the popup menu it opens.
    GoToCell(1, 2);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(selectedCells(), (std::vector<std::pair<int, int>>{{1, 1}}));
}

// The exit event sees the cell left (its row, its column, what was typed
// there), the enter event the cell entered, however the cursor moved.
TEST_F(GridFixture, ColumnEventsSeeTheCellLeftAndTheCellEntered)
{
    QStringList log;
    const auto note = [&](const char *what, DbGrid &g) {
        log << QStringLiteral("%1 %2:%3 %4")
                   .arg(QLatin1String(what))
                   .arg(ds.RecNo())
                   .arg(g.SelectedIndex())
                   .arg(g.SelectedField()->AsString());
    };
    grid->OnColExit = [&](DbGrid &g) { note("exit", g); };
    grid->OnColEnter = [&](DbGrid &g) { note("enter", g); };
    const auto clickCell = [this](int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    };
    GoToCell(0, 1);
    const struct {
        const char *move;
        std::function<void()> act;
        QStringList expected;
    } cases[] = {
        {"a click into another row and column",
         [&] {
             QTest::keyClick(grid, '7');
             clickCell(1, 2);
         },
         {"exit 1:1 7", "enter 2:2 2011-002"}},
        {"the down arrow",
         [&] { QTest::keyClick(grid, Qt::Key_Down); },
         {"exit 2:2 2011-002", "enter 3:2 2011-003"}},
        {"Tab back to the row above",
         [&] {
             QTest::keyClick(grid, Qt::Key_Up);
             log.clear();
             QTest::keyClick(grid, Qt::Key_Tab);
         },
         {"exit 2:2 2011-002", "enter 3:0 C"}},
        {"a click into the same column of another row",
         [&] { clickCell(0, 0); },
         {"exit 3:0 C", "enter 1:0 A"}},
    };
    for (const auto &k : cases) {
        log.clear();
        k.act();
        EXPECT_EQ(log, k.expected) << k.move;
    }
    EXPECT_EQ(Stored("Antal", "A").toInt(), 7) << "the typed cell was posted on leaving its row";
}

// A key typed on a cell just clicked, even the current one (whose editor
// waits to see whether a double click follows), is the cell's first
// character; F2 then opens the cell at once too.
TEST_F(GridFixture, AClickedCellTakesTheFirstKeyTyped)
{
    const auto clickCell = [this](int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    };
    for (const char *namn : {"A", "B"}) {
        const int row = namn[0] - 'A';
        clickCell(row, 1);
        clickCell(row, 1);
        if (row == 1) {
            QTest::keyClick(grid, Qt::Key_F2);
            ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << namn;
        }
        QTest::keyClick(QApplication::focusWidget(), '1');
        QTest::keyClicks(QApplication::focusWidget(), "000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor confirms its cell once back in the loop
        ds.Post();
        EXPECT_EQ(Stored("Antal", namn).toInt(), 1000) << namn;
    }
}

TEST_F(GridFixture, TitleClickDoubleClickAndCellColours)
{
    int titleClicked = -1;
    int doubleClicks = 0;
    std::vector<std::pair<int, int>> cellClicks;
    grid->OnCellClick = [&](DbGrid &g, int column) {
        cellClicks.emplace_back(g.DataSet()->RecNo(), column);
    };
    grid->OnTitleClick = [&](DbGrid &, int column) { titleClicked = column; };
    grid->OnDblClick = [&](DbGrid &) { ++doubleClicks; };
    grid->OnCellColors = [](DbGrid &g, int row, int, bool, DbGridCellColors &colors) {
        if (g.CellValue(row, "Antal").toInt() >= 3)
            colors.background = Qt::yellow;
    };

    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(titleClicked, 1);

    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicks, 1);
    ASSERT_FALSE(cellClicks.empty());
    EXPECT_EQ(cellClicks.front(), std::make_pair(2, 1))
        << "the row is current when the click is seen";
    EXPECT_EQ(ds.State(), DatasetState::Browse) << "a handled double click starts no edit";

    QAbstractItemModel *model = grid->model();
    EXPECT_FALSE(model->data(model->index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model->data(model->index(2, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
}

// Tab opens the row's next cell: Escape there, with nothing typed into
// it, gives up the row at once, as Escape does with the cell closed; with
// something typed into it, Escape undoes that cell and the next the row.
TEST_F(GridFixture, EscapeAfterTabGivesUpTheRow)
{
    for (const char *typedInNextCell : {"", "2"}) {
        SCOPED_TRACE(typedInNextCell);
        GoToCell(0, 1);
        TypeIntoCell("7", Qt::Key_Tab);
        ASSERT_EQ(ds.State(), DatasetState::Edit);
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(0, 2));
        QWidget *cell = QApplication::focusWidget();
        ASSERT_NE(cell, grid) << "the next cell is open";
        if (*typedInNextCell) {
            QTest::keyClicks(cell, QString::fromLatin1(typedInNextCell));
            QTest::keyClick(cell, Qt::Key_Escape);
            EXPECT_EQ(ds.State(), DatasetState::Edit) << "the cell is undone, not the row";
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(ds.State(), DatasetState::Browse);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "1");
        EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
    }
}

TEST_F(GridFixture, KeysInsertCancelAppendAndConfirmedDelete)
{
    test::ScriptedMessages boxes;
    GoToCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    EXPECT_EQ(ds.RecordCount(), 4);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 3);

    GoToCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    EXPECT_TRUE(ds.IsAppending());
    QTest::keyClick(grid, Qt::Key_Escape);

    boxes.Answer(ModalResult::Cancel).Answer(ModalResult::Ok);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.RecordCount(), 3);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(boxes.Count(), 2);
}

// Keys to whatever has the focus: the grid, then the cell editor.
void Keys(const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

TEST_F(GridFixture, TabGoesOnRowByRowAndLeavesTheGridAtItsLastCell)
{
    auto *after = new QLineEdit(&window);
    layout->addWidget(after);
    after->show();
    QAbstractItemModel *model = grid->model();
    GoToCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex(), model->index(2, 0)) << "from a row's end to the next row";
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(grid->currentIndex(), model->index(1, 2));

    // Entering the grid on the read-only first column lands on the next one.
    GoToCell(0, 0);
    after->setFocus();
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(grid->currentIndex(), model->index(0, 1));

    // Typing through the last row's cells: each value in its own cell, and
    // Tab from the last one leaves the grid, never back to the first row.
    GoToCell(2, 1);
    Keys("9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Keys("2011-009");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(ds.RecNo(), 3);
    ds.Post();
    EXPECT_EQ(Stored("Antal", "C").toInt(), 9);
    EXPECT_EQ(Stored("Period", "C").toString(), "2011-009");
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
    EXPECT_EQ(Stored("Period", "A").toString(), "2011-001");
}

TEST_F(GridFixture, EnterConfirmsTheCellWithoutMoving)
{
    GoToCell(1, 1);
    TypeIntoCell("7", Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its value on after the key
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 7);
}

// A period typed into a masked cell as it is shown, hyphen and all, is
// stored as typed: the hyphen is the mask's own, not a sign in the next
// position ("2011-020" once became "2011--02").
TEST_F(GridFixture, AMaskedCellTakesItsFixedCharacterAsTyped)
{
    ds.FieldByName("Period").EditMask = QStringLiteral("!####-###;1;_");
    for (const char *typed : {"2011-020", "2011020"}) {
        SCOPED_TRACE(typed);
        GoToCell(0, 2);
        TypeIntoCell(typed, Qt::Key_Down);
        EXPECT_EQ(Stored("Period", "A").toString(), "2011-020");
        ds.Edit();
        ds.FieldByName("Period").SetAsString(QStringLiteral("2011-001"));
        ds.Post();
    }
}

// A post or a new row from outside the grid (as the navigator makes them)
// takes what the open cell editor holds and closes it: the next keys go to
// the grid's current cell, not into the editor of the row that was left.
TEST_F(GridFixture, APostFromOutsideTheGridClosesItsOpenEditor)
{
    GoToCell(0, 1);
    QTest::keyClick(grid, '7');
    ASSERT_NE(QApplication::focusWidget(), grid) << "the key opened the cell editor";
    ds.Post();
    EXPECT_EQ(Stored("Antal", "A").toInt(), 7);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    GoToCell(1, 1);
    QTest::keyClick(grid, '8');
    ds.Insert();
    EXPECT_EQ(Stored("Antal", "B").toInt(), 8);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(ds.State(), DatasetState::Insert);
}

bool gridEnglishForTest = false;

// A value the field cannot take is refused with the column's title in the
// program's language, and the key that would have left the cell with it:
// the cell keeps the focus, open on its stored value, selected for the
// value to be typed anew; nothing of the refused text is taken.
TEST_F(GridFixture, AValueTheFieldCannotTakeIsRefusedAndTheCellKeepsTheFocusOnItsValue)
{
    test::ScriptedMessages boxes;
    SetEnglishTextsFlag([] { return gridEnglishForTest; });
    struct Case {
        bool english;
        int column;
        const char *text;
        Qt::Key leave;
        const char *message;
    };
    const Case cases[] = {
        {false, 1, "abc", Qt::Key_Tab, "Antal plantor måste vara ett heltal."},
        {false, 1, "1,5", Qt::Key_Return, "Antal plantor måste vara ett heltal."},
        {false, 2, "2011-0010", Qt::Key_Return, "Period får vara högst 8 tecken lång."},
        {true, 2, "2011-0010", Qt::Key_Down, "Period can be at most 8 characters long."},
        {false, 1, "x", Qt::Key_Backtab, "Antal plantor måste vara ett heltal."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        gridEnglishForTest = c.english;
        boxes.Clear();
        GoToCell(0, c.column);
        const QString before = grid->model()->index(0, c.column).data().toString();
        TypeIntoCell(c.text, c.leave);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, c.column));
        EXPECT_EQ(QApplication::focusWidget(), grid) << "the cell keeps the focus, its editor closed";
        EXPECT_EQ(grid->currentIndex().data().toString(), before);
        ds.CheckBrowseMode();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT %1 FROM T WHERE Namn = 'A'")
                                      .arg(ds.Fields(c.column + 1).FieldName()))
                      .toString(),
                  before);
        QTest::keyClick(grid, Qt::Key_Escape);
        ds.First();
    }
    SetEnglishTextsFlag(nullptr);
}

// A click on another cell while the cell holds a text the field cannot
// take is refused with the text: the grid stays on the cell.
TEST_F(GridFixture, AClickAwayFromARefusedTextStaysOnTheCell)
{
    test::ScriptedMessages boxes;
    GoToCell(0, 1);
    QTest::keyClick(grid, 'x');
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 2)).center());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex().data().toString(), "1");
    // The next click is the grower's own again.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 2)).center());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 2));
}

// A row begun in the grid is typed from its first cell that takes typing,
// whatever column the row before was left in: Down from the last row's
// period begins the new row at its number of plants.
TEST_F(GridFixture, ARowBegunInTheGridStartsAtItsFirstTypedCell)
{
    GoToCell(2, 2);
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(ds.State(), DatasetState::Insert);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 1));
    TypeIntoCell("9", Qt::Key_Return);
    ds.Post();
    EXPECT_EQ(conn.queryValue("SELECT Antal FROM T WHERE Namn IS NULL").toInt(), 9);
}

// The grid's exit handler refuses to let the grid go (its row cannot be
// stored, a box says why): the grid keeps the focus, on the row. An exit
// that passes lets the focus go.
TEST_F(GridFixture, AnExitRefusedAfterABoxKeepsTheFocusInTheGrid)
{
    test::ScriptedMessages boxes;
    auto *other = new QLineEdit(&window);
    layout->addWidget(other);
    other->show();
    bool refuse = true;
    grid->OnExit = [&](DbGrid &) {
        if (!refuse)
            return;
        MessageDlg("Raden kan inte sparas.", MsgDlgType::Information, {ModalResult::Ok});
        throw SilentAbort{};
    };
    GoToCell(1, 1);
    other->setFocus();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    refuse = false;
    other->setFocus();
    EXPECT_TRUE(other->hasFocus());
}

// A post asked for while a cell holds a text its field cannot take stops
// there: the message, and the cell, with the focus, shows the stored value
// for the grower to type anew.
TEST_F(GridFixture, APostPastARefusedCellStopsWithTheCellOnItsValue)
{
    test::ScriptedMessages boxes;
    GoToCell(0, 1);
    QTest::keyClick(grid, 'x');
    EXPECT_THROW(ds.Post(), SilentAbort);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex().data().toString(), "1");
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
}

// A text refused by the navigator's post can be given up by its Cancel as
// by Esc, however the cell was opened: the cell shows the stored value
// again and the row is no longer in edit.
TEST_F(GridFixture, TheNavigatorsCancelGivesUpARefusedCellText)
{
    test::ScriptedMessages boxes;
    DbNavigator nav(&window);
    layout->addWidget(&nav);
    nav.SetDataSource(&src);
    ShowWindow();
    enum class Opened { ByTyping, ByF2, ByDoubleClick };
    for (const Opened opened : {Opened::ByTyping, Opened::ByF2, Opened::ByDoubleClick}) {
        SCOPED_TRACE(static_cast<int>(opened));
        boxes.Clear();
        grid->setFocus();
        GoToCell(0, 1);
        if (opened == Opened::ByTyping) {
            QTest::keyClick(grid, 'x');
        } else {
            if (opened == Opened::ByF2)
                QTest::keyClick(grid, Qt::Key_F2);
            else {
                const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
            }
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClick(editor, 'x');
        }
        nav.Button(NavigateBtn::Post)->click();
        ASSERT_EQ(boxes.Count(), 1);
        ASSERT_EQ(QApplication::focusWidget(), grid) << "the refused cell keeps the focus";

        QToolButton *cancel = nav.Button(NavigateBtn::Cancel);
        ASSERT_TRUE(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(ds.State(), DatasetState::Browse);
        EXPECT_EQ(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("1"));
        EXPECT_EQ(Stored("Antal", "A"), 1);
        EXPECT_EQ(boxes.Count(), 1);
    }
}

// After the message about a refused value the grower types the value anew
// in the cell: holding Shift or Ctrl (a capital letter, select all) is no
// attempt to leave the cell and asks nothing more.
TEST_F(GridFixture, CorrectingARefusedValueWithModifierKeysAsksNothingMore)
{
    test::ScriptedMessages boxes;
    GoToCell(0, 2);
    QTest::keyClick(grid, '2');
    QTest::keyClicks(QApplication::focusWidget(), "011-0010");
    EXPECT_THROW(ds.Post(), SilentAbort);
    ASSERT_EQ(boxes.Count(), 1);
    ASSERT_EQ(QApplication::focusWidget(), grid);

    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, 'W', Qt::ShiftModifier);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "11");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(editor->text(), "W11");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Stored("Period", "A"), "W11");
}

TEST_F(GridFixture, DestroyingAFocusedGridRunsNoHandler)
{
    int exits = 0;
    grid->OnExit = [&](DbGrid &) { ++exits; };
    ASSERT_TRUE(grid->hasFocus());
    delete grid;
    grid = nullptr;
    EXPECT_EQ(exits, 0);
}

TEST_F(GridFixture, KeyHookSeesKeysFirst)
{
    int seen = 0;
    grid->OnKeyDown = [&](DbGrid &, QKeyEvent &key) {
        ++seen;
        return key.key() == Qt::Key_Insert;
    };
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(ds.State(), DatasetState::Browse) << "the hook handled the key";
    EXPECT_EQ(seen, 1);
}

TEST_F(GridFixture, MultiSelectGivesBookmarksInRowOrder)
{
    grid->SetMultiSelect(true);
    const QRect row2 = grid->visualRect(grid->model()->index(2, 1));
    const QRect row0 = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row2.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, row0.center());
    const std::vector<Bookmark> rows = grid->SelectedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 3);
}

using NavigatorFixture = test::DbFixture;

TEST_F(NavigatorFixture, HintsAndTheDeleteQuestionFollowTheProgramLanguage)
{
    test::ScriptedMessages boxes;
    SetEnglishTextsFlag([] { return gridEnglishForTest; });
    DbNavigator nav(&window);
    nav.SetDataSource(&src);
    ShowWindow();
    for (const bool english : {false, true}) {
        gridEnglishForTest = english;
        nav.hide();
        nav.show();
        EXPECT_EQ(nav.Button(NavigateBtn::Insert)->toolTip(), english ? "Insert record" : "Ny rad");
        boxes.Answer(ModalResult::Cancel);
        nav.BtnClick(NavigateBtn::Delete);
        EXPECT_EQ(boxes.Last().text, english ? "Delete record?" : "Radera raden?");
    }
    EXPECT_EQ(ds.RecordCount(), 3);
    // A window's own hint stays; the others keep following the language.
    nav.SetHints({"Första omgången"});
    EXPECT_EQ(nav.Button(NavigateBtn::First)->toolTip(), "Första omgången");
    EXPECT_EQ(nav.Button(NavigateBtn::Insert)->toolTip(), "Insert record");
    SetEnglishTextsFlag(nullptr);
}

TEST_F(NavigatorFixture, BeforeActionCanStopAnInsert)
{
    DbNavigator nav(&window);
    layout->addWidget(&nav);
    nav.SetDataSource(&src);
    nav.SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                           NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Post});
    ShowWindow();
    std::vector<NavigateBtn> asked;
    nav.BeforeAction = [&](DbNavigator &, NavigateBtn button) {
        asked.push_back(button);
        if (button == NavigateBtn::Insert)
            throw SilentAbort{};
    };

    test::ScriptedMessages boxes;
    QTest::mouseClick(nav.Button(NavigateBtn::Insert), Qt::LeftButton);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(boxes.Count(), 0) << "a refusal is silent";

    QTest::mouseClick(nav.Button(NavigateBtn::Next), Qt::LeftButton);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(asked, (std::vector<NavigateBtn>{NavigateBtn::Insert, NavigateBtn::Next}));
    EXPECT_FALSE(nav.Button(NavigateBtn::Delete)->isVisibleTo(&window));
}

TEST_F(NavigatorFixture, RefreshKeepsTheRow)
{
    DbNavigator nav;
    nav.SetDataSource(&src);
    ds.Next();
    int scrolls = 0;
    ds.AfterScroll = [&](Dataset &) { ++scrolls; };
    conn.execute("UPDATE T SET Antal = 20 WHERE Namn = 'B'");
    EXPECT_TRUE(nav.BtnClick(NavigateBtn::Refresh));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 20);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(NavigatorFixture, ButtonsFollowPositionAndState)
{
    DbNavigator nav;
    nav.SetDataSource(&src);
    EXPECT_FALSE(nav.Button(NavigateBtn::First)->isEnabled());
    EXPECT_TRUE(nav.Button(NavigateBtn::Next)->isEnabled());
    EXPECT_FALSE(nav.Button(NavigateBtn::Post)->isEnabled());
    ds.Last();
    EXPECT_TRUE(nav.Button(NavigateBtn::Prior)->isEnabled());
    EXPECT_FALSE(nav.Button(NavigateBtn::Last)->isEnabled());
    ds.Edit();
    EXPECT_TRUE(nav.Button(NavigateBtn::Post)->isEnabled());
    EXPECT_TRUE(nav.BtnClick(NavigateBtn::Cancel));
    EXPECT_EQ(ds.State(), DatasetState::Browse);
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

TEST_F(GridFixture, PickListAndEditButtonEditors)
{
    DbGridColumn namn;
    namn.FieldName = "Namn";
    namn.PickList = QStringList{"Tomat", "Gurka"};
    DbGridColumn period;
    period.FieldName = "Period";
    period.EditButton = true;
    grid->SetColumns({namn, period});
    int buttonClicks = 0;
    grid->OnEditButtonClick = [&](DbGrid &g) {
        ++buttonClicks;
        g.DataSet()->Edit();
        g.SelectedField()->SetAsString("2011-009");
    };

    GoToCell(0, 0);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ds.FieldByName("Namn").AsString(), "Gurka");

    GoToCell(0, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QToolButton *button = nullptr;
    for (QToolButton *b : grid->viewport()->findChildren<QToolButton *>())
        if (b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(buttonClicks, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ds.FieldByName("Period").AsString(), "2011-009");
    ds.Post();
    EXPECT_EQ(Stored("Period", "Gurka").toString(), "2011-009");
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

TEST_F(GridFixture, CheckBoxColumnTogglesItsRow)
{
    DbGridColumn namn;
    namn.FieldName = "Namn";
    DbGridColumn vald;
    vald.FieldName = "Vald";
    vald.CheckBox = true;
    grid->SetColumns({namn, vald});
    QAbstractItemModel *model = grid->model();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->data(model->index(2, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model->data(model->index(0, 1), Qt::DisplayRole).isValid());

    // A click on the box of another row moves there and sets the mark.
    test::ClickCheckBox(*grid, model->index(1, 1));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(ds.FieldByName("Vald").AsBoolean());
    ds.Post();
    EXPECT_EQ(Stored("Vald", "B").toInt(), 1);
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

TEST_F(GridFixture, LeavingTheGridCancelsAnEmptyNewRecordOnly)
{
    QLineEdit outside;
    layout->addWidget(&outside);
    outside.show();
    int exits = 0;
    grid->OnExit = [&](DbGrid &) { ++exits; };

    GoToCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Insert);
    outside.setFocus();
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 3);

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    TypeIntoCell("9", Qt::Key_Return);
    outside.setFocus();
    EXPECT_EQ(ds.State(), DatasetState::Insert) << "an entered record is kept";
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 9);
    EXPECT_EQ(exits, 2);
}

// A question asked while entering the grid or adding a row to it shows a
// box, which takes the focus from the window and gives it back when it is
// answered: that neither leaves nor enters the grid, so the question is
// asked once, whatever the answer, and nothing of the grid's leaving (a
// handler storing and reloading the rows) runs while the question waits.
TEST_F(GridFixture, AQuestionFromTheGridIsAskedOnceWhateverTheAnswer)
{
    QLineEdit outside;
    layout->addWidget(&outside);
    outside.show();
    bool appendOnEnter = false;
    int enters = 0, exits = 0;
    grid->OnEnter = [&](DbGrid &) {
        ++enters;
        if (appendOnEnter)
            ds.Append();
    };
    grid->OnExit = [&](DbGrid &) { ++exits; };
    ds.BeforeInsert = [](Dataset &) {
        if (MessageDlg("Ny rad?", MsgDlgType::Confirmation,
                       {ModalResult::Yes, ModalResult::No, ModalResult::Cancel})
            != ModalResult::Yes)
            throw SilentAbort{};
    };
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"entering the grid",
         [&] {
             appendOnEnter = true;
             grid->setFocus();
             appendOnEnter = false;
         }},
        {"Down on the last row",
         [&] {
             grid->setFocus();
             GoToCell(2, 1);
             QTest::keyClick(grid, Qt::Key_Down);
         }},
    };
    // ModalResult::None: the box closed with Escape.
    for (const ModalResult answer :
         {ModalResult::Yes, ModalResult::No, ModalResult::Cancel, ModalResult::None}) {
        for (const auto &[way, ask] : ways) {
            SCOPED_TRACE(
                std::string(way) + ", answered "
                + (answer == ModalResult::None ? "Escape" : ButtonText(answer).toStdString()));
            outside.setFocus();
            enters = exits = 0;
            test::BoxesOnScreen boxes(answer);
            ask();
            QApplication::processEvents();
            EXPECT_EQ(boxes.Asked(), QStringList{"Ny rad?"});
            EXPECT_EQ(enters, 1);
            EXPECT_EQ(exits, 0);
            EXPECT_TRUE(grid->hasFocus());
            EXPECT_EQ(ds.State(),
                      answer == ModalResult::Yes ? DatasetState::Insert : DatasetState::Browse);
            EXPECT_EQ(grid->currentIndex().row(), answer == ModalResult::Yes ? 3 : 2);
            ds.Cancel();
        }
    }
}

// The error of a failing enter handler (a master row that cannot be
// stored) shows in a box, which takes the focus and gives it back: the way
// back into the grid does not run the handler again (its box would come
// back at every OK), also when a busy window manager takes the focus from
// the window before it gives it to the box. Entering the grid again from
// another control runs it again, once.
TEST_F(GridFixture, AFailingEnterHandlerShowsItsErrorOncePerEntry)
{
    QLineEdit outside;
    layout->addWidget(&outside);
    outside.show();
    int enters = 0, exits = 0;
    grid->OnEnter = [&](DbGrid &) {
        ++enters;
        throw std::runtime_error("Det finns redan en rad med samma kod");
    };
    grid->OnExit = [&](DbGrid &) { ++exits; };
    for (const bool slowly : {false, true}) {
        SCOPED_TRACE(slowly ? "the box activated slowly" : "the box activated at once");
        outside.setFocus();
        enters = exits = 0;
        test::BoxesOnScreen boxes(ModalResult::Ok);
        if (slowly)
            boxes.ActivateSlowly();
        for (int entry = 1; entry <= 2; ++entry) {
            grid->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
            QApplication::processEvents();
            EXPECT_EQ(enters, entry);
            EXPECT_EQ(boxes.Asked().size(), entry);
            EXPECT_EQ(exits, entry - 1) << "the box left the grid";
            outside.setFocus();
        }
    }
}

// A box opened by a row the mouse drags the cursor to takes the button's
// release: the drag ends there, rather than scrolling on from row to row as
// if the button were still held (a box at every row) once it is answered.
TEST_F(GridFixture, ABoxOpenedDuringADragEndsTheDrag)
{
    for (int i = 4; i <= 40; ++i)
        conn.execute("INSERT INTO T (Namn, Antal) VALUES (?, ?)", {QString("R%1").arg(i), i});
    ds.Requery();
    window.resize(300, 200);
    QApplication::processEvents();
    // The rows the view scrolls to by itself ask.
    int askBelow = ds.RecordCount();
    ds.AfterScroll = [&](Dataset &d) {
        if (d.RecNo() - 1 > askBelow)
            MessageDlg("Raden kan inte visas.", MsgDlgType::Warning, {ModalResult::Ok});
    };
    test::BoxesOnScreen boxes(ModalResult::Ok);
    QWidget *cells = grid->viewport();
    const auto mouse = [cells](QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QCursor::setPos(cells->mapToGlobal(at));
        QMouseEvent event(type, at, cells->mapToGlobal(at), button, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cells, &event);
    };
    // The button pressed on the first row and held near the grid's bottom
    // edge, on a row in full sight: the view scrolls on by itself.
    const int rowHeight = grid->rowHeight(0);
    grid->setAutoScrollMargin(3 * rowHeight);
    const QPoint nearTheEdge(grid->columnViewportPosition(1) + 5, cells->height() - 2 * rowHeight);
    const int row = grid->rowAt(nearTheEdge.y());
    ASSERT_GT(row, 0);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {nearTheEdge.x(), 3});
    mouse(QEvent::MouseMove, Qt::NoButton, nearTheEdge);
    mouse(QEvent::MouseMove, Qt::NoButton, nearTheEdge);
    ASSERT_EQ(grid->currentIndex().row(), row);
    askBelow = row;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Asked().isEmpty(); }, 5000));
    const int rowOfTheBox = grid->currentIndex().row();
    // Time for a drag left running to move on.
    QTest::qWait(300);
    EXPECT_EQ(boxes.Asked().size(), 1);
    EXPECT_EQ(grid->currentIndex().row(), rowOfTheBox);
    EXPECT_EQ(ds.RecNo(), rowOfTheBox + 1);
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

// Two narrow locked columns and three wide ones in a narrow window.
struct LockedGridFixture : GridFixture {
    QTableView *locked = nullptr;

    void SetUp() override
    {
        GridFixture::SetUp();
        std::vector<DbGridColumn> columns;
        for (const char *name : {"Namn", "Antal", "Period", "Vald", "Anm"}) {
            DbGridColumn column;
            column.FieldName = name;
            column.Width = columns.size() < 2 ? 50 : 200;
            columns.push_back(column);
        }
        grid->SetColumns(columns);
        grid->SetLockedCols(2);
        window.resize(400, 200);
        QApplication::processEvents();
        locked = grid->findChild<QTableView *>();
    }

    // Where a cell shows in the grid, in grid coordinates.
    QRect ShownRect(QTableView *view, int row, int column)
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return QRect(view->viewport()->mapTo(grid, cell.topLeft()), cell.size());
    }
};

TEST_F(LockedGridFixture, LockedColumnsStayInSightAtTheFarRight)
{
    ASSERT_NE(locked, nullptr);
    QScrollBar *bar = grid->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the grid must be too narrow for its columns";
    const QRect before = ShownRect(locked, 1, 1);

    GoToCell(0, 4);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last column is brought into sight";
    EXPECT_LT(grid->visualRect(grid->model()->index(0, 0)).right(), 0)
        << "the scrolling part has moved past the first columns";
    EXPECT_TRUE(locked->isVisible());
    EXPECT_EQ(ShownRect(locked, 1, 1), before) << "the locked columns have not moved";
    EXPECT_TRUE(grid->viewport()->geometry().contains(before));
    for (int column : {2, 3, 4})
        EXPECT_TRUE(locked->isColumnHidden(column));

    // Going back to a locked cell keeps the scrolled part where it is; a
    // column beneath the locked ones comes out whole to their right.
    GoToCell(1, 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    GoToCell(1, 2);
    EXPECT_EQ(ShownRect(grid, 1, 2).left(), locked->geometry().right() + 1);
}

TEST_F(LockedGridFixture, ALockedCellIsChosenAndEditedInPlace)
{
    ASSERT_NE(locked, nullptr);
    GoToCell(0, 4);
    const int scrolled = grid->horizontalScrollBar()->value();

    QTest::mouseClick(locked->viewport(), Qt::LeftButton, {},
                      locked->visualRect(locked->model()->index(2, 0)).center());
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), scrolled);

    // The editor opens where the cell is seen; leaving the row posts it.
    QTest::keyClick(grid, 'Q');
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(locked->isAncestorOf(editor));
    int presses = 0;
    grid->OnKeyDown = [&](DbGrid &, QKeyEvent &) {
        ++presses;
        return false;
    };
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(presses, 1) << "the grid sees the key once and nothing else";
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_TRUE(Stored("Antal", "Q").isValid()) << "the edited name was stored";
}

// The grid, whose posts may raise a box on screen, and a
// grower who types ahead, key after key and click after click, while the
// program is busy with the one before.
struct TypingAheadFixture : GridFixture {
    QPoint CellCenter(int row, int column)
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    // Row A's post tells, in a box, what it leaves overfilled.
    void TellOnPostOfA(std::vector<ModalResult> buttons = {ModalResult::Ok})
    {
        ds.AfterPost = [this, buttons](Dataset &d) {
            if (d.FieldByName("Namn").AsString() == "A")
                answers.push_back(
                    MessageDlg("Bana 1 har för få rännor.", MsgDlgType::Warning, buttons));
        };
    }

    std::vector<ModalResult> answers;
};

// The click on the next row posts the row left, whose post raises a box;
// the value typed for the next row's cell while the box comes up, and the
// Return after it, land in that cell once the box is answered.
TEST_F(TypingAheadFixture, KeysTypedWhileABoxComesUpLandInTheCellTheyWereTypedFor)
{
    TellOnPostOfA();
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(300);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("5").Key(Qt::Key_Return).Click(grid->viewport(), CellCenter(1, 1)).Type("7");
    grower.Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Bana 1 har för få rännor."});
    EXPECT_EQ(Stored("Antal", "A").toInt(), 5);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    ds.Post();
    EXPECT_EQ(Stored("Antal", "B").toInt(), 7);
}

// The post's box told, the command hides the window the grower typed on
// in: the keys typed while the box came up reach no control of the hidden
// window, and the status line says that they were not used.
TEST_F(TypingAheadFixture, KeysTypedForAWindowThatClosesGoNowhereWithAWord)
{
    SetStatusText(QString());
    ds.AfterPost = [this](Dataset &d) {
        if (d.FieldByName("Namn").AsString() != "A")
            return;
        MessageDlg("Bana 1 har för få rännor.", MsgDlgType::Warning, {ModalResult::Ok});
        window.hide();
    };
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(300);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("5").Key(Qt::Key_Down).Type("7").Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Bana 1 har för få rännor."});
    EXPECT_FALSE(grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(Stored("Antal", "A").toInt(), 5);
    EXPECT_EQ(Stored("Antal", "B").toInt(), 2);
    EXPECT_EQ(StatusText(), TypedAhead::LostText());
}

// Under X the box is modal as soon as it shows, but the window manager
// gives it the focus a little later: the keys typed meanwhile are sent to
// the grid's window, which the box blocks, and still land in the cell they
// were typed for, before the keys typed once the box had the focus.
TEST_F(TypingAheadFixture, KeysSentToTheBlockedWindowBeforeTheBoxHasTheFocusAreNotLost)
{
    TellOnPostOfA();
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(300);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("5").Key(Qt::Key_Return).Click(grid->viewport(), CellCenter(1, 1));
    grower.TypeThroughX(grid, "12").Type("3").Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(grower.KeysSentToABlockedWindow(), 2);
    EXPECT_EQ(boxes.Asked(), QStringList{"Bana 1 har för få rännor."});
    EXPECT_EQ(Stored("Antal", "A").toInt(), 5);
    ds.Post();
    EXPECT_EQ(Stored("Antal", "B").toInt(), 123);
}

// A Return typed on, before the box could be read, does not answer it:
// the box keeps the answer the grower gives it, and the Return goes to the
// cell it was typed for.
TEST_F(TypingAheadFixture, AReturnTypedAheadDoesNotAnswerTheBox)
{
    TellOnPostOfA({ModalResult::Yes, ModalResult::No});
    test::BoxesOnScreen boxes(ModalResult::No);
    boxes.AnswerAfter(300);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("5").Key(Qt::Key_Down).Type("8").Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(answers, std::vector<ModalResult>{ModalResult::No});
    EXPECT_EQ(Stored("Antal", "A").toInt(), 5);
    ds.Post();
    EXPECT_EQ(Stored("Antal", "B").toInt(), 8);
}

// Once the keys pause, the box is read: a key then answers it.
TEST_F(TypingAheadFixture, AfterAPauseTheBoxTakesTheKeys)
{
    TellOnPostOfA();
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(10000);
    GoToCell(0, 1);
    QElapsedTimer took;
    took.start();
    test::InputAhead grower;
    grower.Type("5").Key(Qt::Key_Down).Pause(TypedAhead::PauseMs + 200).Key(Qt::Key_Escape);
    ASSERT_TRUE(grower.Run());
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
    EXPECT_LT(took.elapsed(), 5000) << "Escape answered the box";
    EXPECT_EQ(boxes.Asked().size(), 1);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
}

// Values typed row after row, one of which the field cannot take: the
// refused cell keeps the focus on its stored value, and what was typed
// after it goes nowhere (the window says so beside the cell); the values
// before it are stored.
TEST_F(TypingAheadFixture, WhatIsTypedAfterARefusedCellIsUsedNowhere)
{
    SetStatusText(QString());
    const test::FieldNoticesShown notices;
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(400);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("4").Key(Qt::Key_Down).Type("4,2").Key(Qt::Key_Down).Type("6");
    grower.Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Antal plantor måste vara ett heltal."});
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex().data().toString(), "2");
    EXPECT_TRUE(notices.ShownIn(&window, TypedAhead::DroppedText()));
    EXPECT_EQ(StatusText(), QString()) << "nothing at the foot of another window";
    ds.CheckBrowseMode();
    EXPECT_EQ(Stored("Antal", "A").toInt(), 4);
    EXPECT_EQ(Stored("Antal", "B").toInt(), 2);
    EXPECT_EQ(Stored("Antal", "C").toInt(), 3);
}

// A refused cell left by Down while its box stands over the window: the
// keys typed on reach neither the next row's cell nor the window's first
// control (which the window would give the focus once active again); the
// refused cell has the focus.
TEST_F(TypingAheadFixture, KeysAfterARefusedCellReachNoControlBeforeIt)
{
    auto *first = new QLineEdit(&window);
    layout->insertWidget(0, first);
    QWidget::setTabOrder(first, grid);
    first->show();
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(400);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("4x").Key(Qt::Key_Down).Type("6").Key(Qt::Key_Return);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Antal plantor måste vara ett heltal."});
    EXPECT_EQ(first->text(), "");
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    ds.CheckBrowseMode();
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
    EXPECT_EQ(Stored("Antal", "B").toInt(), 2);
}

// A row the rules refuse to store, with a box saying why: what was typed
// after the key that left it goes nowhere; the row stays as typed, to be
// mended, and the next row keeps its value.
TEST_F(TypingAheadFixture, WhatIsTypedAfterARefusedRowIsUsedNowhere)
{
    ds.BeforePost = [](Dataset &d) {
        if (d.FieldByName("Antal").AsInteger() > 4) {
            MessageDlg("Antal får vara högst 4.", MsgDlgType::Information, {ModalResult::Ok});
            throw SilentAbort{};
        }
    };
    const test::FieldNoticesShown notices;
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(400);
    GoToCell(0, 1);
    test::InputAhead grower;
    grower.Type("5").Key(Qt::Key_Down).Type("7").Key(Qt::Key_Down);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Antal får vara högst 4."});
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 5) << "the row is kept to be mended";
    EXPECT_TRUE(notices.ShownIn(&window, TypedAhead::DroppedText()));
    ds.Cancel();
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
    EXPECT_EQ(Stored("Antal", "B").toInt(), 2);
}

// Enter confirms a cell and stays on it: a value refused on Enter keeps
// the cell, and what was typed on after it, a correction of the cell,
// comes to the cell once the box is answered; nothing is dropped and
// nothing needs telling. Refused on Tab, which moves on, the keys typed on
// were meant for the next cell: they go nowhere and the window says so.
TEST_F(TypingAheadFixture, KeysTypedOnAfterARefusalComeToTheCellOnlyWhenTheKeyStayedThere)
{
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(leave == Qt::Key_Return ? "Return" : "Tab");
        const test::FieldNoticesShown notices;
        test::BoxesOnScreen boxes(ModalResult::Ok);
        boxes.AnswerAfter(300);
        GoToCell(0, 1);
        test::InputAhead grower;
        grower.Type("-4x").Key(leave).Type("6").Key(leave);
        ASSERT_TRUE(grower.Run());
        EXPECT_EQ(boxes.Asked(), QStringList{"Antal plantor måste vara ett heltal."});
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1)) << "the refused cell";
        EXPECT_EQ(notices.ShownIn(&window, TypedAhead::DroppedText()), leave == Qt::Key_Tab);
        ds.CheckBrowseMode();
        EXPECT_EQ(Stored("Antal", "A").toInt(), leave == Qt::Key_Return ? 6 : 1);
        EXPECT_EQ(Stored("Period", "A").toString(), "2011-001") << "nothing a column off";
        ds.Edit();
        ds.FieldByName("Antal").SetAsInteger(1);
        ds.Post();
    }
}

// A key typed on a cell that takes no typing, in a grid rows are typed
// into, is refused with a word: the cell cannot be changed there, and what
// was typed on after it goes nowhere, the window saying so; nothing lands
// in the next column.
TEST_F(TypingAheadFixture, TypingOnACellThatTakesNoTypingIsRefusedWithAWord)
{
    const test::FieldNoticesShown notices;
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(300);
    GoToCell(0, 0);
    test::InputAhead grower;
    grower.Type("R1").Key(Qt::Key_Tab).Type("7").Key(Qt::Key_Tab);
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Namn kan inte ändras här."});
    EXPECT_TRUE(notices.ShownIn(&window, TypedAhead::DroppedText()));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
    ds.CheckBrowseMode();
    EXPECT_EQ(Stored("Namn", "A").toString(), "A");
    EXPECT_EQ(Stored("Antal", "A").toInt(), 1);
}

} // namespace
} // namespace brumeo
