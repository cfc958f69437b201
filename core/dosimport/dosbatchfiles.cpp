// Readers of the batch files of a DOS plan: batches with their rows, the
// separate batch-row file, the first and last row time of every batch, and
// the growing templates with their rows. A batch whose time points the
// plan's time axis lacks, or whose house slots name no possible house, is
// passed over whole and reported.
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doshouserows.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrow.h"
#include "core/dosimport/dosrowfiles.h"
#include "core/messages.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

#include <QSet>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brumeo {

using Mark = DosLineReader::SlotMark;

namespace {

constexpr int kBatchLines = 92;
constexpr int kBatchRows = 10;
constexpr int kBatchRowLines = 4;
constexpr int kTemplateLines = 42;
constexpr int kTemplateRows = 10;
constexpr int kTemplateRowLines = 125;
constexpr int kFirstSlotLine = 15; // house slot 0 of a batch or template record

// The codes of the plan's houses by number, for the house rows: a house row
// names its houses by their codes, as every other writer of house rows does
// and as the batch windows read them back.
DosHouseCode HouseCodes(Connection &conn)
{
    auto codes = std::make_shared<std::map<int, QString>>();
    Statement q = conn.prepare(QStringLiteral("SELECT Nr, ID FROM Hus"));
    while (q.step())
        (*codes)[static_cast<int>(q.columnInt(0))] = q.columnText(1).trimmed();
    return [codes](int Nr) {
        const auto it = codes->find(Nr);
        return it == codes->end() ? QString() : it->second;
    };
}

// The period codes of the plan's time axis. The plan places a batch by its
// time points: one the axis lacks (a batch of an old plan's other years)
// would be stored with periods the plan cannot place, and its area and
// margin computed short or not at all.
class AxisPeriods {
public:
    explicit AxisPeriods(Connection &conn)
    {
        Statement q = conn.prepare(QStringLiteral("SELECT W FROM TidAxel"));
        while (q.step())
            codes_.insert(static_cast<int>(q.columnInt(0)));
    }
    // Empty when Code is unused (0) or on the axis; else what is wrong.
    QString Problem(int Code) const
    {
        if (Code == 0 || codes_.contains(Code))
            return {};
        return TextInLanguage("Tidpunkten %1 finns inte på planens tidsaxel",
                              "The time point %1 is not on the plan's time axis")
            .arg(DosPeriodText(Code));
    }
    // The point of a batch of these points that breaks the rule of a
    // batch's time points on this axis; none when they keep it.
    BatchTimeBreach TimesBreach(const QString &Start, const QString &Del1, const QString &Del2,
                                const QString &End) const
    {
        return CheckBatchTimes({Start, {Del1, Del2}, End},
                               [this](int Code) { return codes_.contains(Code); });
    }

private:
    QSet<int> codes_;
};

// The first fault of a record that is passed over whole: its line and what
// is wrong there.
struct RecordFault {
    int Line = 0;
    QString Problem;

    explicit operator bool() const { return Line > 0; }
    void Note(int line, const QString &problem)
    {
        if (Line == 0 && !problem.isEmpty()) {
            Line = line;
            Problem = problem;
        }
    }
};

// A batch keeps the rules of its number and its quantities as the plan
// holds every batch's (core/rules/batchwrites.h): a number another batch of
// its crop has already, or a quantity outside its range, is noted at the
// record's first line. A market maximum above the threshold of no bound is
// that bound, as a post stores it.
void NoteBatchRuleFaults(Connection &conn, DosRow &row, int first, RecordFault &fault)
{
    const QVariant max = row.Value(QStringLiteral("MarknMax"));
    if (!max.isNull() && max.toDouble() > kOpenMarketFrom)
        row.Set(QStringLiteral("MarknMax"), kOpenMarketBound);
    const QVariant number = row.Value(QStringLiteral("OmgNr"));
    const QString crop = row.Value(QStringLiteral("IDK")).toString();
    if (!number.isNull()
        && conn.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Omg WHERE HGrupp='0' AND "
                                          "IDK=? AND OmgNr=?)"),
                           {crop, number})
               .toBool())
        fault.Note(first, TextInLanguage("kulturen %1 har redan en omgång med numret %2",
                                         "the crop %1 has a batch with the number %2 already")
                              .arg(crop, number.toString()));
    for (const BatchQuantityColumn &column : kBatchQuantityColumns)
        if (const QVariant value = row.Value(QLatin1String(column.Column)); !value.isNull())
            fault.Note(first, StoredQuantityProblem(column, value.toDouble()));
}

