/*
 * Holds the plan database's layout as fixed tables: its tables and their columns, the relations
 * between them, the columns an upgrade adds, and the search and code indexes. Each list is built
 * once, on the first call of its function, and returned by reference. The lookups scan those lists
 * and compare names case-insensitively. Two functions check the layout against a live Connection:
 * AddSearchIndexes creates whichever search indexes a plan lacks, and MissingPlanSchema names the
 * tables and columns it lacks. The check in plandatacheck.cpp reads its tables in the order
 * PlanTables gives them.
 */
#include "core/db/planschema.h"

#include "platform/db/columntype.h"
#include "platform/db/connection.h"

namespace brumeo {

namespace {

// The 120 season columns of a growing template row: Frm, Tom and Vec for
// seasons 1 to 40.
QString SeasonColumns()
{
    QString out;
    // Each group starts with its own comma so that the text can follow a preceding declaration
    // directly. For example, i = 1 gives ",Frm1 INTEGER,Tom1 INTEGER,Vec1 INTEGER", so forty
    // rounds make 120 declarations.
    for (int i = 1; i <= 40; ++i)
        out += QString(",Frm%1 INTEGER,Tom%1 INTEGER,Vec%1 INTEGER").arg(i);
    return out;
}

} // namespace

// Every table of the plan's layout, in a fixed order that the callers iterate in. The list is a
// function-local static, built once and kept until the program ends, so references and pointers
// into it stay valid.
const std::vector<TableLayout> &PlanTables()
{
    // Each entry holds the table name, its key columns separated by commas, a flag, and its column
    // declarations as comma-separated "Name TYPE" items. PlanTextColumnRule and MissingPlanSchema
    // split those declarations at commas and take the first space-separated word as the name, so
    // no declaration may contain a comma. OdlRad's text is joined with SeasonColumns() at its end.
    static const std::vector<TableLayout> tables = {
        {"Hus", "Nr", true,
         "Recnum COUNTER,Nr SMALLINT NOT NULL,ID CHAR (3),MarvoYta CHAR (4),Namn CHAR (8)"
         ",YtaN REAL,YtaB REAL,KVarde REAL,Watt INTEGER,TomTemp REAL,SomTemp REAL"
         ",CO2VaxtKons REAL,Luftbyten REAL,LuftVolym REAL,Skala INTEGER,Arealtyp CHAR (5)"
         ",YtLgd REAL,YtBredd REAL,AntSkepp INTEGER,Takvinkel REAL,StandSida REAL"
         ",Tm1K REAL,Tm2Proc REAL,Tm2K REAL,FastProc REAL,FastK REAL,RorligSparProc REAL"
         ",MedVind REAL,NyttjandeGrad REAL,RannAnt INTEGER,BrickorIBK INTEGER"
         ",Resint1 INTEGER,ResR1 FLOAT,ResBool BIT,Skapad FLOAT,Uppdat FLOAT"
         ",Kommentar TEXT,GyBy FLOAT"},
        {"HusGrupp", "ID", true,
         "Recnum COUNTER,ID CHAR (4) NOT NULL,Namn CHAR (20),LpLockTpkt CHAR (8)"
         ",PlanTill CHAR (8),Kommentar TEXT"},
        {"HusGHus", "HusGID,HusNr", false,
         "Recnum COUNTER,HusGID CHAR (4) NOT NULL,HusNr SMALLINT NOT NULL,Skala INTEGER"},
        {"TidAxel", "W", false,
         "Recnum COUNTER,W INTEGER NOT NULL,TmSW CHAR (8),M INTEGER NOT NULL,TmSM CHAR (8)"
         ",YtterTemp REAL,EgetArbete REAL,FastArbete REAL,Arbete REAL,ArbKost REAL"
         ",Bransle REAL,TomBransle REAL,TomCO2 REAL,SlaskYta REAL,PerLgd SMALLINT"
         ",MedelMax REAL,MedelMin REAL,SolkWh REAL"},
        {"EAPris", "TmSPeriod", false,
         "Recnum COUNTER,TmSPeriod CHAR (8) NOT NULL,Bransle FLOAT,El FLOAT,CO2Pris FLOAT"
         ",TraktorKost FLOAT,Karbete FLOAT,Parbete FLOAT,SpArbete1 FLOAT,SpArbete2 FLOAT"
         ",SpArbete3 FLOAT,SkArbete FLOAT,Kommentar TEXT"},
        {"ProcPris", "TmSPeriod", false,
         "Recnum COUNTER,TmSPeriod CHAR (8),Godsel FLOAT,CO2 FLOAT,Kemikal FLOAT"
         ",Retard FLOAT,BioBek FLOAT"},
        {"Produkter", "ProduktKod", false,
         "Recnum COUNTER,ProduktKod CHAR (8) NOT NULL,Vald BIT,ProduktNamn CHAR (40)"
         ",Enhet CHAR (8),SkEnhet CHAR (8),Start CHAR (8),MarketPenalty FLOAT"
         ",StickLagerTid INTEGER,Reserv1 FLOAT,Reserv2 FLOAT,AntPerLada INTEGER"
         ",Reserv4 INTEGER,Beskrivning TEXT,VeckoAktuell BIT,PeriodAktuell BIT"},
        {"Pris", "ProduktKod,TmSPeriod", false,
         "Recnum COUNTER,ProduktKod CHAR (8) NOT NULL,TmSPeriod CHAR (8) NOT NULL"
         ",Pris1 FLOAT,Pris1R FLOAT,Pris2 FLOAT,Pris2R FLOAT,PlanKval1 FLOAT"
         ",PlanKval2 FLOAT,ProdKval1 FLOAT,ProdKval2 FLOAT,Svinn FLOAT,MinSale FLOAT"
         ",MaxSale FLOAT,SkordeArb FLOAT,SkordeArbR FLOAT,PassArb FLOAT,PassArbR FLOAT"
         ",StartArb FLOAT,StartArbR FLOAT,KrukArb FLOAT,KrukArbR FLOAT,GlesArb FLOAT"
         ",GlesArbR FLOAT,ToppArb FLOAT,ToppArbR FLOAT,AnnatArb FLOAT,AnnatArbR FLOAT"
         ",Kommentar TEXT,KastAntal INTEGER,KastPlats CHAR (8),KastOrsak CHAR (40)"
         ",KastKommentar TEXT"},
        {"Utfall", "ProduktKod,TmSPeriod", false,
         "Recnum COUNTER,ProduktKod CHAR (8) NOT NULL,TmSPeriod CHAR (8) NOT NULL"
         ",Pris1R FLOAT,Pris2R FLOAT,PlanPlant FLOAT,PlanSlutOdl FLOAT,PlanSalj FLOAT"
         ",PlanKval1 FLOAT,PlanKval2 FLOAT,ProdKval1 FLOAT,ProdKval2 FLOAT,Svinn FLOAT"
         ",SkordeArb FLOAT,SkordeArbR FLOAT,PassArb FLOAT,PassArbR FLOAT,StartArb FLOAT"
         ",StartArbR FLOAT,KrukArb FLOAT,KrukArbR FLOAT,GlesArb FLOAT,GlesArbR FLOAT"
         ",ToppArb FLOAT,ToppArbR FLOAT,AnnatArb FLOAT,AnnatArbR FLOAT,Kommentar TEXT"
         ",KastAntal INTEGER,KastPlats CHAR (8),KastOrsak CHAR (40),KastKommentar TEXT"},
        {"VeckoProd", "IDP,TmSVecka", false,
         "Recnum COUNTER,IDP CHAR (8) NOT NULL,TmSVecka CHAR (7) NOT NULL,TDag INTEGER"
         ",SaljProg FLOAT,ProdProg FLOAT,Salj FLOAT,Prod FLOAT,EgenProg FLOAT"
         ",BanProd FLOAT,Banor INTEGER,Anm CHAR (30),Kommentar TEXT"},
        {"Klt", "HGrupp,IDK", false,
         "Recnum COUNTER,Rnum INTEGER,HGrupp CHAR (4),IDK CHAR (16) NOT NULL"
         ",MarvoYta CHAR (4),Vald BIT,Namn CHAR (40) NOT NULL,MGKod CHAR (10)"
         ",KrukTyp CHAR (10),SistaOmg INTEGER,Sista INTEGER,KulturTyp SMALLINT"
         ",ArealMinskn BIT,RutRub1 CHAR (16),RutRub2 CHAR (16),RutRub3 CHAR (16)"
         ",ArbTyp1 CHAR (3),ArbTyp2 CHAR (3),ArbTyp3 CHAR (3),Maskintyp CHAR (3)"
         ",LastRef INTEGER,RelAvk FLOAT,SkArb FLOAT,Lon FLOAT,AntPerLada FLOAT"
         ",AntPerCo FLOAT,LadaPerCo FLOAT,Plantor FLOAT,PlantSats CHAR (12),Royalty FLOAT"
         ",RoyaltySats CHAR (12),Krukor FLOAT,KrukSats CHAR (12),Jord FLOAT"
         ",JordSats CHAR (12),Godsel FLOAT,GodselSats CHAR (12),CO2 FLOAT"
         ",CO2Sats CHAR (12),Kemikal FLOAT,KemikalSats CHAR (12),Retard FLOAT"
         ",RetardSats CHAR (12),BioBek FLOAT,BioBekSats CHAR (12),Uppbind FLOAT"
         ",UppbindSats CHAR (12),Material FLOAT,MaterialSats CHAR (12),MaskinK FLOAT"
         ",MaskinKSats CHAR (12),Etikett FLOAT,EtikettSats CHAR (12),Emballage FLOAT"
         ",EmballageSats CHAR (12),Pasar FLOAT,PasarSats CHAR (12),Frakt FLOAT"
         ",FraktSats CHAR (12),Forsaljning FLOAT,ForsaljnSats CHAR (12),Diverse FLOAT"
         ",DiverseSats CHAR (12),LastL INTEGER,OmgAnt INTEGER,SistaOdl INTEGER"
         ",Snabbast INTEGER,SommarOkn INTEGER,UtvStdAvik INTEGER,StraffPris FLOAT"
         ",GodselProc INTEGER,CO2Proc INTEGER,KemikalProc INTEGER,RetardProc INTEGER"
         ",BioBekProc INTEGER,AntPerBratt FLOAT,Skapad FLOAT,Uppdat FLOAT"
         ",HalPerRanna FLOAT,Reserv3 FLOAT,Reserv4 FLOAT,Kommentar TEXT,HusID CHAR (3)"
         ",Lista CHAR (8)"},
        {"ArbRad", "HGrupp,IDK,RadNr", false,
         "Recnum COUNTER,HGrupp CHAR (4),IDK CHAR (16) NOT NULL,RadNr INTEGER NOT NULL"
         ",RefRad INTEGER,Mom CHAR (16),MomTyp INTEGER,Yta FLOAT,NatTemp FLOAT"
         ",DagTemp FLOAT,Skord FLOAT,Ettor FLOAT,Timmar FLOAT,Passning FLOAT,SkPrest FLOAT"
         ",RutArb1 FLOAT,RutArb2 FLOAT,RutArb3 FLOAT,Maskin1 FLOAT,Svinn FLOAT"
         ",AktAntal FLOAT,Reserv2 FLOAT,ArealTyp CHAR (8),PPM INTEGER,BelW INTEGER"
         ",BelTim INTEGER,CO2Tim INTEGER,KostSats CHAR (12),KostRad INTEGER,ScreenBel BIT"
         ",ResBool BIT,Kommentar TEXT,Kruka CHAR (4),PlPerKruka INTEGER"},
        {"Belysn", "HGrupp,IDK,Vecka", false,
         "Recnum COUNTER,HGrupp CHAR (4),IDK CHAR (16) NOT NULL,Vecka INTEGER NOT NULL"
         ",tim1 FLOAT,tim2 FLOAT,tim3 FLOAT,CO2tim1 FLOAT,CO2tim2 FLOAT,CO2tim3 FLOAT"
         ",ppm1 INTEGER,ppm2 INTEGER,ppm3 INTEGER"},
        {"Odl", "HGrupp,IDK", false,
         "Recnum COUNTER,HGrupp CHAR (4),IDK CHAR (16) NOT NULL,OmgNr INTEGER"
         ",IDP CHAR (8) NOT NULL,KNr INTEGER,Start INTEGER,Slut INTEGER,Bel1b INTEGER"
         ",Bel1s INTEGER,Bel2b INTEGER,Bel2s INTEGER,Bel3b INTEGER,Bel3s INTEGER"
         ",Del1 INTEGER,Del2 INTEGER,Del3 INTEGER,Del4 INTEGER,Del5 INTEGER,HVal CHAR (64)"
         ",HusVal0 CHAR (40),HusVal1 CHAR (40),HusVal2 CHAR (40),HusVal3 CHAR (40)"
         ",HusVal4 CHAR (40),HusVal5 CHAR (40),Antal FLOAT,Utfall FLOAT,Plantor FLOAT"
         ",PlantSats CHAR(12),Royalty FLOAT,RoyaltySats CHAR(12),OmgDiv FLOAT"
         ",OmgDivSats CHAR(12),Proc1 FLOAT,EgnaPlant BIT,IntSell BIT,ArealOK BIT"
         ",MarknMin FLOAT,MarknMax FLOAT,Skapad FLOAT,Uppdat FLOAT,ResI1 FLOAT,ResI2 FLOAT"
         ",Reserv CHAR (64)"},
        {"OdlRad", "OdlRnum,HGrupp,IDK,RadNr", false,
         "Recnum COUNTER,OdlRnum INTEGER NOT NULL,HGrupp CHAR (4),IDK CHAR (16) NOT NULL,OmgNr "
         "INTEGER NOT NULL,RadNr INTEGER NOT NULL,RefRad INTEGER"
             + SeasonColumns() + ",Tid FLOAT,Svinn FLOAT"},
        {"Omg", "HGrupp,IDK,Recnum", false,
         "Recnum COUNTER,Rnum INTEGER NOT NULL,HGrupp CHAR (4),IDK CHAR (16) NOT NULL"
         ",ID CHAR (11) NOT NULL,OmgNr INTEGER,IDP CHAR (8),KNr INTEGER,TmSStart CHAR (8)"
         ",TmSSlut CHAR (8),TmSUtv0 CHAR (8),TmSUtv9 CHAR (8),FPos INTEGER,Status SMALLINT"
         ",TmSBel1b CHAR (8),TmSBel1s CHAR (8),TmSBel2b CHAR (8),TmSBel2s CHAR (8)"
         ",TmSBel3b CHAR (8),TmSBel3s CHAR (8),TmSDel1 CHAR (8),TmSSdel1 CHAR (5)"
         ",TmSDel2 CHAR (8),TmSSdel2 CHAR (5),TmSDel3 CHAR (8),TmSSdel3 CHAR (5)"
         ",TmSDel4 CHAR (8),TmSSdel4 CHAR (5),TmSDel5 CHAR (8),TmSSdel5 CHAR (5)"
         ",HVal CHAR (64),HusVal0 CHAR (40),HusVal1 CHAR (40),HusVal2 CHAR (40)"
         ",HusVal3 CHAR (40),HusVal4 CHAR (40),HusVal5 CHAR (40),ArealSummaPer FLOAT"
         ",IntaktExt FLOAT,NoSoldInPer FLOAT,ModerMat CHAR (16),AntalSticklingar SMALLINT"
         ",ResSingle REAL,Till CHAR(64),Prev INTEGER,NextX INTEGER,Antal FLOAT"
         ",Utfall FLOAT,UAntal FLOAT,UUtfall FLOAT,MSvinn FLOAT,LSvinn FLOAT,Plantor FLOAT"
         ",PlantSats CHAR(12),Royalty FLOAT,RoyaltySats CHAR(12),OmgDiv FLOAT"
         ",OmgDivSats CHAR(12),Pris1 FLOAT,Pris2 FLOAT,Proc1 FLOAT,Intakt FLOAT"
         ",Arbete FLOAT,BransleKost FLOAT,Bransle2Kost FLOAT,BelysKost FLOAT"
         ",PlantKost FLOAT,RoyaltyKost FLOAT,KrukKost FLOAT,JordKost FLOAT"
         ",GodselKost FLOAT,CO2Kost FLOAT,KemikalKost FLOAT,RetardKost FLOAT"
         ",BioBekKost FLOAT,UppbindKost FLOAT,AnnatmatKost FLOAT,MaskinKost FLOAT"
         ",DrKapKost FLOAT,EtikettKost FLOAT,EmbKost FLOAT,PasKost FLOAT,FraktKost FLOAT"
         ",DivforsKost FLOAT,OmgspecKost FLOAT,ForsKost FLOAT,TB FLOAT,NettoTB FLOAT"
         ",BruttoTB FLOAT,IngLager FLOAT,UtgLager FLOAT,ArealSummaN FLOAT"
         ",ArbetsSumma FLOAT,BransleSumma FLOAT,RelAvk FLOAT,BelysnKWH FLOAT"
         ",MarknMin FLOAT,MarknMax FLOAT,LPAntal FLOAT,Reduced_cost FLOAT"
         ",ArealSummaB FLOAT,StartAnt FLOAT,PrisOK BIT,Changed BIT,EgnaPlant BIT"
         ",IntSell BIT,ArealOK BIT,OrgAntal FLOAT,Skapad FLOAT,Uppdat FLOAT,ResI1 INTEGER"
         ",ResI2 INTEGER,ResI3 INTEGER,Planterade FLOAT,SimAntal FLOAT,ResR3 FLOAT"
         ",ResR4 FLOAT,ResR5 FLOAT,ResB1 BIT,ResB2 BIT,ResB3 BIT,ResStr1 CHAR (8)"
         ",ResStr2 CHAR (8),ResStr3 CHAR (8),ResStr4 CHAR (12),ResStr5 CHAR (12)"
         ",Bild CHAR (40),Kommentar TEXT,LKommentar TEXT,MKommentar TEXT"
         ",NoSoldTotalt FLOAT,UtvTid INTEGER,BkTid INTEGER"},
        {"OmgRad", "OmgRnum,HGrupp,IDK,RadNr", false,
         "Recnum COUNTER,OmgRnum INTEGER NOT NULL,HGrupp CHAR (4),IDK CHAR (16) NOT NULL"
         ",OmgNr INTEGER NOT NULL,RadNr INTEGER NOT NULL,RefRad INTEGER,TmSTPkt CHAR (8)"
         ",UTmSTPkt CHAR (8),Husval CHAR (24),UHusval CHAR (24),UYta FLOAT,USkord FLOAT"
         ",UEttor FLOAT,UTimmar FLOAT,UPassning FLOAT,USkprest FLOAT,URutarb1 FLOAT"
         ",URutarb2 FLOAT,URutarb3 FLOAT,UMaskin1 FLOAT,USvinn FLOAT,Bild CHAR (40)"
         ",Kommentar TEXT"},
        {"UtvTid", "HGrupp,IDK", false,
         "Recnum COUNTER,HGrupp CHAR (4),IDK CHAR (16) NOT NULL,BrickorIHus INTEGER"
         ",RannorIHus INTEGER,HalIRannor INTEGER,MaxRannTid INTEGER,MinRannTid INTEGER"
         ",KalkLPLowBound FLOAT,KalkLPUpBound FLOAT,KalkSommOkn FLOAT,KalkSnabbast INTEGER"
         ",SimLPLowBound FLOAT,SimLPUpBound FLOAT,SimSnabbast INTEGER"
         ",SimStdAvvikelse FLOAT,SimSommarOkn FLOAT,ResBool BIT,Kommentar TEXT"},
        {"UtvTidRad", "HGrupp,IDK,TmSTPkt", false,
         "Recnum COUNTER,HGrupp CHAR (4),IDK CHAR (16) NOT NULL,RadNr INTEGER"
         ",TmSTPkt CHAR (7) NOT NULL,SkordeDag INTEGER,SkordeVecka INTEGER,UtvTid INTEGER"
         ",StartVecka INTEGER,TidIGro INTEGER,UtstVecka INTEGER,UtvInnanRannor INTEGER"
         ",TidIBK INTEGER,PlantVecka INTEGER,TidIRannor INTEGER,UtvTidUtfall INTEGER"
         ",PlanteringUtfall INTEGER"},
        {"Kontoplan", "Konto", false,
         "Recnum COUNTER,Konto CHAR (8) NOT NULL,Namn CHAR (28),RadNr INTEGER"
         ",MomsRegel INTEGER,KreditTid INTEGER,Inbetalning BIT,Sarkost BIT,MedILbud BIT"
         ",VisaILbud BIT,MedIRbud BIT,VisaIRbud BIT,IB FLOAT,UB FLOAT"},
        {"LikvBud", "Konto,TmSMonth", false,
         "Recnum COUNTER,Konto CHAR (8) NOT NULL,TmSMonth CHAR (8) NOT NULL,Fakt FLOAT"
         ",Bet FLOAT,BetManad CHAR (8)"},
        {"Utskrifter", "Nr", false,
         "Recnum COUNTER,Nr INTEGER NOT NULL,Namn CHAR (60),Alla BIT,Kultur BIT"
         ",Liggande BIT,SkrivUt BIT,Innehall BIT,Antal INTEGER,Reserv1 BIT,Reserv2 BIT"},
        {"MaterialGrupp", "GruppKod", false,
         "Recnum COUNTER,GruppKod CHAR (4) NOT NULL,Namn CHAR (28),Kommentar TEXT"},
        {"MaterialArt", "Kod", false,
         "Recnum COUNTER,GruppKod CHAR (4),Kod CHAR (16) NOT NULL,Namn CHAR (28)"
         ",Lev CHAR (28),Enh CHAR (6),LeveransTid INTEGER,BestPkt FLOAT,Svinn FLOAT"
         ",InvDag CHAR (8),IngLager FLOAT,Kommentar TEXT,Kommentar2 TEXT"},
        {"MaterialSats", "Kod", false,
         "Recnum COUNTER,Kod CHAR (12) NOT NULL,Namn CHAR (28),Kommentar TEXT"},
        {"MaterialRad", "SatsKod,ArtKod", false,
         "Recnum COUNTER,SatsKod CHAR (12) NOT NULL,ArtKod CHAR (16) NOT NULL"
         ",ArtAntal FLOAT,Kommentar TEXT"},
        {"MaterialPris", "MatKod,TmSTPkt", false,
         "Recnum COUNTER,MatKod CHAR (16) NOT NULL,TmSTPkt CHAR (8) NOT NULL,Pris FLOAT"
         ",Mgd FLOAT,InvMgd FLOAT,Kommentar TEXT,Kommentar2 TEXT"},
        {"ArbMom", "Moment", false, "Recnum COUNTER,Moment CHAR (16) NOT NULL,MomTyp INTEGER"},
        {"Dagbok", "TPkt", false,
         "Recnum COUNTER,TPkt CHAR (8) NOT NULL,Odling TEXT,Personal TEXT,Privat TEXT"},
        {"Sprutbok", "TPkt,RadNr", false,
         "Recnum COUNTER,TPkt CHAR (8) NOT NULL,RadNr INTEGER NOT NULL,Datum CHAR (6)"
         ",Motiv CHAR (40),Problem CHAR (40),Preparat CHAR (40),PrepMgd CHAR (20)"
         ",Konc CHAR (10),Yta CHAR (10),Metod CHAR (10),KultHus CHAR (20),Kommentar TEXT"},
        {"Vattenbok", "TPkt,RadNr", false,
         "Recnum COUNTER,TPkt CHAR (8) NOT NULL,RadNr INTEGER NOT NULL,Datum CHAR (6)"
         ",Hus CHAR (20),pH FLOAT,Lt FLOAT,N FLOAT,P FLOAT,K FLOAT,Ca FLOAT,Na FLOAT"
         ",S FLOAT,Fe FLOAT,Kommentar CHAR (60)"},
        {"Logg", "Recnum", false, "Recnum COUNTER,DagTid FLOAT,TimeSt CHAR (20),TextRad CHAR (40)"},
    };
    // Returned by reference, so no copy is made on any call.
    return tables;
}

// Finds a table's layout by name. The first entry whose name equals Table, ignoring case, is the
// one returned.
const TableLayout *FindTableLayout(const QString &table)
{
    // A linear scan over the layout list; "pris" finds the layout of Pris.
    for (const auto &t : PlanTables())
        if (table.compare(t.Name, Qt::CaseInsensitive) == 0)
            return &t;
    // Any name outside the layout gives nullptr, so callers must test the result before using it,
    // as PlanTextColumnRule does.
    return nullptr;
}

// The relations between plan tables: which columns of a child table name a row of a parent table.
const std::vector<ForeignKeyLayout> &PlanForeignKeys()
{
    // Each entry holds the relation name, the child table, the child columns, the parent table,
    // the parent columns and a flag. In every entry the child and parent column lists have the
    // same count; RelOmgOmgr, for example, names three columns on each side, OmgRad's OmgRnum
    // against Omg's Recnum.
    static const std::vector<ForeignKeyLayout> keys = {
        {"RelHusGrupp", "HusGHus", "HusGID", "HusGrupp", "ID", true},
        {"RelHusGHus", "HusGHus", "HusNr", "Hus", "Nr", false},
        {"RelProdPris", "Pris", "ProduktKod", "Produkter", "ProduktKod", true},
        {"RelProdUtfall", "Utfall", "ProduktKod", "Produkter", "ProduktKod", true},
        {"RelProdVeckoProd", "VeckoProd", "IDP", "Produkter", "ProduktKod", true},
        {"RelKltOmg", "Omg", "HGrupp,IDK", "Klt", "HGrupp,IDK", true},
        {"RelOmgOmgr", "OmgRad", "HGrupp,IDK,OmgRnum", "Omg", "HGrupp,IDK,Recnum", true},
        {"RelKltUtv", "UtvTid", "HGrupp,IDK", "Klt", "HGrupp,IDK", true},
        {"RelKltUtvRad", "UtvTidRad", "HGrupp,IDK", "UtvTid", "HGrupp,IDK", true},
        {"RelKltOdl", "Odl", "HGrupp,IDK", "Klt", "HGrupp,IDK", true},
        {"RelOdlOdlr", "OdlRad", "HGrupp,IDK", "Odl", "HGrupp,IDK", true},
        {"RelKltArbR", "ArbRad", "HGrupp,IDK", "Klt", "HGrupp,IDK", true},
        {"RelKltBel", "Belysn", "HGrupp,IDK", "Klt", "HGrupp,IDK", true},
        {"RelKplLikv", "LikvBud", "Konto", "Kontoplan", "Konto", true},
        {"RelMatArtGrupp", "MaterialArt", "GruppKod", "MaterialGrupp", "GruppKod", true},
        {"RelMatSatsRad", "MaterialRad", "SatsKod", "MaterialSats", "Kod", true},
        {"RelMatArtRad", "MaterialRad", "ArtKod", "MaterialArt", "Kod", false},
        {"RelMatArtPris", "MaterialPris", "MatKod", "MaterialArt", "Kod", true},
        {"RelSprutDagbok", "Sprutbok", "TPkt", "Dagbok", "TPkt", true},
        {"RelVattenDagbok", "Vattenbok", "TPkt", "Dagbok", "TPkt", true},
    };
    return keys;
}

// The relations in which Table is the child, as copies, in the order of PlanForeignKeys. A table
// that appears only as a parent gets an empty list: "Klt" gives none, while "Omg" gives only
// RelKltOmg.
std::vector<ForeignKeyLayout> ForeignKeysOf(const QString &table)
{
    std::vector<ForeignKeyLayout> out;
    for (const auto &fk : PlanForeignKeys())
        if (table.compare(fk.Table, Qt::CaseInsensitive) == 0)
            out.push_back(fk);
    return out;
}

// Columns that an upgrade adds to existing tables. They are kept apart from the PlanTables
// declarations, and PlanTextColumnRule and MissingPlanSchema merge them in. Five of them belong to
// Omg.
const std::vector<AddedColumn> &UpgradeAddedColumns()
{
    static const std::vector<AddedColumn> columns = {
        {"HusGrupp", "LpLockFrom", "TEXT(8)"}, {"UtvTidRad", "Anm", "CHAR (40)"},
        {"Omg", "MarvoBrickor", "INTEGER"},    {"Omg", "MarvoBriPlant", "INTEGER"},
        {"Omg", "MarvoBriLP", "INTEGER"},      {"Omg", "MarvoBriMin", "INTEGER"},
        {"Omg", "MarvoBriMax", "INTEGER"},
    };
    return columns;
}

// The text rule of one column, taken from its declared type: from the layout first, then from the
// upgrade's added columns. A column whose type FieldTypeFromDeclaration does not read as String
// gets a default-constructed rule.
TextColumnRule PlanTextColumnRule(const QString &Table, const QString &Column)
{
    // The declaration stays empty when neither the layout nor the added columns name the column.
    QString declared;
    // Everything after the first space becomes the declaration, including any constraint. For
    // example, ("Pris", "tmsperiod") matches "TmSPeriod CHAR (8) NOT NULL" and gives "CHAR (8) NOT
    // NULL".
    if (const TableLayout *layout = FindTableLayout(Table))
        for (const QString &item : layout->Columns.split(QLatin1Char(',')))
            if (item.trimmed().section(QLatin1Char(' '), 0, 0).compare(Column, Qt::CaseInsensitive)
                == 0)
                declared = item.trimmed().section(QLatin1Char(' '), 1);
    // Checked after the layout, so an added column's type wins over a layout declaration of the
    // same name. ("HusGrupp", "LpLockFrom") is found only here, as "TEXT(8)".
    for (const AddedColumn &added : UpgradeAddedColumns())
        if (Table.compare(QLatin1String(added.Table), Qt::CaseInsensitive) == 0
            && Column.compare(QLatin1String(added.Name), Qt::CaseInsensitive) == 0)
            declared = QString::fromLatin1(added.Type);
    // Stays 0 unless FieldTypeFromDeclaration reads a width from the declaration.
    int width = 0;
    // Only text columns carry a rule; numbers, bits, counters and memos return the empty rule.
    if (FieldTypeFromDeclaration(declared, &width) != FieldType::String)
        return {};
    // The rule is made from the column name as the caller passed it, with the width read from its
    // declaration.
    return TextColumnRuleOf(Column, width);
}

const std::vector<SearchIndexLayout> &PlanSearchIndexes()
{
    // The LP export and import and the batches' house texts find a batch
    // by its planning number; a new batch's number and the database's check
    // that no batch of its crop has it already find the crop's batches by
    // their numbers.
    static const std::vector<SearchIndexLayout> indexes = {
        {"IndexRnum_Omg", "Omg", "Rnum"},
        {"IndexOmgNr_Omg", "Omg", "HGrupp, IDK, OmgNr"},
    };
    // Returned by reference, built once like the other lists.
    return indexes;
}

const std::vector<CodeKeyLayout> &PlanCodeKeys()
{
    // Batches, templates and lanes name their houses by code.
    static const std::vector<CodeKeyLayout> keys = {
        {"Hus", "ID", "husens kod", "the houses' code"},
    };
    // Returned by reference, built once like the other lists.
    return keys;
}

// The search indexes defined on Table, as copies in list order; a table with none gets an empty
// list. Omg gets both.
std::vector<SearchIndexLayout> SearchIndexesOf(const QString &table)
{
    std::vector<SearchIndexLayout> out;
    for (const SearchIndexLayout &index : PlanSearchIndexes())
        if (table.compare(QLatin1String(index.Table), Qt::CaseInsensitive) == 0)
            out.push_back(index);
    return out;
}

// Creates each listed search index whose table exists and which the database does not already
// hold, and returns how many it created. A second call on the same plan creates nothing and
// returns 0.
int AddSearchIndexes(Connection &conn)
{
    // Counts only the indexes created by this call.
    int made = 0;
    for (const SearchIndexLayout &index : PlanSearchIndexes()) {
        const QString name = QString::fromLatin1(index.Name);
        // The name is compared with NOCASE because SQLite treats index names without regard to
        // case; an index of the same name in other letters would make CREATE INDEX fail.
        const bool there = conn.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM "
                                                          "sqlite_master WHERE type = 'index' "
                                                          "AND name = ? COLLATE NOCASE)"),
                                           {name})
                               .toBool();
        // A plan without the table is left as it is, since CREATE INDEX on a missing table would
        // fail; MissingPlanSchema reports that table instead.
        if (there || !conn.tableExists(QString::fromLatin1(index.Table)))
            continue;
        // The name, table and column list are spliced in unquoted, straight from the fixed list.
        // The column text "HGrupp, IDK, OmgNr" enters the statement exactly as written.
        conn.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                         .arg(name, QLatin1String(index.Table), QLatin1String(index.Columns)));
        ++made;
    }
    return made;
}

