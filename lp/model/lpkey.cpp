/*
 * Writes and reads the LP key file. LpKeyOf gathers the plan's path, the SHA-256 of the written
 * linear script, the plan's highest Omg row and one entry per model batch. LpKeyText turns that
 * into tab-separated text, and ParseLpKey reads such text back. It checks each line in order and
 * throws LpKeyError with the line's number at the first fault. The helpers split fields,
 * percent-encode text fields, and check numbers, variable names and fingerprints.
 */
#include "lp/model/lpkey.h"

#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "lp/model/lperrors.h"
#include "lp/model/lpmodel.h"
#include "platform/db/connection.h"
#include "platform/text/textlines.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>

namespace brumeo {

namespace {

// ParseLpKey demands this exact first line, so text with any other first line is refused.
constexpr std::string_view kFirstLine = "Brumeo LP key 1";

QByteArray Encoded(const QString &Text)
{
    // Percent-encoding keeps tabs and line ends inside the field, so line splitting and TabFields
    // never cut a path or identifier; Decoded undoes it.
    return QUrl::toPercentEncoding(Text);
}

QString Decoded(std::string_view Field)
{
    return QUrl::fromPercentEncoding(QByteArray(Field.data(), qsizetype(Field.size())));
}

// Splits at every tab and keeps empty fields: "a" gives one field, "a\t" gives two, the second
// empty. The views point into Line's text and live only as long as it does.
std::vector<std::string_view> TabFields(std::string_view Line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = Line.find('\t', start);
        // When no tab is left, a count of npos makes substr take the rest of the line.
        fields.push_back(Line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// A whole number of digits only, from Min.
std::optional<std::int64_t> WholeNumber(std::string_view Digits, std::int64_t Min)
{
    // from_chars would take a leading minus, so the digit test refuses "-1" and an empty field.
    // The end check then refuses trailing text such as "12x", and ec refuses a number too large
    // for int64.
    if (Digits.empty() || Digits.front() < '0' || Digits.front() > '9')
        return std::nullopt;
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), n);
    if (ec != std::errc() || end != Digits.data() + Digits.size() || n < Min)
        return std::nullopt;
    return n;
}

// A batch variable's name as the scripts write it: "OMG" and a running
// number, or "OMGR" and a row, within the ten characters of the report's
// name column.
bool IsBatchVariable(std::string_view Name)
{
    if (Name.size() > 10 || !Name.starts_with("OMG"))
        return false;
    // An "R" right after "OMG" selects the row form, so "OMGR345" checks "345". "OMGR" alone
    // leaves nothing and is refused, and "OMG0" fails the minimum of 1.
    const std::string_view number = Name.substr(Name.size() > 3 && Name[3] == 'R' ? 4 : 3);
    return WholeNumber(number, 1).has_value();
}

bool IsFingerprint(std::string_view Text)
{
    // Only lowercase hex digits pass, the form QByteArray::toHex writes; the same digits in
    // uppercase are refused.
    return Text.size() == 64
           && Text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

QString Quoted(std::string_view Field)
{
    // A field longer than 20 bytes is cut to 20 and marked with "...", so a long bad line does not
    // flood the message.
    constexpr std::size_t kQuoted = 20;
    QString text = QString::fromUtf8(Field.data(), qsizetype(std::min(Field.size(), kQuoted)));
    if (Field.size() > kQuoted)
        text += QStringLiteral("...");
    return u'"' + text + u'"';
}

} // namespace

// what() carries the reason as a std::string, and Line and Reason keep it apart for the caller.
LpKeyError::LpKeyError(int Line, const QString &Reason)
    : std::runtime_error(Reason.toStdString()), line_(Line), reason_(Reason)
{}

QString LpKeyPlan(const Connection &Conn)
{
    const QFileInfo file(Conn.fileName());
    // canonicalFilePath is empty when the file does not exist; the absolute path stands in then.
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

QByteArray LpModelFingerprint(const QString &Path)
{
    QFile file(Path);
    // An empty result stands for an unreadable file, and LpKeyOf throws on it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole opened file and returns false when reading fails.
    if (!hash.addData(&file))
        return {};
    // Hex turns the 32-byte digest into 64 lowercase digits, the form IsFingerprint accepts.
    return hash.result().toHex();
}

LpKey LpKeyOf(const LpModel &Model, Connection &Conn, const QString &ScriptPath)
{
    LpKey key;
    key.Plan = LpKeyPlan(Conn);
    key.Model = LpModelFingerprint(ScriptPath);
    if (key.Model.isEmpty())
        throw LpFileError(ScriptPath + QStringLiteral(": kan inte läsas"));
    // ParseLpKey refuses any batch row above LastRecnum, so every batch's Recnum written below
    // must not exceed this maximum.
    key.LastRecnum = Conn.queryValue(QStringLiteral("SELECT MAX(Recnum) FROM Omg")).toLongLong();
    key.Batches.reserve(Model.Batches.size());
    for (const LpBatch &b : Model.Batches)
        key.Batches.push_back({LpVariableName(b), b.Recnum, b.HGrupp, b.IDK, b.ID});
    return key;
}

QByteArray LpKeyText(const LpKey &Key)
{
    // Only the plan and the batch texts are encoded. The fingerprint, the numbers and the variable
    // names hold no tab or line end.
    QByteArray text = QByteArray(kFirstLine.data(), qsizetype(kFirstLine.size())) + '\n';
    text += "PLAN\t" + Encoded(Key.Plan) + '\n';
    text += "MODEL\t" + Key.Model + '\n';
    text += "LASTROW\t" + QByteArray::number(Key.LastRecnum) + '\n';
    // The count comes before the batch lines so that ParseLpKey knows how many to read and can
    // refuse a short or long list.
    text += "BATCHES\t" + QByteArray::number(qsizetype(Key.Batches.size())) + '\n';
    for (const LpKeyBatch &b : Key.Batches)
        text += QByteArray::fromStdString(b.Variable) + '\t' + QByteArray::number(b.Recnum) + '\t'
                + Encoded(b.HGrupp) + '\t' + Encoded(b.IDK) + '\t' + Encoded(b.ID) + '\n';
    return text;
}

LpKey ParseLpKey(std::string_view Text)
{
    LpKey key;
    ByteLines lines(Text);
    const auto nextLine = [&](std::string_view &line) { return lines.Next(line); };
    // An empty file is refused at its first line.
    const auto refuse = [&](const QString &Reason) {
        return LpKeyError(std::max(1, lines.Number()), Reason);
    };
    const auto ends = [&] {
        return refuse(ProgramText("nyckeln slutar här", "the key ends here"));
    };
    std::string_view line;
    if (!nextLine(line) || line != kFirstLine)
        throw refuse(ProgramText("det är ingen LP-nyckel", "it is no LP key"));
    // The head: each record once, in its order.
    const auto record = [&](std::string_view Name) {
        if (!nextLine(line))
            throw ends();
        const std::vector<std::string_view> fields = TabFields(line);
        if (fields.size() != 2 || fields[0] != Name)
            throw refuse(ProgramText("här ska %1 och ett värde stå", "%1 and a value belong here")
                             .arg(QLatin1String(Name.data(), qsizetype(Name.size()))));
        return fields[1];
    };
    key.Plan = Decoded(record("PLAN"));
    const std::string_view model = record("MODEL");
    if (!IsFingerprint(model))
        throw refuse(
            ProgramText("%1 är inget fingeravtryck", "%1 is no fingerprint").arg(Quoted(model)));
    key.Model = QByteArray(model.data(), qsizetype(model.size()));
    const std::string_view lastRow = record("LASTROW");
    const std::optional<std::int64_t> last = WholeNumber(lastRow, 0);
    if (!last)
        throw refuse(
            ProgramText("%1 är inget radnummer", "%1 is no row number").arg(Quoted(lastRow)));
    key.LastRecnum = *last;
    const std::string_view countText = record("BATCHES");
    const std::optional<std::int64_t> count = WholeNumber(countText, 0);
    // Capping the count at BatchLimit before the reserve keeps the reserve from asking for more
    // than BatchLimit entries.
    if (!count || *count > BatchLimit)
        throw refuse(ProgramText("%1 är inget antal omgångar (högst %2)",
                                 "%1 is no number of batches (at most %2)")
                         .arg(Quoted(countText))
                         .arg(BatchLimit));
    key.Batches.reserve(static_cast<std::size_t>(*count));
    std::unordered_set<std::string_view> variables;
    std::unordered_set<std::int64_t> rows;
    for (std::int64_t i = 0; i < *count; ++i) {
        if (!nextLine(line))
            throw ends();
        const std::vector<std::string_view> fields = TabFields(line);
        if (fields.size() != 5)
            throw refuse(ProgramText("en omgångsrad har fem fält, den här %1",
                                     "a batch line has five fields, this one %1")
                             .arg(fields.size()));
        if (!IsBatchVariable(fields[0]))
            throw refuse(ProgramText("%1 är ingen omgångsvariabel", "%1 is no batch variable")
                             .arg(Quoted(fields[0])));
        const std::optional<std::int64_t> recnum = WholeNumber(fields[1], 1);
        // A row must lie in 1..LastRecnum; with LASTROW 0, every batch line is refused.
        if (!recnum || *recnum > key.LastRecnum)
            throw refuse(
                ProgramText("%1 är ingen omgångsrad i planen", "%1 is no batch row of the plan")
                    .arg(Quoted(fields[1])));
        // The sets hold views into Text, which outlives the loop, and refuse a repeated variable
        // or a row named twice.
        if (!variables.insert(fields[0]).second)
            throw refuse(ProgramText("variabeln %1 står redan på en tidigare rad",
                                     "variable %1 stands on an earlier line already")
                             .arg(Quoted(fields[0])));
        if (!rows.insert(*recnum).second)
            throw refuse(ProgramText("omgångsraden %1 har redan en variabel",
                                     "batch row %1 has a variable already")
                             .arg(*recnum));
        key.Batches.push_back({std::string(fields[0]), *recnum, Decoded(fields[2]),
                               Decoded(fields[3]), Decoded(fields[4])});
    }
    // Empty lines may follow the batches, such as after a final newline; any other line is
    // refused.
    while (nextLine(line))
        if (!line.empty())
            throw refuse(
                ProgramText("efter nyckelns omgångar står mer", "more follows the key's batches"));
    return key;
}

} // namespace brumeo
