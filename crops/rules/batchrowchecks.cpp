/*
 * Reads a batch's rows from OmgRad and checks their time points against the batch's start and end.
 * BatchRowTimesOf supplies the rows in RadNr order. CheckBatchRowTimes first measures the span
 * with BatchRowSpan, then walks the rows in that order and stops at the first fault it finds.
 */
#include "crops/rules/batchrowchecks.h"

#include "core/planfile/globsettings.h"
#include "core/time/periods.h"

namespace brumeo {

std::vector<BatchRowTime> BatchRowTimesOf(Connection &Conn, int OmgRecnum)
{
    std::vector<BatchRowTime> rows;
    Statement q = Conn.prepare(
        QStringLiteral("SELECT RadNr, TmSTPkt FROM OmgRad WHERE OmgRnum=? ORDER BY RadNr"));
    q.bind({OmgRecnum});
    // A null TmSTPkt becomes an empty text, so CheckBatchRowTimes reports that row as having no
    // time point.
    while (q.step())
        rows.push_back({static_cast<int>(q.columnInt(0)),
                        q.isNull(1) ? QString() : q.columnText(1).trimmed()});
    return rows;
}

int BatchRowSpan(const QString &Start, const QString &Slut, const std::vector<BatchRowTime> &Rows)
{
    if (Rows.empty())
        return 0;
    const int s = PeriodTextToIndex(Start.trimmed());
    const int e = PeriodTextToIndex(Slut.trimmed());
    // Front and back are the lowest and highest RadNr, because the rows come in RadNr order.
    int f = PeriodTextToIndex(Rows.front().TmSTPkt.trimmed());
    int l = PeriodTextToIndex(Rows.back().TmSTPkt.trimmed());
    // A start of 10 with a first row at 12 gives f = 10. A first row off the axis (index 0) takes
    // the start as well. A start off the axis leaves f unchanged.
    if (s != 0 && (s < f || f == 0))
        f = s;
    // An end off the axis (index 0) never widens l.
    if (l < e)
        l = e;
    // With f = 10 and l = 330, the span is 320, which still passes the check in
    // CheckBatchRowTimes.
    return l - f;
}

QString BatchSpanText()
{
    const QString limit =
        QStringLiteral(" ") + QString::number(kMaxBatchSpan) + QStringLiteral(" ");
    return ProgramText("Kulturlängden får ej överskrida ", "Crop length may not be exceeded ")
           + limit + ProgramText(" perioder ", " periods !");
}

BatchRowFault CheckBatchRowTimes(const QString &Start, const QString &Slut,
                                 const std::vector<BatchRowTime> &Rows)
{
    // The span fault is reported first, with RadNr 0, before any row is looked at.
    if (BatchRowSpan(Start, Slut, Rows) > kMaxBatchSpan)
        return {0, BatchSpanText()};
    // Stays empty for the first row, so the first row is only checked for a missing time.
    QString previous;
    for (const BatchRowTime &row : Rows) {
        const QString time = row.TmSTPkt.trimmed();
        if (time.isEmpty())
            return {row.RadNr,
                    ProgramText("Felaktig tidsangivelse på rad ", "Wrong time information on line ")
                        + QString::number(row.RadNr)};
        // Compares the trimmed texts as strings, not as axis indexes. Equal texts on consecutive
        // rows pass.
        if (!previous.isEmpty() && time < previous)
            return {row.RadNr, ProgramText("Veckonummer måste vara större än på föreg. rad! ",
                                           "Week no must be greater than on the previous line! ")};
        previous = time;
    }
    return {};
}

} // namespace brumeo
