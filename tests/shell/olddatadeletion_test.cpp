#include "core/rules/olddatadeletion.h"
#include "shell/olddatadeletioncommands.h"

#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "economy/calc/budgetpayments.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/openedits.h"
#include "shell/oldbudgetdialog.h"
#include "shell/olddatadialog.h"
#include "shell/timeaxisform.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

// A plan with a weekly axis over 2011-2012 and five batches of one crop in
// Rnum order, each with two batch rows; three price rows and four budget
// rows.
class OldDataDeletionTest : public ::testing::Test {
protected:
    struct Batch {
        int rnum;
        const char *start, *end, *utv0;
    };
    static constexpr Batch kBatches[] = {
        {1, "2011-001", "2011-009", "2011-001"}, {2, "2011-003", "2011-010", "2011-003"},
        {3, "2011-005", "2011-012", "2011-002"}, {4, "2011-012", "2011-020", "2011-012"},
        {5, "2011-030", "2011-040", "2011-030"},
    };

    void SetUp() override
    {
        test::LoadAxis(53, 2011, 1, 104);
        Gnd.PlanStart = test::Code(2011, 1);
        Gnd.PlanLength = 52;
        Gnd.PlanStartMonth = test::Code(2011, 1);
        Gnd.AktHusGrupp = QStringLiteral("0");
        conn.open(dir.file(QStringLiteral("plan.mdb")), Connection::OpenMode::Create);
        TDataModule2 dm(conn);
        dm.CreateAllTables();
        conn.execute(
            QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn) VALUES ('A', 'K1', 'Kultur')"));
        for (const Batch &b : kBatches) {
            conn.execute(
                QStringLiteral(
                    "INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr, TmSStart, TmSSlut, TmSUtv0) "
                    "VALUES (?, 'A', 'K1', ?, ?, ?, ?, ?)"),
                {b.rnum, QStringLiteral("id%1").arg(b.rnum), b.rnum, QString::fromLatin1(b.start),
                 QString::fromLatin1(b.end), QString::fromLatin1(b.utv0)});
            const qint64 recnum = conn.lastInsertRowId();
            for (int row = 1; row <= 2; ++row)
                conn.execute(
                    QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr) "
                                   "VALUES (?, 'A', 'K1', ?, ?)"),
                    {recnum, b.rnum, row});
        }
        conn.execute(QStringLiteral("INSERT INTO Produkter (ProduktKod) VALUES ('P')"));
        for (const char *p : {"2011-001", "2011-010", "2011-020"})
            conn.execute(QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod) VALUES ('P', ?)"),
                         {QString::fromLatin1(p)});
        conn.execute(QStringLiteral("INSERT INTO Kontoplan (Konto) VALUES ('3010')"));
        for (const char *m : {"2011-001", "2011-002", "2011-003", "2011-004"})
            conn.execute(QStringLiteral("INSERT INTO LikvBud (Konto, TmSMonth) VALUES ('3010', ?)"),
                         {QString::fromLatin1(m)});
        OmgDelOldForm = new TOmgDelOldForm;
        MonthDelForm = new TMonthDelForm;
    }
    void TearDown() override
    {
        delete OmgDelOldForm;
        OmgDelOldForm = nullptr;
        delete MonthDelForm;
        MonthDelForm = nullptr;
        Gnd = savedGnd_;
    }

    int Count(const QString &sql) { return conn.queryValue(sql).toInt(); }
    // The Rnum of the remaining batches by their identifier, in Rnum order.
    QStringList Remaining()
    {
        QStringList out;
        Statement s = conn.prepare(QStringLiteral("SELECT ID, Rnum FROM Omg ORDER BY Rnum"));
        while (s.step())
            out << QStringLiteral("%1=%2").arg(s.columnText(0)).arg(s.columnInt(1));
        return out;
    }
    // A step that picks the period, checks the question and answers it.
    static test::ModalScript::Step Pick(const QString &period, QStringList *labels = nullptr)
    {
        return [period, labels](Dialog &d) {
            auto &form = static_cast<TOmgDelOldForm &>(d);
            if (labels)
                *labels << form.Label1->text() << form.Label3->text() << form.Label2->text()
                        << form.ComboBox1->currentText();
            form.ComboBox1->setEditText(period);
            form.PressButton(ModalResult::Ok);
        };
    }

    test::TempDir dir;
    Connection conn;
    test::ScriptedMessages messages;

