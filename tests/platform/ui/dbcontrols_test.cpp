#include "platform/db/field.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/proposedtext.h"
#include "tests/platform/ui/dbfixture.h"
#include "tests/support/inputahead.h"
#include "tests/support/scriptedmessages.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

namespace brumeo {
namespace {

struct EditFixture : test::DbFixture {
    DbEdit *edit = new DbEdit(&window);
    DbEdit *other = new DbEdit(&window);

    void SetUp() override
    {
        DbFixture::SetUp();
        layout->addWidget(edit);
        layout->addWidget(other);
        other->SetDataSource(&src);
        other->SetDataField("Namn");
    }

    void Bind(const QString &field)
    {
        edit->SetDataSource(&src);
        edit->SetDataField(field);
        ShowWindow();
        edit->setFocus();
        edit->selectAll();
    }
};

TEST_F(EditFixture, TypingEditsLeavingWritesAndPostStores)
{
    Bind("Antal");
    EXPECT_EQ(edit->text(), "1");
    QTest::keyClicks(edit, "42");
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 1) << "written on leaving, not per key";
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 42);
    ds.Post();
    EXPECT_EQ(Stored("Antal", "A").toInt(), 42);

    // The control follows the cursor.
    ds.Next();
    EXPECT_EQ(edit->text(), "2");
}

// A text the program proposes (the code of a new crop) is typed over, also
// when the focus comes in only once the window is active again and the
// edit loads its text anew.
TEST_F(EditFixture, AProposedTextIsTypedOver)
{
    edit->SetDataSource(&src);
    edit->SetDataField("Namn");
    ShowWindow();
    other->setFocus();
    QWidget box;
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    FocusProposedText(*edit);
    box.hide();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(edit->hasFocus());
    // The record is shown again before the keys come.
    ds.Refresh();
    QTest::keyClicks(edit, "KRUKA");
    EXPECT_EQ(edit->text(), "KRUKA");
}

// The first key typed into a field of an empty page makes the page's
// record with that key in it, and the keys after it follow in the same
// field: also when the insert's rule stores the record at once (with rows
// of its own) and would give another control the focus, as after a "+".
TEST_F(EditFixture, TheFirstKeyIntoAnEmptyPageMakesTheRecordWithTheKeyInIt)
{
    Bind("Namn");
    for (const bool storedAtOnce : {false, true}) {
        SCOPED_TRACE(storedAtOnce);
        conn.execute("DELETE FROM T");
        ds.Requery();
        ds.AfterInsert = [this, storedAtOnce](Dataset &d) {
            d.FieldByName("Antal").SetAsInteger(0);
            if (storedAtOnce)
                d.Post();
            if (NewRecordTakesFocus())
                other->setFocus();
        };
        edit->setFocus();
        test::InputAhead grower;
        grower.Type("PEL12");
        ASSERT_TRUE(grower.Run());
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), "PEL12");
        EXPECT_EQ(other->text(), "") << "nothing typed into the field the rule offered";
        QTest::keyClick(&window, Qt::Key_Tab);
        ds.Post();
        EXPECT_EQ(conn.queryValue("SELECT group_concat(Namn || '/' || Antal) FROM T").toString(),
                  "PEL12/0");
    }
}

TEST_F(EditFixture, RefusedEditDropsTheKey)
{
    ds.BeforeEdit = [](Dataset &) { throw SilentAbort{}; };
    Bind("Namn");
    QTest::keyClicks(edit, "Z");
    EXPECT_EQ(edit->text(), "A");
    EXPECT_EQ(ds.State(), DatasetState::Browse);
}

TEST_F(EditFixture, EntryTheFieldRefusesKeepsTheFocus)
{
    test::ScriptedMessages boxes;
    // The message names the field by the label of its control.
    auto *caption = new QLabel("&Antal plantor:", &window);
    caption->setBuddy(edit);
    Bind("Antal");
    QTest::keyClicks(edit, "tolv");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().type, MsgDlgType::Error);
    EXPECT_EQ(boxes.Last().text, "Antal plantor måste vara ett heltal.");

    // Escape puts back the field's value; leaving is then allowed.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "1");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
}

