#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/text/formatsettings.h"
#include "platform/ui/pagecontrol.h"
#include "shell/mainform.h"
#include "shell/systform.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/mnemonics.h"
#include "tests/support/swedishformat.h"
#include "tests/support/windowvisit.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace brumeo::test {
namespace {

class SystemSettingsWindowTest : public ShellFixture {
protected:
    void Open()
    {
        MainForm->MenuItem(QStringLiteral("SystInst"))->trigger();
        ASSERT_TRUE(SysForm->isVisible());
        SysForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(SysForm));
    }
    // Types into a field and leaves it for the next.
    // Types over a field, staying in it.
    static void TypeInHand(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void Enter(QLineEdit *field, const QString &text, QWidget *next)
    {
        TypeInHand(field, text);
        next->setFocus();
    }
    static QList<QByteArray> Lines(const QByteArray &content)
    {
        QList<QByteArray> lines = content.split('\n');
        lines.removeLast();
        return lines;
    }

    SwedishFormatGuard swedish_;
};

TEST_F(SystemSettingsWindowTest, FieldsAreTakenWhenLeftAndOnlySparaWritesTheFile)
{
    StartProgram();
    const QByteArray atStart = FileBytes(GlobIniPath);
    ASSERT_FALSE(atStart.isEmpty());
    Open();
    EXPECT_EQ(SysForm->AxisStart->text(), GlobSettings.AxisStart.str());
    EXPECT_EQ(SysForm->Latitud->text(), QStringLiteral("55,7"));
    EXPECT_EQ(ClashingMnemonics(*SysForm), QStringList());

    // "Avbryt": what was taken stays in memory, the file as it was.
    Enter(SysForm->Valuta, QStringLiteral("EUR"), SysForm->Ort);
    EXPECT_EQ(GlobSettings.Valuta.str(), QStringLiteral("EUR"));
    SysForm->CancelButton->click();
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(FileBytes(GlobIniPath), atStart);

    // A latitude that is no number stops "Spara", naming the decimal
    // sign: the window stays, nothing is written.
    Open();
    EXPECT_EQ(SysForm->Valuta->text(), QStringLiteral("EUR"));
    SysForm->VeckoplanGroup->button(0)->click(); // "Liggande"
    SysForm->Latitud->setText(QStringLiteral("56,2x"));
    messages_->Clear();
    SysForm->SaveButton->click();
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text, QStringLiteral("Felaktig latitud. Decimaltecknet är komma."));
    EXPECT_TRUE(SysForm->isVisible());
    EXPECT_EQ(FileBytes(GlobIniPath), atStart);

    SysForm->Latitud->setText(QStringLiteral("56.2"));
    SysForm->SaveButton->click();
    EXPECT_FALSE(SysForm->isVisible());
    const QList<QByteArray> lines = Lines(FileBytes(GlobIniPath));
    ASSERT_EQ(lines.size(), kGlobIniLineCount);
    EXPECT_EQ(lines[29], "EUR\r");
    EXPECT_EQ(lines[34], "False\r");
    EXPECT_EQ(lines[37].mid(14, 1), "L");
    EXPECT_EQ(lines[40], " 5.62000000000000E+0001\r");

    // The window's own close button acts as the last button pressed.
    Open();
    Enter(SysForm->Ort, QStringLiteral("Alnarp"), SysForm->Valuta);
    SysForm->close();
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(Lines(FileBytes(GlobIniPath))[43], "Alnarp\r");

    // Escape in a field is "Avbryt": the window closes, the file stays.
    const QByteArray saved = FileBytes(GlobIniPath);
    Open();
    Enter(SysForm->Ort, QStringLiteral("Lomma"), SysForm->Valuta);
    QTest::keyClick(SysForm->Valuta, Qt::Key_Escape);
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(FileBytes(GlobIniPath), saved);
}

