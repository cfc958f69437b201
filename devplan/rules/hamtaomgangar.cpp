/*
 * Copies the batches (Omg rows) of one crop into another crop. LastBatchID gives the target's
 * highest identifier, which is the cutoff: HamtaSources offers the family crops that have a batch
 * above it. HamtaOmgangar takes every source batch above it, checks the plan's batch room, and
 * builds one INSERT ... SELECT from the table's current columns. Then, in one transaction, it
 * makes room at Place, inserts each copy together with its OmgRad rows, and updates the batch
 * count.
 */
#include "devplan/rules/hamtaomgangar.h"

#include "core/messages.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchwrites.h"
#include "devplan/rules/lanefamily.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

namespace brumeo {

QString LastBatchID(Connection &Conn, const CropKey &Crop)
{
    // The order is a descending text comparison of ID. A crop without batches yields a null value,
    // which toString turns into an empty text.
    return Conn
        .queryValue(QStringLiteral("SELECT TRIM(ID) FROM Omg WHERE HGrupp=? AND IDK=?"
                                   " ORDER BY ID DESC LIMIT 1"),
                    {Crop.HGrupp, Crop.IDK})
        .toString();
}

std::vector<CropKey> HamtaSources(Connection &Conn, const CropKey &Crop)
{
    std::vector<CropKey> sources;
    // A crop with no batches has no cutoff, so nothing is offered for it.
    if (Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp=? AND IDK=?"),
                        {Crop.HGrupp, Crop.IDK})
            .toInt()
        == 0)
        return sources;
    Statement q = Conn.prepare(
        QStringLiteral("SELECT k.HGrupp, k.IDK FROM Klt k WHERE k.") + LaneFamilyLike
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM Omg o WHERE o.HGrupp=k.HGrupp"
                         " AND o.IDK=k.IDK AND o.ID>?) ORDER BY k.IDK, k.HGrupp"));
    // The first value fills the placeholder in LaneFamilyLike; the second is the identifier cutoff
    // for the EXISTS test.
    q.bind({LaneFamilyPattern(Crop.IDK), LastBatchID(Conn, Crop)});
    while (q.step())
        sources.push_back({q.columnText(0).trimmed(), q.columnText(1).trimmed()});
    return sources;
}

int HamtaOmgangar(Connection &Conn, const HamtaRequest &Request)
{
    const CropKey &to = Request.Target;
    if (Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp=? AND IDK=?"),
                        {to.HGrupp, to.IDK})
            .toInt()
        == 0)
        return 0;
    std::vector<std::pair<qint64, QString>> sources;
    {
        // Rnum order decides the order of the copies, so copies keep the source's batch order.
        Statement q = Conn.prepare(QStringLiteral("SELECT Recnum, TRIM(ID) FROM Omg WHERE HGrupp=?"
                                                  " AND IDK=? AND ID>? ORDER BY Rnum, Recnum"));
        q.bind({Request.Source.HGrupp, Request.Source.IDK, LastBatchID(Conn, to)});
        while (q.step())
            sources.emplace_back(q.columnInt(0), q.columnText(1));
    }
    if (sources.empty())
        return 0;
    // All of them or none.
    if (const QString refusal = BatchRoomRefusal(
            TextInLanguage("Hämta omgångar från annan bana", "Fetch batches from another lane"),
            BatchRoomOf(Conn, static_cast<int>(sources.size())));
        !refusal.isEmpty()) {
        ShowInfoText(refusal);
        return -1;
    }

    // Every column from the source batch but these.
    QStringList names, values;
    SqlParams fixed;
    // Bound columns push their values into fixed in column order, so the placeholders and the
    // parameters stay aligned.
    const auto set = [&](const QString &Column, const QVariant &Value) {
        names << QuotedIdentifier(Column);
        values << QStringLiteral("?");
        fixed.push_back(Value);
    };
    // The column list is read from the table at run time, so every column not named here is copied
    // from the source row.
    for (const QString &c : Conn.tableColumns(QStringLiteral("Omg"))) {
        const auto is = [&c](const char *n) {
            return c.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
        };
        // Recnum comes from the insert itself, and Rnum and OmgNr are appended last with their own
        // placeholders.
        if (is("Recnum") || is("Rnum") || is("OmgNr"))
            continue;
        // HusVal0..2 take the index from their last character, so HusVal1 receives HusVal[1]. HVal
        // is replaced only when the request has one; otherwise it is copied.
        if (is("HGrupp"))
            set(c, to.HGrupp);
        else if (is("IDK"))
            set(c, to.IDK);
        else if (IsOtherVersionColumn(c)) // a copy is in none of them
            set(c, QVariant());
        else if (is("HusVal0") || is("HusVal1") || is("HusVal2"))
            set(c, Request.HusVal[static_cast<std::size_t>(c.right(1).toInt())]);
        else if (is("HVal") && Request.HVal)
            set(c, *Request.HVal);
        else if (is("Kommentar") || is("LKommentar") || is("MKommentar")) {
            // This expression reads the source row, so a blank or NULL comment becomes one space
            // while any other text is kept.
            names << QuotedIdentifier(c);
            values << QStringLiteral("CASE WHEN TRIM(IFNULL(%1,''))='' THEN ' ' ELSE %1 END")
                          .arg(QuotedIdentifier(c));
        } else {
            names << QuotedIdentifier(c);
            values << QuotedIdentifier(c);
        }
    }
    // The two values appended after fixed, and then the Recnum for WHERE, match these placeholders
    // in order.
    names << QStringLiteral("Rnum") << QStringLiteral("OmgNr");
    values << QStringLiteral("?") << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO Omg(%1) SELECT %2 FROM Omg WHERE Recnum=?")
                               .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));

    ShowStatus(QStringLiteral("Kopierar ") + Request.Source.IDK + QStringLiteral(" till ")
               + to.IDK);
    Transaction tx(Conn);
    // The copies continue the crop's own numbers.
    const int lastNr = NextBatchNumber(Conn, to.HGrupp, to.IDK) - 1;
    // Room is made before the inserts. Copy i takes Place + i - 1, so Place 3 with three copies
    // gives 3, 4 and 5.
    MakeRoomInOrder(Conn, Request.Place, static_cast<int>(sources.size()));
    int i = 0;
    for (const auto &[recnum, id] : sources) {
        ShowStatus(QStringLiteral("Kopierar ") + id);
        ++i;
        SqlParams params = fixed;
        params.push_back(Request.Place + i - 1);
        params.push_back(lastNr + i);
        params.push_back(recnum);
        Conn.execute(insert, params);
        // The new row's id becomes the OmgRnum of its copied batch rows, which also take the
        // target key and the new OmgNr.
        const qint64 copy = Conn.lastInsertRowId();
        Conn.execute(
            QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,RadNr,RefRad,TmSTPkt)"
                           " SELECT ?,?,?,?,RadNr,RefRad,TmSTPkt FROM OmgRad WHERE OmgRnum=?"
                           " ORDER BY RadNr"),
            {copy, to.HGrupp, to.IDK, lastNr + i, recnum});
    }
    // The header's count with the copies, in memory and in its file.
    FollowBatchCount(Conn);
    tx.commit();
    ShowStatus(QString());
    // After the loop, i equals the number of source batches, all of which were inserted.
    return i;
}

} // namespace brumeo
