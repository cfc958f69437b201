#include "core/olddatadeletion.h"

#include "core/messages.h"
#include "core/monthdel.h"
#include "core/omgdelold.h"
#include "core/planheader.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/waitcursor.h"

#include <QLabel>

#include <vector>

namespace brumeo {

bool BatchEventsOff = false;
OldDataDeletionHooks OldDataDeletionHook;

namespace {

struct EraseKind {
    TOmgDelOldForm *form;
    const char *what;     // Label3
    const char *relation; // Label2
    const char *table;
    const char *nothingText;
    const char *statusText;
    std::vector<const char *> statements; // each with the period as its one parameter
    bool batches;
};

// Sets BatchEventsOff for its lifetime and clears the status line after.
struct BulkChange {
    BulkChange() { BatchEventsOff = true; }
    ~BulkChange()
    {
        SetStatusText(QString());
        BatchEventsOff = false;
    }
    BulkChange(const BulkChange &) = delete;
    BulkChange &operator=(const BulkChange &) = delete;
};

void EraseOld(Connection &Conn, const EraseKind &kind)
{
    BulkChange bulk;
    if (!kind.form)
        return;
    kind.form->Label3->setText(QString::fromUtf8(kind.what));
    kind.form->Label2->setText(QString::fromUtf8(kind.relation));
    const QString table = QString::fromLatin1(kind.table);
    if (!Conn.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toBool()) {
        ShowWarning(QString::fromUtf8(kind.nothingText));
        return;
    }
    if (kind.form->ShowModal() != ModalResult::Ok)
        return;
    const QString period = kind.form->ChosenPeriod();
    SetStatusText(QString::fromUtf8(kind.statusText));

    Transaction transaction(Conn);
    for (const char *sql : kind.statements)
        Conn.execute(QString::fromLatin1(sql), {period});
    if (kind.batches) {
        if (OldDataDeletionHook.PackaRnum)
            OldDataDeletionHook.PackaRnum();
        else
            RenumberBatchesDense(Conn);
    }
    transaction.commit();
}

} // namespace

void RenumberBatchesDense(Connection &Conn)
{
    struct Row {
        qint64 recnum;
        qint64 rnum;
    };
    std::vector<Row> rows;
    {
        Statement select = Conn.prepare(QStringLiteral("SELECT Recnum, Rnum FROM Omg ORDER BY Rnum, Recnum"));
        while (select.step())
            rows.push_back({select.columnInt(0), select.columnInt(1)});
    }
    Statement update = Conn.prepare(QStringLiteral("UPDATE Omg SET Rnum = ? WHERE Recnum = ?"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qint64 rnum = static_cast<qint64>(i) + 1;
        if (rows[i].rnum == rnum)
            continue;
        update.reset();
        update.bind({rnum, rows[i].recnum});
        update.run();
    }
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    const QVariant count =
        group == QLatin1String("0")
            ? Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg"))
            : Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp = ?"), {group});
    Gnd.GN[kGNBatches].N = static_cast<std::uint16_t>(count.toInt());
}

void EraseOldBatches(Connection &Conn)
{
    EraseOld(Conn, {OmgDelOldForm, "omgångar", "som SLUTAR före", "Omg", "Det finns inga omgångar i planen!",
                    "Raderar omgångar ", {"DELETE FROM Omg WHERE TmSSlut < ?"}, true});
}

void EraseOldBatches1(Connection &Conn)
{
    EraseOld(Conn, {OmgDelOldForm, "omgångar", "som BÖRJAR före", "Omg", "Det finns inga omgångar i planen!",
                    "Raderar omgångar ",
                    {"DELETE FROM Omg WHERE TmSStart < ?", "DELETE FROM Omg WHERE TmSUtv0 < ?"}, true});
}

void EraseOldPrices(Connection &Conn)
{
    EraseOld(Conn, {OmgDelOldForm, "priser", "före", "Pris", "Det finns inga priser i planen!", "Raderar priser ",
                    {"DELETE FROM Pris WHERE TmSPeriod < ?"}, false});
}

void EraseOldBudPer(Connection &Conn)
{
    EraseOld(Conn, {MonthDelForm, "budgetmånader", "före", "LikvBud", "Det finns inga budgetmånader i planen!",
                    "Raderar budgetmånader ", {"DELETE FROM LikvBud WHERE TmSMonth < ?"}, false});
}

} // namespace brumeo
