#include "core/model/planloader.h"

#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "core/time/timeclass.h"
#include "platform/calendar/sun.h"
#include "platform/notify/usernotices.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace brumeo {

PlanLoaderHooks PlanLoaderHook;
TDataModule3 *DataModule3 = nullptr;

namespace {

const QString kOdlCaption = QStringLiteral("Odlingsmall kan ej användas");

// Field lookups by name, cached: the readers read many columns of many rows.
class FieldCache {
public:
    explicit FieldCache(Dataset &ds) : ds_(ds) {}

    Field &operator()(std::string_view name)
    {
        auto it = fields_.find(name);
        if (it != fields_.end() && it->second->Index() >= 0)
            return *it->second;
        Field &f = ds_.FieldByName(QString::fromLatin1(name.data(), qsizetype(name.size())));
        fields_[name] = &f;
        return f;
    }

    QString Text(std::string_view name, int capacity) { return CutText((*this)(name).AsString(), capacity); }
    double Real(std::string_view name) { return (*this)(name).AsFloat(); }
    float Single(std::string_view name) { return static_cast<float>((*this)(name).AsFloat()); }
    std::int32_t Int(std::string_view name) { return (*this)(name).AsInteger(); }
    bool Bool(std::string_view name) { return (*this)(name).AsBoolean(); }
    std::uint16_t Word(std::string_view name) { return Ranged<std::uint16_t>(name, 65535); }
    std::uint8_t Byte(std::string_view name) { return Ranged<std::uint8_t>(name, 255); }

private:
    template <class T>
    T Ranged(std::string_view name, std::int64_t max)
    {
        Field &f = (*this)(name);
        const std::int64_t v = f.AsLargeInt();
        if (v < 0 || v > max)
            throw ModelError(QStringLiteral("Värdet %1 i kolumnen %2 ryms inte (0..%3)")
                                 .arg(v)
                                 .arg(f.FieldName())
                                 .arg(max));
        return static_cast<T>(v);
    }

