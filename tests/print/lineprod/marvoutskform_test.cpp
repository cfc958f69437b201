// The line-production printout menu: each button's dialog, Cancel starting
// nothing, OK starting its printout in preview with what was chosen, a
// failing printout reported, the product forecast's product, and the
// product dialog.

#include "print/marvoutskform.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "print/choicedialogs.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/support/modalscript.h"

#include <QComboBox>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

using test::LineProdPlan;

// The menu over a plan of days of 2011 with lanes 1 and 2, lane 2 the
// current one, and a batch.
struct MenuPlan : test::LineProdMenu {
    // Gnd makes lane 2 the current lane. The batch on lane 1 also adds crop SAL with 100 a tray.
    MenuPlan()
    {
        Lane(QStringLiteral("1"));
        Lane(QStringLiteral("2"));
        Gnd.AktHusGrupp = QStringLiteral("2");
        Batch("1", "SAL", "P1", "2011-031", "2011-075", 1.0);
    }
};

// The ten buttons in the menu's order, 1 to 9 and then the product
// overview as 10, so that no two share a number, in both languages.
TEST(LineProdPrintoutMenu, ListsItsButtonsOneToNineAndTheProductOverviewLast)
{
    const QStringList swedish{"1 - Kulturöversikt",
                              "2 - Produktionsprognos per vecka",
                              "3 - Skördeöversikt per bana",
                              "4 - Såddöversikt per bana",
                              "5 - Sålista per kultur",
                              "6 - Såddöversikt per produkt",
                              "7 - Planstatus",
                              "8 - Produktionsprognos per produkt",
                              "9 - Banutnyttjande",
                              "10 - Produktöversikt"};
    const QStringList english{"1 - Crop overview",
                              "2 - Production forecast per week",
                              "3 - Harvest overview per lane",
                              "4 - Sowing overview per lane",
                              "5 - Sowing list per crop",
                              "6 - Sowing overview per product",
                              "7 - Plan status",
                              "8 - Production forecast per product",
                              "9 - Lane utilisation",
                              "10 - Product overview"};
    for (const bool inEnglish : {false, true}) {
        // Set only while the menu is built and reset at once, which shows the button texts are
        // fixed at construction and keeps the rest of the run in Swedish.
        GlobSettings.EngelskText = inEnglish;
        TMarvoUtskForm menu;
        GlobSettings.EngelskText = false;
        QStringList shown;
        // Push buttons are collected in layout order; any other layout item is skipped.
        for (int i = 0; i < menu.layout()->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(menu.layout()->itemAt(i)->widget()))
                shown << b->text();
        EXPECT_EQ(shown, inEnglish ? english : swedish);
        EXPECT_EQ(shown.last(), menu.Button10->text());
    }
}

TEST(LineProdPrintoutMenu, CancelInADialogStartsNothingAndLeavesTheMenuOpen)
{
    MenuPlan f;
    // These six buttons open a dialog first. Buttons 1, 7, 8 and 10 are covered by other tests.
    for (QPushButton *b : {f.menu.Button2, f.menu.Button3, f.menu.Button4, f.menu.Button5,
                           f.menu.Button6, f.menu.Button9}) {
        test::ModalScript script;
        script.Press(ModalResult::Cancel);
        b->click();
        // Zero pending steps shows the dialog did open and took the scripted Cancel.
        EXPECT_EQ(script.PendingSteps(), 0) << b->text().toStdString();
        EXPECT_EQ(f.recorder->OpenCount(), 0) << b->text().toStdString();
        EXPECT_TRUE(f.menu.isVisible());
    }
    EXPECT_EQ(f.messages.Count(), 0);
}

