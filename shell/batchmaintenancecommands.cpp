// System menu: the two commands that rewrite a column of every batch of the
// open plan's database. Like every command that writes batches, each
// settles the pending edits of the plan's windows first and announces the
// written batches afterwards, so that open windows show them.

#include "shell/mainform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/rules/batchmaintenance.h"
#include "platform/text/language.h"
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
    if (!SettleEditsBeforeChange())
        return;
    ClearStatusAfter clear;
    SoldPer1000Result result;
    {
        WaitCursor wait;
        result = RecomputeSoldPer1000(MastData->ADOConn);
        if (result.Written > 0)
            MastData->BatchesWritten();
    }
    QString text = QStringLiteral("Omgångarna har nu räknats om\n")
                   + CountTexts{"%1 omgång fick nytt värde.", "%1 batch got a new value.",
                                "%1 omgångar fick nytt värde.", "%1 batches got a new value."}
                         .Of(result.Written);
    if (result.PassedOver > 0)
        text += u'\n'
                + CountTexts{"%1 omgång räknades inte om: dess bana och kultur finns inte bland "
                             "kulturerna.",
                             "%1 batch was not recomputed: its lane and crop are not among the "
                             "crops.",
                             "%1 omgångar räknades inte om: deras bana och kultur finns inte "
                             "bland kulturerna.",
                             "%1 batches were not recomputed: their lane and crop are not among "
                             "the crops."}
                      .Of(result.PassedOver);
    ShowInfo(0, text);
}

void TMainForm::SorteraOmgngarkronologiskt1Click()
{
    if (!AskYes(QStringLiteral("Ska omgångar på alla banor sorteras i kronologisk ordning?")))
        return;
    if (!AskYes(QStringLiteral(
            "Obs! Detta är en mycket onormal åtgärd. På vissa. Ska den likväl genomföras?")))
        return;
    if (!SettleEditsBeforeChange())
        return;
    ClearStatusAfter clear;
    WaitCursor wait;
    if (SortBatchesChronologically(MastData->ADOConn) > 0)
        MastData->BatchesWritten();
}

} // namespace brumeo
