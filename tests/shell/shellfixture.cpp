#include "tests/shell/shellfixture.h"

#include "core/datamodule2.h"
#include "core/globsettings.h"
#include "core/planheader.h"
#include "platform/db/connection.h"
#include "shell/mainform.h"
#include "shell/planconnection.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>

namespace brumeo::test {

void ShellFixture::SetUp()
{
    previousDir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir()));
    for (const char *name : {"PLANRUBS.csv", "UTSKrub.csv", "Kalkrub.csv", "Kalkrube.csv"}) {
        const QString file = QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(QDir(sourceDataDir()).filePath(file), File(file))) << name;
    }
    {
        Connection conn;
        conn.open(File(QStringLiteral("planmall.mdb")), Connection::OpenMode::Create);
        TDataModule2 schema(conn);
        schema.CreateAllTables();
    }
    previousHandler_ = SetFileDialogHandler([this](const FileDialogRequest &request) {
        dialogs_.push_back(request);
        EXPECT_FALSE(answers_.empty()) << "file dialog without a scripted answer";
        if (answers_.empty())
            return QString();
        QString answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    messages_.emplace();
}

void ShellFixture::TearDown()
{
    PlanConnection().close();
    DestroyForms();
    messages_.reset();
    SetFileDialogHandler(previousHandler_);
    GlobSettings = DefaultGlobSettings();
    QDir::setCurrent(previousDir_);
}

void ShellFixture::StartProgram()
{
    CreateForms();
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
    // Without the time-axis and budget routines the new plan has no budget
    // period on its axis; that warning is expected, nothing else.
    for (const MessageRequest &shown : messages_->Shown())
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Budgetperioden"))) << shown.text.toStdString();
    messages_->Clear();
    return PlanFile;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace brumeo::test
