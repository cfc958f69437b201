#include "core/planfile/planheader.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/calcheadings.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/installfile.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/files/sidefile.h"
#include "platform/files/wholefile.h"
#include "platform/notify/usernotices.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace brumeo {

GndType Gnd{};
QString PlanFile;
QString ComparisonUnit;

namespace {

QString Text(const char *swedish, const char *english)
{
    return TextInLanguage(swedish, english);
}

// Spans of Boolean fields; a byte other than 0 or 1 there must not reach a
// bool, so decoding turns it into 1 first.
struct ByteSpan {
    std::size_t offset;
    std::size_t count;
};
constexpr ByteSpan kBooleanSpans[] = {
    {offsetof(GndType, ResB1), 5},          // ResB1, ResB2, ResB3, WholeMonths, Linjar
    {offsetof(GndType, KalkRubAlltid), 99}, // KalkRubAlltid, KalkRubOmFinns, KalkRubISumma
    {offsetof(GndType, LPVal), 10},
    {offsetof(GndType, BudAckumulerad), 7}, // BudAckumulerad .. LPArbete
};
static_assert(offsetof(GndType, Linjar) == offsetof(GndType, ResB1) + 4);
static_assert(offsetof(GndType, KalkRubISumma) + sizeof(GndType::KalkRubISumma)
              == offsetof(GndType, KalkRubAlltid) + 99);
static_assert(offsetof(GndType, LPArbete) == offsetof(GndType, BudAckumulerad) + 6);
static_assert(sizeof(bool) == 1);

QString ReadFailure(const QString &path, const QString &reason)
{
    return Text("Planfilen %1 kan inte läsas: %2", "The plan file %1 cannot be read: %2")
        .arg(path, reason);
}

QString NotAHeader(const QString &path, const QString &reason)
{
    return Text("Planfilen %1 är inget planhuvud och öppnas inte: %2",
                "The plan file %1 is not a plan header and is not opened: %2")
        .arg(path, reason);
}

// ---- What a plan header may hold ---------------------------------------------

// Texts: a length within the capacity, and only characters a header text
// holds (headerfieldrules.h).
template <int N> bool ValidText(const ShortString<N> &text)
{
    if (text.len > N)
        return false;
    for (int i = 0; i < text.len; ++i)
        if (!IsHeaderTextChar(Cp1252ToChar(static_cast<unsigned char>(text.chars[i]))))
            return false;
    return true;
}

struct HeaderCheck {
    const GndType &g;
    QString problem; // the first one found

