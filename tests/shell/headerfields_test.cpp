// Every text and number of the plan header that a window lets the grower
// type: a tab or a line break (as a copy from a spreadsheet brings them) is
// refused where it is typed, with a message, and the stored value stays;
// the longest text is stored whole and a longer one cut to the field; and
// whatever the window writes is a header that opens again.
#include "core/db/maindatamodule.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "economy/budsetform.h"
#include "lp/lpinst.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/maskedit.h"
#include "shell/calcheadingsform.h"
#include "shell/housegroupform.h"
#include "shell/housesform.h"
#include "shell/settingsform.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/windowvisit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>

namespace brumeo {
namespace {

class HeaderFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 200);
        Gnd.TomYtaFrom = Gnd.PlanStart;
        Gnd.PlanLength = 52;
        Gnd.ScreenPeriods = 80;
        Gnd.MaxKulturLangd = 60;
        Gnd.XSkala = 4;
        Gnd.RanteManader = 12;
        Gnd.RanteManad = 1;
        plan.WriteHeader();
    }
    // The messages shown, one a line.
    std::string Shown() const
    {
        QStringList texts;
        for (const auto &m : messages.Shown())
            texts << m.text;
        return texts.join(u'\n').toStdString();
    }
    // The header as the file holds it; a header the reader refuses fails
    // the test.
    GndType Written()
    {
        try {
            return ReadPlanHeaderFile(plan.HeaderPath());
        } catch (const FileError &e) {
            ADD_FAILURE() << e.message().toStdString();
            return GndType{};
        }
    }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

// Types Text into the field of a new window the way the grower leaves it,
// then lets the window write the header as it does (closing, "Spara").
using TypeIn = std::function<void(const QString &Text)>;

template <class Control> TypeIn InSettings(Control *TSettingsForm::*control)
{
    return [control](const QString &text) {
        TSettingsForm form;
        form.show();
        form.LoadControls();
        Control *field = form.*control;
        if constexpr (std::is_same_v<Control, QComboBox>)
            field->setEditText(text);
        else
            field->setText(text);
        form.CloseForm();
        form.hide();
    };
}

TypeIn InHeatingSettings(QLineEdit *TYtor::*edit)
{
    return [edit](const QString &text) {
        TYtor houses;
        houses.show();
        (houses.*edit)->setText(text);
        emit(houses.*edit)->editingFinished();
        houses.CloseForm();
    };
}

TypeIn InHeadings(int column)
{
    return [column](const QString &text) {
        TRubForm headings;
        headings.show();
        headings.ShowHeadings();
        headings.StringGrid1->item(0, column)->setText(text); // heading row 1
        headings.SaveClick();
    };
}

