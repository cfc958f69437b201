#include "fixtureplan.h"

#include "tests/core/axis_fixture.h"

#include "core/db/batchtimeguard.h"
#include "core/db/schemamodule.h"
#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace brumeo::test {

namespace {

QVariant TextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

FixturePlan::FixturePlan()
    : headerPath_(dir_.file(QStringLiteral("plan.teu"))),
      dbPath_(dir_.file(QStringLiteral("plan.mdb")))
{
    ResetPlanModel();
    Gnd = GndType{};
    {
        Connection conn;
        conn.open(dbPath_, Connection::OpenMode::Create);
        conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        TDataModule2 schema(conn);
        schema.CreateAllTables();
    }
    previousMast_ = MastData;
    previousPlanFile_ = PlanFile;
    mast_ = std::make_unique<TMastData>();
    MastData = mast_.get();
    mast_->OpenConn(dbPath_);
    // A test plan need not survive a power cut: no waiting for the disk.
    Conn().execute(QStringLiteral("PRAGMA synchronous=OFF"));

    Gnd.Version = QStringLiteral("3.20");
    Gnd.PeriodsPerYear = 53;
    Gnd.PlanLength = 52;
    Gnd.ScreenPeriods = 104;
    Gnd.MaxKulturLangd = 60;
    Gnd.MaxFlytt = 2;
    Gnd.ComparisonDays = 7;
    Gnd.AktHusGrupp = QStringLiteral("0");
    Gnd.Latitud = 55.7;
    Gnd.Longitud = 13.2;
    Gnd.Linjar = true;
    PlanFile = headerPath_;
    WriteHeader();
}

FixturePlan::~FixturePlan()
{
    mast_.reset();
    MastData = previousMast_;
    PlanFile = previousPlanFile_;
}

void FixturePlan::WriteHeader()
{
    WritePlanHeaderFile(headerPath_, Gnd);
    if (Conn().isOpen())
        NoteHeaderOfDatabase(Conn(), EncodePlanHeader(Gnd));
}

int FixturePlan::Insert(const QString &Table,
                        std::initializer_list<std::pair<const char *, QVariant>> Values)
{
    std::vector<std::pair<QString, QVariant>> v;
    for (const auto &[name, value] : Values)
        v.emplace_back(QString::fromLatin1(name), value);
    return Insert(Table, v);
}

int FixturePlan::Insert(const QString &Table,
                        const std::vector<std::pair<QString, QVariant>> &Values)
{
    // The fixture's rows stand for what the plan holds, as a test stores
    // it (an earlier version's batch among them): not judged as a write.
    const BatchesAsTheyStand stored;
    QStringList names;
    QStringList marks;
    SqlParams params;
    for (const auto &[name, value] : Values) {
        names << name;
        marks << QStringLiteral("?");
        params.emplace_back(value);
    }
    Conn().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Table, names.join(u','), marks.join(u',')),
                   params);
    return static_cast<int>(Conn().lastInsertRowId());
}

void FixturePlan::AddTimeAxis(int Year, int First, int Count, int PerYear, int PlanStartSlot)
{
    // The periods as the tests' axis helper makes them; the loader reads
    // them back from the database.
    LoadAxis(PerYear, Year, First, Count);
    Transaction tx(Conn());
    for (int i = 1; i <= Count; ++i) {
        const TimeAxisType &t = TimeAxis[i];
        const int length = PerYear == 12 ? 30 : PerYear == 53 ? 7 : 1;
        Insert(QStringLiteral("TidAxel"), {{"W", t.W},
                                           {"TmSW", t.TmSW},
                                           {"M", t.M},
                                           {"TmSM", t.TmSM},
                                           {"YtterTemp", 8.0},
                                           {"MedelMax", 12.0},
                                           {"MedelMin", 4.0},
                                           {"SolkWh", 1.5},
                                           {"PerLgd", length},
                                           {"EgetArbete", 40.0},
                                           {"FastArbete", 80.0}});
    }
    tx.commit();
    Gnd.PeriodsPerYear = static_cast<std::uint16_t>(PerYear);
    Gnd.PlanStart = PlanStartSlot >= 1 && PlanStartSlot <= Count ? TimeAxis[PlanStartSlot].W : 0;
    WriteHeader();
    // As in the program once a plan's axis is read: every batch written is
    // held to the rule of its time points.
    mast_->GuardBatchWrites();
}

