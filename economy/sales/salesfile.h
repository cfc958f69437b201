#pragma once

// The file an outside sales and ordering system exports: text in Windows-1252,
// a heading line, then one line per batch with nine fields separated by ";":
//   1 crop code (as it stands), 2 number of the batch's last period in its
//   year, 3 number of its first period (1 to 3 digits each), 4 order
//   quantity, 5 ordered quantity, 6 planned finished quantity, 7 sown
//   quantity, 8 sorted quantity, 9 potted finished quantity (the rest of the
//   line); the quantities are whole pieces, never negative.
// Lines that are empty or blank are passed over.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace brumeo {

struct SalesLine {
    int LineNo = 0; // line of the file, the heading being line 1
    QString IDK;    // field 1, not trimmed
    int EndPeriod = 0;
    int StartPeriod = 0;
    std::int64_t Order = 0;   // field 4
    std::int64_t Ordered = 0; // field 5
    std::int64_t Planned = 0; // field 6
    std::int64_t Sown = 0;    // field 7
    std::int64_t Sorted = 0;  // field 8
    std::int64_t Potted = 0;  // field 9
};

// A file is read whole or not at all: on the first line that is not a sales
// line, Lines is empty and BadLine / Problem say where and why. A crop code
// longer than a crop code (16 characters) and a period number that is no
// period of a year of the plan (1..12, 1..53 or 1..366 by PeriodsPerYear;
// 1..366 for a plan of another kind) are refused, and so is a line holding
// a control character.
struct SalesFileContent {
    std::vector<SalesLine> Lines;
    int BadLine = 0;
    QString Problem; // in the language of the program's texts
};

SalesFileContent ParseSalesFile(const QByteArray &Bytes, int PeriodsPerYear);

// Files larger than this are refused unread: a plan holds at most 12000
// batches and the file has a line of some 40 bytes per batch, so a real
// file stays below a tenth of it.
inline constexpr qint64 kSalesFileLimit = 4 * 1024 * 1024;

// The identifier of the batch a line means (start year, start period, "·",
// end year, end period, as Omg.ID): the next coming batch with those period
// numbers, seen from Today in the plan's own periods (weeks of the ISO
// calendar with their week year, months or days of the calendar year),
// where a batch that ended within the reach back (SalesReachBack) is still
// the current one, also across the new year. With h the number of the
// period the reach back begins in and YY the two-digit year of that
// period, a batch ends in YY + 1 when its end is before h, else in YY; it
// starts the same year when its end is after its start, else the year
// before.
QString SalesBatchID(const SalesLine &Line, QDate Today, int PeriodsPerYear);
// The first day whose batches still count as current: the Monday of last
// week, in a plan of months the first of last month.
QDate SalesReachBack(QDate Today, int PeriodsPerYear);

// The grown quantity of a line (thousands) and its status word: the sorted
// quantity when not 0 ("Sorterat"), else the sown one when not 0 ("Sått"),
// else the order quantity ("OrderSF"); overridden by the potted finished
// quantity when not 0 ("FVkrukat"), else by the planned finished quantity
// when not 0 ("FVplan").
struct GrownQuantity {
    double Thousands = 0;
    QString Status;
};
GrownQuantity GrownQuantityOf(const SalesLine &Line);

} // namespace brumeo