DosSlotLines ReadSlotLines(DosLineReader &r)
{
    DosSlotLines lines;
    for (QString &line : lines)
        line = r.Text(8);
    return lines;
}

// Sets the house columns of a batch or template; notes the fault of a slot
// that stops the record.
void SetHouseColumns(DosRow &row, int first, const DosSlotLines &slotLines, int del1, int del2,
                     const DosHouseCode &codes, RecordFault &fault)
{
    const DosHouseColumns houses = DosHouseRows(slotLines, del1, del2, codes);
    if (houses.FaultSlot >= 0) {
        fault.Note(first + kFirstSlotLine - 1 + houses.FaultSlot, houses.Fault);
        return;
    }
    row.Set(QStringLiteral("HVal"), houses.HVal);
    for (int i = 0; i < 6; ++i)
        row.Set(QStringLiteral("HusVal%1").arg(i), houses.HusVal[i]);
}

// The next line as a period code, a fault noted when the axis lacks it.
int ReadTimePoint(DosLineReader &r, const AxisPeriods &axis, RecordFault &fault)
{
    const int code = ReadPeriodCode(r);
    fault.Note(r.LineNo(), axis.Problem(code));
    return code;
}

// A batch row read, not yet written, and its first line.
using PendingRow = std::pair<DosRow, int>;

// One batch row from its RadNr line on (3 lines); nothing for an empty one.
// Its batch (OmgRnum) is set when it is written.
std::optional<PendingRow> ReadOmgRow1(DosLineReader &r, const QString &IDK, const QVariant &OmgNr,
                                      const AxisPeriods &axis, RecordFault &fault)
{
    const int first = r.LineNo() + 1;
    if (!r.StartRecord(kBatchRowLines - 1, Mark::AtOrBelowZero))
        return std::nullopt;
    DosRow row(QStringLiteral("OmgRad"));
    row.Set(QStringLiteral("HGrupp"), QStringLiteral("0"));
    row.Set(QStringLiteral("IDK"), IDK).Set(QStringLiteral("OmgNr"), OmgNr);
    row.Set(QStringLiteral("RadNr"), CurrentWhole(r));
    row.Read(r, {"RefRad"});
    row.Set(QStringLiteral("TmSTPkt"), DosPeriodText(ReadTimePoint(r, axis, fault)));
    row.SetAll({"UTmSTPkt", "Husval", "UHusval", "Bild", "Kommentar"}, QString());
    row.SetAll({"UYta", "USkord", "UEttor", "UTimmar", "UPassning", "USkprest", "URutarb1",
                "URutarb2", "URutarb3", "UMaskin1", "USvinn"},
               0);
    return PendingRow{std::move(row), first};
}

void WriteOmgRow(Connection &conn, const DosLineReader &r, PendingRow &row, qint64 OmgRnum)
{
    row.first.Set(QStringLiteral("OmgRnum"), OmgRnum);
    row.first.Insert(conn, r, row.second);
}

// One template row (125 lines; an empty one is passed over).
void AddOdlRow1(Connection &conn, DosLineReader &r, qint64 OdlRnum, const QString &IDK,
                const QVariant &OmgNr)
{
    const int first = r.LineNo() + 1;
    if (!r.StartRecord(kTemplateRowLines, Mark::AtOrBelowZero))
        return;
    DosRow row(QStringLiteral("OdlRad"));
    row.Set(QStringLiteral("OdlRnum"), OdlRnum).Set(QStringLiteral("HGrupp"), QStringLiteral("0"));
    row.Set(QStringLiteral("IDK"), IDK).Set(QStringLiteral("OmgNr"), OmgNr);
    row.Set(QStringLiteral("RadNr"), CurrentWhole(r));
    row.Read(r, {"RefRad", "-"});
    for (int i = 1; i <= 40; ++i)
        for (const char *season : {"Frm%1", "Tom%1", "Vec%1"})
            row.ReadOne(r, QString::fromLatin1(season).arg(i));
    row.Read(r, {"Tid", "Svinn"});
    row.Insert(conn, r, first);
}

} // namespace

