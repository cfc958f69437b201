// The dialogs of the crop copy, the fetch from another lane and the copies
// to other lanes, driven through their controls as a grower does.
#include "tests/devplan/twolane_fixture.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "devplan/areafields.h"
#include "devplan/hamtaomgform.h"
#include "devplan/kltcopylpform.h"
#include "devplan/kopieratillform.h"
#include "platform/ui/numericfield.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <functional>
#include <set>

namespace brumeo {
namespace {

using test::ColumnTexts;

class LaneDialogTest : public test::TwoLanePlanTest {
protected:
    // Lane 02's nursery 2B and gutter house 2R with their spill houses.
    void AddLane02Houses()
    {
        using test::HouseSpec;
        for (const HouseSpec &h : {HouseSpec{.ID = QStringLiteral("2B"), .BrickorIBK = 300},
                                   HouseSpec{.ID = QStringLiteral("BS"), .YtaB = 0},
                                   HouseSpec{.ID = QStringLiteral("2R"), .RannAnt = 20},
                                   HouseSpec{.ID = QStringLiteral("S"), .YtaB = 0}})
            plan.AddGroupMember(QStringLiteral("02"), plan.AddHouse(h), 1);
        plan.Mast().Loader().LoadHus();
    }

    const CropKey tomat1{QStringLiteral("01"), QStringLiteral("TOMAT-1S")};
};

TEST_F(LaneDialogTest, TheCopyDialogProposesTheLanesCopyWhenTheSourceIsLeft)
{
    AddLane02Houses();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        GlobSettings.EngelskText = english;
        test::ScriptedMessages messages;
        TKltCopyLpForm form;
        test::ModalScript script;
        script.Then([&](Dialog &) {
            // The list holds every crop of the plan as the dialog opens.
            EXPECT_EQ(form.CopyFrom->count(), 3);
            EXPECT_EQ(form.CopyFrom->currentText(), "TOMAT-2S") << "the current crop";
            form.CopyFrom->setCurrentIndex(form.CopyFrom->findText(QStringLiteral("TOMAT-1S")));
            form.CopyFromExit();
            EXPECT_EQ(form.Edit1->text(), "TOMAT-2S");
            EXPECT_EQ(form.Edit2->text(), "TOMAT bana 2 sommar");
            // The lane's own houses are proposed.
            EXPECT_EQ(form.Areas->Rows[0]->text(), "2B");
            EXPECT_EQ(form.Areas->Rows[1]->text(), "2B BS");
            EXPECT_EQ(form.Areas->Rows[2]->text(), "2R S");
            // A row typed with a house the plan does not have: OK is
            // refused with the message.
            form.Areas->Rows[0]->setText(QStringLiteral("GK"));
            form.PressButton(ModalResult::Ok);
            EXPECT_EQ(form.GetModalResult(), ModalResult::None);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_TRUE(messages.Last().text.startsWith(english ? "Unknown house \"GK\""
                                                                : "Okänt hus \"GK\""))
                << messages.Last().text.toStdString();
            form.Areas->Rows[0]->setText(QStringLiteral("2B"));
            // What the copy would refuse is told before the dialog closes:
            // the typing stays and the field to mend has the focus.
            QApplication::setActiveWindow(&form);
            form.Edit2->setText(QStringLiteral("Tomat två"));
            form.CheckBox1->setChecked(true);
            form.OvcNumericField1->setText(QStringLiteral("-"));
            const struct {
                const char *sv, *en;
                QWidget *focus;
                std::function<void()> mend;
            } refusals[] = {
                {"Kulturkoden TOMAT-2S finns redan i husgrupp 02.",
                 "The crop code TOMAT-2S already exists in house group 02.", form.Edit1,
                 [&] { form.Edit1->setText(QStringLiteral("TOMAT-2X")); }},
                {"Tidsförskjutning måste vara ett heltal", "Time change must be an integer",
                 form.OvcNumericField1,
                 [&] { form.OvcNumericField1->setText(QStringLiteral("-2")); }},
            };
            for (const auto &r : refusals) {
                messages.Clear();
                form.PressButton(ModalResult::Ok);
                EXPECT_EQ(form.GetModalResult(), ModalResult::None);
                ASSERT_EQ(messages.Count(), 1);
                EXPECT_EQ(messages.Last().text, QString::fromUtf8(english ? r.en : r.sv));
                EXPECT_EQ(QApplication::focusWidget(), r.focus);
                EXPECT_EQ(form.Edit2->text(), QString::fromUtf8("Tomat två"));
                EXPECT_EQ(form.Areas->Rows[0]->text(), "2B");
                r.mend();
            }
            messages.Clear();
            form.PressButton(ModalResult::Ok);
            EXPECT_EQ(messages.Count(), 0);
        });
        const KltCopyLpAnswer answer = form.Ask({.LineProductionForm = true,
                                                 .HasCrop = true,
                                                 .Crop = {QStringLiteral("02"),
                                                          QStringLiteral("TOMAT-2S")},
                                                 .Namn = QStringLiteral("T2"),
                                                 .Batches = 1});
        ASSERT_TRUE(answer.ok);
        EXPECT_EQ(answer.Source.HGrupp, "01");
        EXPECT_EQ(answer.Source.IDK, "TOMAT-1S");
        EXPECT_EQ(answer.Code, "TOMAT-2X");
        EXPECT_EQ(answer.Shift, "-2");
        EXPECT_EQ(form.windowTitle(), english ? "Copy crop" : "Kopiera kultur LP");
        EXPECT_EQ(form.StatusBar1->text(),
                  english ? "There is one batch of this crop" : "Kulturen har 1 omgång");
    }
    GlobSettings.EngelskText = false;
}

// The copy's houses are the houses typed in its rows, also in a lane that
// has no crop yet: the house choice of the copy (and of its template and
// batches) follows the rows, never the houses of the crop the dialog was
// opened on before.
TEST_F(LaneDialogTest, TheCopysHouseChoiceIsTheHousesTypedWithOrWithoutACurrentCrop)
{
    using test::HouseSpec;
    const int nursery = plan.AddHouse(HouseSpec{.ID = QStringLiteral("2B"), .BrickorIBK = 300});
    const int gutters = plan.AddHouse(HouseSpec{.ID = QStringLiteral("2R"), .RannAnt = 20});
    plan.Mast().Loader().LoadHus();
    ValWeekNY lane1Houses{};
    lane1Houses[0] = lane1Houses[2] = lane1Houses[4] = 1;
    test::ScriptedMessages messages;
    TKltCopyLpForm form; // one dialog, opened again as the program does
    const struct Case {
        const char *step;
        bool hasCrop;
        std::array<QString, 3> rows;
        std::set<int> booked;
    } cases[] = {
        {"no crop in the lane", false, {"2B", "2B", "2R"}, {nursery, gutters}},
        {"the lane's crop current", true, {"2B", "2B", "2R"}, {nursery, gutters}},
        {"no crop again, other rows", false, {"2B", "2B", "2B"}, {nursery}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        test::ModalScript script;
        script.Then([&](Dialog &) {
            form.CopyFrom->setCurrentIndex(form.CopyFrom->findText(QStringLiteral("TOMAT-1S")));
            form.Edit1->setText(QStringLiteral("BASILIKA"));
            form.Areas->SetTexts(c.rows);
            form.PressButton(ModalResult::Ok);
        });
        const KltCopyLpAnswer answer =
            form.Ask({.LineProductionForm = true,
                      .HasCrop = c.hasCrop,
                      .Crop = tomat1,
                      .Namn = QStringLiteral("T1"),
                      .TemplateRows = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
                      .TemplateHVal = lane1Houses});
        ASSERT_TRUE(answer.ok);
        std::set<int> booked;
        for (const int house : answer.HVal)
            if (house != 0)
                booked.insert(house);
        EXPECT_EQ(booked, c.booked);
        EXPECT_EQ(answer.Rows[2], c.rows[2]);
        EXPECT_EQ(messages.Count(), 0);
    }
}

TEST_F(LaneDialogTest, TheBatchCopyDialogRunsOnWhatItShowsAndStaysOpenWhenTheDatabaseRefuses)
{
    TKopieraTillForm form;
    const LaneCopyOpening opening{tomat1, QStringLiteral("12,5"), Period(20), 3};
    // A refusal of the database: the message, the dialog still open, the
    // plan as it was; then Cancel.
    Conn().execute(QStringLiteral("CREATE TRIGGER Fail BEFORE INSERT ON OmgRad WHEN"
                                  " NEW.IDK='TOMAT-2S' BEGIN SELECT RAISE(ABORT, 'nej'); END"));
    const QStringList before = Everything();
    {
        test::ModalScript script;
        script.Then([&](Dialog &) {
            ASSERT_EQ(form.CopyTo->count(), 1);
            EXPECT_EQ(form.CopyTo->item(0)->text(), "TOMAT-2S (bana 02)");
            EXPECT_EQ(form.CopyTo->item(0)->checkState(), Qt::Checked);
            EXPECT_EQ(form.FromOmg->count(), 3);
            EXPECT_EQ(form.FromOmg->currentText(), Period(20));
            form.Button1Click();
            EXPECT_EQ(form.GetModalResult(), ModalResult::None);
            form.PressButton(ModalResult::Cancel);
        });
        EXPECT_FALSE(form.Ask(opening));
    }
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(Everything(), before);

    Conn().execute(QStringLiteral("DROP TRIGGER Fail"));
    test::ModalScript script;
    script.Then([&](Dialog &) {
        form.TomOmg->setEditText(Period(24));
        form.Button1Click();
    });
    EXPECT_TRUE(form.Ask(opening));
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT TmSSlut FROM Omg WHERE IDK='TOMAT-2S'"
                                                 " ORDER BY Rnum")),
              QStringList({Period(14), Period(20), Period(22), Period(24)}));
}