    void fail(const QString &field, const QString &what)
    {
        if (problem.isEmpty())
            problem = Text("fältet %1 %2", "the field %1 %2").arg(field, what);
    }
    template <int N> void text(const char *field, const ShortString<N> &t)
    {
        if (!ValidText(t))
            fail(QString::fromLatin1(field), Text("är ingen text", "is not a text"));
    }
    template <class Array> void texts(const char *field, const Array &list)
    {
        for (const auto &t : list)
            text(field, t);
    }
    void real(const char *field, double v, double low, double high)
    {
        if (!(v >= low && v <= high))
            fail(QString::fromLatin1(field),
                 Text("håller %1, utanför %2..%3", "holds %1, outside %2..%3")
                     .arg(v, 0, 'g', 6)
                     .arg(low, 0, 'g', 6)
                     .arg(high, 0, 'g', 6));
    }
    void whole(const char *field, std::int64_t v, std::int64_t low, std::int64_t high)
    {
        if (v < low || v > high)
            fail(QString::fromLatin1(field),
                 Text("håller %1, utanför %2..%3", "holds %1, outside %2..%3")
                     .arg(v)
                     .arg(low)
                     .arg(high));
    }
};

QString HeaderProblem(const GndType &g)
{
    HeaderCheck c{g, {}};
    const QString version = g.Version.str().trimmed();
    static const QRegularExpression versionPattern(QStringLiteral("^[0-9]\\.[0-9]{1,2}$"));
    if (!ValidText(g.Version)
        || (!version.isEmpty()
            && (!versionPattern.match(version).hasMatch() || version.toDouble() > 3.20)))
        c.fail(QStringLiteral("Version"),
               Text("håller en okänd version", "holds an unknown version"));

    c.text("Foretagsnamn", g.Foretagsnamn);
    c.texts("Stamps", g.Stamps);
    c.text("Bransletyp", g.Bransletyp);
    c.text("Bransleenhet", g.Bransleenhet);
    c.text("CO2Kalla", g.CO2Kalla);
    c.text("CO2Enhet", g.CO2Enhet);
    c.texts("KalkRubRad", g.KalkRubRad);
    c.texts("KalkRubNamn", g.KalkRubNamn);
    c.texts("KalkRubKonto", g.KalkRubKonto);
    c.texts("KalkRubDel1", g.KalkRubDel1);
    c.texts("KalkRubDel2", g.KalkRubDel2);
    for (const auto *account : {&g.KontoSkatt, &g.KontoSociala, &g.KontoUtgMoms, &g.KontoIngMoms,
                                &g.KontoMomsRed, &g.KontoRanta})
        c.text("Konto", *account);
    c.text("Valuta", g.Valuta);
    for (const MaskinTyp &m : g.Maskiner) {
        c.text("Maskiner", m.kod);
        c.text("Maskiner", m.bet);
        c.real("Maskiner", m.timkost, -kLargestHeaderAmount, kLargestHeaderAmount);
        c.real("Maskiner", m.timmar, -kLargestHeaderAmount, kLargestHeaderAmount);
    }
    c.texts("ResStr", g.ResStr);
    c.text("OldTemperaturfil", g.OldTemperaturfil);
    c.text("LastHusGrupp", g.LastHusGrupp);
    c.text("BildMapp", g.BildMapp);
    c.text("AktHusGrupp", g.AktHusGrupp);
    c.text("TidKnapp1", g.TidKnapp1);
    c.text("TidKnapp2", g.TidKnapp2);
    c.text("Temperaturfil", g.Temperaturfil);

    const struct {
        const char *field;
        double value;
    } amounts[] = {
        {"Energiinnehall", g.Energiinnehall},
        {"Verkningsgrad", g.Verkningsgrad},
        {"MedelVarmefaktor", g.MedelVarmefaktor},
        {"BruttoNettoKvot", g.BruttoNettoKvot},
        {"TotNettoYta", g.TotNettoYta},
        {"TotBruttoYta", g.TotBruttoYta},
        {"CO2Innehall", g.CO2Innehall},
        {"CO2Energiinnehall", g.CO2Energiinnehall},
        {"CO2Upptag", g.CO2Upptag},
        {"Luftbyten", g.Luftbyten},
        {"Luftvolym", g.Luftvolym},
        {"NormBelaggning", g.NormBelaggning},
        {"Ranta", g.Ranta},
        {"RantaLikvida", g.RantaLikvida},
        {"RantaSkulder", g.RantaSkulder},
        {"IngLikvida", g.IngLikvida},
        {"ASkattesats", g.ASkattesats},
        {"SocialaKostnader", g.SocialaKostnader},
        {"BudSumma1", g.BudSumma1},
        {"MantelBotten", g.MantelBotten},
        {"Korrigeringsfaktor", g.Korrigeringsfaktor},
        {"Vavbesparing", g.Vavbesparing},
        {"SumIngLager", g.SumIngLager},
        {"SumUtgLager", g.SumUtgLager},
        {"SumAntal", g.SumAntal},
        {"BudSumma2", g.BudSumma2},
        {"BudSumma3", g.BudSumma3},
    };
    for (const auto &a : amounts)
        c.real(a.field, a.value, -kLargestHeaderAmount, kLargestHeaderAmount);
    for (double v : g.TBKrav)
        c.real("TBKrav", v, -kLargestHeaderAmount, kLargestHeaderAmount);
    for (double v : g.BudSummor)
        c.real("BudSummor", v, -kLargestHeaderAmount, kLargestHeaderAmount);
    for (double v : g.Straffpris)
        c.real("Straffpris", v, -kLargestHeaderAmount, kLargestHeaderAmount);
    c.real("Latitud", g.Latitud, -kLargestLatitude, kLargestLatitude);
    c.real("Longitud", g.Longitud, -kLargestLongitude, kLargestLongitude);

    c.whole("PlanLength", g.PlanLength, 0, MaxTimeAxisPeriods);
    c.whole("ScreenPeriods", g.ScreenPeriods, 0, kMostScreenPeriods);
    c.whole("MaxKulturLangd", g.MaxKulturLangd, 0, 320);
    if (g.PeriodsPerYear != 0 && !IsPlanPeriodsPerYear(g.PeriodsPerYear))
        c.fail(QStringLiteral("PeriodsPerYear"),
               Text("håller %1, inte 0, 12, 53 eller 366", "holds %1, not 0, 12, 53 or 366")
                   .arg(g.PeriodsPerYear));
    c.whole("Produktionstyp", g.Produktionstyp, 0, 7);
    c.whole("MallTyp", g.MallTyp, 0, kLargestMallTyp);
    c.whole("BildSkala", g.BildSkala, 0, 3);

    // Counters of the in-memory tables: never more rows than the tables hold.
    const struct {
        int entry;
        int limit;
    } counters[] = {
        {kGNTimeAxis, MaxTimeAxisPeriods},
        {kGNClimate, MaxClimateRows + 1},
        {kGNHouses, MaxHouses},
        {kGNProducts, MaxProducts},
        {kGNEAPrisRows, MaxEAPrisRows + 1},
        {kGNPriceRows, MaxPriceRows},
        {kGNWorkRows, MaxRowNumber},
        {kGNBatchRows, MaxRowNumber},
        {kGNBatches, MaxBatchEntries},
        {kGNCropBatchIndex, MaxCropBatchIndex},
        {kGNProcPriceRows, MaxProcPrisRows + 1},
    };
    for (const auto &counter : counters)
        c.whole(QStringLiteral("GN[%1].N").arg(counter.entry).toLatin1().constData(),
                g.GN[counter.entry].N, 0, counter.limit);
    c.whole("GNOdlRad.N", g.GNOdlRad.N, 0, MaxRowNumber);
    return c.problem;
}

// A header its reader would refuse is never written: the plan would not
// open again.
void RequireReadableHeader(const QString &path, const GndType &gnd)
{
    const QString problem = HeaderProblem(gnd);
    if (!problem.isEmpty())
        throw FileError(
            path, Text("Planhuvudet %1 skrivs inte: %2.", "The plan header %1 is not written: %2.")
                      .arg(path, problem));
}

// The bytes of the header file at Path with Record as its first record:
// what the file holds after its first record stays as it stands.
QByteArray HeaderFileBytes(const QString &Path, const QByteArray &Record)
{
    QFile file(Path);
    // No file (or none that a write could replace, which the write says).
    if (!QFileInfo(Path).isFile())
        return Record;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(Path, ReadFailure(Path, file.errorString()));
    if (file.size() <= kGndSize)
        return Record;
    QByteArray bytes = Record;
    if (!file.seek(kGndSize))
        throw FileError(Path, ReadFailure(Path, file.errorString()));
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(Path, ReadFailure(Path, file.errorString()));
    return bytes;
}

// The first record of the header file at Path; empty when the file holds
// less than a record or cannot be read.
QByteArray FirstRecordOf(const QString &Path)
{
    QFile file(Path);
    const QByteArray record = file.open(QIODevice::ReadOnly) ? file.read(kGndSize) : QByteArray();
    return record.size() == kGndSize ? record : QByteArray();
}

} // namespace

