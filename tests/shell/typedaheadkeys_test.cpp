// Keys a grower types on while a box comes up, in the windows of the
// installed program: typed through the real event queue at 10, 30 and 80 ms
// a key, the box answered once the grower has stopped typing. A key typed
// ahead of a box that only tells goes where it would have gone without the
// box; after a refusal, what was typed after the refused key goes nowhere
// and the status line says so; a question is answered only by its own
// button. A key that opens a dialog hands the keys after it to the dialog;
// a refused value changes nothing that was stored; Escape gives up a new
// record and never closes its window; a close request that comes while a
// box comes up waits for the command. What each window stored is read back
// from the plan database.

#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/kultform.h"
#include "crops/orderdialog.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "devplan/rules/planninggrid.h"
#include "platform/text/formatsettings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/waitcursor.h"
#include "shell/housesform.h"
#include "shell/priceform.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fieldnotices.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brumeo::test {
namespace {

// One window of the table: where the grower starts typing, the keys typed
// on while a box comes up (and, where given, the keys typed once it is
// answered), the answer, what the window shows then, and what is stored
// once the grower stores what is pending.
struct KeysCase {
    std::string window;
    bool english;
    // Shows the window with the focus where the typing starts.
    std::function<void()> open;
    std::function<void(InputAhead &)> ahead;
    std::function<void(InputAhead &)> after;
    // The answers to the boxes in turn.
    std::vector<ModalResult> answers;
    QStringList boxes;
    // The window typed in says that what was typed after a refusal was not
    // used.
    bool dropped;
    std::function<std::string()> shown;
    std::string expectShown;
    std::function<void()> settle;
    std::function<std::string()> stored;
    std::string expectStored;
    // What the window system queues while the command that asks the first
    // box is at work (a close request); none when empty.
    std::function<void()> whileCommandRuns = nullptr;
    // The window the typing went to closes (no control has the focus then).
    bool windowCloses = false;
};

// A line-production plan made through File > New, starting where its time
// axis starts: houses A (a gutter house) and B (a nursery) in lane 1, the
// lane's crops ROS (batches 1 and 2, the first without its start; a
// growing template of house A with three rows), LIL (batches 3 and 4,
// planned in the lane grid) and NY (no development times yet), product P
// with price lines in weeks 10 and 11 and product Q without any.
class TypedAheadKeysTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        plan_ = MenuNewPlan(QStringLiteral("Tangenter.teu"));
        Gnd.PlanStart = TimeAxis[1].W;
        Connection &c = MastData->ADOConn;
        c.execute(QStringLiteral(
            "INSERT INTO Hus (Nr, ID, Namn, YtaN, YtaB, Skala, Arealtyp, RannAnt, BrickorIBK) "
            "VALUES (1, 'A', 'Norra', 100, 110, 1, '1', 20, 0), "
            "(2, 'B', 'Barn', 50, 55, 1, '1', 0, 300)"));
        c.execute(QStringLiteral("INSERT INTO HusGrupp (ID, Namn) VALUES ('1', 'Bana 1')"));
        c.execute(QStringLiteral(
            "INSERT INTO HusGHus (HusGID, HusNr, Skala) VALUES ('1', 1, 1), ('1', 2, 1)"));
        int rnum = 0;
        for (const QString crop : {"ROS", "LIL", "NY"}) {
            c.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp, "
                                     "AntPerBratt, HalPerRanna, HusID) "
                                     "VALUES (?, '1', ?, ?, 3, 1, 54, 25, 'A')"),
                      {++rnum, crop, crop});
            for (int r = 1; r <= 3; ++r)
                c.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom, Yta) "
                                         "VALUES ('1', ?, ?, 'Rad', 10)"),
                          {crop, r});
        }
        AddBatch("ROS", QString(), 1);
        AddBatch("ROS", At(4), 2);
        AddBatch("LIL", At(2), 1.08);
        AddBatch("LIL", At(6), 2.16);
        c.execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, OmgNr, IDP, Start, Slut, HVal, "
                                 "HusVal0) VALUES ('1', 'ROS', 1, '', 1, 3, ?, 'A')"),
                  {kInA});
        for (int r = 1; r <= 3; ++r)
            c.execute(QStringLiteral("INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, "
                                     "RefRad, Frm1, Tom1, Vec1) "
                                     "SELECT Recnum, '1', 'ROS', 1, ?, ?, 1, 53, 2 FROM Odl"),
                      {r, r});
        c.execute(QStringLiteral("INSERT INTO Produkter (ProduktKod, ProduktNamn) "
                                 "VALUES ('P', 'Pelargon'), ('Q', 'Quinoa')"));
        Gnd.Linjeproduktion = true;
        Gnd.AktHusGrupp = QStringLiteral("1");
        ResetPlan();
    }
    void TearDown() override
    {
        HideWindows();
        EndToEndTest::TearDown();
    }

    static constexpr const char *kInA = "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";

    // The period Steps after the plan's start.
    static QString At(int Steps)
    {
        return TimeAxis[PeriodCodeToIndex(Gnd.PlanStart) + Steps].TmSW.trimmed();
    }
    // A batch of Crop in house A, from Start (none when empty) to week 10.
    static void AddBatch(const QString &Crop, const QString &Start, double Antal)
    {
        Connection &c = MastData->ADOConn;
        const int rnum = c.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt() + 1;
        c.execute(
            QStringLiteral("INSERT INTO Omg (Rnum, OmgNr, HGrupp, IDK, ID, TmSStart, TmSSlut, "
                           "TmSUtv0, TmSUtv9, Antal, Utfall, HVal) "
                           "VALUES (?, ?, '1', ?, ?, ?, ?, ?, ?, ?, 100, ?)"),
            {rnum, rnum, Crop, QStringLiteral("B%1").arg(rnum), Start, At(10), Start, At(10), Antal,
             kInA});
        const int omg = c.queryValue(QStringLiteral("SELECT MAX(Recnum) FROM Omg")).toInt();
        for (int r = 1; r <= 3; ++r)
            c.execute(QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, "
                                     "TmSTPkt) VALUES (?, '1', ?, ?, ?, ?)"),
                      {omg, Crop, rnum, r, At(2 + 3 * r)});
    }
    static void HideWindows()
    {
        for (Form *form : std::initializer_list<Form *>{KultForm.Made(), MarvoKultForm.Made(),
                                                        PrisForm.Made(), Ytor, SettingsForm})
            if (form && form->isVisible())
                form->hide();
    }
    // The plan as SetUp made it, opened again from the recent list as the
    // grower opens it.
    void ResetPlan()
    {
        HideWindows();
        Connection &c = MastData->ADOConn;
        for (const char *sql :
             {"UPDATE Hus SET YtaN = 100, YtaB = 110, RannAnt = 20 WHERE Nr = 1",
              "DELETE FROM Omg WHERE Recnum > 4",
              "UPDATE Omg SET Rnum = Recnum, ID = 'B' || Recnum, Antal = CASE Recnum WHEN 1 "
              "THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 1.08 ELSE 2.16 END",
              "UPDATE Omg SET TmSStart = '', TmSUtv0 = '' WHERE Rnum = 1",
              "DELETE FROM Klt WHERE Rnum > 3",
              "DELETE FROM Odl WHERE IDK <> 'ROS'", "DELETE FROM Hus WHERE Nr > 2",
              "DELETE FROM Pris",
              "DELETE FROM UtvTidRad", "DELETE FROM UtvTid", "DELETE FROM OmgRad WHERE RadNr > 3",
              "DELETE FROM ArbRad WHERE RadNr > 3", "DELETE FROM OdlRad WHERE RadNr > 3"})
            c.execute(QString::fromLatin1(sql));
        for (const char *week : {"2010-010", "2010-011"})
            c.execute(QStringLiteral("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1, Pris2) "
                                     "VALUES ('P', ?, 10, 20)"),
                      {QString::fromLatin1(week)});
        Gnd.Foretagsnamn = QString();
        WritePlanHeader();
        Menu("CloseDBMenuChoice");
        MainForm->RecentList[0]->trigger();
        ASSERT_EQ(PlanFile, plan_);
        messages_->Clear();
    }
    // Closes Window as a grower does once the keys are in: what it holds
    // typed and not stored is asked about and stored (Yes); any other box
    // goes to the test's own handler.
    static bool CloseStoringWhatItHolds(QWidget &Window)
    {
        MessageHandler previous;
        previous = SetMessageHandler([&previous](const MessageRequest &Box) {
            if (Box.text.startsWith(QStringLiteral("Det finns ändringar som inte är sparade."))
                || Box.text.startsWith(QStringLiteral("There are changes that are not saved.")))
                return ModalResult::Yes;
            return previous(Box);
        });
        const bool closed = Window.close();
        SetMessageHandler(std::move(previous));
        return closed;
    }
    static void Activate(QWidget &Window)
    {
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window, 2000));
    }
    static std::string Stored(const char *Sql)
    {
        return MastData->ADOConn.queryValue(QString::fromLatin1(Sql)).toString().toStdString();
    }
    // What a field shows: whether it has the focus, its text, and whether
    // that is selected.
    static std::string Field(const QLineEdit &Edit)
    {
        return std::string(Edit.hasFocus() ? "focus: " : "no focus: ") + Edit.text().toStdString()
               + (!Edit.text().isEmpty() && Edit.selectedText() == Edit.text() ? " (selected)"
                                                                               : "");
    }
    // The grid's current cell: its row (by Key), its column's title and,
    // when the cell is open with the focus, what it shows.
    static std::string Cell(DbGrid &Grid, const char *Key)
    {
        const QModelIndex cell = Grid.currentIndex();
        std::string shown =
            Grid.DataSet()->FieldByName(QString::fromLatin1(Key)).AsString().trimmed().toStdString()
            + " "
            + Grid.model()->headerData(cell.column(), Qt::Horizontal).toString().toStdString();
        QWidget *focus = QApplication::focusWidget();
        if (auto *editor = qobject_cast<QLineEdit *>(focus); editor && Grid.isAncestorOf(editor))
            shown += ": " + editor->text().toStdString();
        else if (focus != &Grid)
            shown += " (the grid has no focus)";
        return shown;
    }

    // Whether the window is open, and the record it shows (by Field).
    static std::string OpenOn(const QWidget &Window, const Dataset &Records, const char *Field)
    {
        return std::string(Window.isVisible() ? "open on " : "closed on ")
               + Records.FieldByName(QString::fromLatin1(Field)).AsString().trimmed().toStdString();
    }

    std::vector<KeysCase> Cases();

    QString plan_;
    // The test's dialog driver, while a case shows the dialogs themselves,
    // and what gives up a dialog shown so that the keys never reach.
    Dialog::ModalDriver modalDriver_;
    std::unique_ptr<QObject> dialogWatch_;
};

