// System menu: the two commands that rewrite a column of every batch of the
// open plan's database.

#include "shell/mainform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/rules/batchmaintenance.h"
#include "platform/ui/waitcursor.h"

namespace brumeo {

namespace {

// Clears the status line however the command ends.
struct ClearStatusAfter {
    ~ClearStatusAfter() { SetStatusText(QString()); }
};

} // namespace

void TMainForm::Omrkningavomgngsdata1Click()
{
    ClearStatusAfter clear;
    {
        WaitCursor wait;
        RecomputeSoldPer1000(MastData->ADOConn);
    }
    ShowInfo(0, QStringLiteral("Omgångarna har nu räknats om"));
}

void TMainForm::SorteraOmgngarkronologiskt1Click()
{
    if (!AskYes(QStringLiteral("Ska omgångar på alla banor sorteras i kronologisk ordning?")))
        return;
    if (!AskYes(QStringLiteral(
            "Obs! Detta är en mycket onormal åtgärd. På vissa. Ska den likväl genomföras?")))
        return;
    ClearStatusAfter clear;
    WaitCursor wait;
    SortBatchesChronologically(MastData->ADOConn);
}

} // namespace brumeo