QString PlanHeaderProblem(const GndType &gnd)
{
    return HeaderProblem(gnd);
}

QString WholePlanHeaderProblem(const GndType &gnd)
{
    // Every header the program or an earlier version wrote names its
    // version; a plan has at least one period.
    if (gnd.Version.str().trimmed().isEmpty())
        return Text("fältet Version är tomt", "the field Version is empty");
    if (gnd.PlanLength == 0)
        return Text("fältet PlanLength håller 0, en plan har minst en period",
                    "the field PlanLength holds 0, a plan has at least one period");
    return {};
}

bool DecodePlanHeader(const QByteArray &bytes, GndType &out)
{
    if (bytes.size() < kGndSize)
        return false;
    unsigned char image[kGndSize];
    std::memcpy(image, bytes.constData(), kGndSize);
    for (const ByteSpan &span : kBooleanSpans)
        for (std::size_t i = span.offset; i < span.offset + span.count; ++i)
            if (image[i] > 1)
                image[i] = 1;
    std::memcpy(static_cast<void *>(&out), image, kGndSize);
    return true;
}

QByteArray EncodePlanHeader(const GndType &gnd)
{
    return QByteArray(reinterpret_cast<const char *>(&gnd), kGndSize);
}

GndType ReadPlanHeaderFile(const QString &path)
{
    if (path.isEmpty())
        throw FileError(path, Text("Ingen plan är öppen.", "No plan is open."));
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists())
        throw FileError(path,
                        ReadFailure(path, Text("filen finns inte.", "the file does not exist.")));
    if (!info.isFile())
        throw FileError(path, ReadFailure(path, Text("det är ingen fil.", "it is not a file.")));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, ReadFailure(path, file.errorString()));
    // The header is the file's first record: what a longer file holds after
    // it is no part of the header, and is kept as it stands by every write.
    const QByteArray bytes = file.read(kGndSize);
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, ReadFailure(path, file.errorString()));
    GndType gnd;
    if (!DecodePlanHeader(bytes, gnd))
        throw FileError(
            path, ReadFailure(path, Text("filen är för kort (%1 byte, ett planhuvud har %2).",
                                         "the file is too short (%1 bytes, a plan header has %2).")
                                        .arg(bytes.size())
                                        .arg(kGndSize)));
    QString problem = HeaderProblem(gnd);
    if (problem.isEmpty())
        problem = WholePlanHeaderProblem(gnd);
    if (!problem.isEmpty())
        throw FileError(path, NotAHeader(path, problem + QLatin1Char('.')));
    return gnd;
}

