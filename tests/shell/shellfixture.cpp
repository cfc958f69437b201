/*
 * Prepares and restores the program's surroundings for each shell test. SetUp makes the test
 * folder current, copies in the data files and the setup/ climate files from the source data, and
 * creates an empty database with all tables. It also installs a file-dialog handler that answers
 * from a queue filled by AnswerFileDialogs. TearDown destroys the forms, puts back the previous
 * handler and folder, and empties the globals. StartProgram creates the forms, so it comes after
 * SetUp; CloseStoring and NewPlan drive the forms with scripted message and dialog answers.
 */
#include "tests/shell/shellfixture.h"

#include "core/db/schemamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace brumeo::test {

void ShellFixture::SetUp()
{
    GlobSettings = DefaultGlobSettings();
    previousDir_ = QDir::currentPath();
    // Relative paths used by the program now resolve in the test folder; the previous folder is
    // saved first so TearDown can return to it.
    ASSERT_TRUE(QDir::setCurrent(Dir()));
    for (const char *name : {"PLANRUBS.csv", "UTSKrub.csv", "Kalkrub.csv", "Kalkrube.csv"}) {
        const QString file = QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(QDir(sourceDataDir()).filePath(file), File(file))) << name;
    }
    {
        // The connection and schema module live only inside this block, so neither is held once
        // the tables exist.
        Connection conn;
        conn.open(File(QStringLiteral("planmall.mdb")), Connection::OpenMode::Create);
        TDataModule2 schema(conn);
        schema.CreateAllTables();
    }
    // Each file dialog is recorded, then answered with the oldest queued answer; with none queued
    // the test fails and the dialog gets an empty string.
    previousHandler_ = SetFileDialogHandler([this](const FileDialogRequest &request) {
        dialogs_.push_back(request);
        EXPECT_FALSE(answers_.empty()) << "file dialog without a scripted answer";
        if (answers_.empty())
            return QString();
        QString answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    // The climate files of the installation, for the time axis of new plans.
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("setup")));
    const QDir setup(QDir(sourceDataDir()).filePath(QStringLiteral("setup")));
    for (const QString &name : setup.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(setup.filePath(name), File(QStringLiteral("setup/") + name)));
    messages_.emplace();
}

void ShellFixture::TearDown()
{
    DestroyForms();
    messages_.reset();
    SetFileDialogHandler(previousHandler_);
    GlobSettings = DefaultGlobSettings();
    // The program's globals start empty at every start.
    PlanFile.clear();
    DbFile.clear();
    Gnd = GndType{};
    SetTimeAxisCount(0);
    QDir::setCurrent(previousDir_);
}

void ShellFixture::StartProgram()
{
    CreateForms();
}

bool ShellFixture::CloseStoring(QWidget &Window)
{
    const int before = messages_->Count();
    // The Yes is queued before the close, so the unsaved-changes question is answered by storing;
    // exactly one box is expected from the close.
    messages_->Answer(ModalResult::Yes);
    const bool closed = Window.close();
    EXPECT_EQ(messages_->Count(), before + 1);
    if (messages_->Count() > before) {
        const QString &text = messages_->Last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Det finns ändringar som inte är sparade."))
                    || text.startsWith(QStringLiteral("There are changes that are not saved.")))
            << text.toStdString();
    }
    return closed;
}

void ShellFixture::AnswerFileDialogs(QStringList answers)
{
    for (QString &answer : answers)
        answers_.push_back(answer);
}

QString ShellFixture::NewPlan(const QString &chosen)
{
    AnswerFileDialogs({chosen});
    MainForm->FileNew();
    EXPECT_EQ(messages_->Count(), 0)
        << (messages_->Count() ? messages_->Last().text.toStdString() : "");
    return PlanFile;
}

void CopyInstallation(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        // Folders are made at the target and copied into recursively; executable files and the
        // settings file are passed over.
        if (entry.isDir()) {
            QDir(to).mkpath(entry.fileName());
            CopyInstallation(entry.filePath(), target);
            continue;
        }
        if (entry.isExecutable())
            continue; // the programs themselves
        // A settings file left by a run of the program is the user's, not
        // part of the installation.
        if (entry.fileName().compare(QString::fromLatin1(kGlobIniFileName), Qt::CaseInsensitive)
            == 0)
            continue;
        // An existing target is removed first, since QFile::copy does not overwrite a file that is
        // already there.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << entry.filePath().toStdString();
    }
}

} // namespace brumeo::test
