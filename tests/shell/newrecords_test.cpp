// New records in the installed program as a grower makes them: the first
// key typed into an empty page makes the record with that key in it, and a
// new record the rules refuse and the grower gives up leaves nothing behind.

#include "crops/orderdialog.h"
#include "devplan/devkultform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "shell/priceform.h"
#include "tests/shell/cropwindowfixture.h"
#include "tests/support/inputahead.h"
#include "tests/support/modalscript.h"

#include <QApplication>
#include <QLineEdit>

#include <functional>

namespace brumeo::test {
namespace {

class NewRecordsTest : public CropWindowTest {
protected:
    void TearDown() override
    {
        for (Form *form : std::initializer_list<Form *>{PrisForm.Made(), MarvoKultForm.Made()})
            if (form)
                form->hide();
        CropWindowTest::TearDown();
    }
    static QString Text(const QString &Sql)
    {
        return MastData->ADOConn.queryValue(Sql).toString().trimmed();
    }
    static void Escape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }
};

// An empty template page: a click into Produkt and "PEL12" typed at typing
// speed make the template with PEL12 as its product (the template rows
// with it), nothing is asked, and every key stays in Produkt; in both
// languages.
TEST_F(NewRecordsTest, TheFirstKeyIntoAnEmptyTemplateMakesItWithTheKeyInIt)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Swedish");
        GlobSettings.EngelskText = english;
        WriteGlobSettings();
        Restart();
        MenuNewPlan(english ? QStringLiteral("Pattern.teu") : QStringLiteral("Mall.teu"));
        StoreCrop();
        ShowCropForm(&TKultForm::TabSheet4);
        messages_->Clear();
        ASSERT_EQ(MastData->TbOdl.RecordCount(), 0);
        DbEdit *product = KultForm->TemplateProduct;
        QTest::mouseClick(product, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(product->hasFocus());
        InputAhead grower;
        grower.Type(QStringLiteral("PEL12"));
        ASSERT_TRUE(grower.Run(30));
        EXPECT_TRUE(product->hasFocus());
        EXPECT_EQ(product->text(), QStringLiteral("PEL12"));
        EXPECT_EQ(messages_->Count(), 0) << Boxes();
        QTest::keyClick(product, Qt::Key_Tab);
        EXPECT_TRUE(CloseStoring(*KultForm));
        EXPECT_EQ(messages_->Count(), 1) << Boxes(); // the question alone
        EXPECT_EQ(Text(QStringLiteral("SELECT IDP || '/' || Start || '/' || Slut FROM Odl "
                                      "WHERE IDK = 'ROS'")),
                  QStringLiteral("PEL12/0/0"));
        EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM OdlRad WHERE IDK = 'ROS'")),
                  QStringLiteral("3"));
    }
}

// The same in a lane's crop window, where the template's product stands on
// the crop page.
TEST_F(NewRecordsTest, TheFirstKeyIntoALaneCropsEmptyTemplateMakesItWithTheKeyInIt)
{
    MenuNewPlan(QStringLiteral("Bana.teu"));
    LaneThreeWithCrop(QStringLiteral("ÄRT"), QStringLiteral("Ärter"));
    Connection &db = MastData->ADOConn;
    for (int r = 1; r <= 2; ++r)
        db.execute(QStringLiteral("INSERT INTO ArbRad (HGrupp, IDK, RadNr, Mom) "
                                  "VALUES ('3', 'ÄRT', ?, 'Rad')"),
                   {r});
    Menu("Kulturdata2");
    TDevKultForm *lane = MarvoKultForm.Made();
    ASSERT_TRUE(lane && lane->isVisible());
    QApplication::setActiveWindow(lane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(lane));
    messages_->Clear(); // the lane's missing nursery, told on opening
    lane->PageControl1->SetActivePage(lane->CropPage);
    DbEdit *product = nullptr;
    for (DbEdit *edit : lane->CropPage->findChildren<DbEdit *>())
        if (edit->GetField() && edit->GetField()->FieldName() == QStringLiteral("IDP"))
            product = edit;
    ASSERT_NE(product, nullptr);
    ASSERT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM Odl")), QStringLiteral("0"));
    QTest::mouseClick(product, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(product->hasFocus());
    InputAhead grower;
    grower.Type(QStringLiteral("PEL12"));
    ASSERT_TRUE(grower.Run(30));
    EXPECT_TRUE(product->hasFocus());
    EXPECT_EQ(product->text(), QStringLiteral("PEL12"));
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
    QTest::keyClick(product, Qt::Key_Tab);
    EXPECT_TRUE(SettleOpenEdits());
    EXPECT_EQ(Text(QStringLiteral("SELECT IDP FROM Odl WHERE IDK = 'ÄRT'")), QStringLiteral("PEL12"));
    EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM OdlRad WHERE IDK = 'ÄRT'")),
              QStringLiteral("2"));
    lane->hide();
    Gnd.Linjeproduktion = false;
}

