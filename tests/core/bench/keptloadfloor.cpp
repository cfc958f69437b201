#include "tests/core/bench/keptloadfloor.h"

#include <sqlite3.h>

#include <cstring>
#include <string_view>

namespace brumeo::test {

namespace {

// The statement's column of each name, looked up once before its rows.
int Column(sqlite3_stmt *Stmt, const char *Name)
{
    // A linear search by exact, case-sensitive name; when two columns share a name, the first one
    // wins.
    for (int c = 0; c < sqlite3_column_count(Stmt); ++c)
        if (std::strcmp(sqlite3_column_name(Stmt, c), Name) == 0)
            return c;
    // -1 when no result column has the name; the readers keep that index as it is and use it for
    // every row.
    return -1;
}

std::string Text(sqlite3_stmt *Stmt, int C)
{
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count matches the
    // text form and a copy with an embedded zero byte keeps its full length.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(Stmt, C));
    // A NULL column gives a null pointer here, which becomes an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(Stmt, C)))
                : std::string();
}

float Single(sqlite3_stmt *Stmt, int C)
{
    // Narrows to float, as the period struct holds these columns, so precision beyond about seven
    // significant digits is lost.
    return static_cast<float>(sqlite3_column_double(Stmt, C));
}

std::uint16_t Word(sqlite3_stmt *Stmt, int C)
{
    // Truncates to 16 bits: 70000 becomes 4464 (70000 − 65536), and -1 becomes 65535.
    return static_cast<std::uint16_t>(sqlite3_column_int(Stmt, C));
}

void ReadPeriods(sqlite3_stmt *S, std::vector<KeptPeriod> &Out)
{
    // The indexes are looked up before the first step, because result column names are already
    // known once the statement is prepared.
    const int w = Column(S, "W"), tmsw = Column(S, "TmSW"), m = Column(S, "M"),
              tmsm = Column(S, "TmSM"), ytterTemp = Column(S, "YtterTemp"),
              egetArbete = Column(S, "EgetArbete"), fastArbete = Column(S, "FastArbete"),
              arbete = Column(S, "Arbete"), arbKost = Column(S, "ArbKost"),
              bransle = Column(S, "Bransle"), tomBransle = Column(S, "TomBransle"),
              tomCO2 = Column(S, "TomCO2"), slaskYta = Column(S, "SlaskYta"),
              perLgd = Column(S, "PerLgd"), medelMax = Column(S, "MedelMax"),
              medelMin = Column(S, "MedelMin"), solkWh = Column(S, "SolkWh");
    // Any result other than SQLITE_ROW ends the loop, so an error stops reading just as
    // SQLITE_DONE does, with the rows read so far kept.
    while (sqlite3_step(S) == SQLITE_ROW) {
        // A default-constructed struct is appended first and filled in place, so a column that is
        // looked up but missing leaves nothing uninitialised.
        KeptPeriod &p = Out.emplace_back();
        p.W = sqlite3_column_int(S, w);
        p.TmSW = Text(S, tmsw);
        p.M = sqlite3_column_int(S, m);
        p.TmSM = Text(S, tmsm);
        p.YtterTemp = Single(S, ytterTemp);
        p.EgetArbete = Single(S, egetArbete);
        p.FastArbete = Single(S, fastArbete);
        p.Arbete = Single(S, arbete);
        p.ArbKost = Single(S, arbKost);
        p.Bransle = Single(S, bransle);
        p.TomBransle = Single(S, tomBransle);
        p.TomCO2 = Single(S, tomCO2);
        p.SlaskYta = Single(S, slaskYta);
        p.PerLgd = Word(S, perLgd);
        p.MedelMax = Single(S, medelMax);
        p.MedelMin = Single(S, medelMin);
        p.SolkWh = Single(S, solkWh);
    }
}

void ReadWorkEnergyPrices(sqlite3_stmt *S, std::vector<KeptWorkEnergyPrice> &Out)
{
    const int period = Column(S, "TmSPeriod"), bransle = Column(S, "Bransle"), el = Column(S, "El"),
              co2Pris = Column(S, "CO2Pris"), traktorKost = Column(S, "TraktorKost"),
              karbete = Column(S, "Karbete"), parbete = Column(S, "Parbete"),
              spArbete1 = Column(S, "SpArbete1"), spArbete2 = Column(S, "SpArbete2"),
              spArbete3 = Column(S, "SpArbete3"), skArbete = Column(S, "SkArbete");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptWorkEnergyPrice &r = Out.emplace_back();
        r.TmSPeriod = Text(S, period);
        // Unlike the period columns, the price columns are kept at full double precision.
        r.Bransle = sqlite3_column_double(S, bransle);
        r.El = sqlite3_column_double(S, el);
        r.CO2Pris = sqlite3_column_double(S, co2Pris);
        r.TraktorKost = sqlite3_column_double(S, traktorKost);
        r.Karbete = sqlite3_column_double(S, karbete);
        r.Parbete = sqlite3_column_double(S, parbete);
        r.SpArbete1 = sqlite3_column_double(S, spArbete1);
        r.SpArbete2 = sqlite3_column_double(S, spArbete2);
        r.SpArbete3 = sqlite3_column_double(S, spArbete3);
        r.SkArbete = sqlite3_column_double(S, skArbete);
    }
}

void ReadSupplyPrices(sqlite3_stmt *S, std::vector<KeptSupplyPrice> &Out)
{
    const int period = Column(S, "TmSPeriod"), godsel = Column(S, "Godsel"), co2 = Column(S, "CO2"),
              kemikal = Column(S, "Kemikal"), bioBek = Column(S, "BioBek"),
              retard = Column(S, "Retard");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptSupplyPrice &r = Out.emplace_back();
        r.TmSPeriod = Text(S, period);
        r.Godsel = sqlite3_column_double(S, godsel);
        r.CO2 = sqlite3_column_double(S, co2);
        r.Kemikal = sqlite3_column_double(S, kemikal);
        r.BioBek = sqlite3_column_double(S, bioBek);
        r.Retard = sqlite3_column_double(S, retard);
    }
}