TEST_F(HeaderFieldsTest, TextsWithATabOrALineBreakAreRefusedAndTheLongestIsStoredWhole)
{
    const struct {
        const char *field;
        int capacity;
        TypeIn type;
        std::function<QString(const GndType &)> stored;
        bool asksOnClose = false; // a refusal on closing asks: mend (OK) or Avbryt
    } fields[] = {
        {"Företagsnamn", 40, InSettings(&TSettingsForm::Edit10),
         [](const GndType &g) { return g.Foretagsnamn.str(); }, true},
        {"Valutabeteckning", 3, InSettings(&TSettingsForm::Edit9),
         [](const GndType &g) { return g.Valuta.str(); }, true},
        {"BildMapp", 80, InSettings(&TSettingsForm::Edit1),
         [](const GndType &g) { return g.BildMapp.str(); }, true},
        {"Temperaturfil", 20, InSettings(&TSettingsForm::ComboBox6),
         [](const GndType &g) { return g.Temperaturfil.str(); }, true},
        {"Tid på knapp 1", 20, InSettings(&TSettingsForm::ComboBox4),
         [](const GndType &g) { return g.TidKnapp1.str(); }, true},
        {"Tid på knapp 2", 10, InSettings(&TSettingsForm::ComboBox5),
         [](const GndType &g) { return g.TidKnapp2.str(); }, true},
        {"Bränsletyp", 8, InHeatingSettings(&TYtor::EditBransletyp),
         [](const GndType &g) { return g.Bransletyp.str(); }},
        {"Bränsleenhet", 4, InHeatingSettings(&TYtor::EditBransleenhet),
         [](const GndType &g) { return g.Bransleenhet.str(); }},
        {"CO2-enhet", 4, InHeatingSettings(&TYtor::EditCO2Enhet),
         [](const GndType &g) { return g.CO2Enhet.str(); }},
        {"Namn på rad 1", 28, InHeadings(2),
         [](const GndType &g) { return g.KalkRubNamn[1].str(); }},
        {"Kontonr på rad 1", 8, InHeadings(3),
         [](const GndType &g) { return g.KalkRubKonto[1].str(); }},
        {"Del1 på rad 1", 10, InHeadings(4),
         [](const GndType &g) { return g.KalkRubDel1[1].str(); }},
        {"Del2 på rad 1", 10, InHeadings(5),
         [](const GndType &g) { return g.KalkRubDel2[1].str(); }},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        const QString longest(f.capacity, QChar(u'Ö'));
        const struct {
            QString typed;
            QString stored; // null: refused, the stored text stays
        } texts[] = {
            {QStringLiteral("\tGröna Hus AB"), QString()}, {QStringLiteral("G\nH"), QString()},
            {QStringLiteral("kr\r\n"), QString()},         {longest, longest},
            {longest + QStringLiteral("ABC"), longest},
        };
        // The settings window's plain edits refuse a text wider than the
        // field, naming the width (checked before the other rules).
        const bool widthChecked = QStringList{"Företagsnamn", "Valutabeteckning", "BildMapp"}
                                      .contains(QString::fromUtf8(f.field));
        for (const auto &t : texts) {
            SCOPED_TRACE(t.typed.toStdString());
            const QString before = f.stored(Written());
            messages.Clear();
            // (A control character is told first, whatever the width.)
            const bool wide = widthChecked && t.typed.size() > f.capacity
                              && !t.typed.contains(u'\t') && !t.typed.contains(u'\n')
                              && !t.typed.contains(u'\r');
            if ((t.stored.isNull() || wide) && f.asksOnClose)
                messages.Answer(ModalResult::Ok);
            f.type(t.typed);
            const GndType written = Written();
            if (wide) {
                ASSERT_EQ(messages.Count(), 1) << Shown();
                EXPECT_TRUE(messages.Last().text.contains(
                    QStringLiteral(" får vara högst %1 tecken lång").arg(f.capacity)))
                    << Shown();
                EXPECT_EQ(f.stored(written), before);
            } else if (t.stored.isNull()) {
                ASSERT_EQ(messages.Count(), 1) << Shown();
                EXPECT_TRUE(messages.Last().text.startsWith(
                    QString::fromUtf8(f.field) + QStringLiteral(" har ett styrtecken (")))
                    << Shown();
                EXPECT_EQ(f.stored(written), before);
            } else {
                EXPECT_EQ(messages.Count(), 0) << Shown();
                EXPECT_EQ(f.stored(written), t.stored);
            }
        }
    }
}

