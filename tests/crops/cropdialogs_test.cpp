// The crop dialogs: the crop copy dialog's proposals, captions and its two
// refusals; the crop-order dialog's list, preselection and answers; the
// crop chooser's list by house group and its pick.

#include "core/planfile/globsettings.h"
#include "crops/kltcopyform.h"
#include "crops/kltseqform.h"
#include "crops/rules/cropcopytexts.h"
#include "crops/valjklt.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/numericfield.h"
#include "tests/crops/dialogtest.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::EnglishTexts;
using test::FixturePlan;
using test::ModalScript;
using test::ScriptedMessages;
using test::ThenLook;

// Crops ROS, TUL (group "0") and LIL (group "1"), in that order.
class CropDialogTest : public ::testing::Test {
protected:
    // SetUp builds the plan that each test reads: a time axis, house group "1", and three crops,
    // ROS and TUL without a group and LIL in group "1". Last, the header's current house group is
    // set to "0".
    void SetUp() override
    {
        plan.AddTimeAxis(2024, 1, 60);
        plan.AddHouseGroup(QStringLiteral("1"));
        plan.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor")});
        plan.AddCrop({.IDK = QStringLiteral("TUL"), .Namn = QStringLiteral("Tulpaner")});
        plan.AddCrop({.HGrupp = QStringLiteral("1"),
                      .IDK = QStringLiteral("LIL"),
                      .Namn = QStringLiteral("Liljor")});
        // The header is edited first and then written by WriteHeader, so the stored plan names
        // group "0" as current.
        plan.Header().AktHusGrupp = QStringLiteral("0");
        plan.WriteHeader();
    }
    // Builds a copy request for ROS in group "0". Only the batch count varies between tests, and
    // that count drives the status text, whether the batch checkbox is enabled, and the
    // CopyBatches of the answer.
    static CropCopyRequest Rosor(int batches)
    {
        return {.HGrupp = QStringLiteral("0"),
                .IDK = QStringLiteral("ROS"),
                .Namn = QStringLiteral("Rosor"),
                .Batches = batches};
    }

    // gtest makes a new fixture for each test, so every test starts from the same three crops.
    FixturePlan plan;
};

// ------------------------------------------------------------ crop copy

TEST_F(CropDialogTest, CopyProposesTheCropAndOffersItsBatchesOnlyWhenItHasSome)
{
    struct Case {
        int batches;
        const char *status;
    };
    // One dialog serves all three Ask calls. The cases with batches leave the checkbox checked and
    // the shift at -3, so the next case shows whether Ask resets them.
    TKltCopyForm dialog;
    // The counts 0, 1 and 7 cover none, one and many, and each has its own wording of the status
    // line.
    for (const Case c : {Case{0, "Kulturen har inga omgångar"}, Case{1, "Kulturen har 1 omgång"},
                         Case{7, "Kulturen har 7 omgångar"}}) {
        SCOPED_TRACE(c.batches);
        ModalScript script;
        // The lambda is registered before Ask opens the dialog. It then drives the open dialog and
        // ends it by pressing OK.
        ThenLook<TKltCopyForm>(script, [&](TKltCopyForm &d) {
            // The expected title is compared exactly, double space included.
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kopiera  kultur"));
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("ROS"));
            EXPECT_EQ(d.Edit2->text(), QStringLiteral("Rosor"));
            EXPECT_EQ(d.StatusBar1->text(), QString::fromUtf8(c.status));
            EXPECT_EQ(d.CheckBox1->isEnabled(), c.batches > 0);
            // Each copy starts from the crop alone and a shift of 0, though
            // the copy before took its batches.
            EXPECT_FALSE(d.CheckBox1->isChecked());
            EXPECT_EQ(d.OvcNumericField1->AsInteger(), 0);
            EXPECT_FALSE(d.CBNyHGrupp->isVisibleTo(&d)) << "house group only in line production";
            // With batches, the checkbox alone enables the shift field, and the -3 typed here is
            // the Shift the answer reports.
            if (c.batches > 0) {
                d.CheckBox1->setChecked(false);
                EXPECT_FALSE(d.OvcNumericField1->isEnabled());
                d.CheckBox1->setChecked(true);
                EXPECT_TRUE(d.OvcNumericField1->isEnabled());
                d.OvcNumericField1->setText(QStringLiteral("-3"));
            } else {
                // With no batches the checkbox stays disabled and so does the field, which leaves
                // Shift at 0.
                EXPECT_FALSE(d.OvcNumericField1->isEnabled());
            }
            // ROS already exists in group "0", and a taken code is refused at OK, so the copy is
            // given a free code.
            d.Edit1->setText(QStringLiteral("ROS2"));
            d.PressButton(ModalResult::Ok);
        });
        // For 0 batches the answer is CopyBatches false with Shift 0. For 7 batches it is true
        // with Shift -3.
        const CropCopyAnswer answer = dialog.Ask(Rosor(c.batches));
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.Code, QStringLiteral("ROS2"));
        EXPECT_EQ(answer.CopyBatches, c.batches > 0);
        EXPECT_EQ(answer.Shift, c.batches > 0 ? -3 : 0);
    }
}