namespace {

// The plan header file Gnd was last read from or written to while the
// plan's database was open, that opening of the database, and the status
// bits the file holds since.
struct GndInFile {
    QString Path;
    std::uint64_t Session = 0;
    SetOf<15> CalcFlags;
    std::uint16_t Batches = 0; // GN[kGNBatches].N
};
GndInFile StoredGnd;

std::uint64_t PlanDatabaseSession()
{
    return MastData && MastData->ADOConn.isOpen() ? MastData->ADOConn.session() : 0;
}

void NoteGndInFile(const QString &Path, const GndType &Header)
{
    StoredGnd = {Path, PlanDatabaseSession(), Header.CalcFlags, Header.GN[kGNBatches].N};
}

// Whether StoredGnd is what the open plan's header file holds.
bool StoredGndCurrent()
{
    const std::uint64_t session = PlanDatabaseSession();
    return !PlanFile.isEmpty() && StoredGnd.Path == PlanFile && session != 0
           && StoredGnd.Session == session;
}

} // namespace

std::optional<SetOf<15>> StoredCalcFlags()
{
    if (!StoredGndCurrent())
        return std::nullopt;
    return StoredGnd.CalcFlags;
}

std::optional<int> StoredBatchCount()
{
    if (!StoredGndCurrent())
        return std::nullopt;
    return StoredGnd.Batches;
}

void WritePlanHeaderFile(const QString &path, const GndType &gnd)
{
    if (path.isEmpty())
        throw FileError(path, Text("Ingen plan är öppen.", "No plan is open."));
    RequireReadableHeader(path, gnd);
    // The record goes to a side file beside the header, which then replaces
    // it by a rename: a failure or a crash never leaves half a header
    // behind, and what a killed program left beside it is removed.
    const QString error = WriteWholeFile(path, HeaderFileBytes(path, EncodePlanHeader(gnd)));
    if (!error.isEmpty())
        throw FileError(path, error);
    if (&gnd == &Gnd && path == PlanFile)
        NoteGndInFile(path, gnd);
}

QString ComparisonUnitExact(std::int32_t days)
{
    switch (days) {
    case 1:
        return QStringLiteral("dygn");
    case 7:
        return QStringLiteral("vecka");
    case 365:
        return QStringLiteral("år");
    default:
        return QStringLiteral("???");
    }
}

QString ComparisonUnitByThreshold(std::int32_t days)
{
    if (days < 3)
        return QStringLiteral("dygn");
    if (days < 15)
        return QStringLiteral("vecka");
    return QStringLiteral("år");
}

void ReadPlanHeader()
{
    Gnd = ReadPlanHeaderFile(PlanFile);
    NoteGndInFile(PlanFile, Gnd);
    ComparisonUnit = ComparisonUnitExact(Gnd.ComparisonDays);
    if (Gnd.AktHusGrupp.empty())
        Gnd.AktHusGrupp = QStringLiteral("0");
    if (Gnd.PeriodsPerYear == 0)
        ReadClimatePtt(StartDir, Gnd.Temperaturfil.str());
}

bool IsOlderPlan(const GndType &g)
{
    return g.Version.bytes() != QByteArray(kPlanVersion);
}

std::function<void()> BetweenCommitAndHeader;