// OK on a range that cannot be copied says why and leaves the dialog open
// with the plan unchanged: the last end day before the first, a range in
// which the crop has no batch (lane 02's batch ending on 14 stays), no lane
// checked. The refused field has the focus, an end's text selected, so that
// a correction typed on replaces it. A lane without batches is named before anything is written, and
// No leaves everything as it was.
TEST_F(LaneDialogTest, TheBatchCopyDialogRefusesARangeWithNothingToCopyAndNamesTheLanesPassedOver)
{
    AddLaneCrop(QStringLiteral("03"), QStringLiteral("TOMAT-3S"), 12.5);
    TKopieraTillForm form;
    const QStringList before = Everything();
    enum Focus { From, To, Lanes };
    const struct {
        const char *from, *to;
        bool checked;
        const char *said;
        Focus focus;
    } refused[] = {
        {"2011-024", "2011-020", true,
         "Den sista perioden 2011-020 ligger före den första 2011-024: inget kopieras.", To},
        {"2011-013", "2011-019", true,
         "Kulturen TOMAT-1S har ingen omgång som slutar från 2011-013 till 2011-019: inget "
         "kopieras.",
         From},
        {"2011-020", "2011-020", false, "Ingen bana är markerad: inget kopieras.", Lanes},
        // An end that is no period of the plan is named, whether as a text
        // it would sort after the other end or before it (the range up to
        // "2011-99" held the batch ending 2011-020, which was copied).
        {"2011-99", "2011-020", true,
         "Fr.o.m: \"2011-99\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP.", From},
        {"2011-013", "2011-99", true, "T.o.m: \"2011-99\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP.",
         To},
    };
    test::ModalScript script;
    script.Then([&](Dialog &) {
        ASSERT_EQ(form.CopyTo->count(), 2);
        for (const auto &r : refused) {
            SCOPED_TRACE(r.said);
            form.FromOmg->setEditText(QString::fromLatin1(r.from));
            form.TomOmg->setEditText(QString::fromLatin1(r.to));
            for (int i = 0; i < form.CopyTo->count(); ++i)
                form.CopyTo->item(i)->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
            messages.Clear();
            form.Button1->setFocus(); // OK clicked
            form.Button1Click();
            EXPECT_EQ(form.GetModalResult(), ModalResult::None);
            ASSERT_EQ(messages.Count(), 1);
            // The first line: a period refused names the axis on a second.
            EXPECT_EQ(messages.Last().text.section(QLatin1Char('\n'), 0, 0),
                      QString::fromUtf8(r.said));
            EXPECT_EQ(Everything(), before);
            if (r.focus == Lanes) {
                EXPECT_EQ(form.focusWidget(), form.CopyTo);
            } else {
                QComboBox *end = r.focus == From ? form.FromOmg : form.TomOmg;
                EXPECT_EQ(form.focusWidget(), end);
                EXPECT_EQ(end->lineEdit()->selectedText(), end->currentText());
            }
        }
        form.FromOmg->setEditText(Period(20));
        form.TomOmg->setEditText(Period(20));
        for (int i = 0; i < form.CopyTo->count(); ++i)
            form.CopyTo->item(i)->setCheckState(Qt::Checked);
        messages.Clear();
        messages.Answer(ModalResult::No);
        form.Button1Click();
        EXPECT_EQ(form.GetModalResult(), ModalResult::None);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("\n\nTOMAT-3S (bana 03)\n\n")))
            << messages.Last().text.toStdString();
        EXPECT_EQ(Everything(), before);
        messages.Answer(ModalResult::Yes);
        form.Button1Click();
    });
    EXPECT_TRUE(form.Ask({tomat1, QStringLiteral("12,5"), Period(20), 3}));
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT TmSSlut FROM Omg WHERE IDK='TOMAT-2S'"
                                                 " ORDER BY Rnum")),
              QStringList({Period(14), Period(20)}));
}

