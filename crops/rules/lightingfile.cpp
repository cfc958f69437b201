/*
 * Writes a crop's lighting weeks from the table Belysn as file text, and reads such text back into
 * weeks that ReplaceLightingWeeks stores. Both directions use the ten columns in the order of
 * kLightingColumns. Reading checks each value with LightingValueProblem for its kind in
 * kFieldKinds, and each week once through LightingWeeks, so a file is taken whole or refused at
 * its first bad line. Storing deletes the crop's weeks of the house group and inserts the new ones
 * inside one transaction.
 */
#include "crops/rules/lightingfile.h"

#include "core/model/lightingrow.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/textexcerpt.h"
#include "platform/text/textlines.h"

namespace brumeo {

namespace {

// One column order for the SELECT, the INSERT and the file fields; kFieldKinds must follow it.
constexpr const char *kLightingColumns =
    "Vecka, tim1, tim2, tim3, CO2tim1, CO2tim2, CO2tim3, ppm1, ppm2, ppm3";
constexpr int kFields = 10;
// The kind of each field, in the order of kLightingColumns.
constexpr LightingValue kFieldKinds[kFields] = {
    LightingValue::Vecka,    LightingValue::Hours,   LightingValue::Hours, LightingValue::Hours,
    LightingValue::Hours,    LightingValue::Hours,   LightingValue::Hours, LightingValue::Co2Level,
    LightingValue::Co2Level, LightingValue::Co2Level};

// A number of the file: a decimal comma or point, blanks around it skipped.
bool ReadNumber(const QString &text, double &value)
{
    QString t = text.trimmed();
    // "8,5" and "8.5" both read as 8.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return TryReadRealText(t, value);
}

// What is wrong with one line, or an empty text when it is a week.
QString ReadLine(const QString &line, LightingWeek &week)
{
    // A line needs exactly nine ";": "12;8;;;;;;;;" has ten fields, with week 12 and only tim1
    // given.
    const QStringList fields = line.split(QLatin1Char(';'));
    if (fields.size() != kFields)
        return TextInLanguage("raden har %1 fält i stället för 10",
                              "the line has %1 fields instead of 10")
            .arg(fields.size());
    std::int64_t vecka = 0;
    if (!TryReadIntegerText(fields[0], vecka))
        return TextInLanguage("\"%1\" är inget veckonummer", "\"%1\" is not a week number")
            .arg(TextExcerpt(fields[0]));
    if (QString problem =
            LightingValueProblem(kFieldKinds[0], static_cast<double>(vecka), fields[0]);
        !problem.isEmpty())
        return problem;
    week.Vecka = static_cast<int>(vecka);
    for (int i = 1; i < kFields; ++i) {
        // An empty field leaves its value unset, not 0.
        if (fields[i].trimmed().isEmpty())
            continue;
        double v = 0;
        if (!ReadNumber(fields[i], v))
            return TextInLanguage("\"%1\" är inget tal", "\"%1\" is not a number")
                .arg(TextExcerpt(fields[i]));
        if (QString problem = LightingValueProblem(kFieldKinds[i], v, fields[i]);
            !problem.isEmpty())
            return problem;
        // Field i goes to Values[i - 1], since field 0 is the week.
        week.Values[static_cast<std::size_t>(i - 1)] = v;
    }
    return {};
}

} // namespace

QByteArray LightingFileText(Connection &Conn, const CropKey &Crop, const FormatSettings &Fs)
{
    Statement q =
        Conn.prepare(QStringLiteral("SELECT %1 FROM Belysn WHERE HGrupp=? AND IDK=? ORDER BY Vecka")
                         .arg(QLatin1String(kLightingColumns)));
    q.bind({Crop.HGrupp, Crop.IDK});
    QString text;
    while (q.step()) {
        QStringList fields{QString::number(q.columnInt(0))};
        for (int c = 1; c < kFields; ++c)
            fields << (q.isNull(c) ? QString() : FloatToStrExact(q.columnDouble(c), Fs).trimmed());
        text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // Each line ends with CR LF, and the whole text is encoded as Windows-1252.
    return ToCp1252(text);
}

LightingFileContent ParseLightingFile(const QByteArray &Bytes)
{
    LightingFileContent content;
    LightingWeeks weeks;
    const TextLineProblem stop = ReadAnsiTextLines(Bytes, [&](const QString &line, int) {
        LightingWeek week;
        QString problem = ReadLine(line, week);
        // A line of valid values is still refused when weeks.Add rejects its week, as for a week
        // given on an earlier line.
        if (problem.isEmpty())
            problem = weeks.Add(week.Vecka);
        if (problem.isEmpty())
            content.Weeks.push_back(week);
        return problem;
    });
    // A nonzero Line means reading stopped; Weeks is cleared so a refused file gives no weeks,
    // only the line and its problem.
    if (stop.Line != 0) {
        content.Weeks.clear();
        content.BadLine = stop.Line;
        content.Problem = stop.Problem;
    }
    return content;
}

bool HasLightingWeeks(Connection &Conn, const CropKey &Crop)
{
    // LIMIT 1 stops at the first row; no row gives a null value and so false.
    return !Conn.queryValue(QStringLiteral("SELECT 1 FROM Belysn WHERE HGrupp=? AND IDK=? LIMIT 1"),
                            {Crop.HGrupp, Crop.IDK})
                .isNull();
}

void ReplaceLightingWeeks(Connection &Conn, const CropKey &Crop,
                          const std::vector<LightingWeek> &Weeks)
{
    // The delete and all inserts take effect only at the commit below; a throw before it leaves
    // the old weeks in place.
    Transaction tx(Conn);
    Conn.execute(QStringLiteral("DELETE FROM Belysn WHERE HGrupp=? AND IDK=?"),
                 {Crop.HGrupp, Crop.IDK});
    // Twelve placeholders: HGrupp, IDK, then the ten columns of kLightingColumns.
    Statement insert = Conn.prepare(QStringLiteral("INSERT INTO Belysn (HGrupp, IDK, %1)"
                                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                        .arg(QLatin1String(kLightingColumns)));
    for (const LightingWeek &week : Weeks) {
        // One prepared statement serves every row and is reset first. Parameters count from 1: 3
        // is the week, 4..12 the nine values, a missing value bound as NULL.
        insert.reset();
        insert.bindText(1, Crop.HGrupp);
        insert.bindText(2, Crop.IDK);
        insert.bindInt(3, week.Vecka);
        for (int i = 0; i < 9; ++i) {
            const auto &v = week.Values[static_cast<std::size_t>(i)];
            if (v)
                insert.bindDouble(4 + i, *v);
            else
                insert.bindNull(4 + i);
        }
        insert.run();
    }
    tx.commit();
}

} // namespace brumeo