void ReadHouses(sqlite3_stmt *S, std::vector<KeptHouse> &Out)
{
    const int id = Column(S, "ID"), namn = Column(S, "Namn"), ytaN = Column(S, "YtaN"),
              ytaB = Column(S, "YtaB"), kVarde = Column(S, "KVarde"), watt = Column(S, "Watt"),
              tomTemp = Column(S, "TomTemp"), co2VaxtKons = Column(S, "CO2VaxtKons"),
              luftbyten = Column(S, "Luftbyten"), luftVolym = Column(S, "LuftVolym"),
              skala = Column(S, "Skala"), arealtyp = Column(S, "Arealtyp"),
              rannAnt = Column(S, "RannAnt"), brickorIBK = Column(S, "BrickorIBK"),
              rorligSparProc = Column(S, "RorligSparProc"), gyBy = Column(S, "GyBy");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptHouse &h = Out.emplace_back();
        h.ID = Text(S, id);
        h.Namn = Text(S, namn);
        h.YtaN = sqlite3_column_double(S, ytaN);
        h.YtaB = sqlite3_column_double(S, ytaB);
        h.KVarde = sqlite3_column_double(S, kVarde);
        // Watt and Skala go through Word and wrap at 65536, while the surface and volume columns
        // stay double.
        h.Watt = Word(S, watt);
        h.TomTemp = sqlite3_column_double(S, tomTemp);
        h.CO2VaxtKons = sqlite3_column_double(S, co2VaxtKons);
        h.Luftbyten = sqlite3_column_double(S, luftbyten);
        h.LuftVolym = sqlite3_column_double(S, luftVolym);
        h.Skala = Word(S, skala);
        h.Arealtyp = Text(S, arealtyp);
        h.RannAnt = sqlite3_column_int(S, rannAnt);
        h.BrickorIBK = sqlite3_column_int(S, brickorIBK);
        h.RorligSparProc = sqlite3_column_double(S, rorligSparProc);
        h.GyBy = sqlite3_column_double(S, gyBy);
    }
}

