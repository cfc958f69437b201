// Rows of the liquidity budget: one per account and month of the budget
// period.

#include "core/db/schemamodule.h"

#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"

namespace brumeo {

bool TDataModule2::MakeBudLines(const QString &KontoNr, int Kredit)
{
    const int first = PeriodCodeToIndex(Gnd.BudStart);
    const int last = PeriodCodeToIndex(Gnd.BudEnd);
    if (first == 0 || last == 0)
        return false; // the budget period is not on the axis
    const QString lastMonth = PeriodCodeToText(TimeAxis[last].M);
    QString month = PeriodCodeToText(TimeAxis[first].M);
    while (!month.isEmpty() && month <= lastMonth) {
        const SqlParams key{KontoNr, month};
        if (!conn_.queryValue("SELECT 1 FROM LikvBud WHERE Konto=? AND TmSMonth=?", key).isValid())
            conn_.execute(
                "INSERT INTO LikvBud (Konto,TmSMonth,Fakt,Bet,BetManad) VALUES (?,?,0,0,?)",
                {KontoNr, month, AddMonthsText(month, Kredit)});
        month = AddMonthsText(month, 1);
    }
    return true;
}

void TDataModule2::MakeAllBudLines()
{
    std::vector<std::pair<QString, int>> accounts;
    {
        Statement st = conn_.prepare("SELECT Konto, KreditTid FROM Kontoplan ORDER BY Konto");
        while (st.step())
            accounts.emplace_back(st.columnText(0), int(st.columnInt(1)));
    }
    Transaction tx(conn_);
    for (const auto &[konto, kredit] : accounts) {
        ShowStatus("Skapar budgetrader för konto nr" + konto);
        if (!MakeBudLines(konto, kredit)) {
            ShowWarning(
                "Budgetperioden ligger inte på planens tidsaxel; inga budgetrader har skapats.");
            return;
        }
    }
    tx.commit();
}

} // namespace brumeo
