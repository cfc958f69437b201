#pragma once

// Payment months and clean-up of the budget rows (table LikvBud): the
// payment month of each month's interest, the payment months that follow
// from the accounts' credit times, and the deletion and clearing of rows
// from before the budget.

#include <QString>
#include <QStringView>

namespace brumeo {

class Connection;

// The month in which the interest of month T (a month text) is paid: the
// first payment month after T, a payment month being one whose number is
// Gnd.RanteManad modulo Gnd.RanteManader; the interest of a payment month
// itself is paid an interval later. An interval other than 1, 2, 3, 4, 6
// or 12 is set to 12 in the header, a payment month outside 1..12 to 1.
// Empty when the time axis ends first.
QString RanteBetManad(QStringView T);

// Empty when Text names a month of the time axis as a budget row writes it
// (year, "-" and the month's number in three digits, as 2026-008) or is
// empty (the interest of the axis's last months has no payment month);
// otherwise why not, in the program's language, naming the text and, of a
// month off the axis, the axis's months. A payment month that is no month
// of the axis is never paid, and its amount would leave the cash flow
// budget without a word. Every payment month the program computes is one
// of the axis (AddMonthsText); a typed one is held to this where it is
// typed and again as its row is stored.
QString PaymentMonthProblem(QStringView Text);

// Every budget row of the interest account (Gnd.KontoRanta) gets the
// payment month of its interest; the budget is marked out of date.
void MomsRanteManad(Connection &Conn);

// Every budget row of the account Konto, or of every account when Konto is
// empty, is paid its account's credit time after its month; then the
// interest account's rows get their interest payment months. The budget is
// marked out of date. One transaction.
void FixPaymentMonths(Connection &Conn, const QString &Konto = QString());

// Deletes the budget rows of the months before Month (a month text).
// Returns the number of rows deleted.
int DeleteBudgetRowsBefore(Connection &Conn, const QString &Month);

// Zeroes the amounts of the budget rows of the months before 2000. The rows
// of later months before the budget start keep what they hold (an earlier
// budget, amounts typed by the grower): the calculation reads only the
// months of the budget period.
void ClearRowsBefore2000(Connection &Conn);

} // namespace brumeo
