#pragma once

// The columns of table Omg by how a new batch starts them: shared by the
// batch builder and the batch insert rule.

namespace brumeo {

// Columns a copy takes from its source batch.
inline constexpr const char *kCopiedColumns[] = {
    "HGrupp",           "ID",       "IDK",      "IDP",       "KNr",      "TmSStart",
    "TmSSlut",          "TmSUtv0",  "TmSUtv9",  "FPos",      "Status",   "TmSBel1b",
    "TmSBel1s",         "TmSBel2b", "TmSBel2s", "TmSBel3b",  "TmSBel3s", "TmSDel1",
    "TmSDel2",          "TmSDel3",  "TmSDel4",  "TmSDel5",   "HVal",     "ModerMat",
    "AntalSticklingar", "Till",     "Antal",    "Utfall",    "Plantor",  "Royalty",
    "OmgDiv",           "MarknMin", "MarknMax", "EgnaPlant", "IntSell",
};
// House rows a copy takes, empty where the source has none.
inline constexpr const char *kCopiedHouseRows[] = {"HusVal0", "HusVal1", "HusVal2"};
// Columns every new batch starts at 0: quantities of the outcome, prices,
// costs, results and sums. Its other plan versions start empty
// (kOtherVersionColumns, core/rules/batchwrites.h).
inline constexpr const char *kZeroColumns[] = {
    "ArealSummaPer", "IntaktExt",    "NoSoldInPer", "UAntal",      "UUtfall",     "Prev",
    "NextX",         "Pris1",        "Pris2",       "Proc1",       "Intakt",      "Arbete",
    "BransleKost",   "Bransle2Kost", "BelysKost",   "PlantKost",   "RoyaltyKost", "KrukKost",
    "JordKost",      "GodselKost",   "CO2Kost",     "KemikalKost", "RetardKost",  "BioBekKost",
    "UppbindKost",   "AnnatmatKost", "MaskinKost",  "DrKapKost",   "EtikettKost", "EmbKost",
    "PasKost",       "FraktKost",    "DivforsKost", "OmgspecKost", "ForsKost",    "TB",
    "NettoTB",       "BruttoTB",     "IngLager",    "UtgLager",    "ArealSummaN", "ArbetsSumma",
    "BransleSumma",  "RelAvk",       "BelysnKWH",   "ArealSummaB", "StartAnt",    "ResSingle",
};
// Text columns of a default batch.
inline constexpr const char *kTextColumns[] = {
    "ID",       "IDP",      "TmSUtv0",  "TmSUtv9", "TmSBel1b", "TmSBel1s", "TmSBel2b",
    "TmSBel2s", "TmSBel3b", "TmSBel3s", "TmSDel1", "TmSDel2",  "TmSDel3",  "TmSDel4",
    "TmSDel5",  "HVal",     "HusVal0",  "HusVal1", "HusVal2",  "ModerMat", "Till",
};
// Number columns of a default batch (besides the zero columns).
inline constexpr const char *kNumberColumns[] = {
    "KNr",     "FPos",    "Status", "AntalSticklingar", "Antal",    "Utfall",
    "Plantor", "Royalty", "OmgDiv", "MarknMin",         "MarknMax",
};

} // namespace brumeo