TEST_F(HeaderFieldsTest, NumbersOutsideTheHeadersRangesAreRefusedWhereTyped)
{
    const struct {
        const char *what;
        TypeIn type;
        std::function<double(const GndType &)> stored;
        const char *typed;
        double storedAfter; // NaN: refused, the value stays
        bool asksOnClose = false; // a refusal on closing asks: mend (OK) or Avbryt
    } cases[] = {
        {"latitude", InSettings(&TSettingsForm::Latitud),
         [](const GndType &g) { return g.Latitud; }, "91", std::nan(""), true},
        {"latitude", InSettings(&TSettingsForm::Latitud),
         [](const GndType &g) { return g.Latitud; }, "-90", -90, true},
        {"longitude", InSettings(&TSettingsForm::Longitud),
         [](const GndType &g) { return g.Longitud; }, "180,5", std::nan(""), true},
        {"interest", InSettings(&TSettingsForm::Edit8), [](const GndType &g) { return g.Ranta; },
         "10000000000000000", std::nan(""), true},
        {"interest", InSettings(&TSettingsForm::Edit8), [](const GndType &g) { return g.Ranta; },
         "4,5", 4.5, true},
        {"energy content", InHeatingSettings(&TYtor::EditEnergiinnehall),
         [](const GndType &g) { return g.Energiinnehall; }, "2000000000000000", std::nan("")},
        {"tax rate",
         [](const QString &text) {
             TBudSetForm settings;
             settings.show();
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(&settings, &activate);
             settings.Edit12->setText(text);
             settings.CloseForm();
         },
         [](const GndType &g) { return g.ASkattesats; }, "-100000000000000000000", std::nan("")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.typed);
        const double before = c.stored(Written());
        messages.Clear();
        if (std::isnan(c.storedAfter) && c.asksOnClose)
            messages.Answer(ModalResult::Ok);
        c.type(QString::fromLatin1(c.typed));
        if (std::isnan(c.storedAfter)) {
            ASSERT_EQ(messages.Count(), 1) << Shown();
            EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("måste vara mellan")))
                << Shown();
            EXPECT_EQ(c.stored(Written()), before);
        } else {
            EXPECT_EQ(c.stored(Written()), c.storedAfter);
        }
    }
}

using test::ComeBack;

// Types Text over what a field holds, as the keyboard does; a check box is
// clicked instead.
void TypeInto(QWidget &Field, const QString &Text)
{
    if (auto *box = qobject_cast<QCheckBox *>(&Field)) {
        box->click();
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(&Field);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(&Field);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, Text);
}

QString EntryOf(QWidget &Field)
{
    if (auto *mask = qobject_cast<MaskEdit *>(&Field))
        return mask->Value().trimmed();
    if (auto *edit = qobject_cast<QLineEdit *>(&Field))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(&Field))
        return combo->currentText();
    if (auto *box = qobject_cast<QCheckBox *>(&Field))
        return box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    return {};
}

// A field typed into and not yet left keeps what was typed when the grower
// comes back to its window after a visit to another, in which the header
// changed (another window stored a setting, a batch marked the budget
// due); the fields not typed into show the change.
TEST_F(HeaderFieldsTest, WhatIsTypedStaysThroughAVisitToAnotherWindow)
{
    plan.Mast().TbHusGr.Open();
    plan.Mast().TbHusGHus.Open();
    TSettingsForm settings;
    THusGruppForm groups;
    const auto shownButton = [&settings] { return settings.ComboBox4->currentText(); };
    const auto laneButton = [&groups] { return groups.Button3->text(); };
    const struct {
        const char *what;
        Form &window;
        QWidget *field;
        const char *typed;
        // A field of the window not typed into: it shows the quick
        // button's period changed elsewhere.
        std::function<QString()> changeShown;
    } cases[] = {
        {"Företagsnamn", settings, settings.Edit10, "Plantskolan AB", shownButton},
        {"Maximal kulturlängd", settings, settings.MaskEdit4, "63", shownButton},
        {"Bränsle till tomma ytor fr.o.m", settings, settings.ComboBox2, "2011-030", shownButton},
        {"Linjeproduktion", settings, settings.CheckBox1, "", shownButton},
        {"Latitud", settings, settings.Latitud, "55,7", shownButton},
        {"Första planeringsperiod (lanes)", groups, groups.ComboBox2, "2011-030", laneButton},
        {"Antal perioder (lanes)", groups, groups.MaskEdit1, "60", laneButton},
    };
    int week = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.window.show();
        QWidget &typedInto = *c.field;
        TypeInto(typedInto, QString::fromUtf8(c.typed));
        const QString typed = EntryOf(typedInto);
        // Elsewhere: another quick-button period stored, the budget marked due.
        const QString period = QStringLiteral("2011-0%1").arg(++week);
        Gnd.TidKnapp1 = period;
        SetCalcFlag(7);
        WritePlanHeader();
        ComeBack(c.window);
        EXPECT_EQ(EntryOf(typedInto), typed);
        EXPECT_EQ(c.changeShown(), period);
        c.window.hide();
    }
}

