/*
 * Copies a crop within the plan inside one transaction, after the same checks that CropCopyRefusal
 * offers callers beforehand. RowCopier turns each source row into an INSERT ... SELECT that reads
 * that row back, so stored values are kept except the key and the fields it is told to set.
 * CopyCrop first makes room in the crop order, then copies the crop row, its four child tables,
 * the growing templates (remembering old to new Recnum) and their rows, and last the batches with
 * their rows. Each copied batch is shifted right after its rows are written, and a refused shift
 * rolls back the whole copy.
 */
#include "crops/rules/cropcopy.h"

#include "core/db/cropcodetaken.h"

#include "core/db/planschema.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "crops/rules/batchshift.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <QStringList>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace brumeo {

namespace {

using Overrides = std::map<QString, QVariant, std::less<>>;

// Copies rows of one table: every column but Recnum keeps its stored value
// (bound by the database with its own type), except those given in Fixed
// (bound values) or Expressions (SQL over the source row); columns in
// Omitted are left to their default. The column names come from the plan
// file, which may hold columns of its own: they are quoted, never pasted.
class RowCopier {
public:
    // The column list is read once from the table as it exists in the file; Recnum is left out so
    // that each insert gets a fresh one.
    RowCopier(Connection &Conn, const QString &Table) : conn_(Conn), table_(Table)
    {
        for (const QString &c : Conn.tableColumns(Table))
            if (c.compare(QLatin1String("Recnum"), Qt::CaseInsensitive) != 0)
                columns_.push_back(c);
    }

    // Values bound as parameters; they win over Expressions for the same column, and column names
    // are matched without regard to case.
    Overrides Fixed;
    // SQL evaluated over the source row and pasted into the SELECT list as written.
    std::map<QString, QString, std::less<>> Expressions;
    // Columns left out of the INSERT, so that the table's default applies to them.
    QStringList Omitted;

    // Recnum of the rows Where selects, in the order OrderBy.
    std::vector<qint64> Sources(const QString &Where, const SqlParams &Params,
                                const QString &OrderBy)
    {
        std::vector<qint64> sources;
        // Where and OrderBy are pasted into the SQL text; only Params are bound.
        Statement q = conn_.prepare(QStringLiteral("SELECT Recnum FROM %1 WHERE %2 ORDER BY %3")
                                        .arg(table_, Where, OrderBy));
        q.bind(Params);
        while (q.step())
            sources.push_back(q.columnInt(0));
        return sources;
    }

    // Copies row Source with Extra values over Fixed; the new Recnum.
    qint64 CopyRow(qint64 Source, const Overrides &Extra = {})
    {
        // Extra entries overwrite Fixed entries that have the same key.
        Overrides values = Fixed;
        for (const auto &[column, value] : Extra)
            values[column] = value;
        QStringList names, exprs;
        SqlParams params;
        // Each kept column takes, in this order of precedence, a bound value, an expression, or
        // its own stored value through the quoted column name in the SELECT.
        for (const QString &c : columns_) {
            if (Omitted.contains(c, Qt::CaseInsensitive))
                continue;
            const QString column = QuotedIdentifier(c);
            names << column;
            if (auto v = Find(values, c)) {
                exprs << QStringLiteral("?");
                params.push_back(*v);
            } else if (auto e = Find(Expressions, c)) {
                exprs << *e;
            } else {
                exprs << column;
            }
        }
        // The source Recnum is bound last, after the column values, to match the ? of the WHERE
        // that follows the SELECT list.
        params.push_back(Source);
        conn_.execute(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 WHERE Recnum=?")
                          .arg(table_, names.join(QLatin1Char(',')), exprs.join(QLatin1Char(','))),
                      params);
        return conn_.lastInsertRowId();
    }