// A paste wider than the column is kept whole in the edit and refused when
// the edit is left, naming the width: nothing is cut without a word.
TEST_F(EditFixture, APasteWiderThanTheColumnIsRefusedNamingItsWidth)
{
    test::ScriptedMessages boxes;
    Bind("Namn");
    QApplication::clipboard()->setText(QString(5000, u'x'));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().size(), 5000);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Namn får vara högst 20 tecken lång.");
    EXPECT_EQ(ds.FieldByName("Namn").AsString(), "A");

    // Typed past the width, the same.
    QTest::keyClick(edit, Qt::Key_Escape);
    edit->selectAll();
    QTest::keyClicks(edit, QString(21, u'y'));
    EXPECT_EQ(edit->text().size(), 21);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(ds.FieldByName("Namn").AsString(), "A");
}

// A memo holds lines and tabs, but no other control character: a pasted
// NUL is refused naming the field, and nothing is stored.
TEST_F(EditFixture, AMemoRefusesAPastedControlCharacter)
{
    test::ScriptedMessages boxes;
    DbMemo memo;
    memo.SetDataSource(&src);
    memo.SetDataField("Anm");
    layout->addWidget(&memo);
    ShowWindow();
    memo.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Rad 1\n\tRad 2") + QChar(0) + "x");
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(memo.UpdateRecord());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Anm har ett styrtecken (kod 0).");
    EXPECT_TRUE(ds.FieldByName("Anm").IsNull());

    // Lines and tabs are a memo's own.
    QTest::keyClick(&memo, Qt::Key_Escape);
    QApplication::clipboard()->setText(QStringLiteral("Rad 1\n\tRad 2"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(memo.UpdateRecord());
    EXPECT_EQ(ds.FieldByName("Anm").AsString(), "Rad 1\n\tRad 2");
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(EditFixture, ExitChecksAndEventsSeeTheWrittenValue)
{
    // A window's check compares the field with its value on entry, as the
    // crop form's start and end fields do.
    QStringList seen;
    QString onEntry;
    edit->OnEnter = [&] {
        onEntry = ds.FieldByName("Antal").AsString();
        seen << "enter";
    };
    edit->OnExit = [&] {
        seen << "exit " + onEntry + ">" + ds.FieldByName("Antal").AsString();
        return ds.FieldByName("Antal").AsInteger() < 100;
    };
    ExitValidator::Attach(edit, [&] {
        seen << "check " + ds.FieldByName("Antal").AsString();
        return true;
    });
    Bind("Antal");
    other->setFocus();
    seen.clear();

    QTest::keyClick(&window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, "420");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus()) << "OnExit refused";
    edit->selectAll();
    QTest::keyClicks(edit, "42");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(seen, (QStringList{"enter", "exit 1>420", "exit 1>42", "check 42"}))
        << "no enter when a refusal puts the focus back; checks after the write";

    // Coming back to the window is no entry.
    seen.clear();
    edit->setFocus();
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(seen, QStringList{"enter"});
}

TEST_F(EditFixture, DestroyingAFocusedControlRunsNoExitCheck)
{
    test::ScriptedMessages boxes;
    Bind("Antal");
    QTest::keyClicks(edit, "tolv");
    delete edit;
    edit = nullptr;
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(ds.FieldByName("Antal").AsInteger(), 1);
}

// Closing the dataset disables its controls one by one: the focused one
// hands the focus to the next control, which may not have heard of the
// close yet. It shows nothing of a field that has gone.
TEST_F(EditFixture, ClosingTheDatasetUnderTheFocusShowsNoError)
{
    test::ScriptedMessages boxes;
    auto *combo = new DbComboBox(&window);
    auto *next = new DbEdit(&window);
    layout->insertWidget(0, combo);
    layout->insertWidget(1, next);
    QWidget::setTabOrder(combo, next);
    combo->SetDataSource(&src);
    combo->SetDataField("Namn");
    combo->SetItems({"A", "B"});
    next->SetDataSource(&src);
    next->SetDataField("Antal");
    ShowWindow();
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    ds.Close();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(next->text(), "");
    EXPECT_TRUE(next->isReadOnly());
}

TEST_F(EditFixture, FieldMaskShapesTheEntry)
{
    ds.FieldByName("Period").EditMask = "!0000-000;1;_";
    Bind("Period");
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "2012x005");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(ds.FieldByName("Period").AsString(), "2012-005");
}

TEST_F(EditFixture, MemoCheckBoxAndComboWriteTheirFields)
{
    DbMemo memo;
    memo.SetDataSource(&src);
    memo.SetDataField("Anm");
    DbCheckBox check;
    check.SetDataSource(&src);
    check.SetDataField("Vald");
    DbComboBox combo;
    combo.SetDataSource(&src);
    combo.SetDataField("Namn");
    combo.SetItems({"A", "Tomat", "Gurka"});
    layout->addWidget(&memo);
    layout->addWidget(&check);
    layout->addWidget(&combo);
    ShowWindow();

    EXPECT_FALSE(check.isChecked());
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(8, check.height() / 2));
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(ds.FieldByName("Vald").AsBoolean());
    EXPECT_TRUE(check.isChecked());

    EXPECT_EQ(combo.currentText(), "A");
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(ds.FieldByName("Namn").AsString(), "Gurka");

    memo.setFocus();
    QTest::keyClicks(&memo, "Sådd v. 12");
    EXPECT_TRUE(memo.UpdateRecord());
    EXPECT_EQ(ds.FieldByName("Anm").AsString(), "Sådd v. 12");
    ds.Post();
    EXPECT_EQ(Stored("Anm", "Gurka").toString(), "Sådd v. 12");
    EXPECT_EQ(Stored("Vald", "Gurka").toInt(), 1);
}