// The argument is the number of periods in the plan: 12 picks months, 53 weeks and 366 days.
TEST(CropCopyTexts, ShiftIsCountedInThePlansPeriods)
{
    EXPECT_EQ(ShiftCaptionsOf(12).Caption, QStringLiteral("Antal månaders förskjutning"));
    EXPECT_EQ(ShiftCaptionsOf(12).Unit, QStringLiteral("månader"));
    EXPECT_EQ(ShiftCaptionsOf(53).Unit, QStringLiteral("veckor"));
    EXPECT_EQ(ShiftCaptionsOf(366).Caption, QStringLiteral("Antal dagars förskjutning"));
    // From here to the end of the scope, texts are expected in English.
    EnglishTexts english;
    EXPECT_EQ(ShiftCaptionsOf(366).Unit, QStringLiteral("days"));
    // A count of 0 gets its own sentence rather than "0 batches".
    EXPECT_EQ(CropBatchCountText(0), QStringLiteral("There are no batches of this crop"));
    EXPECT_EQ(CropBatchCountText(2), QStringLiteral("There are 2 batches"));
}

// A shift typed with a decimal sign ("2,5" weeks) is refused as it stands,
// the field keeping it selected to be typed over: the comma is never
// dropped to make 25 weeks of it.
TEST_F(CropDialogTest, CopyRefusesAShiftThatIsNoWholeNumberAndBatchesIntoAnotherGroup)
{
    // ScriptedMessages records each message box shown, so the test can count them and read the
    // last text.
    ScriptedMessages messages;
    ModalScript script;
    ThenLook<TKltCopyForm>(script, [&](TKltCopyForm &d) {
        // Checking the box enables the shift field so it takes typing.
        d.CheckBox1->setChecked(true);
        // A comma decimal, a point decimal and a lone minus must each be refused with the same
        // message.
        for (const char *shift : {"2,5", "2.5", "-"}) {
            SCOPED_TRACE(shift);
            // Clearing both the messages and the field for each input means a count of 1 belongs
            // to this input alone.
            messages.Clear();
            d.OvcNumericField1->clear();
            // keyClicks types as a user would, so any filtering in the field applies. The check
            // that follows shows the text was kept whole.
            QTest::keyClicks(d.OvcNumericField1, QString::fromLatin1(shift));
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "stays open";
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text,
                      QStringLiteral("Tidsförskjutning måste vara ett heltal"));
            EXPECT_EQ(d.OvcNumericField1->text(), QString::fromLatin1(shift));
            EXPECT_EQ(d.OvcNumericField1->selectedText(), QString::fromLatin1(shift));
        }
        // After a valid shift of 2, the group is changed to "1". The combo is hidden outside line
        // production, but the test fills and sets it directly.
        messages.Clear();
        d.OvcNumericField1->setText(QStringLiteral("2"));
        d.CBNyHGrupp->addItem(QStringLiteral("1"));
        d.CBNyHGrupp->setCurrentText(QStringLiteral("1"));
        d.PressButton(ModalResult::Ok);
    });
    TKltCopyForm dialog;
    const CropCopyAnswer answer = dialog.Ask(Rosor(3));
    // Only the group message is left, because the loop's last Clear came before it. The copy goes
    // through, but without batches and with the shift of 2.
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Omgångarna kan ej kopieras om husgrupp ändras"));
    EXPECT_TRUE(answer.ok) << "the crop itself is still copied";
    EXPECT_FALSE(answer.CopyBatches);
    EXPECT_EQ(answer.Shift, 2);
}