void WriteOmg(Connection &conn, const DosFolder &folder, QStringList &skipped)
{
    ShowStatus(TextInLanguage("Läser omgångsdata", "Reading batch data"));
    DosLineReader r(folder.Require(QStringLiteral("OmgF.TXT")));
    const DosHouseCode codes = HouseCodes(conn);
    const AxisPeriods axis(conn);
    qint64 rnum = conn.queryValue(QStringLiteral("SELECT MAX(Rnum) FROM Omg")).toLongLong();
    while (!r.AtEnd()) {
        const int first = r.LineNo() + 1;
        if (!r.StartRecord(kBatchLines + kBatchRows * kBatchRowLines, Mark::EmptyLine))
            continue;
        RecordFault fault;
        const QString IDK = DosText(r.Current());
        DosRow row(QStringLiteral("Omg"));
        row.SetRead(r, QStringLiteral("IDK"), IDK);
        const QString ID = r.Line().trimmed();
        row.SetRead(r, QStringLiteral("ID"), ID);
        row.Read(r, {"OmgNr", "IDP", "KNr", "-"});
        for (const char *column :
             {"TmSStart", "TmSSlut", "TmSBel1b", "TmSBel1s", "TmSBel2b", "TmSBel2s"})
            row.Set(QString::fromLatin1(column), DosPeriodText(ReadTimePoint(r, axis, fault)));
        const int del1 = ReadTimePoint(r, axis, fault);
        const int del2 = ReadTimePoint(r, axis, fault);
        // Its moves in the batch and in time order, without a gap, as the
        // plan holds every batch's: noted at the line of the point that
        // breaks the rule (the start 7 lines before the second move, the
        // end 6, the first move 1).
        if (const BatchTimeBreach breach =
                axis.TimesBreach(row.Value(QStringLiteral("TmSStart")).toString(),
                                 DosPeriodText(del1), DosPeriodText(del2),
                                 row.Value(QStringLiteral("TmSSlut")).toString())) {
            const int back = breach.Field == BatchTimeField::Start  ? 7
                             : breach.Field == BatchTimeField::End  ? 6
                             : breach.Field == BatchTimeField::Move1 ? 1
                                                                      : 0;
            fault.Note(r.LineNo() - back, BatchTimeBreachWords(breach));
        }
        row.Set(QStringLiteral("TmSDel1"), DosPeriodText(del1));
        row.Set(QStringLiteral("TmSSdel1"), DosPeriodShort(del1));
        row.Set(QStringLiteral("TmSDel2"), DosPeriodText(del2));
        row.Set(QStringLiteral("TmSSdel2"), DosPeriodShort(del2));
        const DosSlotLines slotLines = ReadSlotLines(r);
        row.Read(r, {"ArealSummaPer", "IntaktExt", "NoSoldInPer", "ModerMat", "AntalSticklingar",
                     "ResSingle"});
        row.Set(QStringLiteral("Till"), DosUsedSlots(ReadSlotLines(r)));
        row.Read(r, {"Prev",        "NextX",        "Antal",        "Utfall",      "Plantor",
                     "Pris1",       "Pris2",        "Proc1",        "Intakt",      "Arbete",
                     "BransleKost", "BelysKost",    "CO2Kost",      "MaskinKost",  "DrKapKost",
                     "EmbKost",     "FraktKost",    "DivforsKost",  "ForsKost",    "TB",
                     "NettoTB",     "BruttoTB",     "IngLager",     "UtgLager",    "ArealSummaN",
                     "ArbetsSumma", "BransleSumma", "RelAvk",       "BelysnKWH",   "MarknMin",
                     "MarknMax",    "LPAntal",      "Reduced_cost", "ArealSummaB", "StartAnt",
                     "PrisOK",      "Changed",      "EgnaPlant",    "IntSell",     "ArealOK"});
        SetHouseColumns(row, first, slotLines, del1, del2, codes, fault);
        const QVariant OmgNr = row.Value(QStringLiteral("OmgNr"));
        NoteBatchRuleFaults(conn, row, first, fault);
        std::vector<PendingRow> rows;
        for (int i = 0; i < kBatchRows; ++i) {
            r.Skip(1); // the row's first line is not used
            if (std::optional<PendingRow> read = ReadOmgRow1(r, IDK, OmgNr, axis, fault))
                rows.push_back(std::move(*read));
        }
        // A batch the plan cannot hold is passed over whole, with its rows.
        if (fault) {
            skipped << r.NoteAt(fault.Line, fault.Problem);
            continue;
        }
        ShowStatus(TextInLanguage("Läser omgångsdata ", "Reading batch data ") + IDK + ID);
        row.Set(QStringLiteral("Rnum"), ++rnum).Set(QStringLiteral("HGrupp"), QStringLiteral("0"));
        row.SetAll({"TmSUtv0",    "TmSUtv9",     "TmSBel3b",   "TmSBel3s", "TmSDel3",
                    "TmSSdel3",   "TmSDel4",     "TmSSdel4",   "TmSDel5",  "TmSSdel5",
                    "PlantSats",  "RoyaltySats", "OmgDivSats", "ResStr1",  "ResStr2",
                    "ResStr3",    "ResStr4",     "ResStr5",    "Bild",     "Kommentar",
                    "LKommentar", "MKommentar"},
                   QString());
        row.SetAll({"FPos",        "Status",      "UAntal",      "UUtfall",      "MSvinn",
                    "LSvinn",      "Royalty",     "OmgDiv",      "Bransle2Kost", "PlantKost",
                    "RoyaltyKost", "KrukKost",    "JordKost",    "GodselKost",   "KemikalKost",
                    "RetardKost",  "BioBekKost",  "UppbindKost", "AnnatmatKost", "EtikettKost",
                    "PasKost",     "OmgspecKost", "Skapad",      "Uppdat",       "ResI1",
                    "ResI2",       "ResI3",       "Planterade",  "ResR3",        "ResR4",
                    "ResR5",       "NoSoldTotalt"},
                   0);
        // The DOS plan keeps no archive or LP starting plan: the batch is in
        // neither, so that "Arkiv --> Plan" and the starting plan pass it
        // over rather than give it 0 (its LP value is the DOS plan's own).
        row.SetAll({"OrgAntal", "SimAntal"}, QVariant());
        row.SetAll({"ResB1", "ResB2", "ResB3"}, false);
        const qint64 recnum = row.Insert(conn, r, first);
        for (PendingRow &pending : rows)
            WriteOmgRow(conn, r, pending, recnum);
    }
}

