/*
 * Writes and reads the crop's development-time rows as ";"-separated text lines and replaces them
 * in the database. UtvFileText queries the rows and formats the file text. ParseUtvFile checks
 * each line with the development-time rules and keeps either all rows or none. ReplaceDevRowsFrom
 * then stores the parsed rows in one transaction: it deletes the crop's rows from the week on,
 * then inserts the new ones. kUtvFileColumns fixes the column order shared by the export, the
 * parse and the insert.
 */
#include "devplan/rules/utvfile.h"

#include "devplan/data/devtimerow.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/textexcerpt.h"
#include "platform/text/textlines.h"

#include <cmath>
#include <limits>

namespace brumeo {

namespace {

constexpr int kUtvFields = 11;
constexpr const char *kUtvFileColumns =
    "TmSTPkt, SkordeDag, SkordeVecka, UtvTid, StartVecka, TidIGro, UtstVecka, UtvInnanRannor,"
    " TidIBK, PlantVecka, TidIRannor";
// The kind of each field, in the order of kUtvFileColumns.
constexpr DevTimeValue kUtvFieldKinds[kUtvFields] = {
    DevTimeValue::Week,  DevTimeValue::HarvestDay, DevTimeValue::Other, DevTimeValue::Other,
    DevTimeValue::Other, DevTimeValue::Other,      DevTimeValue::Other, DevTimeValue::Other,
    DevTimeValue::Other, DevTimeValue::Other,      DevTimeValue::Other};
// UtvTid, TidIGro and UtvInnanRannor among the values after the week.
constexpr std::size_t kUtvTidValue = 2, kTidIGroValue = 4, kUtvInnanRannorValue = 6;

// A whole number of the file; a decimal comma or point is taken when the
// value is whole.
bool ReadUtvWhole(const QString &Text, int &Value)
{
    // Example: "12" reads as an integer. "12,0" becomes 12.0 and is taken as 12, while "12,5" is
    // refused. A value outside int's range is refused too.
    std::int64_t whole = 0;
    double real = 0;
    QString t = Text.trimmed();
    if (TryReadIntegerText(t, whole)) {
        real = static_cast<double>(whole);
    } else {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!TryReadRealText(t, real) || !std::isfinite(real) || real != std::trunc(real))
            return false;
    }
    if (real < std::numeric_limits<int>::min() || real > std::numeric_limits<int>::max())
        return false;
    Value = static_cast<int>(real);
    return true;
}

QString ReadUtvLine(const QString &Line, UtvFileRow &Row)
{
    // Exactly eleven fields are required. A trailing ";" adds an empty twelfth field and refuses
    // the line.
    const QStringList fields = Line.split(QLatin1Char(';'));
    if (fields.size() != kUtvFields)
        return TextInLanguage("raden har %1 fält i stället för 11",
                              "the line has %1 fields instead of 11")
            .arg(fields.size());
    if (QString problem = DevTimeWeekProblem(fields[0]); !problem.isEmpty())
        return problem;
    Row.TmSTPkt = fields[0].trimmed();
    for (int i = 1; i < kUtvFields; ++i) {
        // An empty field leaves its value unset and is stored as null.
        if (fields[i].trimmed().isEmpty())
            continue;
        int v = 0;
        if (!ReadUtvWhole(fields[i], v))
            return TextInLanguage("\"%1\" är inget heltal", "\"%1\" is not a whole number")
                .arg(TextExcerpt(fields[i]));
        if (QString problem = DevTimeValueProblem(kUtvFieldKinds[i], v); !problem.isEmpty())
            return problem;
        // Field i goes to Values[i-1], since field 0 is the week.
        Row.Values[static_cast<std::size_t>(i - 1)] = v;
    }
    // The three times are checked together after every field has passed on its own.
    return DevTimeRowProblem(Row.Values[kUtvTidValue], Row.Values[kTidIGroValue],
                             Row.Values[kUtvInnanRannorValue]);
}

} // namespace

