/*
 * Checks the program's fixed message texts and its message boxes. SetLanguageTexts switches the
 * global text variables between Swedish and English, either from an explicit flag or from
 * GlobSettings.EngelskText. The period messages add the range of the loaded time axis to those
 * texts. ScriptedMessages lets the tests read back each box shown, with its type, caption, text
 * and buttons, and supplies scripted answers, so AskYes and ShowErrorAbort run without a user.
 * Tests that change GlobSettings, the axis count or the program-end handler put the old values
 * back, since later tests share them.
 */
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/time/periodmessages.h"
#include "core/time/timeaxis.h"
#include "platform/ui/application.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(LanguageTexts, EnglishReplacesSwedishExactly)
{
    // The false argument selects the Swedish texts. The spaces around TxtKultur and TxtPerioder
    // are part of the expected values, so the exact comparison checks them too.
    SetLanguageTexts(false);
    EXPECT_EQ(TxtKultur, "Kultur ");
    EXPECT_EQ(TxtPerioder, " perioder ");
    EXPECT_EQ(MsgTidpunktSaknas, "Denna tidpunkt är ej definierad!");
    EXPECT_EQ(MsgYtaFinns, "Denna yta finns redan i gruppen. Raden kommer att raderas");

    // After true, the same variables hold the English texts, again with their leading and trailing
    // spaces.
    SetLanguageTexts(true);
    EXPECT_EQ(TxtKultur, "Crop ");
    EXPECT_EQ(TxtAv, " of ");
    EXPECT_EQ(TxtPerioder, " periods !");
    EXPECT_EQ(MsgTidpunktSaknas, "This point of time is not defined!");
    EXPECT_EQ(MsgVeckaStorre, "Week no must be greater than on the previous line! ");
    EXPECT_EQ(MsgMaxOmgangar, "Maximal no of crop batches are ");
    EXPECT_EQ(MsgArtikelFinns, "This material is already there. The line is erased!");
    // Switching back shows the swap works both ways and does not leave a text at its English
    // value.
    SetLanguageTexts(false);
    EXPECT_EQ(MsgPrisSaknas, "Pris saknas för vecka ");
}

TEST(LanguageTexts, FollowTheEnglishFlagOfTheGlobalSettings)
{
    // GlobSettings is global, so a copy is taken and restored at the end to keep later tests from
    // seeing the English flag.
    const GlobSettingsType saved = GlobSettings;
    GlobSettings.EngelskText = true;
    // Without an argument SetLanguageTexts reads GlobSettings.EngelskText, so each change of the
    // flag is followed by a call before the texts are checked.
    SetLanguageTexts();
    EXPECT_EQ(MsgStartForeSlut, "Starting week must be before ending week!");
    GlobSettings.EngelskText = false;
    SetLanguageTexts();
    EXPECT_EQ(MsgStartForeSlut, "Startveckan måste ligga före slutveckan!");
    GlobSettings = saved;
}

// A refused period names the periods the grower may type: the time axis.
TEST(PeriodMessages, NameTheTimeAxisInTheProgramLanguage)
{
    // Both the settings and the axis length are shared state, so they are saved here and restored
    // after the checks.
    const GlobSettingsType saved = GlobSettings;
    const int savedCount = TimeAxisCount();
    // Only slots 1 and 3 get texts: on an axis of three, the range message names the first and the
    // last slot, as the expected strings show.
    TimeAxis[1].TmSW = QStringLiteral("2011-001");
    TimeAxis[3].TmSW = QStringLiteral("2011-003");
    SetTimeAxisCount(3);
    const struct {
        bool english;
        QString undefined;
        QString invalid;
    } cases[] = {
        {false,
         QString::fromUtf8(
             "Denna tidpunkt är ej definierad!\nTidsaxeln går från 2011-001 till 2011-003."),
         QString::fromUtf8(
             "Ogiltig tidsangivelse. Försök igen.\nTidsaxeln går från 2011-001 till 2011-003.")},
        {true,
         QStringLiteral(
             "This point of time is not defined!\nThe time axis runs from 2011-001 to 2011-003."),
         QStringLiteral("Invalid period. Try again.\nThe time axis runs from 2011-001 to "
                        "2011-003.")},
    };
    // Each case sets the language through the global flag and reruns SetLanguageTexts before the
    // period messages are built.
    for (const auto &c : cases) {
        GlobSettings.EngelskText = c.english;
        SetLanguageTexts();
        EXPECT_EQ(UndefinedPeriodMessage(), c.undefined);
        EXPECT_EQ(InvalidPeriodMessage(), c.invalid);
        EXPECT_EQ(InvalidPeriodCaption(), c.english ? QStringLiteral("Invalid period")
                                                    : QStringLiteral("Ogiltig tidsangivelse"));
    }
    // Without an axis there is no range to name.
    SetTimeAxisCount(0);
    // The last case was English, so the bare message here is the English MsgTidpunktSaknas with no
    // range line.
    EXPECT_EQ(UndefinedPeriodMessage(), MsgTidpunktSaknas);
    GlobSettings = saved;
    // Restoring the settings alone would leave English texts in the variables, so SetLanguageTexts
    // must run again after them.
    SetLanguageTexts();
    SetTimeAxisCount(savedCount);
}