void WriteOmgRad(Connection &conn, const DosFolder &folder, QStringList &skipped)
{
    const QString path = folder.Find(QStringLiteral("OmgRadF.TXT"));
    if (path.isEmpty())
        return;
    ShowStatus(TextInLanguage("Läser omgångsrader", "Reading batch rows"));
    DosLineReader r(path);
    const AxisPeriods axis(conn);
    while (!r.AtEnd()) {
        const QString IDK = DosText(r.Line());
        if (IDK.trimmed().isEmpty())
            continue;
        const QString ID = r.Line().trimmed();
        const qint64 OmgNr = r.Whole();
        ShowStatus(TextInLanguage("Läser omgångsrader ", "Reading batch rows ") + IDK + ID + u' '
                   + QString::number(OmgNr));
        // Imported batches are in house group "0".
        const QVariant recnum = conn.queryValue(
            QStringLiteral("SELECT Recnum FROM Omg WHERE HGrupp='0' AND IDK=? AND ID=? AND "
                           "OmgNr=? ORDER BY Recnum"),
            {IDK, ID, OmgNr});
        if (recnum.isNull()) {
            r.Skip(kBatchRowLines - 1);
            continue;
        }
        RecordFault fault;
        std::optional<PendingRow> row = ReadOmgRow1(r, IDK, OmgNr, axis, fault);
        if (fault) {
            // The batch read before cannot be placed with this row: it goes
            // whole, as a batch of the batch file would.
            const SqlParams batch{recnum};
            conn.execute(QStringLiteral("DELETE FROM OmgRad WHERE OmgRnum=?"), batch);
            conn.execute(QStringLiteral("DELETE FROM Omg WHERE Recnum=?"), batch);
            skipped << r.NoteAt(fault.Line, fault.Problem);
        } else if (row) {
            WriteOmgRow(conn, r, *row, recnum.toLongLong());
        }
    }
}

