// A printout in the real preview window: its pages, its texts in the
// program language, and the PDF it saves.

#include "tests/print/printfixture.h"

#include "platform/printengine/previewwindow.h"
#include "platform/printengine/qtprintbackend.h"
#include "platform/ui/uilanguage.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedmessages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

// Runs pdftotext on the file, keeping its layout and writing UTF-8 to standard output. If the tool
// cannot start, takes over 30 seconds or exits nonzero, it returns an empty string, so the
// contains checks fail instead of hanging.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Collects the text of every action under the preview window, searching children at any depth;
// actions with empty text are skipped.
QStringList ActionTexts(const PreviewWindow &w)
{
    QStringList texts;
    for (const QAction *a : w.findChildren<QAction *>())
        if (!a->text().isEmpty())
            texts << a->text();
    return texts;
}

TEST(Preview, ContentsPageShownInThePreviewIsSavedAsReadablePdf)
{
    PrintFixture f;
    f.AddSettingsRows({0, 4});
    auto screen = std::make_shared<QtPrintBackend>();
    // With the Qt backend, a printout opens a real PreviewWindow, which the backend then hands out
    // through Preview().
    f.form->VPEngine1.SetBackend(screen);
    f.form->SkrivInnehall(0, 0, true);

    PreviewWindow *preview = screen->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->PageCount(), 1);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Förhandsgranskning"));
    EXPECT_TRUE(ActionTexts(*preview).contains(QStringLiteral("Spara som PDF")));

    const QString pdf = f.programFolder.file(QStringLiteral("innehall.pdf"));
    // Saving must succeed before its text is read, or PdfText would only report an empty string.
    ASSERT_TRUE(preview->SaveAsPdf(pdf));
    const QString text = PdfText(pdf);
    for (const char *want : {"Innehållsförteckning", "Produktionsplanering för Gröna Hus AB",
                             "Bidragskalkyl per omgång", "18"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << " not in:\n"
                                                            << text.toStdString();

    // Closing the preview ends the document, so the next printout opens
    // without a question.
    preview->close();
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
}

// "Spara som PDF" on a disk that fills up at any moment: the PDF it was
// to replace stays as it was and the grower is told, for a document in the
// standard faces and for one with a text only the painted PDF can hold.
TEST(Preview, APdfSavedOnAFullDiskLeavesTheOldFileAndSaysSo)
{
    PrintFixture f;
    f.AddSettingsRows({0, 4});
    auto screen = std::make_shared<QtPrintBackend>();
    f.form->VPEngine1.SetBackend(screen);
    const QString pdf = f.programFolder.file(QStringLiteral("innehall.pdf"));
    test::ScriptedMessages messages;
    for (const char *name : {"Bidragskalkyl per omgång", "Bidragskalkyl per omgång Ω"}) {
        // Renames printout 4, so the contents page carries each name in turn and the saved PDF can
        // be searched for it.
        f.plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET Namn = ? WHERE Nr = 4"),
                              {QString::fromUtf8(name)});
        f.form->SkrivInnehall(0, 0, true);
        PreviewWindow *preview = screen->Preview();
        ASSERT_NE(preview, nullptr);
        // Every disk-full moment is tried on the same open preview.
        for (const test::FullDiskMoment &moment : test::FullDiskMoments()) {
            SCOPED_TRACE(std::string(name) + ", " + moment.name);
            // Snapshots the existing PDF before each attempt, so Unchanged compares against what
            // lay on disk just then.
            const test::OldFiles old({pdf});
            // Cleared so the count of one refers to this attempt alone.
            messages.Clear();
            {
                // The full disk lasts only inside these braces, so the checks after it and the
                // next save run on a normal disk.
                const SimulatedFullDisk disk(moment.failing, moment.room);
                EXPECT_FALSE(preview->SaveAsPdf(pdf));
            }
            EXPECT_TRUE(old.Unchanged());
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_TRUE(test::ToldDiskFull({messages.Last().text}, pdf));
        }
        // After every failure, a save on a disk with room still succeeds, and the file holds the
        // current name.
        ASSERT_TRUE(preview->SaveAsPdf(pdf));
        EXPECT_TRUE(PdfText(pdf).contains(QString::fromUtf8(name)));
        preview->close();
    }
}

TEST(Preview, TextsFollowTheProgramLanguage)
{
    PrintFixture f;
    // English is set before the document opens, so the preview is built with English texts.
    SetUiEnglish(true);
    auto screen = std::make_shared<QtPrintBackend>();
    f.form->VPEngine1.SetBackend(screen);
    f.form->OpenVPEDoc(0, false);
    ASSERT_NE(screen->Preview(), nullptr);
    EXPECT_EQ(screen->Preview()->windowTitle(), QStringLiteral("Preview"));
    EXPECT_TRUE(ActionTexts(*screen->Preview()).contains(QStringLiteral("Save as PDF")));
    // Restores Swedish and closes the document, so later tests in the same process start in
    // Swedish with nothing open.
    SetUiEnglish(false);
    f.form->VPEngine1.CloseDoc();
}

TEST(Preview, PrinterAndFileDialogsOfQtFollowTheProgramLanguage)
{
    SetUiEnglish(false);
    // The translation of Qt's own "Print" shows whether Qt's Swedish translations are installed.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Skriv ut"));
    SetUiEnglish(true);
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    SetUiEnglish(false);
    SetUiEnglish(false); // installed once
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Skriv ut"));
    // Ends on Swedish, so later tests see the default language.
    SetUiEnglish(true);
    SetUiEnglish(false);
}

} // namespace
} // namespace brumeo