    // Copies every row Where selects; (old Recnum, new Recnum) of each.
    std::vector<std::pair<qint64, qint64>> Copy(const QString &Where, const SqlParams &Params,
                                                const QString &OrderBy)
    {
        std::vector<std::pair<qint64, qint64>> copied;
        // All sources are read before the first copy, so rows inserted by this loop are never
        // selected again.
        for (qint64 source : Sources(Where, Params, OrderBy))
            copied.emplace_back(source, CopyRow(source));
        return copied;
    }

private:
    // A linear, case-insensitive lookup, because plan-file column names may differ in case from
    // the names used here.
    template <class Map>
    static std::optional<typename Map::mapped_type> Find(const Map &values, const QString &column)
    {
        for (const auto &[name, value] : values)
            if (name.compare(column, Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    }

    Connection &conn_;
    QString table_;
    std::vector<QString> columns_;
};

// Selects the rows of one crop; it binds the house group, then the code.
const QString kOfCrop = QStringLiteral("HGrupp=? AND IDK=?");

// An empty or all-space value becomes a single space; for example, NULL or '  ' gives ' ', while
// 'x' stays 'x'.
QString BlankWhenEmpty(const char *column)
{
    return QStringLiteral("CASE WHEN TRIM(IFNULL(%1,''))='' THEN ' ' ELSE %1 END")
        .arg(QLatin1String(column));
}

// Moves one copied batch and its rows Steps periods; the identifier follows
// the new start and end. A refusal names the source batch From as the
// grower finds it in the plan (its code, its lane where lanes share the
// code, its identifier and number).
bool ShiftCopiedBatch(Connection &Conn, qint64 From, qint64 Recnum, int Steps)
{
    // Built only when the shift is refused; it gives an empty text if the source batch cannot be
    // found.
    const auto head = [&Conn, From] {
        Statement q =
            Conn.prepare(QStringLiteral("SELECT HGrupp, IDK, ID, OmgNr FROM Omg WHERE Recnum=?"));
        q.bind({From});
        if (!q.step())
            return QString();
        QString named = BatchNameIn(Conn, q.columnText(0), q.columnText(1), q.columnText(2));
        if (!q.isNull(3))
            named += TextInLanguage(" (nummer %1)", " (number %1)").arg(q.columnInt(3));
        return TextInLanguage("Omgång %1 kan inte kopieras med förskjutningen.\n",
                              "Batch %1 cannot be copied with the shift.\n")
            .arg(named);
    };
    // Opened on the new copy alone, so the shift changes only that batch and its rows.
    Dataset batch(&Conn);
    batch.Name = QStringLiteral("CopiedBatch");
    batch.SetSQL(QStringLiteral("SELECT * FROM Omg WHERE Recnum=?"), {Recnum});
    batch.Open();
    // The post callback rebuilds ID from the shifted start and end before posting, so the
    // identifier follows the new times.
    return ShiftBatchTimes(batch, Steps, [](Dataset &b) {
        b.FieldByName(QStringLiteral("ID"))
            .SetAsString(MakeOmgID(b.FieldByName(QStringLiteral("TmSStart")).AsString().trimmed(),
                                   b.FieldByName(QStringLiteral("TmSSlut")).AsString().trimmed()));
        b.Post();
    }, head);
}

// A blank target group is stored as group "0".
QString CopyGroup(const CropCopyParams &Params)
{
    const QString group = Params.NewHGrupp.trimmed();
    return group.isEmpty() ? QStringLiteral("0") : group;
}

} // namespace

CropCopyProblem CropCopyRefusal(Connection &Conn, const CropCopyParams &Params)
{
    using Field = CropCopyProblem::Field;
    const QString code = Params.NewIDK.trimmed();
    const QString group = CopyGroup(Params);
    // The checks run in a fixed order and the first problem found is returned: empty code, a code
    // or name the column cannot store, missing source, code already taken, then batch room.
    if (code.isEmpty())
        return {Field::Code, ProgramText("Kopian måste ha en kulturkod.",
                                         "The copy must have a crop code.")};
    // A typed code or name the plan could not be opened with (a pasted
    // line break) is refused.
    for (const auto &[at, column, text, caption] :
         {std::tuple{Field::Code, "IDK", code, ProgramText("Kopians kulturkod", "New crop code")},
          std::tuple{Field::Name, "Namn", Params.NewNamn,
                     ProgramText("Kopians namn", "New name")}}) {
        if (const QString problem = StoredTextProblem(
                text, PlanTextColumnRule(QStringLiteral("Klt"), QLatin1String(column)), caption);
            !problem.isEmpty())
            return {at, problem + QLatin1Char('.')};
    }
    if (Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Klt WHERE ") + kOfCrop,
                        {Params.HGrupp.trimmed(), Params.IDK.trimmed()})
            .toInt()
        == 0)
        return {Field::Source, ProgramText("Kulturen som skulle kopieras finns inte.",
                                           "The crop to copy does not exist.")};
    if (CropCodeTaken(Conn, group, code))
        return {Field::Code,
                ProgramText("Kulturkoden ", "The crop code ") + code
                    + ProgramText(" finns redan i husgrupp ", " already exists in house group ")
                    + group + QStringLiteral(".")};
    // A copy with its batches is made whole or not at all.
    if (Params.CopyBatches) {
        // Room is checked for as many batches as the source crop has, since every one of them is
        // copied.
        const int batches = Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE ")
                                                + kOfCrop,
                                            {Params.HGrupp.trimmed(), Params.IDK.trimmed()})
                                .toInt();
        if (const QString refusal = BatchRoomRefusal(ProgramText("Kopiera kultur", "Copy crop"),
                                                     BatchRoomOf(Conn, batches));
            !refusal.isEmpty())
            return {Field::Batches, refusal};
    }
    return {};
}