private:
    GndType savedGnd_ = Gnd;
};

TEST_F(OldDataDeletionTest, BatchesEndingBeforeThePeriodGoWithTheirRowsAndTheOrderIsDense)
{
    QStringList labels;
    test::ModalScript script;
    script.Then(Pick(QStringLiteral("2011-010"), &labels));
    messages.Answer(ModalResult::Yes);
    EraseOldBatches(conn);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Radera alla "), QStringLiteral("omgångar"),
                                   QStringLiteral("som SLUTAR före"), QStringLiteral("2011-001")}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral(
                  "Är du SÄKER på att du vill radera alla omgångar som SLUTAR före  2011-010"));
    // Only the batch ending in 2011-009 goes; the one ending in 2011-010 stays.
    EXPECT_EQ(Remaining(), (QStringList{QStringLiteral("id2=1"), QStringLiteral("id3=2"),
                                        QStringLiteral("id4=3"), QStringLiteral("id5=4")}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OmgRad")), 8);
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 4);
    EXPECT_FALSE(BatchEventsOff);
}

TEST_F(OldDataDeletionTest, BatchesStartingBeforeThePeriodByStartOrFirstTimePoint)
{
    test::ModalScript script;
    script.Then(Pick(QStringLiteral("2011-005")));
    messages.Answer(ModalResult::Yes);
    EraseOldBatches1(conn);
    // id3 starts in 2011-005 but its first time point is 2011-002.
    EXPECT_EQ(Remaining(), (QStringList{QStringLiteral("id4=1"), QStringLiteral("id5=2")}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OmgRad")), 4);
    EXPECT_FALSE(BatchEventsOff);
}

TEST_F(OldDataDeletionTest, PricesThenBatchesShowTheirOwnWords)
{
    QStringList priceLabels, batchLabels;
    test::ModalScript script;
    script.Then(Pick(QStringLiteral("2011-010"), &priceLabels))
        .Then(Pick(QStringLiteral("2011-003"), &batchLabels));
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    EraseOldPrices(conn);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Pris")), 2);
    EXPECT_EQ(priceLabels.mid(1, 2),
              (QStringList{QStringLiteral("priser"), QStringLiteral("före")}));
    EraseOldBatches(conn);
    EXPECT_EQ(batchLabels.mid(1, 2),
              (QStringList{QStringLiteral("omgångar"), QStringLiteral("som SLUTAR före")}));
    EXPECT_TRUE(
        messages.Last().text.contains(QStringLiteral("omgångar som SLUTAR före  2011-003")));
}

TEST_F(OldDataDeletionTest, BudgetMonthsListEachMonthOnce)
{
    QStringList months;
    test::ModalScript script;
    script.Then([&](Dialog &d) {
        auto &form = static_cast<TOmgDelOldForm &>(d);
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            months << form.ComboBox1->itemText(i);
        EXPECT_EQ(form.Label3->text(), QStringLiteral("budgetmånader"));
        Pick(QStringLiteral("2011-003"))(d);
    });
    messages.Answer(ModalResult::Yes);
    EraseOldBudPer(conn);
    EXPECT_EQ(months.size(), 24);
    EXPECT_EQ(months.first(), QStringLiteral("2011-001"));
    EXPECT_EQ(months[1], QStringLiteral("2011-002"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LikvBud")), 2);
}

TEST_F(OldDataDeletionTest, NothingChangesWithoutRowsConfirmationOrAValidPeriod)
{
    test::ModalScript script;
    // Cancel.
    script.Press(ModalResult::Cancel);
    EraseOldBatches(conn);
    // A "No" keeps the dialog open; a text that is no period is refused
    // before the question; then Cancel.
    // Return in the period field presses OK, which refuses the text: it
    // does not become one of the list's periods.
    QString lastListed;
    script.Then([&lastListed](Dialog &d) {
        auto &form = static_cast<TOmgDelOldForm &>(d);
        lastListed = form.ComboBox1->itemText(form.ComboBox1->count() - 1);
        // The plan's period in the status line is shown whole.
        EXPECT_TRUE(form.StatusText->text().endsWith(QStringLiteral("2011-052")));
        EXPECT_GE(form.StatusText->width(), form.StatusText->sizeHint().width());
        Pick(QStringLiteral("2011-010"))(d);
        EXPECT_EQ(d.GetModalResult(), ModalResult::None);
        Pick(QStringLiteral("zzz"))(d);
        EXPECT_EQ(d.GetModalResult(), ModalResult::None);
        const int listed = form.ComboBox1->count();
        form.ComboBox1->setEditText(QStringLiteral("2011-999"));
        QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(form.ComboBox1->count(), listed);
        EXPECT_EQ(d.GetModalResult(), ModalResult::None);
        d.PressButton(ModalResult::Cancel);
    });
    messages.Answer(ModalResult::No);
    EraseOldPrices(conn);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Omg")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Pris")), 3);
    ASSERT_EQ(messages.Count(), 3);
    EXPECT_EQ(messages.Last().caption, QStringLiteral("Ogiltig tidsangivelse"));
    // The refusal names the periods that can be chosen.
    EXPECT_EQ(messages.Last().text, QStringLiteral("Ogiltig tidsangivelse. Försök igen.\n"
                                                   "Välj en tidpunkt från 2011-001 till ")
                                        + lastListed + QLatin1Char('.'));
    EXPECT_FALSE(BatchEventsOff);

    // No rows: the warning, and no dialog.
    conn.execute(QStringLiteral("DELETE FROM LikvBud"));
    EraseOldBudPer(conn);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Det finns inga budgetmånader i planen!"));
    EXPECT_EQ(script.PendingSteps(), 0);
}

// A period typed as the dialog comes up replaces the proposal, and Return
// asks the question as OK does, in each of the dialogs, one after the
// other (the focus left on OK by the Return before took the keys); Yes
// deletes.
TEST_F(OldDataDeletionTest, EnterInThePeriodFieldAsksAsOkDoes)
{
    const struct Case {
        const char *what;
        std::function<void(Connection &)> command;
        const char *period;
        const char *left; // what counts the rows left
        int count;
    } cases[] = {
        {"batches starting before", EraseOldBatches1, "2011-005", "SELECT COUNT(*) FROM Omg", 2},
        {"batches ending before", EraseOldBatches, "2011-030", "SELECT COUNT(*) FROM Omg", 1},
        {"prices before", EraseOldPrices, "2011-020", "SELECT COUNT(*) FROM Pris", 1},
        {"budget months before", EraseOldBudPer, "2011-003", "SELECT COUNT(*) FROM LikvBud", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.Clear();
        messages.Answer(ModalResult::Yes);
        test::ModalScript script;
        script.Then([&c](Dialog &d) {
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.period));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        c.command(conn);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Är du SÄKER")))
            << messages.Last().text.toStdString();
        EXPECT_TRUE(messages.Last().text.endsWith(QString::fromLatin1(c.period)));
        EXPECT_EQ(Count(QString::fromLatin1(c.left)), c.count);
    }
}

// Return on the proposed period, as the dialog comes up with it selected,
// asks about that period in both dialogs, where it was replaced by the
// list's first period and the Return pressed nothing.
TEST_F(OldDataDeletionTest, ReturnOnTheProposedPeriodAsksAboutIt)
{
    Gnd.PlanStart = test::Code(2011, 3);
    Gnd.PlanStartMonth = test::Code(2011, 3);
    const struct Case {
        const char *what;
        std::function<void(Connection &)> command;
        int proposal;
    } cases[] = {
        {"batches starting before", EraseOldBatches1, Gnd.PlanStart},
        {"budget months before", EraseOldBudPer, Gnd.PlanStartMonth},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString proposal = PeriodCodeToText(c.proposal);
        messages.Clear();
        messages.Answer(ModalResult::No);
        test::ModalScript script;
        script.Then([&proposal](Dialog &d) {
            auto &form = static_cast<TOmgDelOldForm &>(d);
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ASSERT_EQ(form.ComboBox1->currentText(), proposal);
            ASSERT_NE(form.ComboBox1->itemText(0), proposal);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(form.ComboBox1->currentText(), proposal);
            d.PressButton(ModalResult::Cancel);
        });
        c.command(conn);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.endsWith(proposal)) << messages.Last().text.toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Omg")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LikvBud")), 4);
}