// What a header window takes as a field is left (a box clicked, a choice
// made) stays stored when a command reads the plan again before the window
// closes (a printout, the area planning, the LP export, another window's
// reload): the header holds it at once, the window shows it when the
// grower comes back, and its close keeps it.
TEST_F(HeaderFieldsTest, WhatAWindowStoredIsReadBackByAReloadOfThePlan)
{
    plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 80, .YtaB = 100});
    plan.Mast().TbHusGr.Open();
    plan.Mast().TbHusGHus.Open();
    TSettingsForm settings;
    TYtor houses;
    THusGruppForm groups;
    TLPinst lp;
    // Types Text into a field of the active window and leaves it for the
    // next; the field's page is shown first.
    const auto leaveTyped = [](Form &window, QWidget *field, const char *text, QWidget *next) {
        return [&window, field, text, next] {
            if (auto *pages = window.findChild<PageControl *>())
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->widget(i)->isAncestorOf(field))
                        pages->SetActivePage(pages->widget(i));
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            field->setFocus();
            TypeInto(*field, QString::fromUtf8(text));
            next->setFocus();
        };
    };
    const auto inSettings = [&](QWidget *field, const char *text, QWidget *next) {
        return leaveTyped(settings, field, text, next);
    };
    const struct {
        const char *what;
        Form &window;
        std::function<void()> store; // the field typed and left
        std::function<bool()> stored;
        std::function<QString()> shown;
    } cases[] = {
        {"Företagsnamn", settings, inSettings(settings.Edit10, "Plantskolan AB", settings.MaskEdit2),
         [] { return Gnd.Foretagsnamn.str() == QStringLiteral("Plantskolan AB"); },
         [&settings] { return settings.Edit10->text(); }},
        {"Maximal kulturlängd", settings, inSettings(settings.MaskEdit4, "63", settings.Edit10),
         [] { return Gnd.MaxKulturLangd == 63; },
         [&settings] { return settings.MaskEdit4->Value().trimmed(); }},
        {"Bränsle till tomma ytor fr.o.m", settings,
         inSettings(settings.ComboBox2, "2011-030", settings.Edit10),
         [] { return PeriodCodeToText(Gnd.TomYtaFrom) == QStringLiteral("2011-030"); },
         [&settings] { return settings.ComboBox2->currentText(); }},
        {"Latitud", settings, inSettings(settings.Latitud, "55,7", settings.Longitud),
         [] { return std::fabs(Gnd.Latitud - 55.7) < 1e-9; },
         [&settings] { return settings.Latitud->text(); }},
        {"Tid på knapp 1", settings, inSettings(settings.ComboBox4, "2011-020", settings.ComboBox5),
         [] { return Gnd.TidKnapp1.str() == QStringLiteral("2011-020"); },
         [&settings] { return settings.ComboBox4->currentText(); }},
        {"Jämförelseperiod", settings,
         [&settings] { settings.ComparisonGroup->button(365)->click(); },
         [] { return Gnd.ComparisonDays == 365; },
         [&settings] { return settings.Label33->text(); }},
        {"Straffpris hela ytan", lp, leaveTyped(lp, lp.Edit[0], "5", lp.Edit[1]),
         [] { return Gnd.Straffpris[0] == 5; }, [&lp] { return lp.Edit[0]->text(); }},
        {"Ska slaskytor användas", lp, [&lp] { lp.CheckBox[6]->click(); },
         [] { return Gnd.LPVal[6]; }, [&lp] { return lp.CheckBox[6]->text(); }},
        {"Bränsletyp", houses,
         [&houses] {
             houses.EditBransletyp->setText(QStringLiteral("Pellets"));
             emit houses.EditBransletyp->editingFinished();
         },
         [] { return Gnd.Bransletyp.str() == QStringLiteral("Pellets"); },
         [&houses] { return houses.EditBransletyp->text(); }},
        {"budget due after the houses' means", houses,
         [&houses] {
             ClearCalcFlag(7);
             WritePlanHeader();
             houses.CalcHusMedel();
         },
         [] { return IsCalcFlag(7) && Gnd.TotBruttoYta == 100; },
         [&houses] { return houses.MeanBruttoNetto->text(); }},
        {"Antal perioder (lanes)", groups,
         [&groups] {
             groups.MaskEdit1->SetValue(QStringLiteral("60"));
             groups.MaskEdit1Exit();
         },
         [] { return Gnd.PlanLength == 60; },
         [&groups] { return groups.MaskEdit1->Value().trimmed(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.window.show();
        c.store();
        ASSERT_TRUE(c.stored());
        const QString shown = c.shown();
        ReadPlanHeader(); // as a printout reads the plan again
        EXPECT_TRUE(c.stored());
        ComeBack(c.window);
        EXPECT_EQ(c.shown(), shown);
        c.window.CloseForm();
        c.window.hide();
        ReadPlanHeader();
        EXPECT_TRUE(c.stored());
    }
    EXPECT_EQ(messages.Count(), 0) << Shown();
}

// A number stored with more decimals than its field shows (a place taken
// from the system settings, a price typed with three decimals) stays as
// stored when the grower passes through its field and closes the window:
// the field shows it rounded, and storing what it shows changed 55,605 into
// 55,6 without a word. A number typed into the field is stored as typed.
TEST_F(HeaderFieldsTest, ANumberPassedThroughKeepsTheDecimalsItsFieldDoesNotShow)
{
    TSettingsForm settings;
    TLPinst lp;
    const struct {
        const char *what;
        Form &window;
        QLineEdit *field;
        QWidget *next;
        double &value;
        double stored;
        const char *typed; // empty: passed through
        double storedAfter;
    } cases[] = {
        {"Latitud", settings, settings.Latitud, settings.Longitud, Gnd.Latitud, 55.605, "", 55.605},
        {"Longitud", settings, settings.Longitud, settings.Latitud, Gnd.Longitud, 13.25, "", 13.25},
        {"TB-krav krukväxter", settings, settings.Edit3, settings.Edit4, Gnd.TBKrav[0], 12.345, "",
         12.345},
        {"Ränta", settings, settings.Edit8, settings.Edit9, Gnd.Ranta, 4.25, "", 4.25},
        {"Normal kulturbeläggning", settings, settings.Edit11, settings.Edit8, Gnd.NormBelaggning,
         300.5, "", 300.5},
        {"Ränta typed", settings, settings.Edit8, settings.Edit9, Gnd.Ranta, 4.25, "4,3", 4.3},
        {"Straffpris hela ytan", lp, lp.Edit[0], lp.Edit[1], Gnd.Straffpris[0], 5.005, "", 5.005},
        {"Straffpris typed", lp, lp.Edit[0], lp.Edit[1], Gnd.Straffpris[0], 5.005, "5,01", 5.01},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.value = c.stored;
        WritePlanHeader();
        c.window.show();
        c.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&c.window));
        if (auto *pages = c.window.findChild<PageControl *>())
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(c.field))
                    pages->SetActivePage(pages->widget(i));
        c.field->setFocus();
        if (*c.typed)
            TypeInto(*c.field, QString::fromLatin1(c.typed));
        c.next->setFocus();
        c.window.CloseForm();
        c.window.hide();
        ReadPlanHeader();
        EXPECT_EQ(c.value, c.storedAfter);
    }
    EXPECT_EQ(messages.Count(), 0) << Shown();
}

} // namespace
} // namespace brumeo