void SetOmgUtv09(Connection &conn)
{
    ShowStatus(
        TextInLanguage("Kollar omgångar Start och Slut", "Checking the start and end of batches"));
    conn.execute(
        QStringLiteral("UPDATE Omg SET "
                       "TmSUtv0 = COALESCE((SELECT TmSTPkt FROM OmgRad WHERE OmgRnum = Omg.Recnum "
                       "ORDER BY RadNr, Recnum LIMIT 1), ''), "
                       "TmSUtv9 = COALESCE((SELECT TmSTPkt FROM OmgRad WHERE OmgRnum = Omg.Recnum "
                       "ORDER BY RadNr DESC, Recnum DESC LIMIT 1), '')"));
}

void WriteOdl(Connection &conn, const DosFolder &folder, QStringList &skipped)
{
    ShowStatus(TextInLanguage("Läser odlingsmallar", "Reading growing templates"));
    DosLineReader r(folder.Require(QStringLiteral("OdlF.TXT")));
    const DosHouseCode codes = HouseCodes(conn);
    while (!r.AtEnd()) {
        const int first = r.LineNo() + 1;
        if (!r.StartRecord(kTemplateLines + kTemplateRows * kTemplateRowLines, Mark::EmptyLine))
            continue;
        const QString IDK = DosText(r.Current());
        ShowStatus(TextInLanguage("Läser odlingsmall ", "Reading growing template ") + IDK);
        DosRow row(QStringLiteral("Odl"));
        row.SetRead(r, QStringLiteral("IDK"), IDK);
        row.Read(r, {"-", "OmgNr", "IDP", "KNr", "-", "Start", "Slut", "Bel1b", "Bel1s", "Bel2b",
                     "Bel2s", "Del1", "Del2"});
        const DosSlotLines slotLines = ReadSlotLines(r);
        row.Read(r, {"Antal", "Utfall", "Plantor", "Proc1", "EgnaPlant", "IntSell", "ArealOK",
                     "MarknMin", "MarknMax", "Skapad", "ResI2", "Reserv"});
        RecordFault fault;
        SetHouseColumns(row, first, slotLines, row.Value(QStringLiteral("Del1")).toInt(),
                        row.Value(QStringLiteral("Del2")).toInt(), codes, fault);
        if (fault) {
            skipped << r.NoteAt(fault.Line, fault.Problem);
            r.Skip(kTemplateRows * kTemplateRowLines);
            continue;
        }
        row.Set(QStringLiteral("HGrupp"), QStringLiteral("0"));
        row.SetAll(
            {"Bel3b", "Bel3s", "Del3", "Del4", "Del5", "Royalty", "OmgDiv", "Uppdat", "ResI1"}, 0);
        row.SetAll({"PlantSats", "RoyaltySats", "OmgDivSats"}, QString());
        const qint64 recnum = row.Insert(conn, r, first);
        const QVariant OmgNr = row.Value(QStringLiteral("OmgNr"));
        for (int i = 0; i < kTemplateRows; ++i)
            AddOdlRow1(conn, r, recnum, IDK, OmgNr);
    }
}

} // namespace brumeo