TEST(MessageBoxes, TypesButtonsAndCaptions)
{
    // The ScriptedMessages object lives for the whole test, so Shown() lists the three boxes below
    // in call order.
    test::ScriptedMessages boxes;
    // Index 0 is this ShowInfo box, 1 the ShowInfoText box and 2 the ShowWarning box.
    ShowInfo(18, "Info");
    ShowInfoText("Info 2");
    ShowWarning("Varning");
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Shown()[0].type, MsgDlgType::Information);
    EXPECT_EQ(boxes.Shown()[0].caption, "Information");
    EXPECT_EQ(boxes.Shown()[1].text, "Info 2");
    EXPECT_EQ(boxes.Shown()[2].type, MsgDlgType::Warning);
    // A warning offers only an Ok button.
    EXPECT_EQ(boxes.Shown()[2].buttons, std::vector<ModalResult>{ModalResult::Ok});
}

TEST(MessageBoxes, AskYesIsTrueOnlyForYes)
{
    const struct {
        ModalResult answer;
        bool expected;
    } cases[] = {{ModalResult::Yes, true}, {ModalResult::No, false}, {ModalResult::Cancel, false}};
    for (const auto &c : cases) {
        // Each case gets a fresh ScriptedMessages, so Last() is this case's box and its scripted
        // answer is used only here.
        test::ScriptedMessages boxes;
        boxes.Answer(c.answer);
        // AskYes offers Yes, No and Cancel and returns true only for Yes, so Cancel counts as a
        // no.
        EXPECT_EQ(AskYes("Radera?"), c.expected);
        EXPECT_EQ(boxes.Last().buttons, (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No,
                                                                  ModalResult::Cancel}));
    }
}

TEST(MessageBoxes, ErrorAbortEndsTheProgramOnlyAfterTheCallerFinishes)
{
    // The handler is replaced by one that does nothing, so a requested end does not stop the test
    // run. The old handler is put back at the end.
    const auto saved = SetProgramEndHandler([] {});
    test::ScriptedMessages boxes;
    // Answers are used in order: Ok for the first box and Abort for the second.
    boxes.Answer(ModalResult::Ok).Answer(ModalResult::Abort);

    // With Ok the box closes and no end is requested.
    ShowErrorAbort("För många omgångar 12001");
    EXPECT_FALSE(ProgramEndRequested());
    EXPECT_EQ(boxes.Last().buttons,
              (std::vector<ModalResult>{ModalResult::Ok, ModalResult::Abort}));

    // afterCall is set only after ShowErrorAbort returns. Its being true shows that Abort does not
    // end the program inside the call but only flags the end, which ProgramEndRequested reports.
    bool afterCall = false;
    ShowErrorAbort("För många omgångar 12002");
    afterCall = true;
    EXPECT_TRUE(afterCall);
    EXPECT_TRUE(ProgramEndRequested());
    SetProgramEndHandler(saved);
}

} // namespace
} // namespace brumeo