// A copy the plan would refuse is refused at OK while the dialog is open:
// the field to mend has the focus with its text selected, and what was
// typed in the other field is kept.
TEST_F(CropDialogTest, CopyRefusesAnEmptyOrTakenCodeWhileTheDialogIsOpen)
{
    // " TUL" has a leading space, yet the message names TUL. The code is trimmed before the check
    // for a taken code.
    const struct {
        const char *code;
        const char *text;
    } cases[] = {{"", "Kopian måste ha en kulturkod."},
                 {" TUL", "Kulturkoden TUL finns redan i husgrupp 0."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // A new ScriptedMessages for each case starts the count at zero.
        ScriptedMessages messages;
        ModalScript script;
        ThenLook<TKltCopyForm>(script, [&](TKltCopyForm &d) {
            // The name is set before the refused OK so that the check can show it survives the
            // refusal.
            d.Edit2->setText(QStringLiteral("Nya rosor"));
            d.Edit1->setText(QString::fromUtf8(c.code));
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "stays open";
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.text));
            EXPECT_EQ(d.focusWidget(), d.Edit1);
            EXPECT_EQ(d.Edit2->text(), QStringLiteral("Nya rosor"));
            // A second OK with a free code closes the dialog. The answer carries ROS2 and the name
            // typed before the refusal.
            d.Edit1->setText(QStringLiteral("ROS2"));
            d.PressButton(ModalResult::Ok);
        });
        TKltCopyForm dialog;
        const CropCopyAnswer answer = dialog.Ask(Rosor(0));
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.Code, QStringLiteral("ROS2"));
        EXPECT_EQ(answer.Name, QStringLiteral("Nya rosor"));
    }
}

TEST_F(CropDialogTest, CopyInLineProductionShowsTheTemplateRowsAndTheGroups)
{
    // Gnd.Linjeproduktion is a global setting, switched back off at the end so later tests see it
    // off.
    Gnd.Linjeproduktion = true;
    ModalScript script;
    ThenLook<TKltCopyForm>(script, [&](TKltCopyForm &d) {
        EXPECT_TRUE(d.CBNyHGrupp->isVisibleTo(&d));
        // The request's " G1 " shows as "G1", so template rows are trimmed.
        EXPECT_EQ(d.MaskEdit4->text(), QStringLiteral("G1"));
        EXPECT_EQ(d.MaskEdit7->text(), QStringLiteral("B2"));
        EXPECT_EQ(d.CBNyHGrupp->currentText(), QStringLiteral("0"));
        // Entering the combo fills it with the plan's groups "0" and "1", in that order, and keeps
        // the crop's own group selected.
        d.CBNyHGruppEnter();
        QStringList groups;
        for (int i = 0; i < d.CBNyHGrupp->count(); ++i)
            groups << d.CBNyHGrupp->itemText(i);
        EXPECT_EQ(groups, QStringList({QStringLiteral("0"), QStringLiteral("1")}));
        EXPECT_EQ(d.CBNyHGrupp->currentText(), QStringLiteral("0")) << "the choice stays";
        // Cancelled: this test checks only what the dialog shows.
        d.PressButton(ModalResult::Cancel);
    });
    TKltCopyForm dialog;
    CropCopyRequest request = Rosor(2);
    request.TemplateRows[0] = QStringLiteral(" G1 ");
    request.TemplateRows[1] = QStringLiteral("B2");
    dialog.Ask(request);
    Gnd.Linjeproduktion = false;
}

