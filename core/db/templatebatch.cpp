#include "core/db/templatebatch.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/time/periods.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace brumeo {

bool TemplatePost = false;

std::map<int, QString> BatchRowTimes(Connection &Conn, int OmgRecnum)
{
    std::map<int, QString> out;
    Statement q = Conn.prepare(
        QStringLiteral("SELECT RadNr, TmSTPkt FROM OmgRad WHERE OmgRnum=? ORDER BY RadNr"));
    q.bindInt(1, OmgRecnum);
    while (q.step())
        out[static_cast<int>(q.columnInt(0))] = q.isNull(1) ? QString() : q.columnText(1).trimmed();
    return out;
}

namespace {

// A template's row number as stored; 0 when Null.
int RowNumber(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? 0 : v.toInt();
}

QString RowTime(const std::map<int, QString> &times, int row)
{
    const auto it = times.find(row);
    return it == times.end() ? QString() : it->second;
}

} // namespace

namespace {

void WriteTemplateSchedule(Dataset &Batch, const TemplateSchedule &Schedule,
                           const ScheduleAxis &Axis, const OdlType &Tmpl, int TemplateRowCount)
{
    Connection &conn = *Batch.GetConnection();
    const int recnum = Batch.FieldByName(QStringLiteral("Recnum")).AsInteger();
    std::map<int, QString> times = BatchRowTimes(conn, recnum);
    const int lastRow = static_cast<int>(Schedule.Rows.size()) - 1;
    for (auto &[row, time] : times) {
        if (row < 1 || lastRow < 1)
            continue;
        // A batch row after the template's last row has no step of its
        // own: it stands on the last row's time point, so that the batch's
        // rows end there and none keeps a time of another batch or none.
        time = Axis.Text(Schedule.Rows[static_cast<std::size_t>(std::min(row, lastRow))]);
        conn.execute(QStringLiteral("UPDATE OmgRad SET TmSTPkt=? WHERE OmgRnum=? AND RadNr=?"),
                     {time, recnum, row});
    }

    Batch.Edit();
    auto set = [&](const QString &name, const QVariant &value) {
        Batch.FieldByName(name).SetValue(value);
    };
    set(QStringLiteral("TmSSlut"), RowTime(times, Tmpl.Slut));
    set(QStringLiteral("TmSStart"), RowTime(times, Tmpl.Start));
    set(QStringLiteral("HVal"), Tmpl.HValStr);
    const QString *houseRows[] = {&Tmpl.HusVal0, &Tmpl.HusVal1, &Tmpl.HusVal2,
                                  &Tmpl.HusVal3, &Tmpl.HusVal4, &Tmpl.HusVal5};
    for (int i = 0; i < 6; ++i)
        set(QStringLiteral("HusVal%1").arg(i), *houseRows[i]);

    const QVariant *lighting[3][2] = {
        {&Tmpl.Bel1b, &Tmpl.Bel1s}, {&Tmpl.Bel2b, &Tmpl.Bel2s}, {&Tmpl.Bel3b, &Tmpl.Bel3s}};
    for (int n = 1; n <= 3; ++n) {
        const int begin = RowNumber(*lighting[n - 1][0]);
        set(QStringLiteral("TmSBel%1b").arg(n), begin != 0 ? RowTime(times, begin) : QString());
        const int end = RowNumber(*lighting[n - 1][1]);
        QString endText;
        if (end != 0) {
            endText = RowTime(times, end);
            // The lighting ends in the period before the row begins; the
            // last row's own period when it is the template's last row.
            if (end < TemplateRowCount)
                endText = Axis.Text(Axis.IndexOf(ParsePeriodText(endText)) - 1);
        }
        set(QStringLiteral("TmSBel%1s").arg(n), endText);
    }

    set(QStringLiteral("IDP"), Tmpl.IDP);
    set(QStringLiteral("Plantor"), Tmpl.Plantor);
    set(QStringLiteral("Royalty"), Tmpl.Royalty);
    set(QStringLiteral("OmgDiv"), Tmpl.OmgDiv);
    set(QStringLiteral("EgnaPlant"), Tmpl.EgnaPlant);
    set(QStringLiteral("IntSell"), Tmpl.IntSell);
    set(QStringLiteral("Utfall"), Tmpl.Utfall);
    set(QStringLiteral("MarknMin"), Tmpl.MarknMin);
    set(QStringLiteral("MarknMax"), Tmpl.MarknMax);

    const QVariant *moveRows[] = {&Tmpl.Del1, &Tmpl.Del2, &Tmpl.Del3, &Tmpl.Del4, &Tmpl.Del5};
    std::array<QString, 5> moves;
    for (std::size_t n = 0; n < 5; ++n) {
        const int row = RowNumber(*moveRows[n]);
        moves[n] = row > 0 ? RowTime(times, row) : QString();
    }
    // Move rows timed to one period (the rows between them take no time):
    // the phase between holds no period, the later move is closed up and
    // the phase after it keeps its houses. (Typed, two moves on one period
    // are refused: core/rules/batchphases.h.)
    const std::array<QString, 5> closed = ClosedUpMoves(moves);
    if (closed != moves) {
        const auto points = [](const std::array<QString, 5> &m) {
            return MovePoints{m[0], m[1], m[2], m[3], m[4]};
        };
        ValWeekNY houses{};
        PhaseSlotsType ranges{};
        std::uint8_t phases = 1;
        HValFromText(Tmpl.HValStr.trimmed(), houses, ranges, phases, points(moves));
        RelayPhaseHouses(houses, points(moves), points(closed));
        PhaseSlots(ranges, phases, points(closed));
        HRType rows{};
        HouseRowTexts(rows, houses, phases);
        set(QStringLiteral("HVal"), HouseChoiceText(houses));
        for (int i = 0; i < 6; ++i)
            set(QStringLiteral("HusVal%1").arg(i), rows[i + 1].trimmed());
    }
    for (std::size_t n = 0; n < 5; ++n)
        set(QStringLiteral("TmSDel%1").arg(n + 1), closed[n]);

    set(QStringLiteral("TmSUtv0"), times.empty() ? QString() : times.begin()->second);
    set(QStringLiteral("TmSUtv9"), times.empty() ? QString() : times.rbegin()->second);
}

} // namespace