TEST(LineProdPrintoutMenu, OkStartsThePrintoutInPreviewWithWhatWasChosen)
{
    const struct {
        // How to reach the button, what to set in the dialog it opens, and a title the printout
        // must contain.
        std::function<QPushButton *(TMarvoUtskForm &)> button;
        std::function<void(Dialog &)> choose;
        const char16_t *title;
    } cases[] = {
        {[](TMarvoUtskForm &m) { return m.Button4; },
         [](Dialog &d) {
             // A dialog of any other type makes dynamic_cast throw, which fails the test.
             auto &l = dynamic_cast<TVeckoBanValForm &>(d);
             EXPECT_EQ(l.ComboBox3->currentText(), QStringLiteral("2")) << "the current lane";
             l.ComboBox1->setCurrentText(QStringLiteral("2011-05"));
             l.ComboBox2->setCurrentText(QStringLiteral("2011-06"));
             l.ComboBox3->setCurrentText(QStringLiteral("1"));
         },
         u"Såddöversikt bana 1    2011-031 - 2011-044"},
        {[](TMarvoUtskForm &m) { return m.Button3; },
         [](Dialog &d) {
             // No lane is chosen here, so the title keeps the current lane, "bana 2".
             auto &l = dynamic_cast<TVeckoBanValForm &>(d);
             l.ComboBox1->setCurrentText(QStringLiteral("2011-10"));
             l.ComboBox2->setCurrentText(QStringLiteral("2011-11"));
         },
         u"Skördeöversikt bana 2    2011-065 - 2011-078"},
        {[](TMarvoUtskForm &m) { return m.Button5; },
         [](Dialog &d) {
             auto &w = dynamic_cast<TUtskrVeckoValEnForm &>(d);
             // The crop list shows only in the sowing list per crop; the product sowing list and
             // the week forecast hide it.
             EXPECT_TRUE(w.ListBox->isVisibleTo(&w));
             w.ComboBox1->setCurrentText(QStringLiteral("2011-05"));
             w.ListBox->setCurrentRow(3);
         },
         u"Sålista alla    vecka     2011-05"},
        {[](TMarvoUtskForm &m) { return m.Button6; },
         [](Dialog &d) {
             auto &w = dynamic_cast<TUtskrVeckoValEnForm &>(d);
             EXPECT_FALSE(w.ListBox->isVisibleTo(&w));
             w.ComboBox1->setCurrentText(QStringLiteral("2011-07"));
         },
         u"Sålista översikt vecka     2011-07"},
        {[](TMarvoUtskForm &m) { return m.Button2; },
         [](Dialog &d) {
             auto &w = dynamic_cast<TUtskrVeckoValEnForm &>(d);
             EXPECT_FALSE(w.ListBox->isVisibleTo(&w));
             w.ComboBox1->setCurrentText(QStringLiteral("2011-11"));
         },
         u"Produktionsprognos vecka 2011-11"},
        {[](TMarvoUtskForm &m) { return m.Button9; },
         [](Dialog &d) {
             auto &u = dynamic_cast<TBanUseValForm &>(d);
             u.ComboBox1->setCurrentText(QStringLiteral("2011-01"));
             u.ComboBox2->setCurrentText(QStringLiteral("2011-02"));
         },
         u"Banutnyttjande    2011-002 - 2011-015"},
    };
    for (const auto &c : cases) {
        MenuPlan f;
        test::ModalScript script;
        // One scripted step: make the choices, then press OK.
        script.Then([&](Dialog &d) {
            c.choose(d);
            d.PressButton(ModalResult::Ok);
        });
        c.button(f.menu)->click();
        const QString title = QString::fromUtf16(c.title);
        EXPECT_NE(f.recorder->FindText(title), nullptr) << title.toStdString();
        // The printout goes to preview, and nothing is sent to a printer.
        EXPECT_TRUE(f.recorder->PreviewShown());
        EXPECT_TRUE(f.recorder->PrintRequests().empty());
    }
}

// "2 - Produktionsprognos per vecka" prints the products harvested in the
// week chosen, in a plan of days and in a plan of weeks; a week without
// harvest prints nothing (no blank page) and says so.
TEST(LineProdPrintoutMenu, TheWeeksForecastPrintsItsHarvestOrNothing)
{
    const struct {
        int periodsPerYear;
        const char *week;
        bool printed;
    } cases[] = {{366, "2011-11", true}, {366, "2011-12", false}, {53, "2011-12", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.week);
        MenuPlan f;
        // Only the header's period count changes; the time axis stays the one laid for days.
        f.plan.Header().PeriodsPerYear = static_cast<std::uint16_t>(c.periodsPerYear);
        f.Product(QStringLiteral("P1"), 10, QStringLiteral("Krukad sallat"));
        f.Batch("1", "ROS", "P1", "2011-005", "2011-012", 2.0); // week 12 of a plan of weeks
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            dynamic_cast<TUtskrVeckoValEnForm &>(d).ComboBox1->setCurrentText(
                QString::fromLatin1(c.week));
            d.PressButton(ModalResult::Ok);
        });
        f.menu.Button2->click();
        EXPECT_EQ(script.PendingSteps(), 0);
        // Whether anything was printed is judged by whether a document was opened at all.
        EXPECT_EQ(f.recorder->OpenCount() > 0, c.printed);
        if (c.printed) {
            EXPECT_NE(f.recorder->FindText(QStringLiteral("Produktionsprognos vecka ") +
                                           QString::fromLatin1(c.week)),
                      nullptr);
            EXPECT_NE(f.recorder->FindText(QStringLiteral("Krukad sallat")), nullptr);
        }
        // The empty week reports exactly one message in place of a blank page.
        EXPECT_EQ(f.messages.Count(), c.printed ? 0 : 1);
    }
}