QByteArray UtvFileText(Connection &Conn, const CropKey &Crop, const QString &FromWeek)
{
    Statement q = Conn.prepare(QStringLiteral("SELECT %1 FROM UtvTidRad WHERE HGrupp=? AND IDK=?"
                                              " AND TmSTPkt >= ? ORDER BY TmSTPkt")
                                   .arg(QLatin1String(kUtvFileColumns)));
    q.bind({Crop.HGrupp, Crop.IDK, FromWeek});
    QString text;
    while (q.step()) {
        QStringList fields{q.columnText(0).trimmed()};
        for (int c = 1; c < kUtvFields; ++c)
            fields << (q.isNull(c) ? QString() : QString::number(q.columnInt(c)));
        text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return ToCp1252(text);
}

UtvFileContent ParseUtvFile(const QByteArray &Bytes)
{
    UtvFileContent content;
    DevTimeWeeks weeks;
    // weeks.Add refuses a week already seen in the file, so each week appears once.
    const TextLineProblem stop = ReadAnsiTextLines(Bytes, [&](const QString &line, int number) {
        UtvFileRow row;
        row.Line = number;
        QString problem = ReadUtvLine(line, row);
        if (problem.isEmpty())
            problem = weeks.Add(row.TmSTPkt);
        if (problem.isEmpty())
            content.Rows.push_back(row);
        return problem;
    });
    // When the reader reports a bad line, the rows gathered so far are dropped. Content then holds
    // either the whole file or no rows.
    if (stop.Line != 0) {
        content.Rows.clear();
        content.BadLine = stop.Line;
        content.Problem = stop.Problem;
    }
    return content;
}

bool HasDevRowsFrom(Connection &Conn, const CropKey &Crop, const QString &FromWeek)
{
    // queryValue gives null when no row matches.
    return !Conn.queryValue(QStringLiteral("SELECT 1 FROM UtvTidRad WHERE HGrupp=? AND IDK=?"
                                           " AND TmSTPkt >= ? LIMIT 1"),
                            {Crop.HGrupp, Crop.IDK, FromWeek})
                .isNull();
}

QString ReplaceDevRowsFrom(Connection &Conn, const CropKey &Crop, const QString &FromWeek,
                           const std::vector<UtvFileRow> &Rows)
{
    // The delete, the header insert and every row insert commit together or roll back together.
    Transaction tx(Conn);
    Conn.execute(
        QStringLiteral("DELETE FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND TmSTPkt >= ?"),
        {Crop.HGrupp, Crop.IDK, FromWeek});
    // The rows belong to the crop's development-time header.
    if (!Rows.empty())
        Conn.execute(QStringLiteral("INSERT INTO UtvTid (HGrupp, IDK) SELECT ?, ? WHERE NOT EXISTS"
                                    " (SELECT 1 FROM UtvTid WHERE HGrupp=? AND IDK=?)"),
                     {Crop.HGrupp, Crop.IDK, Crop.HGrupp, Crop.IDK});
    // A week still present after the delete lies before FromWeek or was inserted earlier in this
    // loop. Either way the whole file is refused.
    Statement kept = Conn.prepare(
        QStringLiteral("SELECT 1 FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND TmSTPkt=?"));
    Statement insert = Conn.prepare(
        QStringLiteral("INSERT INTO UtvTidRad (HGrupp, IDK, %1, UtvTidUtfall, PlanteringUtfall,"
                       " Anm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '')")
            .arg(QLatin1String(kUtvFileColumns)));
    for (const UtvFileRow &row : Rows) {
        kept.reset();
        kept.bind({Crop.HGrupp, Crop.IDK, row.TmSTPkt});
        if (kept.step()) {
            // The check statement is reset before the rollback, so it is no longer mid-step.
            kept.reset();
            tx.rollback();
            return TextInLanguage("rad %1: vecka %2 finns redan i tabellen",
                                  "line %1: week %2 is already in the table")
                .arg(row.Line)
                .arg(row.TmSTPkt);
        }
        // Parameters 1..3 are the key and the week, and 4..13 are the ten values in file order.
        // The two outcomes take 0 and the remark takes '' from the statement text.
        insert.reset();
        insert.bindText(1, Crop.HGrupp);
        insert.bindText(2, Crop.IDK);
        insert.bindText(3, row.TmSTPkt);
        for (std::size_t i = 0; i < row.Values.size(); ++i) {
            const int index = 4 + static_cast<int>(i);
            if (row.Values[i])
                insert.bindInt(index, *row.Values[i]);
            else
                insert.bindNull(index);
        }
        insert.run();
    }
    tx.commit();
    return {};
}

} // namespace brumeo