    Dataset &ds_;
    std::unordered_map<std::string_view, Field *> fields_;
};

int RowNumber(FieldCache &f, std::string_view name = "RadNr")
{
    const int r = f.Int(name);
    if (r < 1 || r > MaxRowNumber)
        throw ModelError(QStringLiteral("Radnummer %1 ligger utanför 1..%2").arg(r).arg(MaxRowNumber));
    return r;
}

QString Fold(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

bool SameKey(const QString &a, const QString &b)
{
    return Fold(a) == Fold(b);
}

void EnsureOpen(Dataset &Q)
{
    if (!Q.Active())
        ReopenQuery(Q);
}

// Locate on a loader query, opened first when it is closed. The dataset
// keeps an index of its rows by the fields, so this costs no scan.
bool LocateIn(Dataset &Q, const QString &fields, const std::vector<QVariant> &key)
{
    EnsureOpen(Q);
    return Q.Locate(fields, key);
}

void SetCounter(int entry, int n)
{
    Gnd.GN[entry].N = static_cast<std::uint16_t>(std::clamp(n, 0, 65535));
}

// Statement text and bound values of a query over one table, filtered by
// the current house group unless it is "0".
struct GroupSql {
    QString sql;
    SqlParams params;
};

GroupSql GroupFiltered(const QString &select, const QString &column, const QString &order)
{
    const QString g = CurrentHouseGroup();
    if (g == u"0")
        return {select + QStringLiteral(" ORDER BY ") + order, {}};
    return {select + QStringLiteral(" WHERE ") + column + QStringLiteral("=? ORDER BY ") + order,
            {g}};
}

} // namespace

// ---- Helpers of the current house group ----------------------------------------------

QString CurrentHouseGroup()
{
    const QString g = Gnd.AktHusGrupp.str().trimmed();
    return g.isEmpty() ? QStringLiteral("0") : g;
}

bool InCurrentGroup(const BatchListType &Entry)
{
    const QString g = CurrentHouseGroup();
    return g == u"0" || SameKey(Entry.HGrupp, g);
}

std::vector<int> CurrentGroupBatches()
{
    std::vector<int> out;
    const int n = std::clamp(BatchCount, 0, MaxBatchEntries);
    for (int i = 1; i <= n; ++i)
        if (InCurrentGroup(BatchList[i]))
            out.push_back(i);
    return out;
}

// ---- TDataModule3 ------------------------------------------------------------------------

TDataModule3::TDataModule3(Connection &Conn)
    : ADOQuery1(&Conn), ADOQuery2(&Conn), QueryOmg(&Conn), QueryOmgRad(&Conn), QueryKlt(&Conn),
      QueryArbRad(&Conn), QueryBelysn(&Conn), QueryPris(&Conn), QueryProd(&Conn),
      QueryMatRad(&Conn), QueryMatPris(&Conn), QueryOdl(&Conn)
{
    struct Named {
        Dataset *ds;
        const char *name;
        const char *sql;
    };
    const Named queries[] = {
        {&ADOQuery1, "ADOQuery1", ""},
        {&ADOQuery2, "ADOQuery2", ""},
        {&QueryOmg, "QueryOmg", "SELECT * FROM Omg ORDER BY Omg.Rnum"},
        {&QueryOmgRad, "QueryOmgRad", "SELECT * FROM OmgRad ORDER BY OmgRnum, RadNr"},
        {&QueryKlt, "QueryKlt", "SELECT * FROM Klt ORDER BY Klt.Rnum"},
        {&QueryArbRad, "QueryArbRad", "SELECT * FROM ArbRad ORDER BY ArbRad.IDK, ArbRad.RadNr"},
        {&QueryBelysn, "QueryBelysn", "SELECT * FROM Belysn ORDER BY Belysn.IDK, Belysn.Vecka"},
        {&QueryPris, "QueryPris", "SELECT * FROM Pris ORDER BY ProduktKod, TmSPeriod"},
        {&QueryProd, "QueryProd", "SELECT * FROM Produkter ORDER BY ProduktKod"},
        {&QueryMatRad, "QueryMatRad", "SELECT * FROM MaterialRad ORDER BY SatsKod, Recnum"},
        {&QueryMatPris, "QueryMatPris", "SELECT * FROM MaterialPris ORDER BY MatKod, TmSTPkt"},
        {&QueryOdl, "QueryOdl", "SELECT * FROM Odl ORDER BY Odl.IDK, Odl.Recnum"},
    };
    for (const Named &q : queries) {
        q.ds->Name = QString::fromLatin1(q.name);
        q.ds->ReadOnly = true;
        if (*q.sql)
            q.ds->SetSQL(QString::fromLatin1(q.sql));
    }
}

TDataModule3::~TDataModule3()
{
    if (DataModule3 == this)
        DataModule3 = nullptr;
}

// ---- Record readers ---------------------------------------------------------------------

void TDataModule3::ReadTidRows()
{
    Dataset &Q = ADOQuery1;
    if (Q.IsEmpty())
        return;
    FieldCache f(Q);
    Q.First();
    Gnd.AxisFirst = f.Int("W");
    const int rows = Q.RecordCount();
    int i = 0;
    for (; !Q.Eof(); Q.Next()) {
        if (++i > MaxTimeAxisPeriods)
            throw ModelError(QStringLiteral("Tidsaxeln har fler än %1 perioder").arg(MaxTimeAxisPeriods));
        TimeAxisType &t = TimeAxis[i];
        t.W = f.Int("W");
        t.TmSW = f.Text("TmSW", 8);
        t.M = f.Int("M");
        t.TmSM = f.Text("TmSM", 8);
        t.YtterTemp = f.Single("YtterTemp");
        t.EgetArbete = f.Single("EgetArbete");
        t.FastArbete = f.Single("FastArbete");
        t.Arbete = f.Single("Arbete");
        t.ArbKost = f.Single("ArbKost");
        t.Bransle = f.Single("Bransle");
        t.TomBransle = f.Single("TomBransle");
        t.TomCO2 = f.Single("TomCO2");
        t.SlaskYta = f.Single("SlaskYta");
        t.PerLgd = f.Word("PerLgd");
        t.MedelMax = f.Single("MedelMax");
        t.MedelMin = f.Single("MedelMin");
        t.SolkWh = f.Single("SolkWh");
        // Sunrise and sunset as clock times of the zone one hour east of
        // Greenwich; day and night temperature from the day length.
        const int day = PeriodTextToDay(t.TmSW, Gnd.PeriodsPerYear);
        double rise = 0, set = 0, length = 0;
        GetSunInfo(day, Gnd.Longitud - 15, Gnd.Latitud, rise, set, length);
        t.SolUpp = static_cast<float>(rise);
        t.SolNed = static_cast<float>(set);
        t.TempDag = static_cast<float>(t.YtterTemp + (24 - length) / 24 * (t.MedelMax - t.YtterTemp));
        t.TempNatt = static_cast<float>(t.YtterTemp + (t.MedelMin - t.YtterTemp) * length / 24);
        Gnd.AxisLast = t.W;
    }
    SetTimeAxisCount(rows);
    PlanStartIndex = PeriodCodeToIndex(Gnd.PlanStart);
    const int end = PlanStartIndex + Gnd.PlanLength;
    if (rows < end + 10)
        ShowWarning(QStringLiteral("Tidsaxeln MÅSTE förlängas!"));
    else if (rows < end + 100)
        ShowWarning(QStringLiteral("Tidsaxeln bör förlängas!"));
}

void TDataModule3::ReadEAPrisRows()
{
    Dataset &Q = ADOQuery1;
    FieldCache f(Q);
    int i = 0;
    for (Q.First(); !Q.Eof(); Q.Next()) {
        if (++i > MaxEAPrisRows)
            throw ModelError(QStringLiteral("Fler än %1 prisrader för arbete och energi").arg(MaxEAPrisRows));
        EAPrisRowType &r = EAPrisRows[i];
        r.TmSPeriod = f.Text("TmSPeriod", 8);
        r.Bransle = f.Real("Bransle");
        r.El = f.Real("El");
        r.CO2Pris = f.Real("CO2Pris");
        r.TraktorKost = f.Real("TraktorKost");
        r.Karbete = f.Real("Karbete");
        r.Parbete = f.Real("Parbete");
        r.SpArbete1 = f.Real("SpArbete1");
        r.SpArbete2 = f.Real("SpArbete2");
        r.SpArbete3 = f.Real("SpArbete3");
        r.SkArbete = f.Real("SkArbete");
    }
    SetCounter(kGNEAPrisRows, i + 1);
}

void TDataModule3::ReadProcPrisRows()
{
    Dataset &Q = ADOQuery1;
    FieldCache f(Q);
    int i = 0;
    for (Q.First(); !Q.Eof(); Q.Next()) {
        if (++i > MaxProcPrisRows)
            throw ModelError(QStringLiteral("Fler än %1 prisrader för förbrukningsmaterial").arg(MaxProcPrisRows));
        ProcPrisRowType &r = ProcPrisRows[i];
        r.TmSPeriod = f.Text("TmSPeriod", 8);
        r.Godsel = f.Real("Godsel");
        r.CO2 = f.Real("CO2");
        r.Kemikal = f.Real("Kemikal");
        r.BioBek = f.Real("BioBek");
        r.Retard = f.Real("Retard");
    }
    SetCounter(kGNProcPriceRows, i + 1);
}

void TDataModule3::ReadHusRows()
{
    Dataset &Q = ADOQuery1;
    FieldCache f(Q);
    int i = 0;
    for (Q.First(); !Q.Eof(); Q.Next()) {
        if (++i > MaxHouses)
            throw ModelError(QStringLiteral("För många odlingsytor. %1 är max!").arg(MaxHouses));
        HouseType &h = Houses[i];
        h.ID = f.Text("ID", 3);
        h.Namn = f.Text("Namn", 8);
        h.YtaN = f.Real("YtaN");
        h.YtaB = f.Real("YtaB");
        h.KVarde = f.Real("KVarde");
        h.Watt = f.Word("Watt");
        h.TomTemp = f.Real("TomTemp");
        h.CO2VaxtKons = f.Real("CO2VaxtKons");
        h.Luftbyten = f.Real("Luftbyten");
        h.LuftVolym = f.Real("LuftVolym");
        h.Skala = f.Word("Skala");
        h.GruppSkala = 0;
        h.Arealtyp = f.Text("Arealtyp", 5);
        h.RannAnt = f.Int("RannAnt");
        h.BrickorIBK = f.Int("BrickorIBK");
        h.RorligSparProc = f.Real("RorligSparProc");
        h.GyBy = f.Real("GyBy");
    }
    SetCounter(kGNHouses, i);
    loadedHouses_ = i;
}

bool TDataModule3::ReadOmgRecord(int Og)
{
    if (!LocateIn(QueryOmg, QStringLiteral("Rnum"), {QVariant(Og)}))
        return false;
    FieldCache f(QueryOmg);
    OmgType &b = CurrentBatch;
    b.Recnum = f.Int("Recnum");
    b.RNum = f.Int("Rnum");
    b.HGrupp = f.Text("HGrupp", 4);
    b.ID = f.Text("ID", 12);
    b.IDK = f.Text("IDK", 16);
    b.IDP = f.Text("IDP", 8);
    b.OmgNr = f.Word("OmgNr");
    b.KNr = f.Word("KNr");
    b.TmSStart = f.Text("TmSStart", 8);
    b.TmSSlut = f.Text("TmSSlut", 8);
    b.TmSBel1b = f.Text("TmSBel1b", 8);
    b.TmSBel1s = f.Text("TmSBel1s", 8);
    b.TmSBel2b = f.Text("TmSBel2b", 8);
    b.TmSBel2s = f.Text("TmSBel2s", 8);
    b.TmSBel3b = f.Text("TmSBel3b", 8);
    b.TmSBel3s = f.Text("TmSBel3s", 8);
    b.TmSDel1 = f.Text("TmSDel1", 8);
    b.TmSDel2 = f.Text("TmSDel2", 8);
    b.TmSDel3 = f.Text("TmSDel3", 8);
    b.TmSDel4 = f.Text("TmSDel4", 8);
    b.TmSDel5 = f.Text("TmSDel5", 8);
    b.HusVal0 = f.Text("HusVal0", 20);
    b.HusVal1 = f.Text("HusVal1", 20);
    b.HusVal2 = f.Text("HusVal2", 20);
    b.HusVal3 = f.Text("HusVal3", 20);
    b.HusVal4 = f.Text("HusVal4", 20);
    b.HusVal5 = f.Text("HusVal5", 20);
    // A batch without a house choice has no houses (never those of the
    // batch read before).
    b.HValStr = f.Text("HVal", 64);
    b.HVal = {};
    ReadHouseChoiceText(b.HValStr, b.HVal);
    b.ArealSummaPer = f.Real("ArealSummaPer");
    b.IntaktExt = f.Real("IntaktExt");
    b.NoSoldInPer = f.Real("NoSoldInPer");
    b.ModerMat = f.Text("ModerMat", 16);
    b.AntalSticklingar = f.Byte("AntalSticklingar");
    b.ResSingle = f.Single("ResSingle");
    b.TillStr = CutText(f("Till").AsString().trimmed(), 64);
    b.Till = UsedSlotsFromText(b.TillStr);
    b.Prev = f.Word("Prev");
    b.Next = f.Word("NextX");
    b.Antal = f.Real("Antal");
    b.Utfall = f.Real("Utfall");
    b.UAntal = f.Real("UAntal");
    b.UUtfall = f.Real("UUtfall");
    b.Plantor = f.Real("Plantor");
    b.Royalty = f.Real("Royalty");
    b.OmgDiv = f.Real("OmgDiv");
    b.Pris1 = f.Real("Pris1");
    b.Pris2 = f.Real("Pris2");
    b.Proc1 = f.Real("Proc1");
    b.Intakt = f.Real("Intakt");
    b.SkArbKost = f.Real("ResR3");
    b.Arbete = f.Real("Arbete");
    b.BransleKost = f.Real("BransleKost");
    b.Bransle2Kost = f.Real("Bransle2Kost");
    b.BelysKost = f.Real("BelysKost");
    b.PlantKost = f.Real("PlantKost");
    b.RoyaltyKost = f.Real("RoyaltyKost");
    b.KrukKost = f.Real("KrukKost");
    b.JordKost = f.Real("JordKost");
    b.GodselKost = f.Real("GodselKost");
    b.CO2Kost = f.Real("CO2Kost");
    b.KemikalKost = f.Real("KemikalKost");
    b.RetardKost = f.Real("RetardKost");
    b.BioBekKost = f.Real("BioBekKost");
    b.UppbindKost = f.Real("UppbindKost");
    b.AnnatmatKost = f.Real("AnnatmatKost");
    b.MaskinKost = f.Real("MaskinKost");
    b.DrKapKost = f.Real("DrKapKost");
    b.EtikettKost = f.Real("EtikettKost");
    b.EmbKost = f.Real("EmbKost");
    b.PasKost = f.Real("PasKost");
    b.FraktKost = f.Real("FraktKost");
    b.DivforsKost = f.Real("DivforsKost");
    b.OmgforsKost = f.Real("OmgspecKost");
    b.ForsKost = f.Real("ForsKost");
    b.TB = f.Real("TB");
    b.NettoTB = f.Real("NettoTB");
    b.BruttoTB = f.Real("BruttoTB");
    b.IngLager = f.Real("IngLager");
    b.UtgLager = f.Real("UtgLager");
    b.ArealSummaN = f.Real("ArealSummaN");
    b.ArbetsSumma = f.Real("ArbetsSumma");
    b.BransleSumma = f.Real("BransleSumma");
    b.RelAvk = f.Real("RelAvk");
    b.BelysnKWh = f.Real("BelysnKWH");
    b.MarknMin = f.Real("MarknMin");
    b.MarknMax = f.Real("MarknMax");
    b.LPAntal = f.Real("LPAntal");
    b.Reduced_cost = f.Real("Reduced_cost");
    b.ArealSummaB = f.Real("ArealSummaB");
    b.StartAnt = f.Real("StartAnt");
    b.PrisOK = f.Bool("PrisOK");
    b.Changed = f.Bool("Changed");
    b.EgnaPlant = f.Bool("EgnaPlant");
    b.IntSell = f.Bool("IntSell");
    b.ArealOk = f.Bool("ArealOK");
    b.NoSoldTotalt = f.Real("NoSoldTotalt");
    ReadOmgRadRows();
    return true;
}

namespace {

// Walks the rows of one batch in the batch-row query, from its row 1 on;
// false when the batch has no row 1.
template <class RowFn>
bool WalkBatchRows(Dataset &Q, int OmgRecnum, RowFn rowFn)
{
    if (!LocateIn(Q, QStringLiteral("OmgRnum"), {QVariant(OmgRecnum)}))
        return false;
    FieldCache f(Q);
    bool started = false;
    for (; !Q.Eof() && f.Int("OmgRnum") == OmgRecnum; Q.Next()) {
        if (!started && f.Int("RadNr") != 1)
            continue;
        started = true;
        const int r = RowNumber(f);
        rowFn(r, f);
    }
    return started;
}

void FillBatchRow(BatchRowType &row, int r, FieldCache &f)
{
    row.RadNr = static_cast<std::uint16_t>(r);
    row.RefRad = f.Word("RefRad");
    row.OmgNr = f.Word("OmgNr");
    row.TmSTPkt = f.Text("TmSTPkt", 8);
    row.USkord = f.Real("USkord");
}

} // namespace

void TDataModule3::ReadOmgRadRows()
{
    int last = 0;
    WalkBatchRows(QueryOmgRad, CurrentBatch.Recnum, [&](int r, FieldCache &f) {
        FillBatchRow(CurrentBatchRows[r], r, f);
        last = r;
    });
    SetCounter(kGNBatchRows, last);
}

void TDataModule3::ReadNameListRows(int ListIndex, int OmgRecnum)
{
    BatchRowListType &entry = BatchRowList[ListIndex];
    WalkBatchRows(QueryOmgRad, OmgRecnum,
                  [&](int r, FieldCache &f) { FillBatchRow(entry.Rows[r], r, f); });
}

void TDataModule3::ReadKltRecord()
{
    FieldCache f(QueryKlt);
    KltType &k = CurrentCrop;
    k.Recnum = f.Int("Recnum");
    k.Rnum = f.Int("Rnum");
    k.HGrupp = f.Text("HGrupp", 4);
    k.ID = f.Text("IDK", 16);
    k.Namn = f.Text("Namn", 40);
    k.Kod = f.Text("MGKod", 10);
    k.KrukTyp = f.Text("KrukTyp", 7);
    k.SistaOmg = f.Word("SistaOmg");
    k.Sista = f.Int("Sista");
    k.KulturTyp = f.Byte("KulturTyp");
    k.ArealMinskn = f.Bool("ArealMinskn");
    k.RutRub1 = f.Text("RutRub1", 16);
    k.Rutrub2 = f.Text("RutRub2", 16);
    k.Rutrub3 = f.Text("RutRub3", 16);
    k.ArbTyp1 = f.Text("ArbTyp1", 3);
    k.ArbTyp2 = f.Text("ArbTyp2", 3);
    k.ArbTyp3 = f.Text("ArbTyp3", 3);
    k.Maskintyp = f.Text("Maskintyp", 3);
    k.LastRef = f.Word("LastRef");
    k.RelAvk = f.Real("RelAvk");
    k.SkArb = f.Real("SkArb");
    k.Lon = f.Real("Lon");
    k.AntPerLada = f.Real("AntPerLada");
    k.Plantor = f.Real("Plantor");
    k.Royalty = f.Real("Royalty");
    k.Krukor = f.Real("Krukor");
    k.PlantSats = f.Text("PlantSats", 12);
    k.RoyaltySats = f.Text("RoyaltySats", 12);
    k.KrukSats = f.Text("KrukSats", 12);
    k.JordSats = f.Text("JordSats", 12);
    k.GodselSats = f.Text("GodselSats", 12);
    k.CO2Sats = f.Text("CO2Sats", 12);
    k.KemikalSats = f.Text("KemikalSats", 12);
    k.RetardSats = f.Text("RetardSats", 12);
    k.BioBekSats = f.Text("BioBekSats", 12);
    k.UppbindSats = f.Text("UppbindSats", 12);
    k.MaterialSats = f.Text("MaterialSats", 12);
    k.MaskinKSats = f.Text("MaskinKSats", 12);
    k.EtikettSats = f.Text("EtikettSats", 12);
    k.EmballageSats = f.Text("EmballageSats", 12);
    k.PasarSats = f.Text("PasarSats", 12);
    k.FraktSats = f.Text("FraktSats", 12);
    k.ForsaljnSats = f.Text("ForsaljnSats", 12);
    k.DiverseSats = f.Text("DiverseSats", 12);
    k.Jord = f.Real("Jord");
    k.Godsel = f.Real("Godsel");
    k.CO2 = f.Real("CO2");
    k.Kemikal = f.Real("Kemikal");
    k.Retard = f.Real("Retard");
    k.BioBek = f.Real("BioBek");
    k.UppBind = f.Real("Uppbind");
    k.Material = f.Real("Material");
    k.MaskinK = f.Real("MaskinK");
    k.Etikett = f.Real("Etikett");
    k.Emballage = f.Real("Emballage");
    k.Pasar = f.Real("Pasar");
    k.Frakt = f.Real("Frakt");
    k.Forsaljning = f.Real("Forsaljning");
    k.Diverse = f.Real("Diverse");
    k.LastL = f.Word("LastL");
    k.OmgAnt = f.Int("OmgAnt");
    k.SistaOdl = f.Word("SistaOdl");
    k.Snabbast = f.Int("Snabbast");
    k.SommarOkn = f.Int("SommarOkn");
    k.UtvStdAvik = f.Int("UtvStdAvik");
    k.StraffPris = f.Real("StraffPris");
    k.GodselProc = f.Int("GodselProc");
    k.CO2Proc = f.Int("CO2Proc");
    k.KemikalProc = f.Int("KemikalProc");
    k.BioBekProc = f.Int("BioBekProc");
    k.RetardProc = f.Int("RetardProc");
    k.AntPerBratt = f.Real("AntPerBratt");
    k.HalPerRanna = f.Real("HalPerRanna");
    k.Reserv3 = f.Real("Reserv3");
    k.HusID = f.Text("HusID", 3);
    KltCacheKey = f("IDK").AsString();
}

QString TDataModule3::CropGroupFor(const QString &IDK) const
{
    if (!cropGroup_.isEmpty())
        return cropGroup_;
    const QString g = CurrentHouseGroup();
    if (g != u"0")
        return g;
    if (SameKey(CurrentCrop.ID, IDK) && !CurrentCrop.HGrupp.trimmed().isEmpty())
        return CurrentCrop.HGrupp.trimmed();
    return QString();
}

namespace {

// Walks the rows of crop IDK in a query ordered by crop code, taking only
// the rows of one house group (the first row's group when none is given),
// so that one crop code used in two groups never mixes their rows.
template <class RowFn>
bool WalkCropRows(Dataset &Q, const QString &IDK, QString group, RowFn rowFn)
{
    if (!LocateIn(Q, QStringLiteral("IDK"), {QVariant(IDK.trimmed())}))
        return false;
    FieldCache f(Q);
    if (group.isEmpty())
        group = f("HGrupp").AsString();
    bool any = false;
    for (; !Q.Eof() && SameKey(f("IDK").AsString(), IDK); Q.Next()) {
        if (!SameKey(f("HGrupp").AsString(), group))
            continue;
        if (!rowFn(f))
            break;
        any = true;
    }
    return any;
}

} // namespace

void TDataModule3::ReadArbRadRows(const QString &IDK)
{
    int last = 0;
    bool started = false;
    WalkCropRows(QueryArbRad, IDK, CropGroupFor(IDK), [&](FieldCache &f) {
        if (!started && f.Int("RadNr") != 1)
            return true;
        started = true;
        const int r = RowNumber(f);
        WorkRowType &w = CurrentWorkRows[r];
        w.HGrupp = f.Text("HGrupp", 4);
        w.IDK = f.Text("IDK", 16);
        w.RadNr = static_cast<std::uint16_t>(r);
        w.RefRad = f.Word("RefRad");
        w.Mom = f.Text("Mom", 16);
        w.MomTyp = f.Int("MomTyp");
        w.Yta = f.Real("Yta");
        w.Nattemp = f.Real("NatTemp");
        w.Dagtemp = f.Real("DagTemp");
        w.Skord = f.Real("Skord");
        w.Ettor = f.Real("Ettor");
        w.Timmar = f.Real("Timmar");
        w.Passning = f.Real("Passning");
        w.SkPrest = f.Real("SkPrest");
        w.RutArb1 = f.Real("RutArb1");
        w.RutArb2 = f.Real("RutArb2");
        w.RutArb3 = f.Real("RutArb3");
        w.Maskin1 = f.Real("Maskin1");
        w.Svinn = f.Real("Svinn");
        w.AktAntal = f.Real("AktAntal");
        w.Reserv2 = f.Real("Reserv2");
        w.ArealTyp = f.Text("ArealTyp", 5);
        w.PPM = f.Word("PPM");
        w.BelW = f.Word("BelW");
        w.BelTim = f.Word("BelTim");
        w.CO2Tim = f.Word("CO2Tim");
        w.KostSats = f.Text("KostSats", 12);
        last = r;
        return true;
    });
    SetCounter(kGNWorkRows, last);
}

void TDataModule3::ReadBelysnRows(const QString &IDK)
{
    int i = 1;
    WalkCropRows(QueryBelysn, IDK, CropGroupFor(IDK), [&](FieldCache &f) {
        if (i > MaxLightingRows)
            throw ModelError(QStringLiteral("Kulturen %1 har fler än %2 belysningsrader")
                                 .arg(IDK.trimmed())
                                 .arg(MaxLightingRows));
        LightingRowType &l = CurrentCrop.Belysning[i];
        l.vecka = f.Word("Vecka");
        l.tim1 = f.Real("tim1");
        l.tim2 = f.Real("tim2");
        l.tim3 = f.Real("tim3");
        l.CO2tim1 = f.Real("CO2tim1");
        l.CO2tim2 = f.Real("CO2tim2");
        l.CO2tim3 = f.Real("CO2tim3");
        l.ppm1 = f.Word("ppm1");
        l.ppm2 = f.Word("ppm2");
        l.ppm3 = f.Word("ppm3");
        ++i;
        return true;
    });
    for (; i <= MaxLightingRows; ++i) {
        LightingRowType &l = CurrentCrop.Belysning[i];
        l.vecka = 0;
        l.tim1 = l.tim2 = l.tim3 = 0;
        l.CO2tim1 = l.CO2tim2 = l.CO2tim3 = 0;
        l.ppm1 = l.ppm2 = l.ppm3 = 0;
    }
}

namespace {
bool CacheHolds(const QString &IDK, const QString &group)
{
    return KltCacheKey == IDK &&
           (group.isEmpty() || SameKey(CurrentCrop.HGrupp, group));
}
} // namespace

void TDataModule3::ReadKltByCode(const QString &IDK)
{
    const QString group = CropGroupFor(IDK);
    if (CacheHolds(IDK, group))
        return;
    const bool found = group.isEmpty()
        ? LocateIn(QueryKlt, QStringLiteral("IDK"), {QVariant(IDK.trimmed())})
        : LocateIn(QueryKlt, QStringLiteral("HGrupp;IDK"), {QVariant(group), QVariant(IDK.trimmed())});
    if (!found)
        return;
    ReadKltRecord();
    ReadArbRadRows(IDK);
    ReadBelysnRows(IDK);
}

void TDataModule3::ReadKltIDK(const QString &KltKod)
{
    const QString group = CropGroupFor(KltKod);
    if (CacheHolds(KltKod, group))
        return;
    const bool found = group.isEmpty()
        ? LocateIn(QueryKlt, QStringLiteral("IDK"), {QVariant(KltKod.trimmed())})
        : LocateIn(QueryKlt, QStringLiteral("HGrupp;IDK"), {QVariant(group), QVariant(KltKod.trimmed())});
    if (!found)
        return;
    ReadKltRecord();
    ReadArbRadRows(KltKod);
}

bool TDataModule3::ReadKlt(int KG)
{
    if (!LocateIn(QueryKlt, QStringLiteral("Rnum"), {QVariant(KG)}))
        return false;
    ReadKltRecord();
    return true;
}

bool TDataModule3::ReadKltR(int K)
{
    if (!ReadKlt(K))
        return false;
    LoadArbRader(CurrentCrop.ID);
    return true;
}

void TDataModule3::ReadOdlRecord(const QString &IDK)
{
    // The template of the crop in the current group. With all groups
    // current it is the template of the crop's own group: the group of the
    // crop last read when that is the crop, else of the first crop with this
    // code in the crop order, never the template of another group's crop.
    const QString group = CropGroupFor(IDK);
    const QString code = IDK.trimmed();
    SqlParams params{code};
    QString sql = QStringLiteral("SELECT * FROM Odl WHERE IDK=? AND HGrupp=");
    if (group.isEmpty()) {
        sql += QStringLiteral("(SELECT HGrupp FROM Klt WHERE IDK=? ORDER BY Klt.Rnum LIMIT 1)");
        params.emplace_back(code);
    } else {
        sql += QStringLiteral("?");
        params.emplace_back(group);
    }
    sql += QStringLiteral(" ORDER BY Odl.Recnum");
    OpenSQL(ADOQuery1, sql, params);
    if (ADOQuery1.IsEmpty()) {
        OdlCacheKey.clear();
        return;
    }
    FieldCache f(ADOQuery1);
    OdlType &t = CurrentTemplate;
    auto rowNumber = [&](std::string_view name) {
        const QVariant v = f(name).Value();
        if (!v.isValid() || v.isNull())
            return QVariant();
        return QVariant(f(name).AsInteger());
    };
    t.Recnum = f.Int("Recnum");
    t.HGrupp = f.Text("HGrupp", 4);
    t.IDK = f.Text("IDK", 16);
    t.IDP = f.Text("IDP", 8);
    t.OmgNr = f.Word("OmgNr");
    t.KNr = f.Word("KNr");
    t.Start = f.Word("Start");
    t.Slut = f.Word("Slut");
    t.Bel1b = rowNumber("Bel1b");
    t.Bel1s = rowNumber("Bel1s");
    t.Bel2b = rowNumber("Bel2b");
    t.Bel2s = rowNumber("Bel2s");
    t.Bel3b = rowNumber("Bel3b");
    t.Bel3s = rowNumber("Bel3s");
    t.Del1 = rowNumber("Del1");
    t.Del2 = rowNumber("Del2");
    t.Del3 = rowNumber("Del3");
    t.Del4 = rowNumber("Del4");
    t.Del5 = rowNumber("Del5");
    t.HValStr = CutText(f("HVal").AsString().trimmed(), 64);
    t.HVal = {};
    ReadHouseChoiceText(t.HValStr, t.HVal);
    t.HusVal0 = CutText(f("HusVal0").AsString().trimmed(), 20);
    t.HusVal1 = CutText(f("HusVal1").AsString().trimmed(), 20);
    t.HusVal2 = CutText(f("HusVal2").AsString().trimmed(), 20);
    t.HusVal3 = CutText(f("HusVal3").AsString().trimmed(), 20);
    t.HusVal4 = CutText(f("HusVal4").AsString().trimmed(), 20);
    t.HusVal5 = CutText(f("HusVal5").AsString().trimmed(), 20);
    t.Antal = f.Real("Antal");
    t.Utfall = f.Real("Utfall");
    t.Plantor = f.Real("Plantor");
    t.Royalty = f.Real("Royalty");
    t.OmgDiv = f.Real("OmgDiv");
    t.Proc1 = f.Real("Proc1");
    t.EgnaPlant = f.Bool("EgnaPlant");
    t.IntSell = f.Bool("IntSell");
    t.ArealOk = f.Bool("ArealOK");
    t.MarknMin = f.Real("MarknMin");
    t.MarknMax = f.Real("MarknMax");
    OdlCacheKey = f("IDK").AsString();
}

void TDataModule3::ReadOdlRadRows(int OdlRnum)
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM OdlRad WHERE OdlRnum=? ORDER BY OdlRad.RadNr"),
            {OdlRnum});
    FieldCache f(ADOQuery1);
    // Column names of the season intervals, made once.
    static const std::vector<std::array<std::string, 3>> kSeason = [] {
        std::vector<std::array<std::string, 3>> names;
        for (int k = 1; k <= MaxSeasonIntervals; ++k)
            names.push_back({"Frm" + std::to_string(k), "Tom" + std::to_string(k),
                             "Vec" + std::to_string(k)});
        return names;
    }();
    int last = 0;
    for (ADOQuery1.First(); !ADOQuery1.Eof(); ADOQuery1.Next()) {
        const int r = RowNumber(f);
        TemplateRowType &row = CurrentTemplateRows[r];
        row.RadNr = static_cast<std::uint16_t>(r);
        row.RefRad = f.Word("RefRad");
        row.OmgNr = f.Word("OmgNr");
        for (int k = 1; k <= MaxSeasonIntervals; ++k) {
            row.Frm[k] = f.Word(kSeason[k - 1][0]);
            row.Tom[k] = f.Word(kSeason[k - 1][1]);
            row.Vec[k] = f.Word(kSeason[k - 1][2]);
        }
        last = r;
    }
    Gnd.GNOdlRad.N = static_cast<std::uint16_t>(last);
}

