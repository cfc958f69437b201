#include "devplan/rules/cropfilereader.h"

#include "core/db/cropcodetaken.h"
#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"
#include "platform/text/textlines.h"

#include <QHash>
#include <QStringList>

namespace brumeo {

namespace {

// A time point that is not used: none, blank or "0".
bool UnusedTimePoint(const QString &Text)
{
    const QStringView t = QStringView(Text).trimmed();
    return t.isEmpty() || t == u"0";
}

// What keeps the plan from using Value in column C by the column's use.
QString CropFileUseProblem(const CropFileColumn &C, const QVariant &Value, const QString &text,
                           const CropFilePlan &Plan)
{
    using Use = CropFileColumn::Use;
    switch (C.use) {
    case Use::Any:
        break;
    case Use::TimePoint:
    case Use::ShortTimePoint:
        if (!UnusedTimePoint(text)
            && !(C.use == Use::TimePoint ? Plan.Periods : Plan.ShortPeriods)
                    .contains(text.trimmed()))
            return TextInLanguage("tidpunkten \"%1\" i kolumnen %2 finns inte på planens tidsaxel",
                                  "the time point \"%1\" of the column %2 is not on the plan's "
                                  "time axis")
                .arg(TextExcerpt(text), C.Name);
        break;
    case Use::HouseChoice: {
        ValWeekNY houses{};
        try {
            ReadHouseChoiceText(text, houses);
        } catch (const ModelError &) {
            return TextInLanguage("\"%1\" är inget husval", "\"%1\" is no house choice")
                .arg(TextExcerpt(text));
        }
        for (const std::uint16_t house : houses)
            if (house > Plan.Houses)
                return TextInLanguage("husvalet nämner hus nr %1 som planen inte har",
                                      "the house choice names house %1, which the plan does not "
                                      "have")
                    .arg(house);
        break;
    }
    case Use::LightingRow:
        return LightingValueProblem(C.Lighting, Value.toDouble(), text);
    case Use::DevTimeRow:
        return C.DevTime == DevTimeValue::Week ? DevTimeWeekProblem(text)
                                               : DevTimeValueProblem(C.DevTime, Value.toLongLong());
    }
    return {};
}

// What keeps the plan from using Value in column C, or an empty text.
QString CropFileValueProblem(const CropFileColumn &C, const QVariant &Value,
                             const CropFilePlan &Plan)
{
    using Use = CropFileColumn::Use;
    if (Value.isNull()) {
        // The rows with rules of their own refuse a missing value as their
        // other readers do.
        if (C.use == Use::LightingRow)
            return LightingValueProblem(C.Lighting, std::nullopt, QString());
        if (C.use == Use::DevTimeRow && C.DevTime == DevTimeValue::Week)
            return DevTimeWeekProblem(QString());
        return {};
    }
    const QString text = Value.toString();
    if (C.kind == CropFileColumn::Kind::Integer
        && (Value.toLongLong() < C.Low || Value.toLongLong() > C.High))
        return TextInLanguage("%1 ryms inte i kolumnen %2 (%3..%4)",
                              "%1 does not fit the column %2 (%3..%4)")
            .arg(TextExcerpt(text), C.Name)
            .arg(C.Low)
            .arg(C.High);
    if (C.Width > 0 && text.size() > C.Width)
        return TextTooWide(text, C.Width, C.Name);
    if (QString problem = CropFileUseProblem(C, Value, text, Plan); !problem.isEmpty())
        return problem;
    // Whatever else its column cannot hold, as the check on opening the
    // plan judges it.
    return StoredTextValueProblem(text, C.Stored, C.Name);
}

// Reads the file's lines one by one, each row's values by their kinds.
class CropFileScanner {
public:
    CropFileScanner(const QByteArray &Bytes, const CropFilePlan &Plan, CropFileContent &Content)
        : lines_(FromCp1252(Bytes).split(QLatin1Char('\n'))), plan_(Plan), content_(Content)
    {
        for (QString &l : lines_)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        if (!lines_.isEmpty() && lines_.back().isEmpty())
            lines_.removeLast();
    }