TEST(LineProdPrintoutMenu, ThePlanStatusAsksForItsDayAndPassesItsDayOfTheYear)
{
    MenuPlan f;
    QString caption;
    // The day chooser is replaced. Worked: 5 February is day 31 + 5 = 36, hence "2011-036" and "5
    // feb" in the title.
    f.menu.ChooseDay = [&](QDate &day, const QString &c) {
        caption = c;
        day = QDate(2011, 2, 5);
        return true;
    };
    f.menu.Button7->click();
    EXPECT_EQ(caption, QStringLiteral("Välj dag för kontroll att plan är gjord"));
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Planeringsstatus  2011-036     5 feb")), nullptr);

    MenuPlan g;
    // Returning false stands for Cancel in the day chooser.
    g.menu.ChooseDay = [](QDate &, const QString &) { return false; };
    g.menu.Button7->click();
    EXPECT_EQ(g.recorder->OpenCount(), 0) << "Cancel starts nothing";
}

TEST(LineProdPrintoutMenu, TheItemListsStartWithoutADialog)
{
    MenuPlan f;
    // No ModalScript is set up here: these two buttons print without opening a dialog.
    f.menu.Button1->click();
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Kulturöversikt    ")), nullptr);
    MenuPlan g;
    g.menu.Button10->click();
    EXPECT_NE(g.recorder->FindText(QStringLiteral("Produktöversikt    ")), nullptr);
}

TEST(LineProdPrintoutMenu, TheProductForecastStartsWithItsProductChosen)
{
    MenuPlan f;
    // The products are inserted in order P0 then P1, which makes P0 the first product.
    f.Product(QStringLiteral("P0"), 10);
    f.Product(QStringLiteral("P1"), 10);
    const struct {
        QString product, shown;
    } cases[] = {{QStringLiteral("P1"), QStringLiteral("P1")},
                 {QString(), QStringLiteral("P0")}}; // the menu's: the first product
    for (const auto &c : cases) {
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            auto &w = dynamic_cast<TUtskrVeckoValForm &>(d);
            EXPECT_EQ(w.ComboBox3->currentText(), c.shown);
            w.ComboBox1->setCurrentText(QStringLiteral("2011-10"));
            w.ComboBox2->setCurrentText(QStringLiteral("2011-11"));
            d.PressButton(ModalResult::Ok);
        });
        // Called directly, not through a menu button, with the product to preselect; an empty one
        // falls back to the first product.
        StartProductionForecastList(c.product);
        const QString title = QStringLiteral("Produktionsprognos ") + c.shown
                              + QStringLiteral("    2011-065 - 2011-078");
        EXPECT_NE(f.recorder->FindText(title), nullptr) << title.toStdString();
        // The document is closed before the next case opens its own.
        f.form->VPEngine1.CloseDoc();
    }
}

TEST(LineProdPrintoutMenu, AFailingPrintoutIsReportedAndItsDocumentClosed)
{
    MenuPlan f;
    // With its VeckoProd table gone, the week forecast fails once its document is already open.
    f.plan.Conn().execute(QStringLiteral("DROP TABLE VeckoProd"));
    test::ModalScript script;
    script.Then([](Dialog &d) {
        dynamic_cast<TUtskrVeckoValEnForm &>(d).ComboBox1->setCurrentText(QStringLiteral("2011-11"));
        d.PressButton(ModalResult::Ok);
    });
    f.menu.Button2->click();
    EXPECT_EQ(f.messages.Count(), 1);
    EXPECT_EQ(f.recorder->OpenCount(), 1);
    EXPECT_EQ(f.recorder->CloseCount(), 1);
    // The failed document is closed exactly once, and the engine is left closed.
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
}

TEST(LineProdPrintoutMenu, TheProductDialogClosesWithTheMenu)
{
    MenuPlan f;
    // The product dialog opens with no modal step, so it stays open beside the menu.
    f.menu.Button8->click();
    EXPECT_TRUE(f.product.isVisible());
    f.menu.Button8->click(); // already open: only brought up again
    EXPECT_TRUE(f.product.isVisible());
    // Closing the menu also hides the product dialog, and no document was ever opened.
    EXPECT_TRUE(f.menu.CloseForm());
    EXPECT_FALSE(f.product.isVisible());
    EXPECT_EQ(f.recorder->OpenCount(), 0);
}

} // namespace
} // namespace brumeo