void TDataModule3::ReadPrisRows(const QString &IDP)
{
    const QString p = IDP.trimmed();
    if (p.isEmpty()) {
        // No product: no price rows, whatever the key said (a cleared key
        // must not leave another product's rows in place).
        PriceCacheKey.clear();
        SetCounter(kGNPriceRows, 0);
        return;
    }
    if (PriceCacheKey == p)
        return;
    int i = 0;
    if (LocateIn(QueryPris, QStringLiteral("ProduktKod"), {QVariant(p)})) {
        FieldCache f(QueryPris);
        for (; !QueryPris.Eof() && SameKey(f("ProduktKod").AsString(), p); QueryPris.Next()) {
            if (++i > MaxPriceRows)
                throw ModelError(QStringLiteral("Produkten %1 har fler än %2 prisrader").arg(p).arg(MaxPriceRows));
            PriceRowType &r = PriceRows[i];
            r.TmSPeriod = f.Text("TmSPeriod", 8);
            r.Pris1 = f.Real("Pris1");
            r.Pris2 = f.Real("Pris2");
            r.ProdKval1 = f.Real("ProdKval1");
            r.ProdKval2 = f.Real("ProdKval2");
            r.MinSale = f.Real("MinSale");
            r.MaxSale = f.Real("MaxSale");
            r.SkordeArb = f.Real("SkordeArb");
            r.SkordeArbR = f.Real("SkordeArbR");
            r.PassArb = f.Real("PassArb");
            r.PassArbR = f.Real("PassArbR");
            r.StartArb = f.Real("StartArb");
            r.StartArbR = f.Real("StartArbR");
            r.KrukArb = f.Real("KrukArb");
            r.KrukArbR = f.Real("KrukArbR");
            r.GlesArb = f.Real("GlesArb");
            r.GlesArbR = f.Real("GlesArbR");
            r.ToppArb = f.Real("ToppArb");
            r.ToppArbR = f.Real("ToppArbR");
            r.AnnatArb = f.Real("AnnatArb");
            r.AnnatArbR = f.Real("AnnatArbR");
        }
    }
    PriceCacheKey = p;
    SetCounter(kGNPriceRows, i);
}

