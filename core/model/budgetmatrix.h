#pragma once

// The budget in memory: the chart of accounts and one record per budget
// month with the invoiced and paid amount of every account. The budget
// calculation fills it, the budget printouts read it; it is kept in the
// open plan's calculation state (CalcState::Budget).
//
// Account slot k of every month record belongs to account k of the chart;
// slots past the chart's account count stay empty.

#include "core/planfile/recordfields.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace brumeo {

inline constexpr int MaxBudMonths = 255;
inline constexpr int MaxBudAccounts = 80;

// One account of the chart (table Kontoplan).
struct BudAccountRec {
    QString Konto; // 8, trimmed
    QString Namn;  // 28
    int RadNr = 0;
    int MomsRegel = 0;        // VAT rate in %; 0 when empty
    int KreditTid = 0;        // credit time in months; 0 when empty
    QChar Inbetalning = u'N'; // "J": amounts come in, "N": they go out
    bool Sarkost = false;     // special cost
    QChar MedILbud = u'F', VisaILbud = u'F', MedIRbud = u'F', VisaIRbud = u'F'; // "T" or "F"
    double IB = 0, UB = 0; // opening and closing balance
};

// One budget month.
struct BudgetMonthRec {
    std::int32_t MonthCode = 0;   // year shl 16 + month; 0 = record empty
    std::int32_t FirstPeriod = 0; // period codes of the month's first and
    std::int32_t LastPeriod = 0;  // last period on the time axis
    IndexedArray<QString, 1, MaxBudAccounts> Konto{};
    IndexedArray<double, 1, MaxBudAccounts> Bet{};            // paid in this month
    IndexedArray<double, 1, MaxBudAccounts> Fakt{};           // invoiced, by the month it arises
    IndexedArray<std::int32_t, 1, MaxBudAccounts> BetManad{}; // month code of the payment
};

struct BudgetType {
    IndexedArray<BudAccountRec, 1, MaxBudAccounts> BudAccounts{};
    int BudAccountCount = 0;
    IndexedArray<BudgetMonthRec, 1, MaxBudMonths> BudgetMatrix{};
    // Months in use; the plan header's budget-month counter mirrors it.
    int MonthCount = 0;
    // The record at which the next GetM search starts.
    int BudMonthCursor = 1;
    // The printed months: records BudPrintFirst .. BudPrintEnd - 1 (the
    // month "Första budgetmånad" and the "Antal budgetperioder" after it).
    int BudPrintFirst = 0;
    int BudPrintEnd = 0;

    // The slot of an account number (blanks around it ignored, at most 8
    // characters); 0 when the number is empty or not in the chart.
    int GetKonto(QStringView Knr) const;
    // The record of a month code, searched from the month found last; 0
    // when no record has it.
    int GetM(std::int32_t tp);
    // The printed months that lie within the loaded months, as a range of
    // records (empty when the first printed month is not loaded).
    int PrintFirst() const;
    int PrintLast() const;

    void Clear();
};

// The account number read as a whole number (blanks around it ignored),
// nothing when it is not one: the budget takes no other account.
std::optional<int> AccountNumber(QStringView Konto);
// The one rule by which every step of the budget and its printouts tells
// kinds of accounts apart: the chart's classes go by an account number's
// leading digits, so the number (blanks around it ignored) is compared as
// text with the four-digit bounds of the classes, a number of fewer than
// four digits filled with zeros to four. A five-digit "30101" is an
// account of class 3 as "3010" is, a three-digit "350" one as "3500" is,
// and "10000" one of class 1.
QString AccountClassText(QStringView Konto);
// "3000" .. "3999": revenue, the output-VAT accounts.
bool IsRevenueAccount(QStringView Konto);
// "3000" and above: accounts of the operating result.
bool IsResultAccount(QStringView Konto);
// "4000" and above: costs.
bool IsCostAccount(QStringView Konto);
// "7000" .. "7699": personnel costs.
bool IsPersonnelAccount(QStringView Konto);

} // namespace brumeo