void ReadBatches(sqlite3_stmt *S, std::vector<KeptBatch> &Out)
{
    const int recnum = Column(S, "Recnum"), rnum = Column(S, "Rnum"), hGrupp = Column(S, "HGrupp"),
              id = Column(S, "ID"), idk = Column(S, "IDK"), idp = Column(S, "IDP"),
              antal = Column(S, "Antal"), utfall = Column(S, "Utfall"), utv0 = Column(S, "TmSUtv0"),
              utv9 = Column(S, "TmSUtv9"), start = Column(S, "TmSStart"),
              slut = Column(S, "TmSSlut"), del1 = Column(S, "TmSDel1"), del2 = Column(S, "TmSDel2"),
              del3 = Column(S, "TmSDel3"), del4 = Column(S, "TmSDel4"), del5 = Column(S, "TmSDel5"),
              hVal = Column(S, "HVal");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptBatch &b = Out.emplace_back();
        b.Recnum = sqlite3_column_int(S, recnum);
        b.Rnum = sqlite3_column_int(S, rnum);
        b.HGrupp = Text(S, hGrupp);
        b.ID = Text(S, id);
        b.IDK = Text(S, idk);
        b.IDP = Text(S, idp);
        b.Antal = sqlite3_column_double(S, antal);
        b.Utfall = sqlite3_column_double(S, utfall);
        b.TmSUtv0 = Text(S, utv0);
        b.TmSUtv9 = Text(S, utv9);
        b.TmSStart = Text(S, start);
        b.TmSSlut = Text(S, slut);
        b.TmSDel1 = Text(S, del1);
        b.TmSDel2 = Text(S, del2);
        b.TmSDel3 = Text(S, del3);
        b.TmSDel4 = Text(S, del4);
        b.TmSDel5 = Text(S, del5);
        b.HVal = Text(S, hVal);
    }
}

void ReadBatchRows(sqlite3_stmt *S, std::vector<KeptBatchRow> &Out)
{
    const int omgRnum = Column(S, "OmgRnum"), radNr = Column(S, "RadNr"),
              refRad = Column(S, "RefRad"), omgNr = Column(S, "OmgNr"), tPkt = Column(S, "TmSTPkt"),
              uSkord = Column(S, "USkord");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptBatchRow &r = Out.emplace_back();
        r.OmgRnum = sqlite3_column_int(S, omgRnum);
        r.RadNr = Word(S, radNr);
        r.RefRad = Word(S, refRad);
        r.OmgNr = Word(S, omgNr);
        r.TmSTPkt = Text(S, tPkt);
        r.USkord = sqlite3_column_double(S, uSkord);
    }
}

void ReadCrops(sqlite3_stmt *S, std::vector<KeptCrop> &Out)
{
    const int rnum = Column(S, "Rnum"), hGrupp = Column(S, "HGrupp"), idk = Column(S, "IDK"),
              namn = Column(S, "Namn"), omgAnt = Column(S, "OmgAnt"), vald = Column(S, "Vald");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptCrop &c = Out.emplace_back();
        c.Rnum = sqlite3_column_int(S, rnum);
        c.HGrupp = Text(S, hGrupp);
        c.IDK = Text(S, idk);
        c.Namn = Text(S, namn);
        c.OmgAnt = sqlite3_column_int(S, omgAnt);
        // Any nonzero value counts as chosen; a NULL reads as 0, so it counts as not chosen.
        c.Vald = sqlite3_column_int(S, vald) != 0;
    }
}

void ReadProducts(sqlite3_stmt *S, std::vector<KeptProduct> &Out)
{
    const int kod = Column(S, "ProduktKod"), namn = Column(S, "ProduktNamn"),
              vald = Column(S, "Vald");
    while (sqlite3_step(S) == SQLITE_ROW) {
        KeptProduct &p = Out.emplace_back();
        p.ProduktKod = Text(S, kod);
        p.ProduktNamn = Text(S, namn);
        p.Vald = sqlite3_column_int(S, vald) != 0;
    }
}