int FixturePlan::AddHouse(const HouseSpec &house)
{
    const int nr = ++houses_;
    Insert(QStringLiteral("Hus"), {{"Nr", nr},
                                   {"ID", house.ID},
                                   {"Namn", house.Namn.isEmpty() ? house.ID : house.Namn},
                                   {"YtaN", house.YtaN},
                                   {"YtaB", house.YtaB},
                                   {"Skala", house.Skala},
                                   {"Arealtyp", house.Arealtyp},
                                   {"RannAnt", house.RannAnt},
                                   {"BrickorIBK", house.BrickorIBK}});
    return nr;
}

void FixturePlan::AddHouseGroup(const QString &ID, const QString &Namn)
{
    Insert(QStringLiteral("HusGrupp"), {{"ID", ID}, {"Namn", Namn.isEmpty() ? ID : Namn}});
}

void FixturePlan::AddGroupMember(const QString &Group, int HouseNr, const QVariant &Skala)
{
    Insert(QStringLiteral("HusGHus"), {{"HusGID", Group}, {"HusNr", HouseNr}, {"Skala", Skala}});
}

int FixturePlan::AddCrop(const CropSpec &crop)
{
    const int rnum = crop.Rnum > 0 ? crop.Rnum : crops_ + 1;
    crops_ = std::max(crops_, rnum);
    return Insert(QStringLiteral("Klt"), {{"Rnum", rnum},
                                          {"HGrupp", crop.HGrupp},
                                          {"IDK", crop.IDK},
                                          {"Namn", crop.Namn},
                                          {"KulturTyp", crop.KulturTyp},
                                          {"Vald", crop.Vald},
                                          {"OmgAnt", crop.OmgAnt},
                                          {"Sista", crop.Sista}});
}

void FixturePlan::AddWorkRow(const WorkRowSpec &row)
{
    Insert(QStringLiteral("ArbRad"), {{"HGrupp", row.HGrupp},
                                      {"IDK", row.IDK},
                                      {"RadNr", row.RadNr},
                                      {"Mom", row.Mom},
                                      {"Skord", row.Skord},
                                      {"Ettor", row.Ettor},
                                      {"AktAntal", row.AktAntal},
                                      {"NatTemp", row.NatTemp},
                                      {"DagTemp", row.DagTemp}});
}

int FixturePlan::AddTemplate(const TemplateSpec &tmpl)
{
    return Insert(QStringLiteral("Odl"), {{"HGrupp", tmpl.HGrupp},
                                          {"IDK", tmpl.IDK},
                                          {"IDP", tmpl.IDP},
                                          {"Start", tmpl.Start},
                                          {"Slut", tmpl.Slut},
                                          {"Del1", tmpl.Del1},
                                          {"Del2", tmpl.Del2},
                                          {"Del3", tmpl.Del3},
                                          {"Del4", tmpl.Del4},
                                          {"Del5", tmpl.Del5},
                                          {"HVal", tmpl.HVal}});
}

void FixturePlan::AddTemplateRow(int OdlRnum, const QString &HGrupp, const QString &IDK, int RadNr,
                                 int Frm1, int Tom1, int Vec1)
{
    Insert(QStringLiteral("OdlRad"), {{"OdlRnum", OdlRnum},
                                      {"HGrupp", HGrupp},
                                      {"IDK", IDK},
                                      {"OmgNr", 0},
                                      {"RadNr", RadNr},
                                      {"Frm1", Frm1},
                                      {"Tom1", Tom1},
                                      {"Vec1", Vec1}});
}