// ---- Loaders ------------------------------------------------------------------------------

void TDataModule3::LoadTid()
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM TidAxel ORDER BY TidAxel.W"));
    ReadTidRows();
}

void TDataModule3::LoadEAC()
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM EAPris ORDER BY TmSPeriod"));
    ReadEAPrisRows();
}

void TDataModule3::LoadProcP()
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM ProcPris ORDER BY TmSPeriod"));
    ReadProcPrisRows();
}

void TDataModule3::LoadHus()
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM Hus ORDER BY Hus.Nr"));
    if (ADOQuery1.RecordCount() > MaxHouses) {
        ShowWarning(QStringLiteral("För många odlingsytor. ") + QString::number(MaxHouses) +
                    QStringLiteral(" är max!"));
        // The houses of the earlier load stay, and so does their count (the
        // header just read may hold another one).
        SetCounter(kGNHouses, loadedHouses_);
        return;
    }
    ReadHusRows();
    LoadAktHus();
}

void TDataModule3::LoadAktHus()
{
    const QString g = CurrentHouseGroup();
    const bool all = g == u"0";
    const int houses = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int i = 1; i <= houses; ++i) {
        Houses[i].GruppSkala = all ? Houses[i].Skala : 0;
        Houses[i].GruppYta = all ? Houses[i].YtaN : 0;
    }
    if (all)
        return;
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM HusGHus WHERE HusGID=? ORDER BY HusNr"), {g});
    if (ADOQuery1.IsEmpty()) {
        ShowInfo(0, QStringLiteral("Odlingsytor saknas i husgrupp ") + Gnd.AktHusGrupp.str());
        return;
    }
    FieldCache f(ADOQuery1);
    for (ADOQuery1.First(); !ADOQuery1.Eof(); ADOQuery1.Next()) {
        const int n = f.Int("HusNr");
        if (n < 1 || n > houses)
            throw ModelError(QStringLiteral("Husgrupp %1 har hus nummer %2, som inte finns").arg(g).arg(n));
        Houses[n].GruppSkala = f.Word("Skala");
        Houses[n].GruppYta = Houses[n].YtaN;
    }
}

