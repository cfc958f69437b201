/*
 * Moves the budget between the plan database and the calculation state's BudgetType. LoadBudMat
 * fills the account slots from Kontoplan and makes one month record per calendar month of the
 * budget period from the time axis. It then takes the amounts from LikvBud, inserting any missing
 * rows so that every account has one per month. StoreBudMat later updates those rows in place by
 * month text and account, and StoreTidMat writes the per-period totals of the budget periods to
 * TidAxel. Slots and months are numbered from 1, and a failed load leaves the budget cleared.
 */
#include "economy/calc/budgetstore.h"

#include "core/messages.h"
#include "core/model/budgetmatrix.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/db/writestamp.h"

#include <QHash>

#include <cstdint>
#include <optional>

namespace brumeo {

namespace {

QChar TrueFalse(const Statement &row, int col)
{
    return row.columnInt(col) != 0 ? u'T' : u'F';
}

bool LoadAccounts(Connection &Conn, BudgetType &Budget)
{
    ShowStatus(QStringLiteral("Läser in kontoplan....."));
    Statement row =
        Conn.prepare(QStringLiteral("SELECT Konto, Namn, RadNr, MomsRegel, KreditTid, Inbetalning, "
                                    "Sarkost, MedILbud, VisaILbud, "
                                    "MedIRbud, VisaIRbud, IB, UB FROM Kontoplan ORDER BY Konto"));
    int n = 0;
    while (row.step()) {
        // Checked before the slot is touched, so slot MaxBudAccounts+1 is never written; the slots
        // filled so far are cleared again by LoadBudMat.
        if (++n > MaxBudAccounts) {
            ShowInfo(0,
                     ProgramText("Kontoplanen har fler än %1 konton; budgeten kan inte beräknas.",
                                 "The chart of accounts has more than %1 accounts; the budget "
                                 "cannot be computed.")
                         .arg(MaxBudAccounts));
            return false;
        }
        BudAccountRec &a = Budget.BudAccounts[n];
        a.Konto = row.columnText(0).trimmed();
        if (!AccountNumber(a.Konto)) {
            ShowInfo(
                0,
                ProgramText(
                    "Kontonummer %1 i kontoplanen är inget heltal; budgeten kan inte beräknas.",
                    "Account number %1 of the chart of accounts is not a whole number; the budget "
                    "cannot be computed.")
                    .arg(a.Konto));
            return false;
        }
        a.Namn = row.columnText(1).trimmed();
        a.RadNr = static_cast<int>(row.columnInt(2));
        a.MomsRegel = static_cast<int>(row.columnInt(3));
        a.KreditTid = static_cast<int>(row.columnInt(4));
        // The flags are kept as characters: J/N for Inbetalning, and T/F through TrueFalse for the
        // inclusion and display columns.
        a.Inbetalning = row.columnInt(5) != 0 ? u'J' : u'N';
        a.Sarkost = row.columnInt(6) != 0;
        a.MedILbud = TrueFalse(row, 7);
        a.VisaILbud = TrueFalse(row, 8);
        a.MedIRbud = TrueFalse(row, 9);
        a.VisaIRbud = TrueFalse(row, 10);
        a.IB = row.columnDouble(11);
        a.UB = row.columnDouble(12);
    }
    Budget.BudAccountCount = n;
    return true;
}

void RefuseOffAxis(std::int32_t Period)
{
    ShowInfo(0, QStringLiteral("Tidpunkt som ej accepteras 3 ") + PeriodCodeToText(Period)
                    + QStringLiteral("  Förläng tidsaxeln!!!!"));
}

// The months of the budget periods in time order: one record each, with the
// month's first and last period on the axis.
bool LoadMonths(BudgetType &Budget)
{
    const int first = PeriodCodeToIndex(Gnd.BudStart);
    const int last = PeriodCodeToIndex(Gnd.BudEnd);
    if (first == 0 || last == 0) {
        RefuseOffAxis(first == 0 ? Gnd.BudStart : Gnd.BudEnd);
        return false;
    }
    int n = 0;
    for (int p = first; p <= last; ++p) {
        // Only the first period of each calendar month makes a record; the month's other periods
        // are skipped.
        if (p > first && TimeAxis[p].M == TimeAxis[p - 1].M)
            continue;
        if (++n > MaxBudMonths) {
            ShowInfo(
                0, ProgramText(
                       "Budgetperioden har fler än %1 månader; budgeten kan inte beräknas.",
                       "The budget period has more than %1 months; the budget cannot be computed.")
                       .arg(MaxBudMonths));
            return false;
        }
        BudgetMonthRec &month = Budget.BudgetMatrix[n];
        month.MonthCode = TimeAxis[p].M;
        // The bounds come from the month's own periods on the axis, not from BudStart, so a budget
        // starting mid-month still gets the month's first period. The walk checks i <
        // TimeAxisCount() before it looks at i+1.
        int i = MonthCodeToIndex(month.MonthCode);
        month.FirstPeriod = TimeAxis[i].W;
        while (i < TimeAxisCount() && TimeAxis[i + 1].M == month.MonthCode)
            ++i;
        month.LastPeriod = TimeAxis[i].W;
    }
    Budget.MonthCount = n;
    return true;
}

void LoadRows(Connection &Conn, BudgetType &Budget)
{
    ShowStatus(QStringLiteral("Läser in budgetdata....."));
    // Accounts are matched without regard to case, and months by their text, as in 2026-008.
    QHash<QString, int> slotOf;
    for (int k = 1; k <= Budget.BudAccountCount; ++k)
        slotOf.insert(Budget.BudAccounts[k].Konto.toUpper(), k);
    QHash<QString, int> monthOf;
    for (int m = 1; m <= Budget.MonthCount; ++m)
        monthOf.insert(PeriodCodeToText(Budget.BudgetMatrix[m].MonthCode), m);

    // found[m][k] records which account-month pairs already have a row; index 0 of each dimension
    // is unused.
    std::vector<std::vector<bool>> found(Budget.MonthCount + 1,
                                         std::vector<bool>(Budget.BudAccountCount + 1, false));
    // The range is compared as text, which keeps time order because the month text has a fixed
    // width.
    Statement row = Conn.prepare(QStringLiteral("SELECT Konto, TmSMonth, Fakt, Bet, BetManad FROM "
                                                "LikvBud WHERE TmSMonth >= ? AND TmSMonth <= ?"));
    row.bind({PeriodCodeToText(Budget.BudgetMatrix[1].MonthCode),
              PeriodCodeToText(Budget.BudgetMatrix[Budget.MonthCount].MonthCode)});
    while (row.step()) {
        const int m = monthOf.value(row.columnText(1).trimmed(), 0);
        const int k = slotOf.value(row.columnText(0).trimmed().toUpper(), 0);
        // A LikvBud row of an account or month that is not loaded is ignored. Of two rows for the
        // same account and month, the one read last wins.
        if (m == 0 || k == 0)
            continue;
        BudgetMonthRec &month = Budget.BudgetMatrix[m];
        month.Konto[k] = Budget.BudAccounts[k].Konto;
        month.Fakt[k] = row.columnDouble(2);
        month.Bet[k] = row.columnDouble(3);
        month.BetManad[k] = ParsePeriodText(row.columnText(4).trimmed());
        found[m][k] = true;
    }

    Statement insert = Conn.prepare(QStringLiteral(
        "INSERT INTO LikvBud (Konto, TmSMonth, Fakt, Bet, BetManad) VALUES (?, ?, 0, 0, ?)"));
    for (int m = 1; m <= Budget.MonthCount; ++m) {
        BudgetMonthRec &month = Budget.BudgetMatrix[m];
        const QString current = PeriodCodeToText(month.MonthCode);
        for (int k = 1; k <= Budget.BudAccountCount; ++k) {
            if (found[m][k])
                continue;
            const BudAccountRec &account = Budget.BudAccounts[k];
            // A missing row gets zero amounts and a payment month its credit time later. When that
            // month falls off the axis, the text is empty and the in-memory payment month is 0.
            const QString pay = AddMonthsText(current, account.KreditTid);
            month.Konto[k] = account.Konto;
            month.BetManad[k] = pay.isEmpty() ? 0 : ParsePeriodText(pay);
            insert.bind({account.Konto, current, pay});
            insert.run();
            insert.reset();
        }
    }
}

} // namespace

bool LoadBudMat(Connection &Conn, BudgetType &Budget)
{
    Budget.Clear();
    // The header's month counter stays 0 unless the whole load succeeds.
    Gnd.GN[kGNBudgetMonths].N = 0;
    const bool loaded = LoadAccounts(Conn, Budget) && LoadMonths(Budget);
    if (!loaded) {
        Budget.Clear();
        ShowStatus(QString());
        return false;
    }
    LoadRows(Conn, Budget);
    Gnd.GN[kGNBudgetMonths].N = static_cast<std::uint16_t>(Budget.MonthCount);
    // The printed months are the plan's months, also in a plan stored with
    // another count; the budget run writes the header afterwards.
    FollowPlanBudgetMonths();
    Budget.BudPrintFirst = Budget.GetM(Gnd.PlanStartMonth);
    // Example: a plan start in the budget's third month with 12 budget periods gives BudPrintFirst
    // 3 and BudPrintEnd 15.
    Budget.BudPrintEnd = Budget.BudPrintFirst + Gnd.BudPerioder;
    ShowStatus(QString());
    return true;
}

void StoreBudMat(Connection &Conn, const BudgetType &Budget)
{
    ShowStatus(QStringLiteral("Lagrar budgetdata....."));
    // An account or month without a LikvBud row changes nothing here; LoadBudMat creates a row for
    // every loaded pair.
    Statement update = Conn.prepare(
        QStringLiteral("UPDATE LikvBud SET Fakt = ?, Bet = ? WHERE TmSMonth = ? AND Konto = ?"));
    for (int m = 1; m <= Budget.MonthCount; ++m) {
        const BudgetMonthRec &month = Budget.BudgetMatrix[m];
        const QString text = PeriodCodeToText(month.MonthCode);
        for (int k = 1; k <= Budget.BudAccountCount; ++k) {
            update.bind({month.Fakt[k], month.Bet[k], text, Budget.BudAccounts[k].Konto});
            update.run();
            update.reset();
        }
    }
    ShowStatus(QString());
}

void StoreTidMat(Connection &Conn)
{
    const int first = PeriodCodeToIndex(Gnd.BudStart);
    const int last = PeriodCodeToIndex(Gnd.BudEnd);
    // A budget start off the axis writes nothing. An end off the axis gives last 0, so the loop
    // does not run.
    if (first < 1)
        return;
    ShowStatus(QStringLiteral("Lagrar tidsaxeln....."));
    // The totals are none of what the batch list classifies its batches
    // by: the list stays current through them.
    const std::optional<WriteStamp> listBefore =
        DataModule3 ? DataModule3->CurrentBatchListStamp() : std::nullopt;
    // Counts the TidAxel rows the updates change. After the writes, KeepBatchListThrough gets this
    // count with the batch-list stamp taken before them; without a data module nothing is passed
    // on.
    std::int64_t written = 0;
    Statement update = Conn.prepare(
        QStringLiteral("UPDATE TidAxel SET Arbete = ?, ArbKost = ?, Bransle = ?, TomBransle = ?, "
                       "TomCO2 = ?, SlaskYta = ? WHERE W = ?"));
    for (int p = first; p <= last; ++p) {
        const TimeAxisType &t = TimeAxis[p];
        update.bind({double(t.Arbete), double(t.ArbKost), double(t.Bransle), double(t.TomBransle),
                     double(t.TomCO2), double(t.SlaskYta), t.W});
        update.run();
        written += Conn.changes();
        update.reset();
    }
    if (listBefore)
        DataModule3->KeepBatchListThrough(*listBefore, written);
    ShowStatus(QString());
}

} // namespace brumeo