    bool AtEnd() const { return next_ >= lines_.size(); }
    const CropFilePlan &Plan() const { return plan_; }
    // The next line, or false (and the file refused) at its end.
    bool Take(QString &Line)
    {
        if (AtEnd())
            return Refuse(TextInLanguage("filen tar slut mitt i en rad",
                                         "the file ends in the middle of a row"));
        Line = lines_[next_++];
        // An escaped text begins with a control character of its own.
        if (const QString problem =
                ControlCharacterProblem(QString(Line).replace(kCropFileEscape, QLatin1Char(' ')));
            !problem.isEmpty())
            return Refuse(problem);
        return true;
    }
    const QString *Peek() const { return AtEnd() ? nullptr : &lines_[next_]; }
    void Skip() { ++next_; }
    // The 1-based number of the next line.
    int NextLine() const { return static_cast<int>(next_ + 1); }

    // One row of Columns; in the crop part a value ends at its first ";;".
    bool Row(const CropFileTable &Columns, CropFileRow &Row, bool CropPart = false)
    {
        Row.clear();
        Row.reserve(Columns.size());
        for (const CropFileColumn &c : Columns) {
            QString text;
            if (!Take(text))
                return false;
            if (CropPart) {
                const qsizetype end = text.indexOf(QLatin1String(";;"));
                if (end >= 0)
                    text.truncate(end);
            }
            QVariant value;
            if (!ReadCropFileValue(text, c.kind, value))
                return Refuse(TextInLanguage("\"%1\" passar inte i kolumnen %2",
                                             "\"%1\" does not fit the column %2")
                                  .arg(TextExcerpt(text), c.Name));
            // An unused time point is stored blank: the "0" a file may hold
            // for one is no period text, and a plan holding it is not opened.
            if ((c.use == CropFileColumn::Use::TimePoint
                 || c.use == CropFileColumn::Use::ShortTimePoint)
                && !value.isNull() && UnusedTimePoint(value.toString()))
                value = QString();
            if (const QString problem = CropFileValueProblem(c, value, plan_); !problem.isEmpty())
                return Refuse(problem);
            Row.push_back(value);
        }
        return true;
    }