// Copies that do not fit the plan's batch limit: the refusal, the dialog
// still open for a narrower range, the plan as it was; the one batch of a
// range that fits is then copied.
TEST_F(LaneDialogTest, TheBatchCopyDialogStaysOpenWhenTheCopiesDoNotFitThePlan)
{
    AddLaneCrop(QStringLiteral("09"), QStringLiteral("FYLL"), 1);
    plan.AddBatchesBySql(QStringLiteral("09"), QStringLiteral("FYLL"), BatchLimit - 1 - 14);
    TKopieraTillForm form;
    const QStringList before = Everything();
    test::ModalScript script;
    script.Then([&](Dialog &) {
        form.TomOmg->setEditText(Period(22));
        form.Button1Click();
        EXPECT_EQ(form.GetModalResult(), ModalResult::None);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral(
            "Kopiera omgångar till andra banor: 1 av de 2 omgångar som skulle skrivas ryms inte")))
            << messages.Last().text.toStdString();
        EXPECT_EQ(Everything(), before);
        // A box giving the window back leaves the range and the check
        // marks as the grower left them.
        form.CopyTo->item(0)->setCheckState(Qt::Unchecked);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
        EXPECT_EQ(form.TomOmg->currentText(), Period(22));
        EXPECT_EQ(form.CopyTo->item(0)->checkState(), Qt::Unchecked);
        form.CopyTo->item(0)->setCheckState(Qt::Checked);
        form.TomOmg->setEditText(Period(20));
        form.Button1Click();
    });
    EXPECT_TRUE(form.Ask({tomat1, QStringLiteral("12,5"), Period(20), 3}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Omg").toInt(), BatchLimit);
}

TEST_F(LaneDialogTest, TheFetchDialogOffersTheFamilyCropsWithNewerBatches)
{
    AddLane02Houses();
    test::ScriptedMessages messages;
    THamtaOmgForm form;
    test::ModalScript script;
    script.Then([&](Dialog &) {
        EXPECT_EQ(form.CopyFrom->currentText(), "TOMAT-1S (bana 01)");
        form.Areas->Rows[0]->setText(QStringLiteral("XX"));
        form.CopyFromExit();
        EXPECT_EQ(form.Areas->Rows[0]->text(), "XX") << "a typed row stays";
        EXPECT_EQ(form.Areas->Rows[2]->text(), "2R S");
        form.PressButton(ModalResult::Ok);
        EXPECT_EQ(form.GetModalResult(), ModalResult::None) << "no such house";
        form.Areas->Rows[0]->clear();
        form.PressButton(ModalResult::Ok);
    });
    const HamtaOmgAnswer answer =
        form.Ask({.Crop = {QStringLiteral("02"), QStringLiteral("TOMAT-2S")}, .Batches = 1});
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.Source.HGrupp, "01");
    EXPECT_EQ(answer.Source.IDK, "TOMAT-1S");
}

} // namespace
} // namespace brumeo