std::vector<KeysCase> TypedAheadKeysTest::Cases()
{
    const auto settings = [this] {
        Menu("Grunddata1");
        Activate(*SettingsForm);
        SettingsForm->Edit10->setFocus(Qt::TabFocusReason);
    };
    // The lane planning grid on the quantity of batch Rnum.
    const auto laneGridAt = [this](int Rnum) {
        return [this, Rnum] {
            Menu("Kulturdata2");
            ASSERT_TRUE(MarvoKultForm.Made() && MarvoKultForm->isVisible()) << Boxes();
            Activate(*MarvoKultForm);
            TMarvoKultForm &f = *MarvoKultForm;
            f.PageControl1->SetActivePage(f.PlanningPage);
            f.DBGrid7->setFocus();
            f.Data.TBHusOmg.Locate(QStringLiteral("Rnum"), Rnum);
            f.DBGrid7->SetSelectedIndex(kPlanAntal);
        };
    };
    const auto laneGrid = laneGridAt(4);
    const auto laneGridShown = [this] { return Cell(*MarvoKultForm->DBGrid7, "Rnum"); };
    const auto laneGridSettle = [this] {
        Dataset &view = MarvoKultForm->Data.TBHusOmg;
        if (view.Editing())
            view.Post();
    };
    // A quantity refused in the lane planning grid, the next ones typed on
    // after the key: Return confirms the cell and stays, so what follows
    // is the cell's correction and comes to it; Down moves on, so what
    // follows was meant for rows the grower never got to and goes nowhere.
    const auto laneGridRefusal = [=](const char *Name, Qt::Key Next) {
        const bool stays = Next == Qt::Key_Return;
        return KeysCase{std::string("lane planning grid: a quantity refused, ") + Name
                            + " and the next ones typed on",
                        false,
                        laneGrid,
                        [Next](InputAhead &g) {
                            g.Type("-3").Key(Next).Type("0,5").Key(Next).Type("0,25").Key(Next);
                        },
                        nullptr,
                        {ModalResult::Ok},
                        {"Omgång LIL B4: Antal måste vara ett tal från 0 till 39 768 215 "
                         "brickor."},
                        !stays,
                        laneGridShown,
                        "4 Antal",
                        laneGridSettle,
                        [] {
                            return Stored(
                                "SELECT group_concat(Antal, ' ') FROM (SELECT Antal FROM Omg "
                                "WHERE IDK = 'LIL' ORDER BY Rnum)");
                        },
                        stays ? "1.08 0.25" : "1.08 2.16"};
    };
    const auto batchGrid = [this] {
        Menu("Kulturdata1");
        Activate(*KultForm);
        KultForm->Pages->SetActivePage(KultForm->TabSheet5);
        KultForm->DBGrid3->setFocus();
        MastData->TbOmg.Locate(QStringLiteral("Rnum"), 1);
        KultForm->DBGrid3->SetSelectedIndex(4);
    };
    const auto workRows = [this] {
        Menu("Kulturdata1");
        Activate(*KultForm);
        KultForm->Pages->SetActivePage(KultForm->TabSheet1);
        KultForm->DBGrid2->setFocus();
        MastData->TbArbRad.Last();
        KultForm->DBGrid2->SetSelectedIndex(3);
    };
    const auto workRowsSettle = [this] { MastData->TbArbRad.CheckBrowseMode(); };
    const auto workRowsStored = [this] {
        return Stored("SELECT group_concat(RadNr || ' ' || Mom || ' ' || Yta, ', ') FROM "
                      "(SELECT * FROM ArbRad WHERE IDK = 'ROS' ORDER BY RadNr)");
    };
    // Down past the last work row asks first; the new row is typed on
    // while the question comes up. Answered No, the row is refused.
    const auto workRowQuestion = [=, this](ModalResult Answer, const char *Shown,
                                           const char *Rows) {
        return KeysCase{
            std::string("crop window work rows: Down past the last row asks first, ")
                + (Answer == ModalResult::Yes ? "Yes" : "No"),
            false,
            workRows,
            [](InputAhead &g) {
                g.Key(Qt::Key_Down).Type("Vattna").Key(Qt::Key_Tab).Key(Qt::Key_Tab).Type("12");
                g.Key(Qt::Key_Return);
            },
            nullptr,
            {Answer},
            {"Omgångar finns för denna kultur. Ska likväl ny rad göras?"},
            Answer == ModalResult::No,
            [this] { return Cell(*KultForm->DBGrid2, "RadNr"); },
            Shown,
            workRowsSettle,
            workRowsStored,
            Rows};
    };
    const auto prices = [this] {
        Menu("Prisform41");
        Activate(*PrisForm);
        PrisForm->PriceGrid->setFocus();
        MastData->TbPris.Last();
    };
    const auto pricesStored = [this] {
        return Stored("SELECT group_concat(TmSPeriod || ' ' || Pris1 || ' ' || Pris2, ', ') FROM "
                      "(SELECT * FROM Pris ORDER BY TmSPeriod)");
    };
    const auto closePrices = [this] { ASSERT_TRUE(CloseStoringWhatItHolds(*PrisForm)) << Boxes(); };
    // The development times of crop NY, made by "+" (a row for every week of
    // the plan), the cursor in the first week's development time, or in the
    // last week's.
    const auto devTimes = [this](bool LastWeek) {
        return [this, LastWeek] {
            Menu("Kulturdata2");
            Activate(*MarvoKultForm);
            TMarvoKultForm &f = *MarvoKultForm;
            f.Data.TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("NY"));
            f.PageControl1->SetActivePage(f.DevPage);
            f.DBNavigator4->Button(NavigateBtn::Insert)->click();
            ASSERT_EQ(messages_->Count(), 0) << Boxes();
            f.DBGrid1->setFocus();
            if (LastWeek)
                f.Data.TbUtvTidRad.Last();
            f.DBGrid1->SetSelectedIndex(1);
        };
    };
    const auto devTimesShown = [this] { return Cell(*MarvoKultForm->DBGrid1, "TmSTPkt"); };
    const auto devTimesSettle = [this] { MarvoKultForm->Data.TbUtvTidRad.CheckBrowseMode(); };
    const auto devRows = [](const char *Sql) { return [Sql] { return Stored(Sql); }; };
    // Keys as a grower types a row: "\t" is Tab.
    const auto typeRow = [](const char *Keys) {
        return [=](InputAhead &g) {
            for (const QString &part : QString::fromLatin1(Keys).split(QLatin1Char('\t'))) {
                if (!part.isEmpty())
                    g.Type(part);
                g.Key(Qt::Key_Tab);
            }
        };
    };
    const std::string name45(45, 'A');
    const QString dropped = TypedAhead::DroppedText();
    const auto batches = [] {
        return Stored("SELECT group_concat(Rnum || ' ' || IDK || ' ' || Antal, ', ') FROM "
                      "(SELECT * FROM Omg ORDER BY Rnum)");
    };
    // The centre of the lane grid's quantity cell of the batch in Row.
    const auto laneCell = [this](int Row) {
        DbGrid &grid = *MarvoKultForm->DBGrid7;
        return grid.visualRect(grid.model()->index(Row, kPlanAntal)).center();
    };
    // A new record of each kind given up by Escape: the window stays open
    // and nothing of the record is stored (boxes: what the window tells as
    // the record goes).
    const auto escapeCase = [&](const char *Name, std::function<void()> Open,
                                std::function<void(InputAhead &)> Keys,
                                std::function<std::string()> Shown, const char *ExpectShown,
                                const char *Sql, const char *ExpectStored,
                                QStringList Boxes = {}) {
        return KeysCase{std::string("Escape in a new ") + Name,
                        false,
                        std::move(Open),
                        std::move(Keys),
                        nullptr,
                        {ModalResult::Ok},
                        std::move(Boxes),
                        false,
                        std::move(Shown),
                        ExpectShown,
                        [] { HideWindows(); },
                        [Sql] { return Stored(Sql); },
                        ExpectStored};
    };
    // The lane calculation's box: lane 1 has too few gutters from First to
    // week 12 (Over too many), and the batches that do not fit, each with
    // its weeks.
    const auto tooFewGutters = [](const char *First, int Over,
                                  std::initializer_list<const char *> Batches) {
        QString text = QStringLiteral("Bana 1 har för få rännor: %1 – 2010-012 (%2 för mycket)")
                           .arg(QString::fromLatin1(First))
                           .arg(Over);
        for (const char *batch : Batches)
            text += QStringLiteral("\nOmgången får ej plats i valda hus X ")
                    + QString::fromUtf8(batch);
        return text;
    };
    const std::initializer_list<const char *> laneBatches = {
        "ROS B1 vecka 2010-006 – 2010-012", "ROS B2 vecka 2010-006 – 2010-012",
        "LIL B3 vecka 2010-006 – 2010-012", "LIL B4 vecka 2010-006 – 2010-012"};
    const auto placedLast = [] {
        auto *script = new ModalScript;
        script->Then([](Dialog &d) {
            // The dialog takes the activation while it is shown, as it
            // does under a window manager.
            QCoreApplication::processEvents();
            static_cast<OrderDialog &>(d).ButtonLastClick();
        });
        return std::unique_ptr<ModalScript>(script);
    };
    // The typed text, then Escape as often as given: in the crop and lane
    // windows a third Escape, with nothing left to take back, does nothing.
    const auto typeAndEscape = [](const char *Keys, int Escapes = 2) {
        return [Keys, Escapes](InputAhead &g) {
            g.Type(QString::fromLatin1(Keys));
            for (int i = 0; i < Escapes; ++i)
                g.Key(Qt::Key_Escape);
        };
    };

    return {
        {"plan settings: a firm name wider than its field, the next field typed on",
         false,
         settings,
         [](InputAhead &g) {
             g.Type(QString(45, QLatin1Char('A')))
                 .Key(Qt::Key_Tab)
                 .Type("2011-005")
                 .Key(Qt::Key_Tab);
         },
         nullptr,
         {ModalResult::Ok},
         {"Företagsnamn får vara högst 40 tecken lång."},
         true,
         [this] { return Field(*SettingsForm->Edit10); },
         "focus: " + name45 + " (selected)",
         [this] {
             SettingsForm->Edit10->setText(QStringLiteral("Ros AB"));
             ASSERT_TRUE(SettingsForm->close()) << Boxes();
         },
         [this] {
             const GndType header = ReadPlanHeaderFile(plan_);
             return header.Foretagsnamn.shown().toStdString() + ", "
                    + PeriodCodeToText(header.PlanStart).toStdString();
         },
         "Ros AB, 2010-001"},
        laneGridRefusal("Return", Qt::Key_Return),
        laneGridRefusal("Down", Qt::Key_Down),
        {"crop window batch grid: a batch the rules refuse, the next batch typed on",
         false,
         batchGrid,
         [](InputAhead &g) { g.Type("5").Key(Qt::Key_Down).Type("7").Key(Qt::Key_Down); },
         nullptr,
         {ModalResult::Ok},
         {"Startveckan måste anges!"},
         true,
         [this] {
             return Cell(*KultForm->DBGrid3, "Rnum") + ", "
                    + MastData->TbOmg.FieldByName(QStringLiteral("Antal")).AsString().toStdString();
         },
         "1 Antal, 5",
         [this] {
             // The grower mends the start and stores the batch.
             MastData->TbOmg.FieldByName(QStringLiteral("TmSStart")).SetAsString(At(5));
             MastData->TbOmg.Post();
         },
         devRows("SELECT group_concat(Antal, ' ') FROM (SELECT Antal FROM Omg WHERE IDK = 'ROS' "
                 "ORDER BY Rnum)"),
         "5.0 2.0"},
        workRowQuestion(ModalResult::Yes, "4 st/m²",
                        "1 Rad 10.0, 2 Rad 10.0, 3 Rad 10.0, 4 Vattna 12.0"),
        workRowQuestion(ModalResult::No, "3 st/m²", "1 Rad 10.0, 2 Rad 10.0, 3 Rad 10.0"),
        {"crop window growing template: a house row naming no house",
         false,
         [this] {
             Menu("Kulturdata1");
             Activate(*KultForm);
             KultForm->Pages->SetActivePage(KultForm->TabSheet4);
             KultForm->TemplateHouseRow[0]->setFocus(Qt::TabFocusReason);
         },
         [](InputAhead &g) { g.Type("Q").Key(Qt::Key_Tab).Type("2").Key(Qt::Key_Tab); },
         nullptr,
         {ModalResult::Ok},
         {"Okänt hus \"Q\". Ytor tar husens ID åtskilda med mellanslag (husen: A, B)."},
         true,
         [this] { return Field(*KultForm->TemplateHouseRow[0]); },
         "focus: Q (selected)",
         [this] { KultForm->hide(); },
         devRows("SELECT HusVal0 || ' / ' || TRIM(HVal) || ' / ' || IFNULL(Del1, '-') FROM Odl"),
         "A / 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 / -"},
        {"Areas grid, English: a net area with a decimal comma, then typed anew",
         true,
         [this] {
             Menu("Odlingsytor1");
             Activate(*Ytor);
             Ytor->DBGrid1->setFocus();
             MastData->TbHus.Locate(QStringLiteral("Nr"), 1);
             Ytor->DBGrid1->SetSelectedIndex(Ytor->DBGrid1->ColumnOf(QStringLiteral("YtaN")));
         },
         [](InputAhead &g) {
             g.Type("300,5").Key(Qt::Key_Tab).Type("300.5").Key(Qt::Key_Tab).Type("400");
             g.Key(Qt::Key_Tab);
         },
         [](InputAhead &g) { g.Type("300.5").Key(Qt::Key_Tab).Type("400").Key(Qt::Key_Tab); },
         {ModalResult::Ok},
         {"Net Area must be a number; the decimal sign is a point."},
         true,
         [this] { return Cell(*Ytor->DBGrid1, "ID"); },
         "A Rännor: 20",
         [this] { ASSERT_TRUE(CloseStoringWhatItHolds(*Ytor)) << Boxes(); },
         devRows("SELECT YtaN || ' ' || YtaB || ' ' || RannAnt FROM Hus WHERE Nr = 1"),
         "300.5 400.0 20"},
        {"Areas grid, English: a new house typed row on, a U-value with a decimal comma "
         "refused mid-row, the rest typed anew",
         true,
         [this] {
             Menu("Odlingsytor1");
             Activate(*Ytor);
             Ytor->DBGrid1->setFocus();
             MastData->TbHus.Last();
             Ytor->DBGrid1->SetSelectedIndex(Ytor->DBGrid1->ColumnOf(QStringLiteral("ID")));
         },
         [=](InputAhead &g) {
             g.Key(Qt::Key_Down);
             typeRow("C\tSyd\t100\t110\t12\t0\t5,8\t1.75\t4")(g);
         },
         typeRow("5.8\t1.75\t4"),
         {ModalResult::Ok},
         {"U-värde must be a number; the decimal sign is a point."},
         true,
         [this] { return Cell(*Ytor->DBGrid1, "ID"); },
         "C Magnification: 1",
         [this] { MastData->TbHus.CheckBrowseMode(); },
         devRows("SELECT ID || ' ' || Namn || ' ' || YtaN || ' ' || YtaB || ' ' || RannAnt || "
                 "' ' || BrickorIBK || ' ' || KVarde || ' ' || GyBy || ' ' || TomTemp FROM Hus "
                 "WHERE ID = 'C'"),
         "C Syd 100.0 110.0 12 0 5.8 1.75 4.0"},
        {"Areas, heating page: an energy content that is no number, the next setting typed on",
         false,
         [this] {
             Menu("Odlingsytor1");
             Activate(*Ytor);
             Ytor->PageControl1->SetActivePage(Ytor->TabUppv);
             Ytor->EditEnergiinnehall->setFocus(Qt::TabFocusReason);
             Ytor->EditEnergiinnehall->selectAll();
         },
         [](InputAhead &g) { g.Type("12x").Key(Qt::Key_Tab).Type("85").Key(Qt::Key_Tab); },
         nullptr,
         {ModalResult::Ok},
         {"Energiinnehåll måste vara ett tal; decimaltecknet är komma"},
         true,
         [this] { return Field(*Ytor->EditEnergiinnehall); },
         "focus: 12x (selected)",
         [this] {
             Ytor->EditEnergiinnehall->setText(QStringLiteral("12,5"));
             emit Ytor->EditEnergiinnehall->editingFinished();
             ASSERT_TRUE(Ytor->close()) << Boxes();
         },
         [this] {
             const GndType header = ReadPlanHeaderFile(plan_);
             return QString::number(header.Energiinnehall).toStdString() + " "
                    + QString::number(header.Verkningsgrad).toStdString();
         },
         "12.5 100"},
        {"products and prices: a price refused, the next line typed on",
         false,
         [this, prices] {
             prices();
             PrisForm->PriceGrid->SetSelectedIndex(3);
         },
         [](InputAhead &g) {
             g.Type("1x").Key(Qt::Key_Down).Type("2010012").Key(Qt::Key_Tab).Type("5");
         },
         nullptr,
         {ModalResult::Ok},
         {"Pris2 måste vara ett tal; decimaltecknet är komma."},
         true,
         [this] { return Cell(*PrisForm->PriceGrid, "TmSPeriod"); },
         "2010-011 Pris2",
         [this] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             ASSERT_TRUE(PrisForm->close()) << Boxes();
         },
         pricesStored,
         "2010-010 10.0 20.0, 2010-011 10.0 20.0"},
        {"products and prices: a line stored by Down from Pris2, the new line typed on",
         false,
         [this, prices] {
             prices();
             PrisForm->PriceGrid->SetSelectedIndex(3);
         },
         [](InputAhead &g) {
             g.Type("7").Key(Qt::Key_Down).Type("2010012").Key(Qt::Key_Tab).Type("5");
             g.Key(Qt::Key_Return);
         },
         nullptr,
         {ModalResult::Ok},
         {},
         false,
         [this] { return Cell(*PrisForm->PriceGrid, "TmSPeriod"); },
         "2010-012 Pris1",
         closePrices,
         pricesStored,
         "2010-010 10.0 20.0, 2010-011 10.0 7.0, 2010-012 5.0 7.0"},
        {"products and prices: a new line whose period the axis lacks",
         false,
         [this, prices] {
             prices();
             PrisForm->PriceGrid->SetSelectedIndex(1);
             QTest::keyClick(PrisForm->PriceGrid, Qt::Key_Down);
         },
         [](InputAhead &g) {
             g.Type("2099001").Key(Qt::Key_Down).Type("2010020").Key(Qt::Key_Tab).Type("5");
         },
         nullptr,
         {ModalResult::Ok},
         {"Denna tidpunkt är ej definierad!\nTidsaxeln går från 2010-001 till 2019-031."},
         true,
         [this] { return Cell(*PrisForm->PriceGrid, "TmSPeriod"); },
         "2099-001 Period",
         [this] {
             MastData->TbPris.Cancel();
             ASSERT_TRUE(PrisForm->close()) << Boxes();
         },
         pricesStored,
         "2010-010 10.0 20.0, 2010-011 10.0 20.0"},
        {"development times of a new lane crop, English: a warning while the next week is "
         "typed on",
         true,
         devTimes(false),
         typeRow("35\t\t14\t\t\t7"),
         nullptr,
         {ModalResult::Ok},
         {"The development time of 35 days for harvest week 2009-53 starts the batch in week "
          "2009-48, before the time axis begins (2010-01): no batch can be made for that "
          "harvest week.",
          "The crop NY has a development-time row without time in the gutters."},
         false,
         devTimesShown,
         "2010-01 Utv Utfall: 0",
         devTimesSettle,
         devRows("SELECT group_concat(TmSTPkt || ' ' || UtvTid || ' ' || UtvInnanRannor || ' ' "
                 "|| TidIGro || ' ' || TidIRannor, ', ') FROM (SELECT * FROM UtvTidRad ORDER BY "
                 "TmSTPkt LIMIT 3)"),
         "2009-53 35 14 0 21, 2010-01 7 0 0 7, 2010-02 0 0 0 0"},
        {"development times: Tab past the last week asks for a new week, Yes",
         false,
         devTimes(true),
         typeRow("21\t\t\t\t\t9"),
         nullptr,
         {ModalResult::Yes, ModalResult::Ok},
         {"Ska nya rader skapas?", "Kulturen NY har en utvecklingsrad utan tid i rännor."},
         false,
         devTimesShown,
         "2011-01 Utv Utfall: 0",
         devTimesSettle,
         devRows("SELECT group_concat(TmSTPkt || ' ' || UtvTid, ', ') FROM (SELECT * FROM "
                 "UtvTidRad ORDER BY TmSTPkt DESC LIMIT 2)"),
         "2011-01 9, 2010-52 21"},
        {"development times: Tab past the last week asks for a new week, No",
         false,
         devTimes(true),
         typeRow("21\t\t\t\t\t9"),
         nullptr,
         {ModalResult::No, ModalResult::Ok},
         {"Ska nya rader skapas?", "Kulturen NY har en utvecklingsrad utan tid i rännor."},
         true,
         devTimesShown,
         "2010-52 UtvTid",
         devTimesSettle,
         devRows("SELECT group_concat(TmSTPkt || ' ' || UtvTid, ', ') FROM (SELECT * FROM "
                 "UtvTidRad ORDER BY TmSTPkt DESC LIMIT 2)"),
         "2010-52 21, 2010-51 0"},
        {"lane planning grid: Ctrl+I typed on while a stored quantity's box comes up opens the "
         "new-batch dialog, which takes the keys typed for it",
         false,
         [this, laneGridAt] {
             // The dialogs show and wait for the keys, as on screen; one the
             // keys never reach is given up after a while.
             modalDriver_ = Dialog::SetModalDriver({});
             dialogWatch_ = std::make_unique<QObject>();
             QTimer::singleShot(20000, dialogWatch_.get(), [] {
                 if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
                     ADD_FAILURE() << "the dialog never got the keys typed for it";
                     dialog->PressButton(ModalResult::Cancel);
                 }
             });
             laneGridAt(2)();
         },
         [](InputAhead &g) {
             // The start week typed over the proposal, Return for it and
             // for the place.
             g.Type("900").Key(Qt::Key_Up).Key(Qt::Key_I, Qt::ControlModifier).Type("2010-001");
             g.Key(Qt::Key_Return).Key(Qt::Key_Return);
         },
         nullptr,
         {ModalResult::Ok},
         {tooFewGutters("2010-006", 5264, laneBatches),
          tooFewGutters("2010-001", 5264,
                        {"ROS B1 vecka 2010-006 – 2010-012",
                         "ROS 10005·10011 vecka 2010-006 – 2010-012",
                         "LIL B3 vecka 2010-006 – 2010-012", "LIL B4 vecka 2010-006 – 2010-012",
                         "ROS 10001·10005 vecka 2010-001 – 2010-005"}),
          "Omgången får det valda antalet: normalantalet kräver dagar i rännor från "
          "utvecklingstabellen."},
         false,
         laneGridShown,
         "5 Antal",
         [this, laneGridSettle] {
             Dialog::SetModalDriver(std::move(modalDriver_));
             dialogWatch_.reset();
             laneGridSettle();
         },
         batches,
         // The new batch, placed after the lanes' last batch as the place
         // dialog proposes (before, Return there placed it first), has the
         // quantity the dialog proposed; the grid's batches keep theirs.
         "1 ROS 1.0, 2 ROS 48.6, 3 LIL 1.08, 4 LIL 2.16, 5 ROS 1.0"},
        {"lane planning grid: a click on another batch as a quantity is refused, then the "
         "quantity typed anew",
         false,
         [this, laneGridAt] {
             MastData->ADOConn.execute(QStringLiteral("UPDATE Omg SET Antal = 8.64 WHERE Rnum = 2"));
             laneGridAt(2)();
         },
         [laneCell](InputAhead &g) {
             g.Type("-3").Key(Qt::Key_Return).Click(MarvoKultForm->DBGrid7->viewport(), laneCell(3));
         },
         [laneCell](InputAhead &g) {
             g.Click(MarvoKultForm->DBGrid7->viewport(), laneCell(1)).Type("99999999999");
             g.Key(Qt::Key_Return);
         },
         {ModalResult::Ok},
         {"Omgång ROS B2: Antal måste vara ett tal från 0 till 39 768 215 brickor.",
          "Omgång ROS B2: Antal måste vara ett tal från 0 till 39 768 215 brickor."},
         false,
         laneGridShown,
         "2 Antal",
         [this] {
             BoxesOnScreen yes(ModalResult::Yes);
             ASSERT_TRUE(MarvoKultForm->close());
         },
         [] { return Stored("SELECT Antal FROM Omg WHERE Rnum = 2"); },
         "8.64"},
        {"lane planning grid: the window manager asks to close the window while a stored "
         "quantity's box comes up",
         false,
         laneGrid,
         [](InputAhead &g) { g.Type("900").Key(Qt::Key_Up); },
         nullptr,
         {ModalResult::Ok},
         {tooFewGutters("2010-006", 5248, laneBatches)},
         false,
         [this] { return std::string(MarvoKultForm->isVisible() ? "open" : "closed"); },
         "closed",
         [] {},
         batches,
         "1 ROS 1.0, 2 ROS 2.0, 3 LIL 1.08, 4 LIL 48.6",
         [this] { QCoreApplication::postEvent(MarvoKultForm->windowHandle(), new QCloseEvent); },
         true},
        {"products and prices: a line typed into the empty price grid of a product",
         false,
         [this] {
             Menu("Prisform41");
             Activate(*PrisForm);
             MastData->TbProd.Locate(QStringLiteral("ProduktKod"), QStringLiteral("Q"));
             PrisForm->PriceGrid->setFocus();
         },
         [](InputAhead &g) {
             g.Type("2010-049").Key(Qt::Key_Tab).Type("18,50").Key(Qt::Key_Tab).Type("9");
             g.Key(Qt::Key_Return);
         },
         nullptr,
         {},
         {},
         false,
         [this] { return Cell(*PrisForm->PriceGrid, "TmSPeriod"); },
         "2010-049 Pris2",
         closePrices,
         [] {
             return Stored("SELECT group_concat(TmSPeriod || ' ' || Pris1 || ' ' || Pris2, ', ') "
                           "FROM Pris WHERE ProduktKod = 'Q'");
         },
         "2010-049 18.5 9.0"},
        escapeCase(
            "lane crop, its proposed code typed over",
            [this, placedLast] {
                Menu("Kulturdata2");
                Activate(*MarvoKultForm);
                TMarvoKultForm &f = *MarvoKultForm;
                f.PageControl1->SetActivePage(f.DevPage);
                const auto place = placedLast();
                f.DBNavigator1->Button(NavigateBtn::Insert)->click();
                // The window manager gives the window back once the place
                // is chosen.
                Activate(f);
                ASSERT_EQ(QApplication::focusWidget(), f.DBEdit1);
            },
            typeAndEscape("PER", 3),
            [] { return OpenOn(*MarvoKultForm, MarvoKultForm->Data.TbKlt, "IDK"); }, "open on NY",
            "SELECT (SELECT group_concat(IDK, ' ') FROM (SELECT IDK FROM Klt ORDER BY Rnum)) "
            "|| ', ' || (SELECT COUNT(*) FROM ArbRad) || ' ' || (SELECT COUNT(*) FROM Odl) || ' ' "
            "|| (SELECT COUNT(*) FROM UtvTid)",
            // The development-time header LIL got as its page was entered.
            "ROS LIL NY, 9 1 1",
            // The lane's area, worked out again without the crop.
            {tooFewGutters("2010-006", 604, laneBatches)}),
        escapeCase(
            "crop",
            [this, placedLast] {
                Menu("Kulturdata1");
                Activate(*KultForm);
                KultForm->Pages->SetActivePage(KultForm->TabSheet1);
                const auto place = placedLast();
                KultForm->DBNavigator1->Button(NavigateBtn::Insert)->click();
                Activate(*KultForm);
                ASSERT_EQ(QApplication::focusWidget(), KultForm->DBEdit1);
            },
            typeAndEscape("PER", 3), [] { return OpenOn(*KultForm, MastData->TbKlt, "IDK"); },
            "open on NY", "SELECT group_concat(IDK, ' ') FROM (SELECT IDK FROM Klt ORDER BY Rnum)",
            "ROS LIL NY"),
        escapeCase(
            "growing template",
            [this] {
                Menu("Kulturdata1");
                Activate(*KultForm);
                MastData->TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("LIL"));
                KultForm->Pages->SetActivePage(KultForm->TabSheet4);
                KultForm->TemplateProduct->setFocus();
            },
            typeAndEscape("P"), [] { return OpenOn(*KultForm, MastData->TbKlt, "IDK"); },
            "open on LIL",
            "SELECT group_concat(IDK, ' ') || ' ' || (SELECT COUNT(*) FROM OdlRad) FROM Odl",
            "ROS 3"),
        escapeCase(
            "price line",
            [this, prices] {
                prices();
                PrisForm->PriceGrid->SetSelectedIndex(1);
                QTest::keyClick(PrisForm->PriceGrid, Qt::Key_Down);
            },
            typeAndEscape("2010012"),
            [] { return OpenOn(*PrisForm, MastData->TbProd, "ProduktKod"); }, "open on P",
            "SELECT group_concat(TmSPeriod, ' ') FROM Pris", "2010-010 2010-011"),
        escapeCase(
            "house",
            [this] {
                Menu("Odlingsytor1");
                Activate(*Ytor);
                Ytor->DBGrid1->setFocus();
                MastData->TbHus.Last();
                QTest::keyClick(Ytor->DBGrid1, Qt::Key_Down);
            },
            typeAndEscape("C"), [] { return OpenOn(*Ytor, MastData->TbHus, "ID"); }, "open on B",
            "SELECT group_concat(ID, ' ') FROM Hus", "A B"),
    };
}