    // Refuses the file at the line read last, or at Line.
    bool Refuse(const QString &Problem, qsizetype Line = 0)
    {
        content_.BadLine = static_cast<int>(Line > 0 ? Line : std::max<qsizetype>(next_, 1));
        content_.Problem = Problem;
        return false;
    }

private:
    QStringList lines_;
    qsizetype next_ = 0;
    const CropFilePlan &plan_;
    CropFileContent &content_;
};

int CropFileColumnIndex(const CropFileTable &Columns, const char *Name)
{
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// The time points of a batch of the file (a row of L.Omg), an unused one
// none, held to the rule of a batch's time points on the plan's axis: the
// point that breaks it and why, with its column; nothing when they keep it.
struct BatchTimesFault {
    QString Problem;
    int Column = -1;
};
BatchTimesFault BatchTimesOfFileProblem(const CropFileTable &Omg, const CropFileRow &Row,
                                        const CropFilePlan &Plan)
{
    static const char *const columns[] = {"TmSStart", "TmSDel1", "TmSDel2", "TmSDel3",
                                          "TmSDel4",  "TmSDel5", "TmSSlut"};
    const auto point = [&](int i) {
        const int c = CropFileColumnIndex(Omg, columns[i]);
        const QString text = c < 0 ? QString() : Row[static_cast<std::size_t>(c)].toString();
        return UnusedTimePoint(text) ? QString() : text.trimmed();
    };
    BatchTimes times{point(0), {point(1), point(2), point(3), point(4), point(5)}, point(6)};
    const BatchTimeBreach breach = CheckBatchTimes(times, [&Plan](int Code) {
        return Plan.Periods.contains(PeriodCodeToText(Code));
    });
    if (!breach)
        return {};
    return {BatchTimeBreachWords(breach),
            CropFileColumnIndex(Omg, columns[static_cast<int>(breach.Field)])};
}

// What a row of each section is called in a refusal.
struct CropFileRowWords {
    const char *Swedish, *English;
};

// A row of the file hangs on the crop by its code (IDK); its house group is
// the lane's when read. A row naming another crop (the crop line renamed by
// hand, rows copied in from another crop's file) has nothing to hang on in
// the plan: it is refused at the line of its code, naming both codes. The
// codes compare as keys do, so a row differing only in case or blanks is
// the crop's and is written with the crop's own code.
bool RowOfTheCrop(CropFileScanner &In, const CropFileTable &Columns, const CropFileRow &Row,
                  int First, const CropFileContent &C, int CropLine, CropFileRowWords Words)
{
    const int idk = CropFileColumnIndex(Columns, "IDK");
    if (idk < 0)
        return true;
    const QString code = Row[static_cast<std::size_t>(idk)].toString().trimmed();
    if (ComparedKeyText(code) == ComparedKeyText(C.IDK))
        return true;
    return In.Refuse(TextInLanguage("%1 hör till kulturen \"%2\", inte till filens kultur \"%3\" "
                                    "(rad %4)",
                                    "%1 belongs to the crop \"%2\", not to the file's crop \"%3\" "
                                    "(line %4)")
                         .arg(TextInLanguage(Words.Swedish, Words.English), TextExcerpt(code),
                              TextExcerpt(C.IDK))
                         .arg(CropLine),
                     First + idk);
}

bool ScanCropFile(CropFileScanner &In, const CropFileLayout &L, CropFileContent &C)
{
    QString line;
    if (!In.Take(line) || !In.Row(L.Klt, C.Crop, true))
        return false;
    const int idk = CropFileColumnIndex(L.Klt, "IDK");
    if (idk < 0)
        return In.Refuse(
            TextInLanguage("planens kulturtabell saknar IDK", "the plan's crop table lacks IDK"));
    C.IDK = C.Crop[static_cast<std::size_t>(idk)].toString().trimmed();
    const int cropLine = 2 + idk; // the line of the crop's code
    if (C.IDK.isEmpty())
        return In.Refuse(TextInLanguage("kulturen saknar kod", "the crop has no code"), cropLine);
    // The work rows are those the file holds, whatever the crop's Sista
    // says: a Sista that does not match its rows would shift every later
    // value into the wrong column.
    while (In.Peek() && In.Peek()->compare(QLatin1String("Arbrad"), Qt::CaseInsensitive) == 0) {
        In.Skip();
        const int first = In.NextLine();
        C.ArbRad.emplace_back();
        if (!In.Row(L.ArbRad, C.ArbRad.back())
            || !RowOfTheCrop(In, L.ArbRad, C.ArbRad.back(), first, C, cropLine,
                             {"arbetsraden", "the work row"}))
            return false;
    }
    const struct {
        const char *name;
        const CropFileTable *columns;
        std::vector<CropFileRow> *rows;
        CropFileRowWords words;
        // The section whose row these rows hang on, when not the crop's.
        const std::vector<CropFileRow> *parent;
        CropFileRowWords parentWords;
    } sections[] = {
        {"Belysn", &L.Belysn, &C.Belysn, {"belysningsraden", "the lighting row"}, nullptr, {}},
        {"Odl", &L.Odl, &C.Odl, {"odlingsmallen", "the growing template"}, nullptr, {}},
        {"OdlRad", &L.OdlRad, &C.OdlRad, {"mallraden", "the template row"}, &C.Odl,
         {"Odl", "Odl"}},
        {"UtvTid", &L.UtvTid, &C.UtvTid,
         {"utvecklingstidstabellen", "the development-time table"}, nullptr, {}},
        {"UtvTidRad", &L.UtvTidRad, &C.UtvTidRad,
         {"utvecklingstidsraden", "the development-time row"}, &C.UtvTid, {"UtvTid", "UtvTid"}},
    };
    // The weeks of the lighting and development-time rows, each once, as
    // their own files have them.
    LightingWeeks lightingWeeks;
    DevTimeWeeks devWeeks;
    const int vecka = CropFileColumnIndex(L.Belysn, "Vecka");
    const int harvestWeek = CropFileColumnIndex(L.UtvTidRad, "TmSTPkt");
    const int devTimes[] = {CropFileColumnIndex(L.UtvTidRad, "UtvTid"),
                            CropFileColumnIndex(L.UtvTidRad, "TidIGro"),
                            CropFileColumnIndex(L.UtvTidRad, "UtvInnanRannor")};
    // A whole number of a row, none when missing or the column is not there.
    const auto Whole = [](const CropFileRow &Row, int Column) -> std::optional<qint64> {
        if (Column < 0 || Row[static_cast<std::size_t>(Column)].isNull())
            return std::nullopt;
        return Row[static_cast<std::size_t>(Column)].toLongLong();
    };
    for (const auto &section : sections) {
        while (In.Peek() && *In.Peek() == QLatin1String(section.name)) {
            In.Skip();
            const int first = In.NextLine();
            // A row whose own table row is not in the file would hang on
            // nothing: the template's and the development-time table's.
            if (section.parent && section.parent->empty())
                return In.Refuse(
                    TextInLanguage("%1 har ingen rad \"%2\" före sig i filen",
                                   "%1 has no line \"%2\" before it in the file")
                        .arg(TextInLanguage(section.words.Swedish, section.words.English),
                             QLatin1String(section.parentWords.Swedish)),
                    first - 1);
            section.rows->emplace_back();
            CropFileRow &row = section.rows->back();
            if (!In.Row(*section.columns, row)
                || !RowOfTheCrop(In, *section.columns, row, first, C, cropLine, section.words))
                return false;
            QString problem;
            int at = 0;
            if (section.columns == &L.Belysn && vecka >= 0) {
                at = vecka;
                problem = lightingWeeks.Add(row[static_cast<std::size_t>(vecka)].toInt());
            } else if (section.columns == &L.UtvTidRad && harvestWeek >= 0) {
                at = harvestWeek;
                problem = devWeeks.Add(row[static_cast<std::size_t>(harvestWeek)].toString());
                if (problem.isEmpty() && devTimes[2] >= 0) {
                    at = devTimes[2];
                    problem = DevTimeRowProblem(Whole(row, devTimes[0]), Whole(row, devTimes[1]),
                                                Whole(row, devTimes[2]));
                }
            }
            if (!problem.isEmpty())
                return In.Refuse(problem, first + at);
        }
    }
    // The line of the batch that took each running number and batch number.
    const int rnum = CropFileColumnIndex(L.Omg, "Rnum");
    const int omgNr = CropFileColumnIndex(L.Omg, "OmgNr");
    QHash<qlonglong, int> rnums, omgNrs;
    while (In.Peek() && *In.Peek() == QLatin1String("Omg")) {
        if (C.Batches.size() >= static_cast<std::size_t>(BatchLimit))
            return In.Refuse(TextInLanguage("filen har fler än %1 omgångar",
                                            "the file holds more than %1 batches")
                                 .arg(BatchLimit));
        In.Skip();
        const int first = In.NextLine(); // the line of the batch's first value
        C.Batches.emplace_back();
        if (!In.Row(L.Omg, C.Batches.back().Batch)
            || !RowOfTheCrop(In, L.Omg, C.Batches.back().Batch, first, C, cropLine,
                             {"omgången", "the batch"}))
            return false;
        if (const BatchTimesFault fault =
                BatchTimesOfFileProblem(L.Omg, C.Batches.back().Batch, In.Plan());
            !fault.Problem.isEmpty())
            return In.Refuse(fault.Problem, first + std::max(fault.Column, 0));
        for (const auto &[column, seen] : {std::pair{rnum, &rnums}, std::pair{omgNr, &omgNrs}}) {
            if (column < 0)
                continue;
            const QVariant &number = C.Batches.back().Batch[static_cast<std::size_t>(column)];
            if (number.isNull())
                continue;
            if (const auto earlier = seen->constFind(number.toLongLong()); earlier != seen->cend())
                return In.Refuse(TextInLanguage("omgången på rad %1 står här en gång till",
                                                "the batch of line %1 stands here once more")
                                     .arg(*earlier),
                                 first + column);
            seen->insert(number.toLongLong(), first);
        }
        while (In.Peek() && *In.Peek() == QLatin1String("OmgRad")) {
            In.Skip();
            const int rowFirst = In.NextLine();
            C.Batches.back().Rows.emplace_back();
            if (!In.Row(L.OmgRad, C.Batches.back().Rows.back())
                || !RowOfTheCrop(In, L.OmgRad, C.Batches.back().Rows.back(), rowFirst, C,
                                 cropLine, {"omgångsraden", "the batch row"}))
                return false;
        }
    }
    return true;
}

// Inserts rows of one table with some columns replaced.
class CropFileInserter {
public:
    CropFileInserter(Connection &Conn, const char *Table, const CropFileTable &Columns)
        : conn_(Conn), columns_(Columns)
    {
        QStringList names, marks;
        for (const CropFileColumn &c : Columns) {
            names << QuotedIdentifier(c.Name);
            marks << QStringLiteral("?");
        }
        sql_ = QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                   .arg(QLatin1String(Table), names.join(QLatin1Char(',')),
                        marks.join(QLatin1Char(',')));
    }

    void Set(const char *Column, const QVariant &Value)
    {
        const int i = CropFileColumnIndex(columns_, Column);
        if (i >= 0)
            fixed_[i] = Value;
    }
    void BlankWhenEmpty(const char *Column)
    {
        const int i = CropFileColumnIndex(columns_, Column);
        if (i >= 0)
            blank_.push_back(i);
    }

    qint64 Insert(const CropFileRow &Row)
    {
        SqlParams params;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            QVariant v = i < Row.size() ? Row[i] : QVariant();
            if (const auto f = fixed_.find(static_cast<int>(i)); f != fixed_.end())
                v = f->second;
            else if (std::find(blank_.begin(), blank_.end(), static_cast<int>(i)) != blank_.end()
                     && v.toString().trimmed().isEmpty())
                v = QStringLiteral(" ");
            params.push_back(v);
        }
        conn_.execute(sql_, params);
        return conn_.lastInsertRowId();
    }

private:
    Connection &conn_;
    const CropFileTable &columns_;
    QString sql_;
    std::map<int, QVariant> fixed_;
    std::vector<int> blank_;
};

} // namespace

CropFilePlan CropFilePlanOf(Connection &Conn)
{
    CropFilePlan plan;
    Statement q = Conn.prepare(QStringLiteral("SELECT TmSW FROM TidAxel"));
    while (q.step()) {
        const QString period = q.columnText(0).trimmed();
        plan.Periods.insert(period);
        plan.ShortPeriods.insert(PeriodTextToShort(period));
    }
    plan.Houses = Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toInt();
    return plan;
}

CropFileContent ParseCropFile(const QByteArray &Bytes, const CropFileLayout &Layout,
                              const CropFilePlan &Plan)
{
    CropFileContent content;
    if (Bytes.size() > kCropFileLimit) {
        content.BadLine = 1;
        content.Problem = TextInLanguage("filen är för stor för en kulturfil",
                                         "the file is too large for a crop file");
        return content;
    }
    CropFileScanner in(Bytes, Plan, content);
    if (!ScanCropFile(in, Layout, content)) {
        const int line = content.BadLine;
        const QString problem = content.Problem;
        content = CropFileContent();
        content.BadLine = line;
        content.Problem = problem;
    }
    return content;
}

QString CropFileRefusal(Connection &Conn, const CropFileContent &Content, const QString &HGrupp)
{
    if (CropCodeTaken(Conn, HGrupp, Content.IDK))
        return TextInLanguage("Kulturen %1 finns redan!", "The crop %1 already exists!")
            .arg(Content.IDK);
    return BatchRoomRefusal(TextInLanguage("Läs från fil", "Read from file"),
                            BatchRoomOf(Conn, static_cast<int>(Content.Batches.size())));
}

void ReadWinKultData(Connection &Conn, const CropFileLayout &L, const CropFileContent &C,
                     const CropFileReadParams &Params)
{
    const QString group = Params.HGrupp.trimmed();
    // Every row takes the crop's own code: the file's rows name it as a key
    // (ParseCropFile), perhaps in another case or with blanks.
    const int idk = CropFileColumnIndex(L.Klt, "IDK");
    const QVariant code = idk < 0 ? QVariant() : C.Crop[static_cast<std::size_t>(idk)];
    Transaction tx(Conn);
    Conn.execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum + 1 WHERE Rnum >= ?"),
                 {Params.CropPlace});
    CropFileInserter crop(Conn, "Klt", L.Klt);
    crop.Set("Rnum", Params.CropPlace);
    crop.Set("HGrupp", group);
    crop.Insert(C.Crop);