// The close button after "Spara" saves what the window shows, the field in
// hand included, as "Spara" does: a day plan typed and closed gives a new
// day plan, not the kind the file held before. After "Avbryt" it gives up
// the field in hand as "Avbryt" does.
TEST_F(SystemSettingsWindowTest, TheCloseButtonTakesTheFieldInHandAsTheButtonItActsAs)
{
    StartProgram();
    Open();
    SysForm->SaveButton->click();
    ASSERT_FALSE(SysForm->isVisible());

    Open();
    Enter(SysForm->NewPlanLength, QStringLiteral("100"), SysForm->Latitud);
    TypeInHand(SysForm->PeriodsPerYear, QStringLiteral("366"));
    SysForm->close();
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 366);
    EXPECT_EQ(Lines(FileBytes(GlobIniPath))[44], "366\r");
    EXPECT_EQ(Lines(FileBytes(GlobIniPath))[28], "100\r");
    const QString plan = NewPlan(File(QStringLiteral("dag.teu")));
    EXPECT_EQ(ReadPlanHeaderFile(plan).PeriodsPerYear, 366);

    // A refused text in hand keeps the window open, as at "Spara".
    Open();
    const QByteArray saved = FileBytes(GlobIniPath);
    SysForm->PeriodsPerYear->setFocus();
    SysForm->PeriodsPerYear->setText(QStringLiteral("52"));
    messages_->Clear();
    SysForm->close();
    EXPECT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(SysForm->isVisible());
    EXPECT_EQ(FileBytes(GlobIniPath), saved);
    SysForm->PeriodsPerYear->setText(QStringLiteral("366"));

    SysForm->CancelButton->click();
    Open();
    TypeInHand(SysForm->NewPlanLength, QStringLiteral("30"));
    SysForm->close();
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(GlobSettings.NewPlanLength, 100);
    EXPECT_EQ(FileBytes(GlobIniPath), saved);
}

// A field typed into and not yet left keeps what was typed when the grower
// comes back to the window after the settings changed elsewhere (a plan
// opened puts itself first in the recent list); a field not typed into
// shows the change.
TEST_F(SystemSettingsWindowTest, WhatIsTypedStaysThroughAVisitToAnotherWindow)
{
    StartProgram();
    Open();
    SysForm->Valuta->setFocus();
    SysForm->Valuta->selectAll();
    QTest::keyClicks(SysForm->Valuta, QStringLiteral("EUR"));
    SysForm->Temperaturfil->lineEdit()->selectAll();
    QTest::keyClicks(SysForm->Temperaturfil->lineEdit(), QStringLiteral("UMEA"));
    GlobSettings.RecentFiles[1].Name = QStringLiteral("Annan.teu");
    GlobSettings.Ort = QStringLiteral("Alnarp");
    ComeBack(*SysForm);
    EXPECT_EQ(SysForm->Valuta->text(), QStringLiteral("EUR"));
    EXPECT_EQ(SysForm->Temperaturfil->currentText(), QStringLiteral("UMEA"));
    EXPECT_EQ(SysForm->Ort->text(), QStringLiteral("Alnarp"));
    SysForm->CancelButton->click();
}

TEST_F(SystemSettingsWindowTest, EmptySettingsShowTheirFallbacksAndABadNumberIsRefused)
{
    StartProgram();
    GlobSettings.AxisStart = QString();
    GlobSettings.Temperaturfil = QString();
    Open();
    EXPECT_EQ(SysForm->AxisStart->text(), QStringLiteral("2000-001"));
    EXPECT_EQ(GlobSettings.AxisStart.str(), QStringLiteral("2000-001")) << "what a new plan takes";
    EXPECT_EQ(SysForm->Temperaturfil->currentText(), QStringLiteral("LUND"));
    EXPECT_GT(SysForm->Temperaturfil->count(), 0) << "the climate files of the installation";

    messages_->Clear();
    Enter(SysForm->AxisLength, QStringLiteral("5x0"), SysForm->Ort);
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(messages_->Last().text.contains(QStringLiteral("'5x0'")));
    EXPECT_EQ(GlobSettings.AxisLength, 500);
    EXPECT_EQ(QApplication::focusWidget(), SysForm->AxisLength);
    // Avbryt gives the refused text up: clicked, it closes the window
    // without checking the field again.
    QTest::mouseClick(SysForm->CancelButton, Qt::LeftButton);
    EXPECT_EQ(messages_->Count(), 1);
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(GlobSettings.AxisLength, 500);
}

