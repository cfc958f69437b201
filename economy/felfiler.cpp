/*
 * Shows one error file in a read-only text viewer. ShowFile reads the file within a size bound,
 * decodes it as Windows-1252, removes carriage returns, and then shows, raises and activates the
 * window with the file name as its title. If the read fails, a message names the file and the
 * problem, and the window is left unchanged. Escape and the button both close it through
 * CloseForm.
 */
#include "economy/felfiler.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "economy/sales/salesfile.h"
#include "platform/text/boundedfile.h"
#include "platform/text/codepage.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TFelfiler> Felfiler;

TFelfiler::TFelfiler(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("Felfiler"));
    setWindowTitle(QStringLiteral("Felfiler"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setTabChangesFocus(true);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    resize(560, 480);
}

bool TFelfiler::ShowFile(const QString &Path)
{
    // An error file has at most a line, under twice as long, for each line
    // of the sales file it was written from.
    constexpr qint64 kErrorFileLimit = 2 * kSalesFileLimit;
    QByteArray bytes;
    QString problem;
    // A file past the bound, or one that cannot be opened, is refused with the problem text and
    // not loaded in part.
    if (!ReadBoundedFile(Path, kErrorFileLimit, bytes, problem)) {
        ShowInfoText(ProgramText("Filen kan inte läsas: ", "The file cannot be read: ") + Path
                     + QStringLiteral("\n") + problem);
        return false;
    }
    // Removing every '\r' leaves only line feeds between lines, so CRLF files show no stray
    // characters.
    Memo1->setPlainText(FromCp1252(bytes).remove(QLatin1Char('\r')));
    setWindowTitle(QFileInfo(Path).fileName());
    // Raising and activating bring an already open viewer to the front when another file is shown
    // in it.
    show();
    raise();
    activateWindow();
    return true;
}

void TFelfiler::FormShow()
{
    // The caption is set on each show, so it follows the language setting in force at that time.
    Button1->setText(ProgramText("&Stäng", "&Close"));
    Memo1->setFocus();
}

bool TFelfiler::FormKeyDown(QKeyEvent &event)
{
    // Only Escape is taken; returning false leaves other keys to normal handling.
    if (event.key() != Qt::Key_Escape)
        return false;
    Button1Click();
    return true;
}

void TFelfiler::Button1Click()
{
    CloseForm();
}

} // namespace brumeo
