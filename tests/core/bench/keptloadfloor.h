#pragma once

// The second floor of a first load: the load's statements stepped the plain
// way, as the first floor steps them, and what they read kept the plainest
// way a program keeps it: one plain struct per row, a vector of them for
// each table, with the columns the program's model holds of that table.
// Numbers are held as the model holds them; texts as std::string, which
// holds a text of up to 15 bytes in the struct itself (nearly every text
// here: codes, period texts, names); a period or a house choice as its text
// where the model codes it.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace brumeo::test {

struct KeptPeriod { // TidAxel
    std::int32_t W = 0, M = 0;
    std::string TmSW, TmSM;
    float YtterTemp = 0, EgetArbete = 0, FastArbete = 0, Arbete = 0, ArbKost = 0, Bransle = 0,
          TomBransle = 0, TomCO2 = 0, SlaskYta = 0, MedelMax = 0, MedelMin = 0, SolkWh = 0;
    std::uint16_t PerLgd = 0;
};

struct KeptWorkEnergyPrice { // EAPris
    std::string TmSPeriod;
    double Bransle = 0, El = 0, CO2Pris = 0, TraktorKost = 0, Karbete = 0, Parbete = 0,
           SpArbete1 = 0, SpArbete2 = 0, SpArbete3 = 0, SkArbete = 0;
};

struct KeptSupplyPrice { // ProcPris
    std::string TmSPeriod;
    double Godsel = 0, CO2 = 0, Kemikal = 0, BioBek = 0, Retard = 0;
};

struct KeptHouse { // Hus
    std::string ID, Namn, Arealtyp;
    double YtaN = 0, YtaB = 0, KVarde = 0, TomTemp = 0, CO2VaxtKons = 0, Luftbyten = 0,
           LuftVolym = 0, RorligSparProc = 0, GyBy = 0;
    std::uint16_t Watt = 0, Skala = 0;
    std::int32_t RannAnt = 0, BrickorIBK = 0;
};

struct KeptBatch { // Omg
    std::int32_t Recnum = 0, Rnum = 0;
    std::string HGrupp, ID, IDK, IDP;
    double Antal = 0, Utfall = 0;
    std::string TmSUtv0, TmSUtv9, TmSStart, TmSSlut;
    std::string TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5;
    std::string HVal;
};

struct KeptBatchRow { // OmgRad
    std::int32_t OmgRnum = 0;
    std::uint16_t RadNr = 0, RefRad = 0, OmgNr = 0;
    std::string TmSTPkt;
    double USkord = 0;
};

struct KeptCrop { // Klt
    std::int32_t Rnum = 0, OmgAnt = 0;
    std::string HGrupp, IDK, Namn;
    bool Vald = false;
};

struct KeptProduct { // Produkter
    std::string ProduktKod, ProduktNamn;
    bool Vald = false;
};

struct KeptPlan {
    std::vector<KeptPeriod> periods;
    std::vector<KeptWorkEnergyPrice> workEnergyPrices;
    std::vector<KeptSupplyPrice> supplyPrices;
    std::vector<KeptHouse> houses;
    std::vector<KeptBatch> batches;
    std::vector<KeptBatchRow> batchRows;
    std::vector<KeptCrop> crops;
    std::vector<KeptProduct> products;
    // What the counting statements and the pragmas answered, in their order.
    std::vector<std::int64_t> numbers;
};

// Each statement prepared and stepped on a freshly opened connection to the
// database Path (opened as the program opens its plans), its rows kept in
// Plan; the connection is closed at the end. False, with Plan left as far
// as it came, when a statement reads what this floor does not keep (the
// load's statements have changed: the floor is to follow them).
bool StepStatementsKept(const QByteArray &Path, const std::vector<std::string> &Statements,
                        KeptPlan &Plan);

} // namespace brumeo::test