void TDataModule3::LoadPri(const QString &IDP)
{
    const QString p = IDP.trimmed();
    if (!p.isEmpty() && LocateIn(QueryProd, QStringLiteral("ProduktKod"), {QVariant(p)})) {
        FieldCache f(QueryProd);
        PriceRowsProduct.ProduktKod = f.Text("ProduktKod", 8);
        PriceRowsProduct.ProduktNamn = f.Text("ProduktNamn", 40);
        PriceRowsProduct.Enhet = f.Text("Enhet", 8);
        PriceRowsProduct.SkEnhet = f.Text("SkEnhet", 8);
        PriceRowsProduct.MarketPenalty = f.Real("MarketPenalty");
        PriceRowsProduct.StickLagerTid = f.Int("StickLagerTid");
    } else {
        PriceRowsProduct = {};
    }
    EnsureOpen(QueryPris);
    ReadPrisRows(IDP);
}

void TDataModule3::LoadArbRader(const QString &IDK)
{
    EnsureOpen(QueryArbRad);
    ReadArbRadRows(IDK);
}

bool TDataModule3::ReadOmgR(int Og)
{
    if (!ReadOmgRecord(Og)) {
        CurrentBatch = {};
        SetCounter(kGNBatchRows, 0);
        return false;
    }
    OmgType &b = CurrentBatch;
    cropGroup_ = b.HGrupp.trimmed();
    try {
        ReadKltByCode(b.IDK);
    } catch (...) {
        cropGroup_.clear();
        throw;
    }
    cropGroup_.clear();
    EnsureOpen(QueryPris);
    ReadPrisRows(b.IDP);
    // First and last time point including the rows (text order is time
    // order for period texts). A batch without rows has only its own.
    const int rows = Gnd.GN[kGNBatchRows].N;
    b.TmSUtv0 = b.TmSStart;
    if (rows >= 1 && !CurrentBatchRows[1].TmSTPkt.trimmed().isEmpty() &&
        CurrentBatchRows[1].TmSTPkt < b.TmSUtv0)
        b.TmSUtv0 = CurrentBatchRows[1].TmSTPkt;
    b.TmSUtv9 = b.TmSSlut;
    const int w = Gnd.GN[kGNWorkRows].N;
    if (w > 0 && w <= rows && CurrentBatchRows[w].TmSTPkt > b.TmSUtv9)
        b.TmSUtv9 = CurrentBatchRows[w].TmSTPkt;
    SetOmgStatus(b, CurrentPlanWindow());
    return true;
}