    const std::pair<const char *,
                    std::pair<const CropFileTable *, const std::vector<CropFileRow> *>>
        sections[] = {{"ArbRad", {&L.ArbRad, &C.ArbRad}},
                      {"Belysn", {&L.Belysn, &C.Belysn}},
                      {"Odl", {&L.Odl, &C.Odl}},
                      {"UtvTid", {&L.UtvTid, &C.UtvTid}},
                      {"UtvTidRad", {&L.UtvTidRad, &C.UtvTidRad}}};
    qint64 firstTemplate = 0;
    for (const auto &[table, section] : sections) {
        CropFileInserter rows(Conn, table, *section.first);
        rows.Set("HGrupp", group);
        rows.Set("IDK", code);
        for (const CropFileRow &r : *section.second) {
            const qint64 recnum = rows.Insert(r);
            if (firstTemplate == 0 && QLatin1String(table) == QLatin1String("Odl"))
                firstTemplate = recnum;
        }
    }
    CropFileInserter templateRows(Conn, "OdlRad", L.OdlRad);
    templateRows.Set("HGrupp", group);
    templateRows.Set("IDK", code);
    templateRows.Set("OdlRnum", firstTemplate);
    for (const CropFileRow &r : C.OdlRad)
        templateRows.Insert(r);

    if (!C.Batches.empty())
        MakeRoomInOrder(Conn, Params.BatchPlace, static_cast<int>(C.Batches.size()));
    int place = Params.BatchPlace;
    for (const CropFileBatch &b : C.Batches) {
        CropFileInserter batch(Conn, "Omg", L.Omg);
        batch.Set("HGrupp", group);
        batch.Set("IDK", code);
        batch.Set("Rnum", place++);
        // The batch is new to this plan: no LP run, archive or starting
        // plan of it held it.
        for (const char *c : kOtherVersionColumns)
            batch.Set(c, QVariant());
        for (const char *c : {"Kommentar", "LKommentar", "MKommentar"})
            batch.BlankWhenEmpty(c);
        const qint64 recnum = batch.Insert(b.Batch);
        CropFileInserter rows(Conn, "OmgRad", L.OmgRad);
        rows.Set("HGrupp", group);
        rows.Set("IDK", code);
        rows.Set("OmgRnum", recnum);
        for (const CropFileRow &r : b.Rows)
            rows.Insert(r);
    }
    // The header's count with the batches read, in memory and in its file.
    FollowBatchCount(Conn);
    tx.commit();
}

} // namespace brumeo
