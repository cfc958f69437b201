/*
 * Looks up accounts and months of the in-memory budget and classes account numbers by their
 * leading digits. GetM keeps a cursor into the month records and walks forward or back from it, so
 * lookups of nearby months take few steps. PrintFirst and PrintLast bound the printed range to the
 * loaded months, and Clear resets every table and counter.
 */
#include "core/model/budgetmatrix.h"

#include <algorithm>
#include <limits>

namespace brumeo {

using namespace Qt::StringLiterals;

int BudgetType::GetKonto(QStringView Knr) const
{
    // Only the first 8 characters count, trimmed after the cut, so a longer number is matched on
    // its 8-character prefix.
    const QStringView number = Knr.left(8).trimmed();
    if (number.isEmpty())
        return 0;
    // Linear search over slots 1..BudAccountCount; if the chart holds a number twice, the lower
    // slot wins.
    for (int i = 1; i <= BudAccountCount; ++i)
        if (BudAccounts[i].Konto == number)
            return i;
    return 0;
}

int BudgetType::GetM(std::int32_t tp)
{
    if (MonthCount < 1)
        return 0;
    // A cursor left outside 1..MonthCount, for example after months were removed, restarts at
    // record 1.
    if (BudMonthCursor < 1 || BudMonthCursor > MonthCount)
        BudMonthCursor = 1;
    // The walk assumes records in ascending month-code order and stops at the first record not
    // below tp (forward) or not above it (back); only an exact code counts. With codes 10, 20, 30,
    // cursor 1 and tp 25 it stops at record 3, returns 0 and leaves the cursor at 3.
    if (BudgetMatrix[BudMonthCursor].MonthCode < tp) {
        while (BudMonthCursor < MonthCount && BudgetMatrix[BudMonthCursor].MonthCode < tp)
            ++BudMonthCursor;
    } else {
        while (BudMonthCursor > 1 && tp < BudgetMatrix[BudMonthCursor].MonthCode)
            --BudMonthCursor;
    }
    return BudgetMatrix[BudMonthCursor].MonthCode == tp ? BudMonthCursor : 0;
}

int BudgetType::PrintFirst() const
{
    return BudPrintFirst >= 1 ? BudPrintFirst : 1;
}

int BudgetType::PrintLast() const
{
    if (BudPrintFirst < 1)
        return 0;
    // BudPrintEnd is one past the last printed record, and the cap at MonthCount can make
    // PrintLast smaller than PrintFirst, which means nothing to print.
    return std::min(BudPrintEnd - 1, MonthCount);
}

void BudgetType::Clear()
{
    for (BudAccountRec &account : BudAccounts)
        account = BudAccountRec{};
    BudAccountCount = 0;
    for (BudgetMonthRec &month : BudgetMatrix)
        month = BudgetMonthRec{};
    MonthCount = 0;
    BudMonthCursor = 1;
    BudPrintFirst = BudPrintEnd = 0;
}

std::optional<int> AccountNumber(QStringView Konto)
{
    bool ok = false;
    // toInt takes an optional sign but no letters or inner blanks; an empty text fails.
    const int n = Konto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString AccountClassText(QStringView Konto)
{
    QString text = Konto.trimmed().toString();
    // Zeros are added only on the right, so "35" becomes "3500"; a text of four or more characters
    // is kept as it is.
    if (text.size() < 4)
        text += QString(4 - text.size(), QLatin1Char('0'));
    return text;
}

namespace {

// From <= the account's class text < Below (Below empty: no end).
bool InRange(QStringView Konto, QLatin1StringView From, QLatin1StringView Below = {})
{
    const QString text = AccountClassText(Konto);
    // A plain text comparison, so "30101" lies between "3000" and "4000".
    return text >= From && (Below.isEmpty() || text < Below);
}

} // namespace

bool IsRevenueAccount(QStringView Konto)
{
    return InRange(Konto, "3000"_L1, "4000"_L1);
}
bool IsResultAccount(QStringView Konto)
{
    return InRange(Konto, "3000"_L1);
}
bool IsCostAccount(QStringView Konto)
{
    return InRange(Konto, "4000"_L1);
}
bool IsPersonnelAccount(QStringView Konto)
{
    return InRange(Konto, "7000"_L1, "7700"_L1);
}

} // namespace brumeo