// Settings a new plan takes are refused where they are typed when no plan
// can have them: the number of periods a year names the values a plan can
// have, a currency with a tab (pasted from a spreadsheet) says why; the
// setting keeps its value and File > New then makes a plan that opens.
TEST_F(SystemSettingsWindowTest, SettingsNoPlanCanUseAreRefusedWhereTyped)
{
    StartProgram();
    Open();
    const struct {
        QLineEdit *field;
        const char *typed;
        const char *message;
    } cases[] = {
        {SysForm->PeriodsPerYear, "52",
         "52 planeringsperioder per år kan ingen plan ha: en plan har 12 (månader), 53 "
         "(veckor) eller 366 (dagar)."},
        {SysForm->PeriodsPerYear, "7", "7 planeringsperioder per år kan ingen plan ha"},
        {SysForm->PeriodsPerYear, "100", "100 planeringsperioder per år kan ingen plan ha"},
        {SysForm->Valuta, "k\tr", "Valutabeteckning har ett styrtecken (tabb)."},
        {SysForm->Ort, "Lund\nSöder", "Ort har ett styrtecken (radbrytning)."},
        // File > New starts its plan and its axis at these: a period of a
        // week plan, 2027 having 52 weeks.
        {SysForm->AxisStart, "2026-60",
         "Tidsaxelns startpunkt \"2026-60\" är ingen period i en plan med 53 perioder per år"},
        {SysForm->NewPlanStart, "2027-053",
         "Nya planers startpunkt \"2027-053\" är ingen period i en plan med 53 perioder per år"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages_->Clear();
        const QString before = c.field->text();
        c.field->setFocus();
        c.field->setText(QString::fromUtf8(c.typed));
        SysForm->Latitud->setFocus();
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_TRUE(messages_->Last().text.startsWith(QString::fromUtf8(c.message)))
            << messages_->Last().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.field);
        c.field->setText(before);
    }
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);
    EXPECT_EQ(GlobSettings.Valuta.str(), QStringLiteral("kr"));
    SysForm->SaveButton->click();
    EXPECT_FALSE(SysForm->isVisible());

    messages_->Clear();
    const QString plan = NewPlan(File(QStringLiteral("ny.teu")));
    EXPECT_EQ(ReadPlanHeaderFile(plan).PeriodsPerYear, 53);
}

// The start points are periods of the kind of plan chosen in the same
// window: a day taken on a day plan is refused at "Spara" once the kind is
// weeks, naming the start point, and the file stays as it was.
TEST_F(SystemSettingsWindowTest, StartPointsAreJudgedAtSparaByTheKindChosen)
{
    StartProgram();
    Open();
    const QByteArray atStart = FileBytes(GlobIniPath);
    Enter(SysForm->PeriodsPerYear, QStringLiteral("366"), SysForm->Latitud);
    Enter(SysForm->AxisStart, QStringLiteral("2026-200"), SysForm->Latitud);
    ASSERT_EQ(GlobSettings.AxisStart.str(), QStringLiteral("2026-200"));
    messages_->Clear();
    SysForm->PeriodsPerYear->setFocus();
    SysForm->PeriodsPerYear->setText(QStringLiteral("53"));
    SysForm->SaveButton->click();
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(messages_->Last().text.startsWith(QString::fromUtf8(
        "Tidsaxelns startpunkt \"2026-200\" är ingen period i en plan med 53 perioder per år")))
        << messages_->Last().text.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), SysForm->AxisStart);
    EXPECT_TRUE(SysForm->isVisible());
    EXPECT_EQ(FileBytes(GlobIniPath), atStart);

    SysForm->AxisStart->setText(QStringLiteral("2026-020"));
    SysForm->SaveButton->click();
    EXPECT_FALSE(SysForm->isVisible());
    EXPECT_EQ(Lines(FileBytes(GlobIniPath))[25], "2026-020\r");
}

TEST_F(SystemSettingsWindowTest, CaptionsFollowTheLanguageOfTheSettingsAtStart)
{
    GlobSettingsType english = DefaultGlobSettings();
    english.EngelskText = true;
    QFile file(File(QString::fromLatin1(kGlobIniFileName)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FormatGlobSettings(english));
    file.close();
    StartProgram();
    EXPECT_EQ(SysForm->windowTitle(), QStringLiteral("System settings"));
    EXPECT_EQ(SysForm->SaveButton->text(), QStringLiteral("&Save"));
    EXPECT_EQ(SysForm->PageControl1->tabText(0), QStringLiteral("&New plans"));
    EXPECT_EQ(ClashingMnemonics(*SysForm), QStringList());
    Open();
    // The computer page tells what it has; a Windows fact has no meaning here.
    // Without a system locale numbers are written as English writes them.
    const QChar decimal = FormatSettings::FromSystemLocale(true).DecimalSeparator;
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(decimal, QLatin1Char('.'));
    }
    EXPECT_TRUE(SysForm->DecimalSeparator->text().startsWith(QStringLiteral("'%1'").arg(decimal)));
    // The box shows the language in use; unticking it says when that shows.
    EXPECT_TRUE(SysForm->EngelskText->isChecked());
    EXPECT_TRUE(SysForm->LanguageNote->isHidden());
    SysForm->EngelskText->click();
    EXPECT_FALSE(SysForm->LanguageNote->isHidden());
    EXPECT_EQ(
        SysForm->LanguageNote->text(),
        QStringLiteral("The change of language takes effect at the next start of the program."));
    SysForm->EngelskText->click();
    EXPECT_TRUE(SysForm->LanguageNote->isHidden());
    EXPECT_TRUE(SysForm->WindowsVersion->text().contains(QStringLiteral("Linux")));
    EXPECT_FALSE(SysForm->OperatingSystem->text().isEmpty());
    SysForm->CancelButton->click();
}

} // namespace
} // namespace brumeo::test