namespace {

// The application id of a plan database whose user version is the
// checksum of its header ("Brum").
constexpr std::int32_t kNotesItsHeader = 0x4272756D;

// The checksum of a header record as its database notes it; never 0.
std::int32_t HeaderMark(const QByteArray &Record)
{
    const QByteArray hash = QCryptographicHash::hash(Record, QCryptographicHash::Sha1);
    std::int32_t mark = 0;
    std::memcpy(&mark, hash.constData(), sizeof mark);
    return mark == 0 ? 1 : mark;
}

// The checksum the database notes; none in a plan of an earlier version.
std::optional<std::int32_t> NotedMark(Connection &Conn)
{
    if (Conn.queryValue(QStringLiteral("PRAGMA application_id")).toLongLong() != kNotesItsHeader)
        return std::nullopt;
    return static_cast<std::int32_t>(
        Conn.queryValue(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void NoteMark(Connection &Conn, std::optional<std::int32_t> Mark)
{
    Conn.execute(QStringLiteral("PRAGMA application_id = %1").arg(Mark ? kNotesItsHeader : 0));
    Conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(Mark.value_or(0)));
}

// The database of the open plan, while it is open.
Connection *OpenPlanDatabase()
{
    return MastData && MastData->ADOConn.isOpen() ? &MastData->ADOConn : nullptr;
}

// The header written with the commit of a transaction of the plan's
// database: Gnd written whole beside the header and noted in the database
// just before the commit, and put in place once it has committed. Dropped
// with its side file when the transaction rolls back.
struct HeaderAtCommit {
    explicit HeaderAtCommit(Connection &Conn) : conn(Conn), path(PlanFile), side(PlanFile) {}
    // A header not put in place (the transaction rolled back, or the write
    // failed) gives the plan in memory back the header it had before the
    // change that is part of a larger one, so that it agrees with both
    // files again.
    ~HeaderAtCommit()
    {
        if (!inPlace && gndBefore)
            Gnd = *gndBefore;
    }

    void WriteBeside()
    {
        RequireReadableHeader(PlanFile, Gnd);
        const QByteArray record = EncodePlanHeader(Gnd);
        const QByteArray bytes = HeaderFileBytes(PlanFile, record);
        QString error = side.Create();
        if (error.isEmpty())
            error = side.Write(bytes.constData(), bytes.size());
        if (error.isEmpty())
            error = side.Finish(bytes.size());
        if (!error.isEmpty())
            throw FileError(PlanFile, error);
        before = NotedMark(conn);
        NoteMark(conn, HeaderMark(record));
        written = Gnd;
    }
    // Killed before the rename, the program leaves the header that the
    // committed database notes beside the old one: the next open puts it
    // in place. A rename that fails puts the database back as it was, or
    // at least its note of the header in place.
    void PutInPlace()
    {
        if (BetweenCommitAndHeader)
            BetweenCommitAndHeader();
        const QString error = side.Replace();
        if (error.isEmpty()) {
            inPlace = true;
            NoteGndInFile(path, written);
            return;
        }
        if (undo) {
            undo();
        } else {
            Transaction transaction(conn);
            NoteMark(conn, before);
            transaction.commit();
        }
        throw FileError(side.Target(), error);
    }

    Connection &conn;
    QString path;
    SideFile side;
    std::optional<std::int32_t> before;
    std::function<void()> undo; // puts the database back as before the change
    // Gnd before the first change of a larger transaction, to restore.
    std::optional<GndType> gndBefore;
    GndType written; // the header written beside
    bool inPlace = false;
};

std::weak_ptr<HeaderAtCommit> PendingHeader;

// The header write that the commit of Conn's open transaction carries out;
// asked for once per transaction.
HeaderAtCommit &HeaderDueAtCommit(Connection &Conn)
{
    if (const std::shared_ptr<HeaderAtCommit> pending = PendingHeader.lock();
        pending && &pending->conn == &Conn)
        return *pending;
    const auto header = std::make_shared<HeaderAtCommit>(Conn);
    PendingHeader = header;
    Conn.atOuterCommit([header] { header->WriteBeside(); }, [header] { header->PutInPlace(); });
    return *header;
}

} // namespace

void WritePlanHeader()
{
    Connection *conn = OpenPlanDatabase();
    if (!conn) {
        WritePlanHeaderFile(PlanFile, Gnd);
        return;
    }
    if (conn->transactionDepth() > 0) {
        HeaderDueAtCommit(*conn);
        return;
    }
    Transaction transaction(*conn);
    HeaderDueAtCommit(*conn);
    transaction.commit();
}

void StoreHeaderSetting(const std::function<void()> &Change)
{
    const GndType before = Gnd;
    try {
        Change();
        if (!PlanFile.isEmpty())
            WritePlanHeader();
    } catch (...) {
        Gnd = before;
        throw;
    }
}

void ChangeDatabaseAndHeader(Connection &Conn, const std::function<void()> &Change)
{
    const GndType before = Gnd;
    std::optional<DatabaseCopy> copy;
    const bool partOfLarger = Conn.transactionDepth() > 0;
    if (!partOfLarger)
        copy.emplace(Conn);
    try {
        Transaction transaction(Conn);
        Change();
        HeaderAtCommit &header = HeaderDueAtCommit(Conn);
        if (copy)
            header.undo = [&copy] { copy->restore(); };
        if (partOfLarger && !header.gndBefore)
            header.gndBefore = before;
        transaction.commit();
    } catch (...) {
        Gnd = before;
        throw;
    }
}

void NoteHeaderOfDatabase(Connection &Conn, const QByteArray &Record)
{
    const std::int32_t mark = HeaderMark(Record);
    if (NotedMark(Conn) != mark)
        NoteMark(Conn, mark);
}

QString HeaderOfAnotherDatabase(const QString &HeaderPath, const QString &DbPath)
{
    std::optional<std::int32_t> noted;
    try {
        Connection conn;
        conn.open(DbPath);
        noted = NotedMark(conn);
    } catch (const DbError &) {
        return {};
    }
    if (!noted)
        return {};
    const QByteArray record = FirstRecordOf(HeaderPath);
    if (!record.isEmpty() && HeaderMark(record) == *noted)
        return {};
    return Text("Planfilen %1 hör inte till plandatabasen %2: databasen skrevs senast med ett "
                "annat planhuvud. Planen öppnas inte.",
                "The plan file %1 does not belong to the plan database %2: the database was "
                "last written with another plan header. The plan is not opened.")
        .arg(HeaderPath, DbPath);
}

void SettleKilledPlanWrites(const QString &HeaderPath, const QString &DbPath)
{
    const QStringList headers = StaleSideFiles(HeaderPath);
    bool settled = headers.isEmpty();
    if (!settled && QFileInfo(DbPath).isFile()) {
        // Opening the database rolls back a change that did not commit:
        // what it notes is the header of the last change committed.
        try {
            Connection conn;
            conn.open(DbPath);
            const std::optional<std::int32_t> noted = NotedMark(conn);
            settled = true;
            for (const QString &side : headers) {
                if (!noted)
                    continue;
                const QByteArray record = FirstRecordOf(side);
                if (!record.isEmpty() && HeaderMark(record) == *noted) {
                    ::rename(QFile::encodeName(side).constData(),
                             QFile::encodeName(WrittenFile(HeaderPath)).constData());
                    break;
                }
            }
        } catch (const DbError &) {
            // A database that cannot be read says which header is its own
            // no more than whether one is: the side headers stay.
        }
    }
    if (settled)
        RemoveStaleSideFiles(HeaderPath);
    RemoveStaleSideFiles(DbPath);
}

void SetNewPlanSystemAccounts(GndType &g)
{
    g.KontoSkatt = QStringLiteral("7299    ");
    g.KontoSociala = QStringLiteral("7510    ");
    g.KontoUtgMoms = QStringLiteral("2611    ");
    g.KontoIngMoms = QStringLiteral("2641    ");
    g.KontoMomsRed = QStringLiteral("2650    ");
    g.KontoRanta = QStringLiteral("8413    ");
}

void InitGnd()
{
    GndType &g = Gnd;
    g.Version = QString::fromLatin1(kPlanVersion);
    g.Foretagsnamn = QString(40, QLatin1Char(' '));

    g.PlanStart = ParsePeriodText(GlobSettings.NewPlanStart.str());
    g.TomYtaFrom = g.PlanStart;
    g.EarliestStart = ParsePeriodText(GlobSettings.AxisStart.str());

    // The length of new plans from the settings, in the plan's own
    // periods: a day or month plan gets its length, and a screen and scale
    // that hold it, as a week plan does.
    const NewPlanPeriods periods =
        NewPlanPeriodsOf(GlobSettings.PeriodsPerYear, GlobSettings.NewPlanLength);
    g.ScreenPeriods = static_cast<std::uint16_t>(periods.ScreenPeriods);
    g.MaxKulturLangd = 60;
    g.PlanLength = static_cast<std::uint16_t>(periods.PlanLength);
    g.XSkala = static_cast<std::uint8_t>(periods.XSkala);
    g.ResB1 = g.ResB2 = g.ResB3 = true;
    g.Linjar = true;

    // Counters 7..10 and 14 belong to tables the loaders refill.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13})
        g.GN[i] = GNTyp{};
    g.GNOdl = g.GNRes = g.GNOdlRad = GNTyp{};

    g.Bransletyp = QString();
    g.Bransleenhet = QString();
    g.Energiinnehall = 1.0;
    g.Verkningsgrad = 100.0;
    g.MedelVarmefaktor = 0.0;
    g.BruttoNettoKvot = 1.0;
    g.TotNettoYta = g.TotBruttoYta = 0.0;
    g.CO2Innehall = 1.0;
    g.CO2Energiinnehall = g.CO2Upptag = g.Luftbyten = g.Luftvolym = 0.0;
    g.Ranta = g.RantaLikvida = g.RantaSkulder = 0.0;
    for (double &v : g.TBKrav)
        v = 0.0;
    g.NormBelaggning = 300.0;
    g.CO2Kalla = QStringLiteral("CO2");
    g.CO2Enhet = QStringLiteral("kg");
    g.Belysningseffekt = 0;
    g.VarmeandelBelysning = 95;
    g.ResR1 = g.ResR8 = g.ResR9 = 0.0;
    for (double &v : g.ResR2)
        v = 0.0;
    for (double &v : g.ResR10)
        v = 0.0;
    g.Longitud = 0.0;

    g.CalcFlags.setWord(kNewPlanCalcFlags);
    g.ResSet1.clear();

    g.BudStart = g.BudEnd = g.PlanStartMonth = 0;
    g.BudPerioder = 12;
    g.ResW1 = 1;
    g.MomsPeriod = 0;
    g.IngLikvida = g.ASkattesats = g.SocialaKostnader = g.BudSumma1 = 0.0;
    g.Produktionstyp = 1;
    g.ResI3 = 0;
    g.RanteManader = 12;
    g.RanteManad = 1;
    g.SumIngLager = g.SumUtgLager = 0.0;
    SetNewPlanSystemAccounts(g);
    for (int i = g.BudSummor.low(); i <= g.BudSummor.high(); ++i)
        if (i != 3)
            g.BudSummor[i] = 0.0;

    g.Valuta = GlobSettings.Valuta.str();
    g.ComparisonDays = GlobSettings.ComparisonDays;
    g.SumAntal = g.BudSumma2 = g.BudSumma3 = 0.0;
    g.MaxFlytt = 2;
    g.UtskriftFlags.clear();
    g.ResSet3.clear();
    g.Korrigeringsfaktor = 1.0;
    g.MantelBotten = 1.4;
    g.MallTyp = GlobSettings.MallTyp;

    ComparisonUnit = ComparisonUnitByThreshold(g.ComparisonDays);
    g.PeriodsPerYear = static_cast<std::uint16_t>(GlobSettings.PeriodsPerYear);

    for (double &v : g.Straffpris)
        v = 0.0;
    for (int i = 6; i <= 9; ++i)
        g.LPVal[i] = false;
    g.LPForsaljning = false;
    g.BildMapp = QString();
    g.BildSkala = 1;
    g.AktHusGrupp = QStringLiteral("0");
    for (std::uint8_t &b : g.Reserv)
        b = 0;
    // The new plan's time axis is filled from the installation's climate
    // file, so the header names that file.
    g.Temperaturfil = GlobSettings.Temperaturfil.str();

    ShowStatus(QStringLiteral("InitGnd - ReadKalkRub"));
    ReadKalkRub(StartDir);
}

bool IsCalcFlag(std::uint8_t bit)
{
    return Gnd.CalcFlags.contains(bit);
}

void SetCalcFlag(std::uint8_t bit)
{
    Gnd.CalcFlags.include(bit);
}

void ClearCalcFlag(std::uint8_t bit)
{
    Gnd.CalcFlags.exclude(bit);
}

void MarkPlanQuantitiesChanged()
{
    ClearCalcFlag(kAreaPlanDone);
    SetCalcFlag(kBudgetMatrixDue);
}

} // namespace brumeo