// Names what the plan lacks of its layout: a missing table by its name alone, and a missing column
// as "Table.Column". The list is empty when nothing is missing.
QStringList MissingPlanSchema(Connection &conn)
{
    QStringList missing;
    // Reports in layout order; within a table, layout columns come before added ones.
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        // The columns of a missing table are not listed, so a plan without HusGrupp yields just
        // "HusGrupp".
        if (!conn.tableExists(name)) {
            missing << name;
            continue;
        }
        // The wanted names are the first word of each declaration; "Recnum COUNTER" gives
        // "Recnum".
        QStringList wanted;
        for (const QString &column : table.Columns.split(',', Qt::SkipEmptyParts))
            wanted << column.trimmed().section(' ', 0, 0);
        // The upgrade's added columns are wanted too, so a plan from before the upgrade lists, for
        // example, "Omg.MarvoBrickor".
        for (const AddedColumn &added : UpgradeAddedColumns())
            if (name == QLatin1String(added.Table))
                wanted << QString::fromLatin1(added.Name);
        // The present names are copied into a QStringList so that contains() can compare them
        // ignoring case.
        QStringList present;
        for (const QString &column : conn.tableColumns(name))
            present << column;
        // Only absent columns are reported; columns the plan has beyond its layout are not.
        for (const QString &column : wanted)
            if (!present.contains(column, Qt::CaseInsensitive))
                missing << name + '.' + column;
    }
    // The list is empty when every table and column is there.
    return missing;
}

} // namespace brumeo