TEST_F(CropDialogTest, CopyDialogInEnglish)
{
    EnglishTexts english;
    ModalScript script;
    ThenLook<TKltCopyForm>(script, [&](TKltCopyForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Copy crop"));
        EXPECT_EQ(d.Button2->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("New crop code"));
        EXPECT_EQ(d.Label5->text(), QStringLiteral("New name"));
        EXPECT_EQ(d.CheckBox1->text(), QStringLiteral("Copy batches"));
        // Rosor(1) gives the singular batch text.
        EXPECT_EQ(d.StatusBar1->text(), QStringLiteral("There is one batch of this crop"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("Shift: no of weeks"));
        d.PressButton(ModalResult::Cancel);
    });
    TKltCopyForm dialog;
    // Cancel makes the answer's ok false.
    EXPECT_FALSE(dialog.Ask(Rosor(1)).ok);
}

// ------------------------------------------------------------ crop order

TEST_F(CropDialogTest, OrderListEndsWithSistAndPreselectsThePlaceAfterTheCrop)
{
    // TUL's last batch of 4 is expected in column 4 of its row.
    plan.Conn().execute(QStringLiteral("UPDATE Klt SET SistaOmg = 4 WHERE IDK = 'TUL'"));
    struct Case {
        int proposal;
        int selected; // row number from 1; 0 none
    };
    TKltSeqForm dialog;
    // The list holds ROS, TUL, LIL and a closing Sist row, and a proposal selects the row after
    // it. Proposal 2 selects row 3 (LIL), and 0 is taken like 1, so both select row 2. Proposal 4
    // would point at row 5, which does not exist, so nothing is selected.
    for (const Case c : {Case{2, 3}, Case{0, 2}, Case{1, 2}, Case{3, 4}, Case{4, 0}}) {
        SCOPED_TRACE(c.proposal);
        ModalScript script;
        ThenLook<TKltSeqForm>(script, [&](TKltSeqForm &d) {
            ASSERT_EQ(d.ListView1->topLevelItemCount(), 4);
            const QTreeWidgetItem *tul = d.ListView1->topLevelItem(1);
            EXPECT_EQ(tul->text(2), QStringLiteral("TUL"));
            EXPECT_EQ(tul->text(3), QStringLiteral("Tulpaner"));
            EXPECT_EQ(tul->text(4), QStringLiteral("4"));
            const QTreeWidgetItem *last = d.ListView1->topLevelItem(3);
            EXPECT_EQ(last->text(0), QStringLiteral("4"));
            EXPECT_EQ(last->text(2), QStringLiteral("Sist"));
            const auto selected = d.ListView1->selectedItems();
            EXPECT_EQ(selected.isEmpty() ? 0
                                         : d.ListView1->indexOfTopLevelItem(selected.first()) + 1,
                      c.selected);
            // Button1 ends the dialog with ok true.
            d.Button1->click();
        });
        const OrderAnswer answer = dialog.Ask(OrderMode::Insert, c.proposal);
        EXPECT_TRUE(answer.ok);
        // Pos is the preselected row, or 4 (the Sist row) when none was selected.
        EXPECT_EQ(answer.Pos, c.selected ? c.selected : 4)
            << "OK with nothing selected places last";
    }
}

TEST_F(CropDialogTest, OrderDialogAnswersByTheButtonPressed)
{
    struct Case {
        const char *how;
        std::function<void(TKltSeqForm &)> end;
        OrderAnswer answer;
    };
    // The dialog is run in Move mode for ROS with proposal 1. Först answers 1, Sist answers 4, a
    // double click on TUL (row 2) answers 2, and Avbryt answers ok false with Pos -1.
    const Case cases[] = {
        {"Först", [](TKltSeqForm &d) { d.ButtonFirst->click(); }, {true, 1}},
        {"Sist", [](TKltSeqForm &d) { d.ButtonLast->click(); }, {true, 4}},
        {"double click on TUL",
         [](TKltSeqForm &d) {
             QTreeWidgetItem *tul = d.ListView1->topLevelItem(1);
             // The signal is emitted directly, so the handler connected to itemDoubleClicked runs
             // without a simulated mouse.
             emit d.ListView1->itemDoubleClicked(tul, 0);
         },
         {true, 2}},
        {"Avbryt", [](TKltSeqForm &d) { d.ButtonCancel->click(); }, {false, -1}},
    };
    TKltSeqForm dialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ModalScript script;
        ThenLook<TKltSeqForm>(script, c.end);
        const OrderAnswer answer = dialog.Ask(OrderMode::Move, 1, QStringLiteral("ROS"));
        EXPECT_EQ(answer.ok, c.answer.ok);
        EXPECT_EQ(answer.Pos, c.answer.Pos);
    }
}