// A text far longer than any note (a plan made elsewhere) is shown by its
// start with a note, in the program's language, and typing cannot store
// the start in its place.
TEST_F(EditFixture, MemoShowsOnlyTheStartOfAHugeText)
{
    conn.execute("UPDATE T SET Anm = printf('%.*c', ?, 'x') WHERE Namn = 'A'",
                 {kLongestShownMemo + 10});
    ds.Close();
    ds.Open();
    DbMemo memo;
    memo.SetDataSource(&src);
    memo.SetDataField("Anm");
    layout->addWidget(&memo);
    ShowWindow();

    const QString shown = memo.toPlainText();
    EXPECT_TRUE(shown.startsWith(QString(kLongestShownMemo, u'x') + "\n\n[Texten är "))
        << shown.right(120).toStdString();
    EXPECT_TRUE(shown.contains(QString::number(kLongestShownMemo + 10)));
    EXPECT_TRUE(memo.isReadOnly());
    memo.setFocus();
    QTest::keyClicks(&memo, "abc");
    EXPECT_TRUE(memo.UpdateRecord());
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(Stored("Anm", "A").toString().size(), kLongestShownMemo + 10);

    // A row with a short note is shown whole and can be edited again.
    ds.Next();
    EXPECT_EQ(memo.toPlainText(), QString());
    EXPECT_FALSE(memo.isReadOnly());
}

TEST_F(EditFixture, LookupComboShowsListAndWritesKey)
{
    conn.executeScript("CREATE TABLE G (Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " Kod VARCHAR(8), Namn VARCHAR(20));"
                       "INSERT INTO G (Kod, Namn) VALUES ('2011-001', 'Vecka 1');"
                       "INSERT INTO G (Kod, Namn) VALUES ('2011-002', 'Vecka 2');");
    Dataset list(&conn);
    list.SetSQL("SELECT * FROM G ORDER BY Kod");
    list.Open();
    DataSource listSource(&list);
    DbLookupComboBox lookup;
    lookup.SetDataSource(&src);
    lookup.SetDataField("Period");
    lookup.SetListSource(&listSource, "Kod", "Namn");
    ASSERT_EQ(lookup.count(), 2);
    EXPECT_EQ(lookup.currentText(), "Vecka 1");

    lookup.setCurrentIndex(1);
    emit lookup.activated(1);
    EXPECT_EQ(ds.FieldByName("Period").AsString(), "2011-002");
    ds.Cancel();
    ds.Last();
    EXPECT_EQ(lookup.currentIndex(), -1) << "a key not in the list shows nothing";
}

TEST(ModeIndicator, TextAndColourFollowTheState)
{
    QLabel label;
    ShowMode(label, "Pris", DatasetState::Edit);
    EXPECT_EQ(label.text(), "[Pris: Ändrar]");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
    ShowMode(label, "Produkt", DatasetState::Browse);
    EXPECT_EQ(label.text(), "[Produkt: Visar]");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::yellow));
    // Yellow and red are read on a dark ground of the label's own.
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_LT(label.palette().color(QPalette::Window).lightness(), 64);
    EXPECT_EQ(ModeText("Hus", DatasetState::Insert), "[Hus: Ny rad]");
    // A window of one table names none.
    EXPECT_EQ(ModeText(QString(), DatasetState::Browse), "[Visar]");
    // In English the states keep their own names.
    SetEnglishTextsFlag([] { return true; });
    EXPECT_EQ(ModeText("Hus", DatasetState::Insert), "[Hus: Inserting]");
    SetEnglishTextsFlag(nullptr);
}

} // namespace
} // namespace brumeo