// The table a statement reads: the name after its FROM.
std::string_view TableOf(std::string_view Sql)
{
    // Matches only an upper-case " FROM " with a space on each side, so "from" in lower case or a
    // FROM at a line break gives no table.
    const std::size_t from = Sql.find(" FROM ");
    if (from == std::string_view::npos)
        return {};
    // Skips the six characters of " FROM ".
    const std::string_view rest = Sql.substr(from + 6);
    // Takes the name up to the next space, or to the end: "SELECT a FROM Omg WHERE x" gives "Omg",
    // and "SELECT a FROM Klt" gives "Klt".
    return rest.substr(0, rest.find(' '));
}

// Reads the statement's rows into Plan; false when it reads a table the
// floor does not keep. A count of a table's rows makes room for them in its
// vector, as a program that counts them first does.
bool ReadInto(sqlite3_stmt *S, std::string_view Sql, KeptPlan &Plan)
{
    const std::string_view table = TableOf(Sql);
    if (Sql.starts_with("PRAGMA ") || Sql.starts_with("SELECT COUNT(")) {
        std::size_t count = 0; // the first column, the count of a counting statement
        while (sqlite3_step(S) == SQLITE_ROW) {
            count = static_cast<std::size_t>(sqlite3_column_int64(S, 0));
            // Every column of every row is kept, in order: two rows of three columns add six
            // numbers. Columns that are not integers are converted to int64 by SQLite.
            for (int c = 0; c < sqlite3_column_count(S); ++c)
                Plan.numbers.push_back(sqlite3_column_int64(S, c));
        }
        // Only the batch, batch row and crop vectors get a reservation; a count of any other table
        // is recorded in numbers only.
        if (table == "Omg")
            Plan.batches.reserve(count);
        else if (table == "OmgRad")
            Plan.batchRows.reserve(count);
        else if (table == "Klt")
            Plan.crops.reserve(count);
        return true;
    }
    // The names must match exactly; a statement on any other table returns false without stepping,
    // and its rows are not read.
    if (table == "TidAxel")
        ReadPeriods(S, Plan.periods);
    else if (table == "EAPris")
        ReadWorkEnergyPrices(S, Plan.workEnergyPrices);
    else if (table == "ProcPris")
        ReadSupplyPrices(S, Plan.supplyPrices);
    else if (table == "Hus")
        ReadHouses(S, Plan.houses);
    else if (table == "Omg")
        ReadBatches(S, Plan.batches);
    else if (table == "OmgRad")
        ReadBatchRows(S, Plan.batchRows);
    else if (table == "Klt")
        ReadCrops(S, Plan.crops);
    else if (table == "Produkter")
        ReadProducts(S, Plan.products);
    else
        return false;
    return true;
}

} // namespace

// Rows are appended to the vectors Plan already holds; nothing in Plan is cleared first.
bool StepStatementsKept(const QByteArray &Path, const std::vector<std::string> &Statements,
                        KeptPlan &Plan)
{
    sqlite3 *db = nullptr;
    // Opened as the program opens its plans: one thread, no locking.
    sqlite3_open_v2(Path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Starts true, so an empty statement list returns true with Plan unchanged.
    bool known = true;
    for (const std::string &sql : Statements) {
        sqlite3_stmt *stmt = nullptr;
        // A statement that fails to prepare is skipped and leaves known as it was, so the result
        // depends only on the statements that did prepare.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
            known = ReadInto(stmt, sql, Plan);
        // Called on every path; a statement that failed to prepare leaves stmt null, and
        // finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
        // Stops only after the statement has been finalized, so the connection has no open
        // statement left when it is closed.
        if (!known)
            break;
    }
    // sqlite3_close_v2 also closes the handle that sqlite3_open_v2 returned when the open failed.
    sqlite3_close_v2(db);
    return known;
}

} // namespace brumeo::test