bool TDataModule3::LoadOdl(const QString &IDK)
{
    ReadOdlRecord(IDK);
    if (OdlCacheKey.isEmpty()) {
        // No template of this crop: it has no start phase either.
        Notices().ShowCaptioned(QStringLiteral("Startfas saknas i odlingsmall"), kOdlCaption);
        return false;
    }
    if (CurrentTemplate.Start == 0) {
        Notices().ShowCaptioned(QStringLiteral("Startfas saknas i odlingsmall"), kOdlCaption);
        return false;
    }
    if (CurrentTemplate.Slut == 0) {
        Notices().ShowCaptioned(QStringLiteral("Slutfas saknas i odlingsmall"), kOdlCaption);
        return false;
    }
    ReadOdlRadRows(CurrentTemplate.Recnum);
    const int n = Gnd.GNOdlRad.N;
    if (n == 0)
        throw ModelError(QStringLiteral("Odlingsmallen för %1 har inga rader").arg(IDK.trimmed()));
    if (!Gnd.Linjeproduktion)
        for (int r = 1; r <= n - 1; ++r)
            if (CurrentTemplateRows[r].Frm[1] == 0 || CurrentTemplateRows[r].Tom[1] == 0) {
                Notices().ShowCaptioned(QStringLiteral("Utvecklingstidsdata saknas i odlingsmall"),
                                 kOdlCaption);
                return false;
            }
    return true;
}

