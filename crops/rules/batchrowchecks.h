#pragma once

// The checks of a batch's time points that the crop form runs when the
// end field or the batch-row grid is left: the batch may span at most 320
// periods, and its rows must all have a time point, each not before the
// one of the row above.

#include "platform/db/connection.h"

#include <QString>

#include <vector>

namespace brumeo {

// The longest span of a batch, in time-axis steps.
inline constexpr int kMaxBatchSpan = 320;

// One batch row: its number and time point.
struct BatchRowTime {
    int RadNr = 0;
    QString TmSTPkt;
};

// The rows of the batch with Recnum OmgRecnum, in RadNr order.
std::vector<BatchRowTime> BatchRowTimesOf(Connection &Conn, int OmgRecnum);

// Steps from the earliest to the latest time point of the batch: from its
// first row's time, or its start when that is earlier (or the first row
// has none), to its last row's time, or its end when that is later. 0 when
// the batch has no rows. Texts off the axis count as index 0.
int BatchRowSpan(const QString &Start, const QString &Slut, const std::vector<BatchRowTime> &Rows);

// The warning of a span above kMaxBatchSpan, in the program language.
QString BatchSpanText();

// What is wrong with the rows' time points (in RadNr order), the first
// fault found: the span above kMaxBatchSpan (RadNr 0), a row without a
// time point or a row earlier than the one above (its RadNr). No message
// when all is well; equal times on consecutive rows are accepted.
struct BatchRowFault {
    int RadNr = 0;
    QString Message;
};
BatchRowFault CheckBatchRowTimes(const QString &Start, const QString &Slut,
                                 const std::vector<BatchRowTime> &Rows);

} // namespace brumeo