CropCopyResult CopyCrop(Connection &Conn, const CropCopyParams &Params)
{
    const QString code = Params.NewIDK.trimmed();
    const QString group = CopyGroup(Params);
    // CopyCrop re-runs the checks itself; on a problem it shows the text and returns Done false
    // before the transaction starts.
    if (const CropCopyProblem problem = CropCopyRefusal(Conn, Params);
        problem.At != CropCopyProblem::Field::None) {
        ShowInfoText(problem.Text);
        return {};
    }
    const SqlParams source{Params.HGrupp.trimmed(), Params.IDK.trimmed()};
    ShowStatus(QStringLiteral("Kopierar ") + Params.IDK.trimmed() + QStringLiteral(" till ")
               + code);

    CropCopyResult result;
    Transaction tx(Conn);
    // Crops at Place and after move down by one so that the copy can take Place; for example, with
    // Place 3, Rnum 3 and 4 become 4 and 5.
    Conn.execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum + 1 WHERE Rnum >= ?"), {Params.Place});
    const Overrides key{{QStringLiteral("HGrupp"), group}, {QStringLiteral("IDK"), code}};

    RowCopier crop(Conn, QStringLiteral("Klt"));
    crop.Fixed = key;
    crop.Fixed[QStringLiteral("Rnum")] = Params.Place;
    crop.Fixed[QStringLiteral("Namn")] = Params.NewNamn;
    crop.Fixed[QStringLiteral("Kommentar")] = QStringLiteral(" ");
    // Without KeepLista the Lista column is omitted, so the copy gets the column's default.
    if (!Params.KeepLista)
        crop.Omitted << QStringLiteral("Lista");
    crop.Copy(kOfCrop, source, QStringLiteral("Recnum"));

    // Child tables copied with only the key changed, each in the order given beside it.
    const std::pair<const char *, const char *> children[] = {
        {"ArbRad", "RadNr"}, {"Belysn", "Vecka"}, {"UtvTid", "Recnum"}, {"UtvTidRad", "TmSTPkt"}};
    for (const auto &[table, order] : children) {
        RowCopier rows(Conn, QString::fromLatin1(table));
        rows.Fixed = key;
        rows.Copy(kOfCrop, source, QString::fromLatin1(order));
    }

    Overrides lane;
    // HusVal0..2 and HVal come from LaneHouses and apply to both templates and batches.
    if (Params.LaneHouses) {
        for (int i = 0; i < 3; ++i)
            lane[QStringLiteral("HusVal%1").arg(i)] = Params.LaneHouses->HusVal[i];
        lane[QStringLiteral("HVal")] = Params.LaneHouses->HVal;
    }
    Overrides batchHouses = lane;
    // Batches use the template's house rows only when there are no LaneHouses; they come from the
    // source's first template by Recnum, and with no template the batches keep their own.
    if (!Params.LaneHouses && Params.BatchHousesFromTemplate) {
        Statement t =
            Conn.prepare(QStringLiteral("SELECT HusVal0, HusVal1, HusVal2 FROM Odl WHERE ")
                         + kOfCrop + QStringLiteral(" ORDER BY Recnum LIMIT 1"));
        t.bind(source);
        if (t.step())
            for (int i = 0; i < 3; ++i)
                batchHouses[QStringLiteral("HusVal%1").arg(i)] = t.columnValue(i);
    }
    RowCopier templ(Conn, QStringLiteral("Odl"));
    templ.Fixed = key;
    // Templates get the lane houses only, never the houses read from the source template.
    templ.Fixed.insert(lane.begin(), lane.end());
    std::map<qint64, qint64> templates;
    // Maps each old template Recnum to the new one, used below to repoint the template rows.
    for (const auto &[from, to] : templ.Copy(kOfCrop, source, QStringLiteral("Recnum")))
        templates[from] = to;
    if (!templates.empty()) {
        RowCopier rows(Conn, QStringLiteral("OdlRad"));
        rows.Fixed = key;
        Statement parents = Conn.prepare(QStringLiteral("SELECT Recnum, OdlRnum FROM OdlRad WHERE ")
                                         + kOfCrop + QStringLiteral(" ORDER BY OdlRnum, RadNr"));
        parents.bind(source);
        // All rows are gathered and the statement is reset before any OdlRad row is inserted.
        std::vector<std::pair<qint64, qint64>> sourceRows;
        while (parents.step())
            sourceRows.emplace_back(parents.columnInt(0), parents.columnInt(1));
        parents.reset();
        // A row whose template is not the crop's goes to the copy's template.
        for (const auto &[row, parent] : sourceRows) {
            const auto to = templates.find(parent);
            rows.CopyRow(row, {{QStringLiteral("OdlRnum"),
                                to != templates.end() ? to->second : templates.begin()->second}});
        }
    }

    if (Params.CopyBatches) {
        RowCopier batches(Conn, QStringLiteral("Omg"));
        batches.Fixed = key;
        batches.Fixed.insert(batchHouses.begin(), batchHouses.end());
        // Empty comments of the copied batches become a single space.
        for (const char *c : {"Kommentar", "LKommentar", "MKommentar"})
            batches.Expressions[QString::fromLatin1(c)] = BlankWhenEmpty(c);
        // A copy is in none of the source's other plan versions.
        for (const char *c : kOtherVersionColumns)
            batches.Fixed[QString::fromLatin1(c)] = QVariant();
        const std::vector<qint64> sources =
            batches.Sources(kOfCrop, source, QStringLiteral("Rnum, Recnum"));
        // Room is made once for all the copies, starting at BatchPlace.
        if (!sources.empty())
            MakeRoomInOrder(Conn, Params.BatchPlace, static_cast<int>(sources.size()));
        int y = 0;
        for (qint64 from : sources) {
            ++y;
            ShowStatus(
                QStringLiteral("Kopierar ")
                + Conn.queryValue(QStringLiteral("SELECT ID FROM Omg WHERE Recnum=?"), {from})
                      .toString()
                      .trimmed());
            // Batch y goes to place BatchPlace + y - 1 with number y; for example, with BatchPlace
            // 5 the third batch gets Rnum 7 and OmgNr 3.
            const qint64 to =
                batches.CopyRow(from, {{QStringLiteral("Rnum"), Params.BatchPlace + y - 1},
                                       {QStringLiteral("OmgNr"), y}});
            // The batch rows are copied with an explicit column list: they take the new batch's
            // Recnum, key and number, and keep RadNr, RefRad and TmSTPkt.
            Conn.execute(
                QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,RadNr,RefRad,TmSTPkt)"
                               " SELECT ?,?,?,?,RadNr,RefRad,TmSTPkt FROM OmgRad WHERE OmgRnum=?"
                               " ORDER BY RadNr"),
                {to, group, code, y, from});
            // A zero shift skips the move. A refused shift rolls back everything, including the
            // crop row already written, and returns Done false.
            if (Params.Shift != 0 && !ShiftCopiedBatch(Conn, from, to, Params.Shift)) {
                tx.rollback();
                ShowStatus(QString());
                return {};
            }
        }
        // y ends as the number of batches copied.
        result.Batches = y;
        // The header's count with the copies, in memory and in its file.
        FollowBatchCount(Conn);
    }
    tx.commit();
    ShowStatus(QString());
    result.Done = true;
    return result;
}

} // namespace brumeo