void TDataModule3::OverforAllaHus(UsedHousesTyp &Till, const ValWeekNY &HVal, const QString &,
                                  const QString &, const QString &, const QString &,
                                  const QString &) const
{
    Till = UsedSlots(HVal);
}

void TDataModule3::SetMainCaption()
{
    const int p = PeriodCodeToIndex(Gnd.PlanStart);
    const int lastIndex = p + Gnd.PlanLength - 1;
    const QString t1 = PeriodCodeToText(Gnd.PlanStart);
    const QString t2 = lastIndex >= 1 && lastIndex <= TimeAxisCount()
        ? PeriodCodeToText(TimeAxis[lastIndex].W)
        : QString();
    const QString name = QStringLiteral("Brumeo - ") + PlanFile;
    if (Gnd.PeriodsPerYear == 366) {
        if (PlanLoaderHook.ShowHouseGroupButton)
            PlanLoaderHook.ShowHouseGroupButton(true);
        if (PlanLoaderHook.SetMainCaption)
            PlanLoaderHook.SetMainCaption(name + QStringLiteral("     Husgrupp ") +
                                          Gnd.AktHusGrupp.str() + QStringLiteral("  ") + t1 +
                                          QStringLiteral(" - ") + t2);
        return;
    }
    if (PlanLoaderHook.ShowHouseGroupButton)
        PlanLoaderHook.ShowHouseGroupButton(false);
    if (Gnd.GN[kGNTimeAxis].N > 0 && PlanLoaderHook.SetMainCaption)
        PlanLoaderHook.SetMainCaption(name + QStringLiteral("    ") + t1 + QStringLiteral(" - ") + t2);
}

void TDataModule3::OpenGroupQuery(Dataset &Q, const QString &Table, const QString &Order)
{
    const GroupSql s = GroupFiltered(QStringLiteral("SELECT * FROM ") + Table,
                                     QStringLiteral("HGrupp"), Order);
    Q.Close();
    Q.SetSQL(s.sql, s.params);
    ReopenQuery(Q);
}

void TDataModule3::CountGroupRows(Dataset &Q, int Entry)
{
    GNTyp &gn = Gnd.GN[Entry];
    gn.N = 0;
    gn.Last = 0;
    if (!Q.IsEmpty()) {
        Q.Last();
        const Field &rnum = Q.FieldByName(QStringLiteral("Rnum"));
        if (!rnum.IsNull()) {
            SetCounter(Entry, Q.RecordCount());
            gn.Last = static_cast<std::uint16_t>(std::clamp(rnum.AsInteger(), 0, 65535));
        }
        Q.First();
    }
}

void TDataModule3::ReadAccessOmgData()
{
    SetMainCaption();
    OpenGroupQuery(QueryOmg, QStringLiteral("Omg"), QStringLiteral("Omg.Rnum"));
    CountGroupRows(QueryOmg, kGNBatches);
}

void TDataModule3::ReadAccessData()
{
    ReadPlanHeader();
    LoadTid();
    SetMainCaption();
    LoadEAC();
    LoadProcP();
    LoadHus();
    OpenGroupQuery(QueryOmg, QStringLiteral("Omg"), QStringLiteral("Omg.Rnum"));
    CountGroupRows(QueryOmg, kGNBatches);
    OpenGroupQuery(QueryKlt, QStringLiteral("Klt"), QStringLiteral("Klt.Rnum"));
    CountGroupRows(QueryKlt, kGNCrops);
    OpenGroupQuery(QueryOmgRad, QStringLiteral("OmgRad"), QStringLiteral("OmgRnum, RadNr"));
    OpenGroupQuery(QueryArbRad, QStringLiteral("ArbRad"), QStringLiteral("ArbRad.IDK, ArbRad.RadNr"));
    OpenGroupQuery(QueryBelysn, QStringLiteral("Belysn"), QStringLiteral("Belysn.IDK, Belysn.Vecka"));
    ReopenQuery(QueryPris);
    ReopenQuery(QueryMatPris);
    ReopenQuery(QueryMatRad);
}

// ---- Name lists ---------------------------------------------------------------------------