// A new record of each kind the grower types, the rules refuse and the
// grower gives up (by Escape, or by No when the next command asks to store
// the changes): nothing of it is left in its table, and the next command
// asks nothing about unsaved changes.
TEST_F(NewRecordsTest, ARefusedNewRecordGivenUpLeavesNothingBehind)
{
    Connection *db = nullptr;
    const auto execute = [&db](const char *Sql, const SqlParams &Params = {}) {
        db->execute(QString::fromUtf8(Sql), Params);
    };
    const auto pressLast = [](ModalScript &Script) {
        Script.Then([](Dialog &d) { static_cast<OrderDialog &>(d).ButtonLastClick(); });
    };
    const auto laneSeed = [&] {
        Gnd.Linjeproduktion = true;
        Gnd.AktHusGrupp = QStringLiteral("3");
        execute("INSERT INTO HusGrupp (ID, Namn) VALUES ('3', 'Bana 3')");
        execute("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) VALUES (1, '3', "
                "'äRT', 'Ärter', 0, 1)");
    };
    const auto laneMake = [&, this] {
        Menu("Kulturdata2");
        TDevKultForm *lane = MarvoKultForm.Made();
        ASSERT_TRUE(lane && lane->isVisible());
        QApplication::setActiveWindow(lane);
        ASSERT_TRUE(QTest::qWaitForWindowActive(lane));
        ModalScript place;
        pressLast(place);
        lane->DBNavigator1->Button(NavigateBtn::Insert)->click();
        ASSERT_EQ(QApplication::focusWidget(), lane->DBEdit1);
        ASSERT_EQ(lane->DBEdit1->text(), QStringLiteral("NY"));
        TypeText(QStringLiteral("ärt"));
        QTest::keyClick(lane->DBEdit1, Qt::Key_Tab);
    };
    const struct Kind {
        const char *name;
        std::function<void()> seed;
        // Opens the window and types the new record with a value the rules
        // refuse.
        std::function<void()> make;
        const char *refusal;
        // Escapes that give it up (one more where a refused text or an open
        // cell takes the first); 0: No to the next command's question.
        int escapes;
    } kinds[] = {
        {"crop",
         [&] {
             execute("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn, Sista, KulturTyp) VALUES (1, '0', "
                     "'ÄRT', 'Ärter', 0, 1)");
         },
         [&, this] {
             ShowCropForm(&TKultForm::TabSheet1);
             ModalScript place;
             pressLast(place);
             KultForm->DBNavigator1->Button(NavigateBtn::Insert)->click();
             ASSERT_EQ(QApplication::focusWidget(), KultForm->DBEdit1);
             TypeText(QStringLiteral("ärt"));
             KultForm->DBNavigator1->Button(NavigateBtn::Post)->click();
         },
         "Kulturkoden ärt finns redan i husgruppen.", 1},
        {"lane crop", laneSeed, laneMake,
         "Kulturkoden ärt finns redan i banan!", 2},
        {"lane crop, No to storing it", laneSeed, laneMake, "Kulturkoden ärt finns redan i banan!",
         0},
        {"house", [] {},
         [this] {
             Menu("Odlingsytor1");
             ASSERT_TRUE(QTest::qWaitForWindowActive(Ytor, 2000));
             DbGrid *grid = Ytor->DBGrid1;
             grid->setFocus();
             QTest::keyClick(grid, Qt::Key_Down);
             // A name without the house's code.
             grid->setCurrentIndex(
                 grid->model()->index(grid->currentIndex().row(), grid->ColumnOf("Namn")));
             TypeText(QStringLiteral("Ny"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             Ytor->DBNavigator1->Button(NavigateBtn::Post)->click();
         },
         "HusID måste anges", 2},
        {"price row",
         [&] {
             execute("INSERT INTO Produkter (ProduktKod) VALUES ('P')");
             execute("INSERT INTO Pris (ProduktKod, TmSPeriod, Pris1, Pris2) VALUES ('P', ?, 1, 1)",
                     {TimeAxis[PeriodCodeToIndex(Gnd.PlanStart)].TmSW});
         },
         [this] {
             Menu("Prisform41");
             TPrisForm *prices = PrisForm.Made();
             ASSERT_TRUE(prices && prices->isVisible());
             QApplication::setActiveWindow(prices);
             ASSERT_TRUE(QTest::qWaitForWindowActive(prices));
             DbGrid *grid = prices->PriceGrid;
             grid->setFocus();
             QTest::keyClick(grid, Qt::Key_Down);
             TypeText(QStringLiteral("2099001"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             prices->DBNavigator1->Button(NavigateBtn::Post)->click();
         },
         "Denna tidpunkt är ej definierad!", 1},
        {"template", [] { StoreCrop(); },
         [this] {
             ShowCropForm(&TKultForm::TabSheet4);
             KultForm->TemplateProduct->setFocus();
             TypeText(QStringLiteral("P"));
             ASSERT_EQ(MastData->TbOdl.State(), DatasetState::Edit);
             KultForm->TemplateHouseRow[0]->setFocus();
             TypeText(QStringLiteral("Q"));
             QTest::keyClick(KultForm->TemplateHouseRow[0], Qt::Key_Tab);
         },
         "Okänt hus", 2},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        MenuNewPlan(QStringLiteral("Ny%1.teu").arg(&kind - kinds));
        db = &MastData->ADOConn;
        execute("INSERT INTO Hus (Nr, ID) VALUES (1, 'A')");
        kind.seed();
        // The record and every row made with it.
        const auto rows = [this] {
            QStringList counts;
            for (const char *table : {"Klt", "ArbRad", "Odl", "OdlRad", "UtvTid", "Hus", "Pris"})
                counts << QStringLiteral("%1 %2")
                              .arg(QLatin1String(table))
                              .arg(Rows(QString::fromLatin1(table)));
            return counts.join(QLatin1String(", "));
        };
        const QString before = rows();
        messages_->Clear();
        kind.make();
        ASSERT_GE(messages_->Count(), 1) << "refused";
        EXPECT_TRUE(messages_->Last().text.startsWith(QString::fromUtf8(kind.refusal))) << Boxes();
        for (int i = 0; i < kind.escapes; ++i)
            Escape();
        if (kind.escapes == 0) {
            messages_->Answer(ModalResult::No);
            EXPECT_TRUE(SettleOpenEdits());
            EXPECT_TRUE(messages_->Last().text.contains(QStringLiteral("inte är sparade")))
                << Boxes();
        }
        EXPECT_EQ(rows(), before) << Boxes();
        messages_->Clear();
        EXPECT_TRUE(SettleOpenEdits());
        EXPECT_EQ(messages_->Count(), 0) << Boxes();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != MainForm && window->isVisible())
                window->hide();
        Menu("CloseDBMenuChoice");
        Gnd.Linjeproduktion = false;
    }
}

} // namespace
} // namespace brumeo::test