// A period refused at Return leaves the field with its text selected: the
// correction typed on replaces it (it was added after the refused text) and
// the next Return asks.
TEST_F(OldDataDeletionTest, ACorrectionTypedAfterARefusedPeriodReplacesIt)
{
    messages.Answer(ModalResult::Yes);
    test::ModalScript script;
    script.Then([](Dialog &d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The grower reads the box before typing the correction.
        test::InputAhead grower;
        grower.Type(QStringLiteral("2011-999"))
            .Key(Qt::Key_Return)
            .Pause(50)
            .Type(QStringLiteral("2011-005"))
            .Key(Qt::Key_Return);
        ASSERT_TRUE(grower.Run());
    });
    EraseOldBatches1(conn);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Ogiltig tidsangivelse"));
    EXPECT_TRUE(messages.Last().text.endsWith(QStringLiteral("2011-005")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Omg")), 2);
}

// The rows may be shown by open windows holding typed values not yet
// stored: those are settled first, and Cancel there deletes nothing and
// shows no dialog.
TEST_F(OldDataDeletionTest, OpenEditsAreSettledFirstAndCancelDeletesNothing)
{
    int asked = 0;
    const auto previous = SetOpenEditsSettler([&asked] {
        ++asked;
        return false;
    });
    test::ModalScript script; // no dialog may come up
    for (const auto erase : {&EraseOldBatches, &EraseOldBatches1, &EraseOldPrices, &EraseOldBudPer})
        erase(conn);
    SetOpenEditsSettler(previous);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Omg")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Pris")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LikvBud")), 4);
    EXPECT_FALSE(BatchEventsOff);
}

TEST_F(OldDataDeletionTest, AFailureRollsTheWholeDeletionBack)
{
    // The renumbering after the deletion fails.
    conn.execute(QStringLiteral("CREATE TEMP TRIGGER FailRenumber BEFORE UPDATE OF Rnum ON Omg "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    test::ModalScript script;
    script.Then(Pick(QStringLiteral("2011-020")));
    messages.Answer(ModalResult::Yes);
    EXPECT_THROW(EraseOldBatches1(conn), DbError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Omg")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OmgRad")), 10);
    EXPECT_FALSE(BatchEventsOff);
}

// After a deletion the open views show what is left: the batch list is
// read again (and the batch windows told), the open price lines too; on a
// week plan across the 2026/27 new year (2026 has week 53).
TEST(OldDataDeletionShown, OpenViewsShowWhatIsLeft)
{
    test::FixturePlan plan;
    plan.AddTimeAxis(2026, 1, 120, 53, 40);
    plan.AddCrop({.HGrupp = "1", .IDK = "ROS"});
    plan.AddCrop({.HGrupp = "2", .IDK = "ROS"});
    for (const char *end : {"2026-052", "2026-053", "2027-001"})
        plan.AddBatch({.HGrupp = end[7] == '3' ? "2" : "1",
                       .IDK = "ROS",
                       .TmSStart = "2026-041",
                       .TmSSlut = QString::fromLatin1(end),
                       .RowTimes = {"2026-041", QString::fromLatin1(end)}});
    plan.AddProduct(QStringLiteral("P"));
    for (const char *period : {"2026-052", "2026-053", "2027-001"})
        plan.AddPrice(QStringLiteral("P"), QString::fromLatin1(period), 10);
    TMastData &m = plan.Mast();
    m.Loader().ReadAccessData();
    m.Loader().LoadOmgNames();
    ASSERT_EQ(BatchCount, 3);
    m.TbProd.Open();
    m.TbPris.Open();
    ASSERT_EQ(m.TbPris.RecordCount(), 3);
    int announced = 0;
    QObject::connect(&m, &TMastData::BatchesChanged, [&announced] { ++announced; });

    OmgDelOldForm = new TOmgDelOldForm;
    test::ScriptedMessages messages;
    messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
    test::ModalScript script;
    for (int i = 0; i < 2; ++i)
        script.Then([](Dialog &d) {
            auto &form = static_cast<TOmgDelOldForm &>(d);
            form.ComboBox1->setEditText(QStringLiteral("2027-001"));
            form.PressButton(ModalResult::Ok);
        });
    EraseOldBatches(plan.Conn());
    EraseOldPrices(plan.Conn());
    delete OmgDelOldForm;
    OmgDelOldForm = nullptr;

    // Weeks 52 and 53 of 2026 end before 2027-001; the third stays.
    EXPECT_EQ(BatchCount, 1);
    EXPECT_EQ(BatchList[1].Rnum, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(m.TbPris.RecordCount(), 1);
    EXPECT_EQ(m.TbPris.FieldByName(QStringLiteral("TmSPeriod")).AsString(),
              QStringLiteral("2027-001"));
}

// Every cut at a period keeps the rows whose time is empty or Null: a
// batch without rows (the DOS import stores '' for its first and last time
// point), or a price or budget row without a period, lies in no period and
// so before none. Each table holds, marked 1..3: a row before the cut, one
// after it and one with empty times; the batches also 4, with Null times
// (the prices and budget rows must have a period), and 5, with a real start
// and end but empty first and last time points.
TEST(EmptyTimesTest, NoCutDeletesARowWithoutATime)
{
    test::FixturePlan plan;
    plan.AddTimeAxis(2011, 1, 20);
    plan.AddCrop({.IDK = QStringLiteral("ROS")});
    plan.AddProduct(QStringLiteral("P"));
    plan.Insert(QStringLiteral("Kontoplan"), {{"Konto", QStringLiteral("3010")}});
    const QVariant null;
    const QString empty = QStringLiteral("");
    const QVariant times[] = {QStringLiteral("2011-002"), QStringLiteral("2011-008"), empty, null};
    for (int mark = 1; mark <= 5; ++mark) {
        const QVariant t = mark == 5 ? QVariant(empty) : times[mark - 1];
        const QVariant startEnd = mark == 5 ? QVariant(QStringLiteral("2011-008")) : t;
        plan.Insert(QStringLiteral("Omg"), {{"Rnum", mark},
                                            {"HGrupp", QStringLiteral("0")},
                                            {"IDK", QStringLiteral("ROS")},
                                            {"ID", QString::number(mark)},
                                            {"Antal", mark},
                                            {"TmSStart", startEnd},
                                            {"TmSSlut", startEnd},
                                            {"TmSUtv0", t},
                                            {"TmSUtv9", t}});
        if (mark >= 4)
            continue;
        plan.Insert(QStringLiteral("Pris"),
                    {{"ProduktKod", QStringLiteral("P")}, {"TmSPeriod", t}, {"Pris1", mark}});
        plan.Insert(QStringLiteral("LikvBud"),
                    {{"Konto", QStringLiteral("3010")}, {"TmSMonth", t}, {"Fakt", mark}});
    }
    Connection &conn = plan.Conn();
    const QString cut = QStringLiteral("2011-005");
    const auto marks = [&conn](const char *sql) {
        QStringList out;
        Statement s = conn.prepare(QString::fromLatin1(sql));
        while (s.step())
            out << s.columnText(0);
        return out.join(u' ').toStdString();
    };
    struct Case {
        const char *name;
        std::function<void()> cutAt;
        const char *batches, *prices, *budget; // marks left, "" where untouched
    } cases[] = {
        {"batches ending before", [&] { EraseOldRows(conn, OldBatchesEnding, cut); }, "2 3 4 5", "",
         ""},
        {"batches starting before", [&] { EraseOldRows(conn, OldBatchesStarting, cut); }, "2 3 4 5",
         "", ""},
        {"prices before", [&] { EraseOldRows(conn, OldPrices, cut); }, "", "2 3", ""},
        {"budget months before", [&] { EraseOldRows(conn, OldBudgetMonths, cut); }, "", "", "2 3"},
        {"budget rows before", [&] { DeleteBudgetRowsBefore(conn, cut); }, "", "", "2 3"},
        {"time axis history", [&] { DeleteAxisHistory(conn, cut, false, 53); }, "2 3 4 5", "2 3",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Transaction undo(conn); // rolled back after each case
        c.cutAt();
        const std::string all = "1 2 3";
        EXPECT_EQ(marks("SELECT CAST(Antal AS INTEGER) FROM Omg ORDER BY Rnum"),
                  *c.batches ? c.batches : "1 2 3 4 5");
        EXPECT_EQ(marks("SELECT CAST(Pris1 AS INTEGER) FROM Pris ORDER BY Pris1"),
                  *c.prices ? c.prices : all);
        EXPECT_EQ(marks("SELECT CAST(Fakt AS INTEGER) FROM LikvBud ORDER BY Fakt"),
                  *c.budget ? c.budget : all);
        if (*c.batches) {
            EXPECT_EQ(marks("SELECT Rnum FROM Omg ORDER BY Rnum"), "1 2 3 4");
        }
    }
}

} // namespace
} // namespace brumeo