TEST_F(TypedAheadKeysTest, KeysTypedAheadOfABoxGoWhereTheyWereMeantOrNowhere)
{
    const std::vector<KeysCase> cases = Cases();
    for (const int delay : {10, 30, 80})
        for (const KeysCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.window << ", a key every " << delay << " ms");
            ResetPlan();
            GlobSettings.EngelskText = c.english;
            const FormatSettings formats =
                SetFormatSettings(FormatSettings::FromSystemLocale(c.english));
            c.open();
            const QPointer<QWidget> typedIn = QApplication::activeWindow();
            SetStatusText(QString());
            const FieldNoticesShown notices;
            InputAhead ahead;
            c.ahead(ahead);
            {
                BoxesOnScreen boxes(c.answers);
                boxes.AnswerWhen([&ahead] { return ahead.Done(); });
                if (c.whileCommandRuns)
                    boxes.WhileCommandRuns(c.whileCommandRuns);
                boxes.AnswerAfter(100);
                ASSERT_TRUE(ahead.Run(delay, 30000));
                ASSERT_TRUE(QTest::qWaitFor([&c, &typedIn] {
                    // A window manager gives the window back its activation
                    // once its dialogs are gone.
                    if (!QApplication::activeWindow() && typedIn && typedIn->isVisible())
                        QApplication::setActiveWindow(typedIn);
                    return !QApplication::activeModalWidget()
                           && (QApplication::focusWidget() || c.windowCloses);
                }));
                if (c.after) {
                    InputAhead after;
                    c.after(after);
                    ASSERT_TRUE(after.Run(delay, 30000));
                }
                EXPECT_EQ(boxes.Asked().join(" | ").toStdString(),
                          c.boxes.join(" | ").toStdString());
            }
            EXPECT_EQ(notices.ShownIn(typedIn, TypedAhead::DroppedText()), c.dropped);
            EXPECT_NE(StatusText(), TypedAhead::DroppedText())
                << "nothing at the foot of another window";
            EXPECT_EQ(c.shown(), c.expectShown);
            c.settle();
            EXPECT_EQ(c.stored(), c.expectStored);
            SetFormatSettings(formats);
            GlobSettings.EngelskText = false;
        }
}

} // namespace
} // namespace brumeo::test