void TDataModule3::BuildBatchList(BatchListKind Kind)
{
    const bool lane = Kind != BatchListKind::All;
    IndexedArray<BatchListType, 0, MaxBatchEntries> &list = lane ? LaneBatchList : BatchList;
    int &count = lane ? LaneBatchCount : BatchCount;
    count = 0;

    const QString g = CurrentHouseGroup();
    const QString select = QStringLiteral(
        "SELECT Recnum, Rnum, HGrupp, ID, IDK, IDP, Antal, Utfall, TmSUtv0, TmSUtv9, TmSStart, "
        "TmSSlut, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5, Till, HVal FROM Omg");
    QString where;
    SqlParams params;
    QString rowSql = QStringLiteral("SELECT * FROM OmgRad ORDER BY OmgRnum, RadNr");
    SqlParams rowParams;
    if (Kind == BatchListKind::Group && g != u"0") {
        where = QStringLiteral(" WHERE HGrupp=?");
        params.emplace_back(g);
        rowSql = QStringLiteral("SELECT * FROM OmgRad WHERE HGrupp=? ORDER BY OmgRnum, RadNr");
        rowParams.emplace_back(g);
    } else if (Kind == BatchListKind::Nursery && g != u"0") {
        where = QStringLiteral(" WHERE HusVal1 LIKE ?");
        params.emplace_back(QStringLiteral("1BK%"));
    }
    Dataset &Q = ADOQuery1;
    OpenSQL(Q, select + where + QStringLiteral(" ORDER BY Omg.Rnum"), params);
    QueryOmgRad.Close();
    QueryOmgRad.SetSQL(rowSql, rowParams);
    ReopenQuery(QueryOmgRad);
    ShowStatus(QStringLiteral("Skapar sökfil"));

    // The plan model holds at most BatchLimit batches: one message from the
    // BatchLimit-th batch on, and further batches are left out of the list.
    const int total = Q.RecordCount();
    if (total >= BatchLimit)
        ShowWarning(QStringLiteral("För många omgångar ") + QString::number(total));

    FieldCache f(Q);
    const bool classify = Gnd.GN[kGNTimeAxis].N > 0;
    const PlanWindow window = CurrentPlanWindow();
    int i = 0;
    for (Q.First(); !Q.Eof() && i < BatchLimit; Q.Next()) {
        BatchListType &e = list[++i];
        e.Recnum = f.Int("Recnum");
        e.Rnum = f.Int("Rnum");
        e.HGrupp = f.Text("HGrupp", 4);
        e.ID = f.Text("ID", 12);
        e.IDK = f.Text("IDK", 16);
        e.IDP = f.Text("IDP", 8);
        e.Antal = f.Real("Antal");
        e.Utfall = f.Real("Utfall");
        e.TmSUtv0 = f.Text("TmSUtv0", 8);
        e.TmSUtv9 = f.Text("TmSUtv9", 8);
        e.TmSStart = f.Text("TmSStart", 8);
        e.TmSSlut = f.Text("TmSSlut", 8);
        e.TmSDel1 = f.Text("TmSDel1", 8);
        e.TmSDel2 = f.Text("TmSDel2", 8);
        e.TmSDel3 = f.Text("TmSDel3", 8);
        e.TmSDel4 = f.Text("TmSDel4", 8);
        e.TmSDel5 = f.Text("TmSDel5", 8);
        e.HVal = {};
        ReadHouseChoiceText(f("HVal").AsString(), e.HVal);
        OverforAllaHus(e.Till, e.HVal, e.TmSDel1, e.TmSDel2, e.TmSDel3, e.TmSDel4, e.TmSDel5);
        if (classify) {
            if (lane)
                SetLaneBatchRecStatus(e, window);
            else
                SetBatchRecStatus(e, window);
        }
        BatchRowListType &rows = BatchRowList[i];
        rows.Rnum = e.Rnum;
        rows.ID = e.ID;
        ReadNameListRows(i, e.Recnum);
    }
    count = i;
    ShowStatus(QString());
}

void TDataModule3::LoadOmgNames(bool)
{
    BuildBatchList(BatchListKind::All);
}

void TDataModule3::LoadMarvoOmgNames(bool)
{
    BuildBatchList(BatchListKind::Group);
}

void TDataModule3::Load1BKOmgNames(bool)
{
    BuildBatchList(BatchListKind::Nursery);
}

void TDataModule3::LoadKltNames(bool)
{
    CropCount = 0;
    const GroupSql s = GroupFiltered(QStringLiteral("SELECT Rnum, IDK, Namn, OmgAnt, Vald FROM Klt"),
                                     QStringLiteral("HGrupp"), QStringLiteral("Klt.Rnum"));
    OpenSQL(ADOQuery1, s.sql, s.params);
    ShowStatus(QStringLiteral("Skapar sökfil"));
    if (ADOQuery1.RecordCount() > MaxBatchEntries)
        throw ModelError(QStringLiteral("Fler än %1 kulturer").arg(MaxBatchEntries));
    FieldCache f(ADOQuery1);
    int i = 0;
    for (ADOQuery1.First(); !ADOQuery1.Eof(); ADOQuery1.Next()) {
        CropListType &c = CropList[++i];
        c.Rnum = f.Int("Rnum");
        c.IDK = f.Text("IDK", 16);
        c.Namn = f.Text("Namn", 40);
        c.ValdMark = f.Bool("Vald") ? u'X' : u' ';
        c.ListNr = static_cast<std::uint16_t>(i);
        c.OmgAnt = f.Int("OmgAnt");
    }
    CropCount = i;
    ShowStatus(QString());
}

void TDataModule3::LoadPriNames(bool)
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM Produkter ORDER BY Produkter.ProduktKod"));
    if (ADOQuery1.RecordCount() > MaxProducts)
        throw ModelError(QStringLiteral("Fler än %1 produkter").arg(MaxProducts));
    FieldCache f(ADOQuery1);
    int i = 0;
    for (ADOQuery1.First(); !ADOQuery1.Eof(); ADOQuery1.Next()) {
        ProductListType &p = ProductList[++i];
        p.ProduktKod = f.Text("ProduktKod", 8);
        p.ProduktNamn = f.Text("ProduktNamn", 40);
        p.ValdMark = f.Bool("Vald") ? u'X' : u' ';
    }
    SetCounter(kGNProducts, i);
}

void TDataModule3::FindKOmg(const QString &IDK)
{
    GNTyp &gn = Gnd.GN[kGNCropBatchIndex];
    gn = GNTyp{0, 0, 0, 0, 0};
    if (IDK.isEmpty())
        return;
    // One crop code may be used in several house groups: the batches of the
    // crop in CurrentCrop are those of its own group.
    const QString group = SameKey(CurrentCrop.ID, IDK) ? CurrentCrop.HGrupp.trimmed() : QString();
    int n = 0;
    const int count = std::clamp(BatchCount, 0, MaxBatchEntries);
    for (int i = 1; i <= count && n < MaxCropBatchIndex; ++i) {
        const BatchListType &e = BatchList[i];
        if (e.IDK == IDK && (group.isEmpty() || SameKey(e.HGrupp, group)))
            CropBatchIndex[++n] = static_cast<std::uint16_t>(i);
    }
    gn.N = static_cast<std::uint16_t>(n);
    if (CurrentCrop.LastL <= n)
        gn.L = CurrentCrop.LastL;
    if (CurrentCrop.OmgAnt != n)
        CurrentCrop.OmgAnt = n;
}

int TDataModule3::FindKlt(const QString &ID) const
{
    const int n = std::clamp(CropCount, 0, MaxBatchEntries);
    for (int i = 1; i <= n; ++i)
        if (CropList[i].IDK == ID)
            return CropList[i].Rnum;
    return 0;
}

void TDataModule3::SetBudStart()
{
    ReadPlanHeader();
    LoadTid();
    // A short axis still gives budget periods here: the budget end stops at
    // the axis's last period.
    if (CalcBudgetPeriods(false) == BudgetPeriodResult::StartNotOnAxis)
        throw ModelError(QStringLiteral("Planens startperiod %1 finns inte på tidsaxeln")
                             .arg(PeriodCodeToText(Gnd.PlanStart)));
    WritePlanHeader();
}

} // namespace brumeo