TEST_F(CropDialogTest, OrderQuestionNamesTheCropInBothLanguages)
{
    TKltSeqForm dialog;
    // Opens the dialog in the given mode, records Label1 and cancels.
    auto question = [&](OrderMode mode, const char *code) {
        QString text;
        ModalScript script;
        ThenLook<TKltSeqForm>(script, [&](TKltSeqForm &d) {
            text = d.Label1->text();
            d.PressButton(ModalResult::Cancel);
        });
        dialog.Ask(mode, 1, QString::fromLatin1(code));
        return text;
    };
    // "ROS " shows as ROS, so the code is trimmed.
    EXPECT_EQ(question(OrderMode::Move, "ROS "), QStringLiteral("Vart ska kulturen ROS flyttas?"));
    EXPECT_EQ(question(OrderMode::Copy, "ROS2"), QStringLiteral("Var ska kulturen ROS2 placeras?"));
    // The Swedish insert text is expected with its space before the question mark.
    EXPECT_EQ(question(OrderMode::Insert, ""),
              QStringLiteral("Var ska den nya kulturen placeras ?"));
    EnglishTexts english;
    EXPECT_EQ(question(OrderMode::Move, "ROS"),
              QStringLiteral("Where shall the crop ROS be moved?"));
    EXPECT_EQ(question(OrderMode::Copy, "ROS2"),
              QStringLiteral("Where shall the crop ROS2 be placed?"));
    EXPECT_EQ(question(OrderMode::Insert, ""),
              QStringLiteral("Where shall the new crop be placed?"));
    // These captions are read after the last Ask, which ran under English texts.
    EXPECT_EQ(dialog.ButtonLast->text(), QStringLiteral("Last"));
    EXPECT_EQ(dialog.ListView1->headerItem()->text(2), QStringLiteral("Code"));
    EXPECT_EQ(dialog.ListView1->headerItem()->text(4), QStringLiteral("Batch"));
}

// ------------------------------------------------------------ crop chooser

// With every group current, a code two groups hold is shown with its group.
TEST_F(CropDialogTest, ChooserListsTheCurrentGroupsCropsWithTheGroupBound)
{
    struct Case {
        const char *group;
        QStringList codes;
    };
    // Lower-case "tul" in group "1" shares TUL's code as keys compare, which is why both carry
    // their group when group "0" lists all crops.
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("tul")});
    TValjKlt chooser;
    // The chooser reads the plan's crop table, opened here before ShowFor.
    Dataset &crops = plan.Mast().TbKlt;
    crops.Open();
    // A group name holding quotes matches no crop: it is compared as text and does not widen the
    // filter.
    for (const Case &c : {Case{"0", {"ROS", "TUL (husgrupp 0)", "LIL", "tul (husgrupp 1)"}},
                          Case{"1", {"LIL", "tul"}}, Case{"1' OR '1'='1", {}}}) {
        SCOPED_TRACE(c.group);
        // Gnd.AktHusGrupp is global and is reset to "0" after the loop.
        Gnd.AktHusGrupp = QString::fromLatin1(c.group);
        chooser.ShowFor(crops);
        QStringList shown;
        // RowDisplayText is read rather than the stored value, because the group suffix appears
        // only in what the grid shows.
        for (int row = 0; row < chooser.TableKlt.RecordCount(); ++row)
            shown << chooser.TableKlt.RowDisplayText(
                row, chooser.TableKlt.FieldByName(QStringLiteral("IDK")));
        EXPECT_EQ(shown, c.codes);
        chooser.hide();
        EXPECT_FALSE(chooser.TableKlt.Active()) << "closed when hidden";
    }
    Gnd.AktHusGrupp = QStringLiteral("0");
}

TEST_F(CropDialogTest, ChooserStandsOnTheFormsCropAndAPickMovesTheFormToTheCropPicked)
{
    TValjKlt chooser;
    Dataset &crops = plan.Mast().TbKlt;
    crops.Open();
    // ASSERT, because the checks below only mean something if the form stands on TUL.
    ASSERT_TRUE(crops.Locate(QStringLiteral("IDK"), QStringLiteral("TUL")));
    chooser.ShowFor(crops);
    EXPECT_EQ(chooser.TableKlt.FieldByName(QStringLiteral("IDK")).AsString(),
              QStringLiteral("TUL"));
    // Sorting by name puts LIL first, so First then CellClick picks LIL.
    chooser.DBGrid1TitleClick(2); // by name: Liljor, Rosor, Tulpaner
    chooser.TableKlt.First();
    chooser.DBGrid1CellClick();
    EXPECT_EQ(chooser.PickedCode, QStringLiteral("LIL"));
    // The pick moves the form's own dataset to LIL and hides the chooser.
    EXPECT_EQ(crops.FieldByName(QStringLiteral("IDK")).AsString(), QStringLiteral("LIL"));
    EXPECT_FALSE(chooser.isVisible());
}

} // namespace
} // namespace brumeo
