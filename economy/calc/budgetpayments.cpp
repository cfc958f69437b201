/*
 * Works out and writes the payment months of the budget rows in LikvBud, and checks payment months
 * that are typed in. Each account's rows are paid its credit time after their month. The interest
 * account's rows are then rewritten with the months from RanteBetManad, and both paths mark the
 * budget matrix as due. The remaining functions delete or zero the rows lying before a given
 * month.
 */
#include "economy/calc/budgetpayments.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periodorder.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <functional>
#include <utility>
#include <vector>

namespace brumeo {

QString PaymentMonthProblem(QStringView Text)
{
    const QStringView text = Text.trimmed();
    // The month's number is characters 5 to 7 ("008" in 2026-008). On an empty or short text it
    // comes out 0, and it is used only after the checks below.
    const int month = text.mid(5, 3).toInt();
    if (text.isEmpty())
        return QString();
    if (text.size() != 8 || ParsePeriodText(text) == 0 || month < 1 || month > 12)
        return ProgramText("Betalningsmånad %1 är ingen månad. Skriv år och månad: 2026-008.",
                           "Payment month %1 is no month. Write the year and the month: 2026-008.")
            .arg(text);
    // The budget pays in the months of the time axis only: an amount paid
    // in another would leave the cash flow budget without a word.
    const int count = TimeAxisCount();
    // With an empty time axis there is nothing to hold the month to, so only its form is checked.
    if (count > 0 && MonthTextToIndex(text) == 0)
        return ProgramText("Betalningsmånad %1 ligger utanför tidsaxeln, som har månaderna %2 "
                           "till %3.",
                           "Payment month %1 lies outside the time axis, which has the months %2 "
                           "to %3.")
            .arg(text.toString(), TimeAxis[1].TmSM.trimmed(), TimeAxis[count].TmSM.trimmed());
    return QString();
}

QString RanteBetManad(QStringView T)
{
    const int m = T.mid(5, 3).toInt();
    // Settings out of range are written back into the plan header, not just corrected for this
    // call.
    if (Gnd.RanteManader != 1 && Gnd.RanteManader != 2 && Gnd.RanteManader != 3
        && Gnd.RanteManader != 4 && Gnd.RanteManader != 6 && Gnd.RanteManader != 12)
        Gnd.RanteManader = 12;
    if (Gnd.RanteManad < 1 || Gnd.RanteManad > 12)
        Gnd.RanteManad = 1;
    const int I = Gnd.RanteManader;
    const int R = Gnd.RanteManad;
    // a and b are the positions of the payment month and of T within one interval, counted 1..I
    // rather than 0..I-1, so d runs 1..I. Example with I = 3, R = 1: month 2 gives a = 1, b = 2, d
    // = 2 and is paid in month 4. Month 4, itself a payment month, gives b = 1, d = 3 and is paid
    // in month 7.
    const int a = R % I == 0 ? I : R % I;
    const int b = m % I == 0 ? I : m % I;
    int d = I + a - b;
    if (d > I)
        d -= I;
    return AddMonthsText(T, d).left(8);
}

namespace {

// Every budget row of the account gets the payment month PaidIn(its month).
void SetPaymentMonths(Connection &Conn, const QString &Konto,
                      const std::function<QString(const QString &)> &PaidIn)
{
    // All the months are read first, and the reading statement is closed before any row of the
    // account is updated.
    std::vector<QString> months;
    {
        Statement q = Conn.prepare(
            QStringLiteral("SELECT TmSMonth FROM LikvBud WHERE Konto = ? ORDER BY TmSMonth"));
        q.bind({Konto});
        while (q.step())
            months.push_back(q.columnText(0).trimmed());
    }
    Statement update = Conn.prepare(
        QStringLiteral("UPDATE LikvBud SET BetManad = ? WHERE TmSMonth = ? AND Konto = ?"));
    for (const QString &month : months) {
        update.bind({PaidIn(month), month, Konto});
        update.run();
        update.reset();
    }
}

} // namespace

void MomsRanteManad(Connection &Conn)
{
    Transaction tx(Conn);
    SetPaymentMonths(Conn, Gnd.KontoRanta.str().trimmed(),
                     [](const QString &month) { return RanteBetManad(month); });
    tx.commit();
    SetCalcFlag(kBudgetMatrixDue);
}

void FixPaymentMonths(Connection &Conn, const QString &Konto)
{
    std::vector<std::pair<QString, int>> accounts;
    {
        Statement q = Conn.prepare(
            Konto.isEmpty()
                ? QStringLiteral("SELECT Konto, KreditTid FROM Kontoplan ORDER BY Konto")
                : QStringLiteral("SELECT Konto, KreditTid FROM Kontoplan WHERE Konto = ?"));
        if (!Konto.isEmpty())
            q.bind({Konto.trimmed()});
        while (q.step())
            accounts.emplace_back(q.columnText(0).trimmed(), static_cast<int>(q.columnInt(1)));
    }
    Transaction tx(Conn);
    for (const auto &account : accounts) {
        const int kredit = account.second;
        SetPaymentMonths(Conn, account.first,
                         [kredit](const QString &month) { return AddMonthsText(month, kredit); });
    }
    // Runs after the credit-time months, so the interest account's rows end up with their interest
    // payment months whatever that account's credit time is.
    MomsRanteManad(Conn);
    tx.commit();
}

int DeleteBudgetRowsBefore(Connection &Conn, const QString &Month)
{
    Conn.execute(QStringLiteral("DELETE FROM LikvBud WHERE ")
                     + PeriodTimeSql(u"TmSMonth", PeriodOrder::Before),
                 {Month.trimmed()});
    return Conn.changes();
}

void ClearRowsBefore2000(Connection &Conn)
{
    Conn.execute(QStringLiteral("UPDATE LikvBud SET Fakt = 0, Bet = 0 WHERE ")
                     + PeriodTimeSql(u"TmSMonth", PeriodOrder::Before),
                 {QStringLiteral("2000-001")});
}

} // namespace brumeo
