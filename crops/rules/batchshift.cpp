#include "crops/rules/batchshift.h"

#include "core/messages.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"

#include <utility>
#include <vector>

namespace brumeo {

namespace {

// Batch time points besides the start that move when they are on the axis.
const char *const kMovingFields[] = {
    "TmSSlut", "TmSUtv0",  "TmSUtv9",  "TmSDel1",  "TmSDel2",  "TmSDel3",  "TmSDel4",
    "TmSDel5", "TmSBel1b", "TmSBel1s", "TmSBel2b", "TmSBel2s", "TmSBel3b", "TmSBel3s",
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
    bool offAxis = false;
    auto shift = [&](const QString &name) {
        QString moved;
        switch (Shifted(Batch.FieldByName(name).AsString(), Steps, moved)) {
        case Move::Moved:
            fields.emplace_back(name, moved);
            break;
        case Move::OffAxis:
            offAxis = true;
            break;
        case Move::Keep:
            break;
        }
    };
    shift(QStringLiteral("TmSStart"));
    for (const char *name : kMovingFields)
        shift(QString::fromLatin1(name));

    Connection &conn = *Batch.GetConnection();
    const int recnum = Batch.FieldByName(QStringLiteral("Recnum")).AsInteger();
    std::vector<std::pair<std::int64_t, QString>> rows;
    {
        Statement q = conn.prepare(
            QStringLiteral("SELECT Recnum, TmSTPkt FROM OmgRad WHERE OmgRnum=? ORDER BY RadNr"));
        q.bindInt(1, recnum);
        while (q.step()) {
            QString moved;
            const Move m = Shifted(q.isNull(1) ? QString() : q.columnText(1), Steps, moved);
            if (m == Move::OffAxis)
                offAxis = true;
            else if (m == Move::Moved)
                rows.emplace_back(q.columnInt(0), moved);
        }
    }
    if (offAxis) {
        ShowInfoText(head() + MsgUtanforTidsaxeln);
        return false;
    }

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
        if (Batch.State() == DatasetState::Edit)
            Batch.Cancel();
        throw;
    }
    return true;
}

} // namespace brumeo