void StoreTemplateSchedule(Dataset &Batch, const TemplateSchedule &Schedule,
                           const ScheduleAxis &Axis, const OdlType &Tmpl, int TemplateRowCount,
                           const std::function<void(Dataset &)> &AddFields)
{
    Transaction tx(*Batch.GetConnection());
    try {
        WriteTemplateSchedule(Batch, Schedule, Axis, Tmpl, TemplateRowCount);
        AddFields(Batch);
        TemplatePost = true;
        Batch.Post();
        // The post rules clear the mark; a batch that had nothing left to
        // post ran none, and the mark must not pass to the next batch
        // posted, whose typed moves and houses it would leave untaken.
        TemplatePost = false;
        tx.commit();
    } catch (...) {
        TemplatePost = false;
        if (Batch.State() == DatasetState::Edit)
            Batch.Cancel();
        throw;
    }
}

int TemplateAnchorRow(const OdlType &Tmpl, int MallTyp)
{
    switch (MallTyp) {
    case 1:
    case 3:
    case 4:
        if (Tmpl.Slut == 0)
            ShowInfoText(MsgSlutfasSaknas);
        return Tmpl.Slut;
    case 2:
        if (Tmpl.Start == 0)
            ShowInfoText(MsgStartfasSaknas);
        return Tmpl.Start;
    default:
        return 0;
    }
}

} // namespace brumeo

// ---- The main data module's scheduler ----------------------------------------

namespace brumeo {

namespace {

// A template to schedule from: the template dataset (when open) shows one,
// and its rows are loaded.
bool TemplateAvailable(Dataset &Templates)
{
    if (Templates.Active() && Templates.IsEmpty())
        return false;
    return Gnd.GNOdlRad.N > 0;
}

} // namespace

bool TMastData::HamtaMallVarden(Dataset &DataSet, int Vecka, bool /*OrgAnt*/, double ValtAntal)
{
    if (TbOdl.Active())
        TbOdl.First();
    if (!TemplateAvailable(TbOdl)) {
        ShowInfoText(QString::fromUtf16(kTemplateMissingText));
        return false;
    }
    // Development times belong to the line-production planning, not here.
    const int mallTyp = Gnd.MallTyp;
    if (mallTyp < 1 || mallTyp > 3)
        return false;
    const int anchor = TemplateAnchorRow(CurrentTemplate, mallTyp);
    if (anchor == 0)
        return false;
    const ScheduleAxis axis = PlanScheduleAxis();
    const std::span<const TemplateRowType> rows = LoadedTemplateRows();
    const TemplateSchedule schedule = ScheduleFromTemplate(rows, axis, Vecka, anchor, mallTyp);
    if (!schedule.Ok()) {
        ShowInfoText(ScheduleFaultText(schedule.Fault));
        return false;
    }
    StoreTemplateSchedule(
        DataSet, schedule, axis, CurrentTemplate, static_cast<int>(rows.size()),
        [&](Dataset &batch) { batch.FieldByName(QStringLiteral("Antal")).SetAsFloat(ValtAntal); });
    return true;
}

} // namespace brumeo
