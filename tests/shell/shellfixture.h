#pragma once

#include "platform/ui/filedialogs.h"
#include "tests/support/fixedclock.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace brumeo::test {

// A program folder in a temporary directory (template database, seed files,
// no settings file yet) made the current directory, and the program's forms
// created in it. File dialogs are answered from a script; message boxes are
// recorded. The program's clock stands at 15 March 2011, so the settings of
// a first start give a time axis from 2010-001 and new plans from 2011-001.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the forms as the program's start does (after the test has
    // prepared the folder).
    void StartProgram();

    // The next file dialogs return these paths (an empty text is Cancel).
    void AnswerFileDialogs(QStringList answers);
    const std::vector<FileDialogRequest> &FileDialogsShown() const { return dialogs_; }

    // Makes a plan through File > New; returns the header path.
    QString NewPlan(const QString &chosen);

    // Closes Window over a record typed and not stored, as its close box
    // does, answering Yes to the question about the unsaved changes:
    // whether it closed. The question must be the one box shown.
    bool CloseStoring(QWidget &Window);

    QString Dir() const { return dir_.path(); }
    QString File(const QString &name) const { return dir_.file(name); }

    TempDir dir_;
    std::optional<ScriptedMessages> messages_;

private:
    FixedClockGuard clock_{QDate(2011, 3, 15)};
    QString previousDir_;
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> dialogs_;
    FileDialogHandler previousHandler_;
};

// Copies the staged installation files (not the programs) over a
// program folder.
void CopyInstallation(const QString &from, const QString &to);

} // namespace brumeo::test