int FixturePlan::AddBatch(const BatchSpec &batch)
{
    const int rnum = batch.Rnum > 0 ? batch.Rnum : batches_ + 1;
    batches_ = std::max(batches_, rnum);
    const QString id = batch.ID.isEmpty() ? MakeOmgID(batch.TmSStart, batch.TmSSlut) : batch.ID;
    const int recnum =
        Insert(QStringLiteral("Omg"),
               {{"Rnum", rnum},
                {"HGrupp", batch.HGrupp},
                {"IDK", batch.IDK},
                {"ID", id},
                {"IDP", TextOrNull(batch.IDP)},
                {"TmSStart", batch.TmSStart},
                {"TmSSlut", batch.TmSSlut},
                {"TmSUtv0", batch.TmSUtv0.isEmpty() ? batch.TmSStart : batch.TmSUtv0},
                {"TmSUtv9", batch.TmSUtv9.isEmpty() ? batch.TmSSlut : batch.TmSUtv9},
                {"TmSDel1", batch.TmSDel1},
                {"TmSDel2", batch.TmSDel2},
                {"TmSDel3", batch.TmSDel3},
                {"TmSDel4", batch.TmSDel4},
                {"TmSDel5", batch.TmSDel5},
                {"HVal", batch.HVal},
                {"HusVal1", batch.HusVal1},
                {"Till", batch.Till},
                {"Antal", batch.Antal},
                {"Utfall", batch.Utfall}});
    int radNr = 0;
    for (const QString &time : batch.RowTimes)
        Insert(QStringLiteral("OmgRad"), {{"OmgRnum", recnum},
                                          {"HGrupp", batch.HGrupp},
                                          {"IDK", batch.IDK},
                                          {"OmgNr", rnum},
                                          {"RadNr", ++radNr},
                                          {"TmSTPkt", time}});
    return recnum;
}

void FixturePlan::AddBatchesBySql(const QString &HGrupp, const QString &IDK, int Count)
{
    if (Count <= 0)
        return;
    // Their numbers follow the crop's highest: a number is its batch's own.
    const int highest = Conn()
                            .queryValue(QStringLiteral("SELECT COALESCE(MAX(OmgNr), 0) FROM Omg"
                                                       " WHERE HGrupp=? AND IDK=?"),
                                        {HGrupp, IDK})
                            .toInt();
    Conn().execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n"
                                  " WHERE x < ?) INSERT INTO Omg (HGrupp, IDK, Rnum, OmgNr, ID)"
                                  " SELECT ?, ?, ? + x, ? + x, printf('B%05d', x) FROM n"),
                   {Count, HGrupp, IDK, batches_, highest});
    batches_ += Count;
}

void FixturePlan::AddProduct(const QString &Kod, const QString &Namn, bool Vald)
{
    Insert(QStringLiteral("Produkter"),
           {{"ProduktKod", Kod}, {"ProduktNamn", TextOrNull(Namn)}, {"Vald", Vald}});
}

void FixturePlan::AddPrice(const QString &ProduktKod, const QString &Period, double Pris1,
                           double Pris2)
{
    Insert(QStringLiteral("Pris"),
           {{"ProduktKod", ProduktKod}, {"TmSPeriod", Period}, {"Pris1", Pris1}, {"Pris2", Pris2}});
}

void FixturePlan::AddEAPris(const QString &Period, double Bransle)
{
    Insert(QStringLiteral("EAPris"), {{"TmSPeriod", Period}, {"Bransle", Bransle}});
}

void FixturePlan::AddProcPris(const QString &Period, double Godsel)
{
    Insert(QStringLiteral("ProcPris"), {{"TmSPeriod", Period}, {"Godsel", Godsel}});
}

void WriteHeaderOfEarlierVersion(const QString &HeaderPath, const GndType &Header)
{
    WritePlanHeaderFile(HeaderPath, Header);
    Connection conn;
    conn.open(HeaderPath.left(HeaderPath.size() - 4) + QStringLiteral(".mdb"));
    conn.execute(QStringLiteral("PRAGMA application_id = 0"));
    conn.execute(QStringLiteral("PRAGMA user_version = 0"));
}

} // namespace brumeo::test
