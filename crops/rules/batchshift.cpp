#include "crops/rules/batchshift.h"

#include "core/messages.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <utility>
#include <vector>

namespace brumeo {

namespace {

// Batch time points besides the start that move when they are on the axis,
// with their names in a refusal (Swedish, English).
struct MovingField {
    const char *Name;
    const char *Swedish, *English;
};
const MovingField kMovingFields[] = {
    {"TmSSlut", "Slut", "End"},
    {"TmSUtv0", "Första radens tid", "First row's time"},
    {"TmSUtv9", "Sista radens tid", "Last row's time"},
    {"TmSDel1", "Flytt 1", "Move 1"},
    {"TmSDel2", "Flytt 2", "Move 2"},
    {"TmSDel3", "Flytt 3", "Move 3"},
    {"TmSDel4", "Flytt 4", "Move 4"},
    {"TmSDel5", "Flytt 5", "Move 5"},
    {"TmSBel1b", "Belysning 1 början", "Lighting 1 start"},
    {"TmSBel1s", "Belysning 1 slut", "Lighting 1 end"},
    {"TmSBel2b", "Belysning 2 början", "Lighting 2 start"},
    {"TmSBel2s", "Belysning 2 slut", "Lighting 2 end"},
    {"TmSBel3b", "Belysning 3 början", "Lighting 3 start"},
    {"TmSBel3s", "Belysning 3 slut", "Lighting 3 end"},
};

enum class Move { Keep, Moved, OffAxis };

// The text Steps periods after Text on the axis.
Move Shifted(const QString &Text, int Steps, QString &Out)
{
    const int i = PeriodTextToIndex(Text);
    if (i == 0)
        return Move::Keep;
    const int j = i + Steps;
    if (j < 1 || j > TimeAxisCount())
        return Move::OffAxis;
    Out = TimeAxis[static_cast<std::size_t>(j)].TmSW;
    return Move::Moved;
}

// Which point of the batch would leave the axis, and where: "Sista radens
// tid 2012-120 skulle hamna efter tidsaxelns sista period 2012-220." The
// batch's start and end may fit while a point the grids do not show (a row
// after the end, a lighting point) does not.
QString OffAxisWords(const QString &Point, const QString &Text, int Steps)
{
    const bool past = Steps > 0;
    const QString bound =
        TimeAxis[static_cast<std::size_t>(past ? TimeAxisCount() : 1)].TmSW.trimmed();
    return past ? TextInLanguage("%1 %2 skulle hamna efter tidsaxelns sista period %3.",
                                 "%1 %2 would go past the time axis' last period %3.")
                      .arg(Point, Text.trimmed(), bound)
                : TextInLanguage("%1 %2 skulle hamna före tidsaxelns första period %3.",
                                 "%1 %2 would go before the time axis' first period %3.")
                      .arg(Point, Text.trimmed(), bound);
}

} // namespace

bool ShiftBatchTimes(Dataset &Batch, int Steps, const std::function<void(Dataset &)> &Post,
                     const std::function<QString()> &RefusalHead)
{
    const auto head = [&RefusalHead] { return RefusalHead ? RefusalHead() : QString(); };
    const QString start = Batch.FieldByName(QStringLiteral("TmSStart")).AsString();
    if (PeriodTextToIndex(start) == 0) {
        ShowInfoText(head() + UndefinedPeriodMessage());
        return false;
    }
    std::vector<std::pair<QString, QString>> fields;
    QString offAxis; // the first point that would leave the axis, in words
    auto shift = [&](const QString &name, const QString &point) {
        const QString text = Batch.FieldByName(name).AsString();
        QString moved;
        switch (Shifted(text, Steps, moved)) {
        case Move::Moved:
            fields.emplace_back(name, moved);
            break;
        case Move::OffAxis:
            if (offAxis.isEmpty())
                offAxis = OffAxisWords(point, text, Steps);
            break;
        case Move::Keep:
            break;
        }
    };
    shift(QStringLiteral("TmSStart"), TextInLanguage("Start", "Start"));
    for (const MovingField &f : kMovingFields)
        shift(QString::fromLatin1(f.Name), TextInLanguage(f.Swedish, f.English));

    Connection &conn = *Batch.GetConnection();
    const int recnum = Batch.FieldByName(QStringLiteral("Recnum")).AsInteger();
    std::vector<std::pair<std::int64_t, QString>> rows;
    {
        Statement q = conn.prepare(QStringLiteral(
            "SELECT Recnum, TmSTPkt, RadNr FROM OmgRad WHERE OmgRnum=? ORDER BY RadNr"));
        q.bindInt(1, recnum);
        while (q.step()) {
            QString moved;
            const QString text = q.isNull(1) ? QString() : q.columnText(1);
            const Move m = Shifted(text, Steps, moved);
            if (m == Move::OffAxis && offAxis.isEmpty())
                offAxis = OffAxisWords(TextInLanguage("Rad %1", "Row %1").arg(q.columnInt(2)), text,
                                       Steps);
            else if (m == Move::Moved)
                rows.emplace_back(q.columnInt(0), moved);
        }
    }
    if (!offAxis.isEmpty()) {
        ShowInfoText(head() + MsgUtanforTidsaxeln + QLatin1Char('\n') + offAxis);
        return false;
    }

    // A batch already in hand keeps its other changes when the post fails:
    // only the moved points go back.
    const bool inHand = Batch.State() == DatasetState::Edit;
    std::vector<std::pair<QString, QVariant>> before;
    for (const auto &field : fields)
        before.emplace_back(field.first, Batch.FieldByName(field.first).Value());
    Transaction tx(conn);
    try {
        // The post goes last: whatever fails before it or in it leaves the
        // batch's snapshot as it was.
        for (const auto &[rowRecnum, text] : rows)
            conn.execute(QStringLiteral("UPDATE OmgRad SET TmSTPkt=? WHERE Recnum=?"),
                         {text, rowRecnum});
        Batch.Edit();
        for (const auto &[name, text] : fields)
            Batch.FieldByName(name).SetAsString(text);
        Post(Batch);
        tx.commit();
    } catch (...) {
        if (inHand && Batch.State() == DatasetState::Edit)
            for (const auto &[name, value] : before)
                Batch.FieldByName(name).SetValue(value);
        else if (Batch.State() == DatasetState::Edit)
            Batch.Cancel();
        throw;
    }
    return true;
}

} // namespace brumeo
