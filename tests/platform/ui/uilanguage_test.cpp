#include "platform/ui/uilanguage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

QStringList Texts(const QWidget &w)
{
    QStringList texts;
    for (const QLabel *l : w.findChildren<QLabel *>())
        texts << l->text();
    for (const QPushButton *b : w.findChildren<QPushButton *>())
        texts << b->text();
    return texts;
}

// Qt's own dialogs speak the program's language: the texts Qt's Swedish
// catalogue lacks come from our supplement, the others still from the
// catalogue, and English takes both away again.
TEST(UiLanguage, QtDialogsFollowTheProgramLanguage)
{
    const auto tr = [](const char *context, const char *text) {
        return QCoreApplication::translate(context, text);
    };
    SetUiEnglish(false);
    EXPECT_EQ(tr("QPlatformTheme", "Cancel"), QStringLiteral("Avbryt"));
    EXPECT_EQ(tr("QFileDialog", "Look in:"), QStringLiteral("Leta i:"));
    EXPECT_EQ(tr("QPrintDialog", "&Print"), QStringLiteral("&Skriv ut"));
    EXPECT_EQ(tr("QFileDialog", "File &name:"), QStringLiteral("Fil&namn:"));
    {
        QFileDialog dialog(nullptr, QStringLiteral("Öppna"), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList texts = Texts(dialog);
        EXPECT_TRUE(texts.contains(QStringLiteral("Leta i:"))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Avbryt"))) << texts.join('|').toStdString();
    }

    SetUiEnglish(true);
    EXPECT_EQ(tr("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(tr("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    SetUiEnglish(false);
}

} // namespace
} // namespace brumeo
