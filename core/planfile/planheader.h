#pragma once

// The plan header: one record of exactly 5544 bytes holding every per-plan
// setting that does not live in the plan database, the counters of the
// in-memory tables, the calculation headings and a few calculation results.
// The header file (".teu") is one copy of this record, written byte for
// byte (a longer file, padded by another program, has its first record
// read and rewritten, and keeps what follows it), so the layout below is a
// file format: every offset, width and padding byte is checked at compile
// time. Padding and reserved bytes carry no meaning; they keep whatever
// the file held.

#include "core/planfile/recordfields.h"
#include "platform/text/shortstring.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace brumeo {

class Connection;

inline constexpr int kGndSize = 5544;
inline constexpr char kPlanVersion[] = "3.20";

// Counter of one in-memory table.
struct GNTyp {
    std::uint16_t N; // rows in use (rows + 1 for the two price-row tables)
    std::uint16_t L;
    std::uint16_t First;
    std::uint16_t Last; // highest running number, for batches
    std::uint16_t Stat;
};

struct MaskinTyp {
    ShortString<3> kod;
    char16_t typ;
    ShortString<16> bet;
    std::uint8_t pad23;
    double timkost; // hourly cost
    double timmar;  // hours
};

// Elements of GndType::GN.
enum GNIndex : int {
    kGNTimeAxis = 0,
    kGNBudgetMonths = 2,
    kGNClimate = 3,
    kGNHouses = 4,
    kGNProducts = 5,
    kGNEAPrisRows = 6,
    kGNPriceRows = 7,
    kGNWorkRows = 8,
    kGNBatchRows = 10,
    kGNCrops = 11,
    kGNBatches = 12,
    kGNCropBatchIndex = 13,
    kGNProcPriceRows = 14,
};

// Bits of GndType::CalcFlags.
enum CalcFlagBit : std::uint8_t {
    kCalcRun = 1,            // a calculation has run on the plan
    kAreaPlanDone = 3,       // the area planning is complete
    kCalcOnAreaPlan = 6,     // a calculation ran on a complete area plan
    kBudgetMatrixDue = 7,    // budget stage 1 out of date
    kBudgetVatDue = 8,       // budget stage 2 out of date
    kBudgetLiquidityDue = 9, // budget stage 3 out of date
};

inline constexpr std::uint16_t kNewPlanCalcFlags = 904; // bits 3, 7, 8, 9

struct GndType {
    ShortString<8> Version;                     // 0    "3.20"
    ShortString<40> Foretagsnamn;               // 9    firm name
    IndexedArray<ShortString<16>, 1, 5> Stamps; // 50   [2]: time of the last budget calculation
    SetOf<15> CalcFlags;                        // 135  status bits
    SetOf<255> ResSet1;                         // 137
    bool ResB1;                                 // 169
    bool ResB2;                                 // 170
    bool ResB3;                                 // 171
    bool WholeMonths;                           // 172  plan starts and ends on whole months
    bool Linjar;                       // 173  planning model: true "Linjär", false "Cirkulär"
    std::uint8_t pad174[2];            // 174
    std::int32_t AxisFirst;            // 176  period codes
    std::int32_t AxisLast;             // 180
    std::int32_t PlanStart;            // 184  first planning period
    std::int32_t EarliestStart;        // 188
    std::int32_t TomYtaFrom;           // 192  fuel for empty areas from
    std::int32_t ResI1;                // 196
    std::int32_t ResI2;                // 200
    std::uint16_t PlanLength;          // 204  periods in the plan
    std::uint16_t ScreenPeriods;       // 206  at most 405
    std::uint16_t MaxKulturLangd;      // 208  at most 320
    std::uint8_t XSkala;               // 210  pixels per period in area charts
    std::uint8_t pad211;               // 211
    IndexedArray<GNTyp, 0, 14> GN;     // 212  table counters (GNIndex)
    ShortString<8> Bransletyp;         // 362  fuel type
    ShortString<4> Bransleenhet;       // 371  fuel unit
    double Energiinnehall;             // 376
    double Verkningsgrad;              // 384  heating efficiency, %
    std::uint8_t reserved392[40];      // 392
    double MedelVarmefaktor;           // 432  W/m²/°C
    double ResR1;                      // 440
    double BruttoNettoKvot;            // 448
    double TotNettoYta;                // 456
    double TotBruttoYta;               // 464
    double CO2Innehall;                // 472
    double CO2Energiinnehall;          // 480
    double CO2Upptag;                  // 488  g/m²/hour
    double Luftbyten;                  // 496  air changes per hour
    double Luftvolym;                  // 504  m³ per m²
    IndexedArray<double, 0, 4> TBKrav; // 512  required contribution margin per kind
    double NormBelaggning;             // 552  days per year
    double Ranta;                      // 560  %
    double RantaLikvida;               // 568  %
    double RantaSkulder;               // 576  %
    ShortString<8> CO2Kalla;           // 584
    ShortString<4> CO2Enhet;           // 593
    std::uint16_t Belysningseffekt;    // 598  W/m²
    std::uint16_t VarmeandelBelysning; // 600  %
    std::uint8_t pad602[6];            // 602
    IndexedArray<double, 1, 6> ResR2;  // 608
    SetOf<15> ResSet2;                 // 656
    std::uint8_t pad658[6];            // 658
    double ResR8;                      // 664
    double Longitud;                   // 672  degrees
    std::int32_t BudStart;             // 680  period code
    std::int32_t BudEnd;               // 684  period code
    std::int32_t PlanStartMonth;       // 688  month code
    std::uint16_t BudPerioder;         // 692
    std::uint16_t ResW1;               // 694
    std::uint16_t MomsPeriod;          // 696  months
    std::uint8_t pad698[6];            // 698
    double IngLikvida;                 // 704
    double ASkattesats;                // 712  %
    std::uint8_t reserved720[16];      // 720
    double SocialaKostnader;           // 736  % of wages
    std::uint8_t reserved744[40];      // 744
    double ResR9;                      // 784
    double BudSumma1;                  // 792
    double MantelBotten;               // 800  shell area / floor area
    double Korrigeringsfaktor;         // 808
    double Vavbesparing;               // 816  %
    double Latitud;                    // 824  degrees
    std::int32_t Produktionstyp;       // 832  0..7
    std::int32_t ResI3;                // 836
    std::uint8_t reserved840[12];      // 840
    std::uint8_t RanteManader;         // 852  months between interest payments
    std::uint8_t RanteManad;           // 853  month of the interest payment
    std::uint8_t pad854[2];            // 854
    IndexedArray<double, 1, 3> ResR10; // 856
    double SumIngLager;                // 880
    double SumUtgLager;                // 888
    IndexedArray<ShortString<28>, 1, 33> KalkRubRad;  // 896  calculation headings
    IndexedArray<ShortString<28>, 1, 33> KalkRubNamn; // 1853
    IndexedArray<ShortString<8>, 1, 33> KalkRubKonto; // 2810
    IndexedArray<ShortString<10>, 1, 33> KalkRubDel1; // 3107
    IndexedArray<ShortString<10>, 1, 33> KalkRubDel2; // 3470
    IndexedArray<bool, 1, 33> KalkRubAlltid;          // 3833
    IndexedArray<bool, 1, 33> KalkRubOmFinns;         // 3866
    IndexedArray<bool, 1, 33> KalkRubISumma;          // 3899
    ShortString<8> KontoSkatt;                        // 3932 budget accounts
    ShortString<8> KontoSociala;                      // 3941
    ShortString<8> KontoUtgMoms;                      // 3950
    ShortString<8> KontoIngMoms;                      // 3959
    ShortString<8> KontoMomsRed;                      // 3968
    ShortString<8> KontoRanta;                        // 3977
    std::uint8_t reserved3986[78];                    // 3986
    IndexedArray<double, 1, 13> BudSummor;            // 4064
    ShortString<3> Valuta;                            // 4168 currency sign
    std::int32_t ComparisonDays;                      // 4172 area-time unit: 1, 7 or 365
    double SumAntal;                                  // 4176
    double BudSumma2;                                 // 4184
    double BudSumma3;                                 // 4192
    SetOf<47> UtskriftFlags;                          // 4200 per printout number
    SetOf<47> ResSet3;                                // 4206
    std::uint8_t MaxFlytt;                            // 4212 maximum moves of a batch
    std::uint8_t pad4213;                             // 4213
    GNTyp GNOdl;                                      // 4214 growing templates
    GNTyp GNRes;                                      // 4224
    GNTyp GNOdlRad;                                   // 4234 growing-template rows
    std::uint8_t MallTyp;                             // 4244 template use, 0..4
    std::uint8_t pad4245;                             // 4245
    std::uint16_t PeriodsPerYear;                     // 4246 12, 53 or 366; 0 = old plan
    IndexedArray<MaskinTyp, 1, 5> Maskiner;           // 4248
    IndexedArray<ShortString<28>, 1, 5> ResStr;       // 4448
    ShortString<8> OldTemperaturfil;                  // 4593
    ShortString<3> LastHusGrupp;                      // 4602
    std::uint8_t pad4606[2];                          // 4606
    IndexedArray<double, 0, 5> Straffpris;            // 4608 LP penalty per area type
    IndexedArray<bool, 0, 9> LPVal;                   // 4656 LP options
    ShortString<80> BildMapp;                         // 4666 picture folder
    std::uint8_t BildSkala;                           // 4747 0 = 1:1 .. 3 = 1:8
    bool BudAckumulerad;                              // 4748
    bool ResBudOanvanda;                              // 4749
    bool LikvBudOanvanda;                             // 4750
    bool LPKvadratisk;                                // 4751
    bool Linjeproduktion;                             // 4752 house groups are lanes
    bool LPForsaljning;                               // 4753
    bool LPArbete;                                    // 4754
    std::uint8_t reserved4755[7];                     // 4755
    ShortString<4> AktHusGrupp;                       // 4762 current house group, "0" = all
    std::uint8_t reserved4767[203];                   // 4767
    ShortString<20> TidKnapp1;                        // 4970
    ShortString<10> TidKnapp2;                        // 4991
    ShortString<20> Temperaturfil;                    // 5002 climate file of the plan
    IndexedArray<std::uint8_t, 1, 521> Reserv;        // 5023
};

// The record's bytes are its memory image on a little-endian machine.
static_assert(std::endian::native == std::endian::little);
static_assert(std::is_standard_layout_v<GndType> && std::is_trivially_copyable_v<GndType>);
static_assert(sizeof(GNTyp) == 10 && sizeof(MaskinTyp) == 40);
static_assert(offsetof(MaskinTyp, typ) == 4 && offsetof(MaskinTyp, bet) == 6
              && offsetof(MaskinTyp, timkost) == 24 && offsetof(MaskinTyp, timmar) == 32);
static_assert(sizeof(GndType) == kGndSize);
#define BRUMEO_GND_AT(field, offset) static_assert(offsetof(GndType, field) == (offset), #field)
BRUMEO_GND_AT(Version, 0);
BRUMEO_GND_AT(Foretagsnamn, 9);
BRUMEO_GND_AT(Stamps, 50);
BRUMEO_GND_AT(CalcFlags, 135);
BRUMEO_GND_AT(ResSet1, 137);
BRUMEO_GND_AT(ResB1, 169);
BRUMEO_GND_AT(ResB2, 170);
BRUMEO_GND_AT(ResB3, 171);
BRUMEO_GND_AT(WholeMonths, 172);
BRUMEO_GND_AT(Linjar, 173);
BRUMEO_GND_AT(AxisFirst, 176);
BRUMEO_GND_AT(AxisLast, 180);
BRUMEO_GND_AT(PlanStart, 184);
BRUMEO_GND_AT(EarliestStart, 188);
BRUMEO_GND_AT(TomYtaFrom, 192);
BRUMEO_GND_AT(ResI1, 196);
BRUMEO_GND_AT(ResI2, 200);
BRUMEO_GND_AT(PlanLength, 204);
BRUMEO_GND_AT(ScreenPeriods, 206);
BRUMEO_GND_AT(MaxKulturLangd, 208);
BRUMEO_GND_AT(XSkala, 210);
BRUMEO_GND_AT(GN, 212);
BRUMEO_GND_AT(Bransletyp, 362);
BRUMEO_GND_AT(Bransleenhet, 371);
BRUMEO_GND_AT(Energiinnehall, 376);
BRUMEO_GND_AT(Verkningsgrad, 384);
BRUMEO_GND_AT(reserved392, 392);
BRUMEO_GND_AT(MedelVarmefaktor, 432);
BRUMEO_GND_AT(ResR1, 440);
BRUMEO_GND_AT(BruttoNettoKvot, 448);
BRUMEO_GND_AT(TotNettoYta, 456);
BRUMEO_GND_AT(TotBruttoYta, 464);
BRUMEO_GND_AT(CO2Innehall, 472);
BRUMEO_GND_AT(CO2Energiinnehall, 480);
BRUMEO_GND_AT(CO2Upptag, 488);
BRUMEO_GND_AT(Luftbyten, 496);
BRUMEO_GND_AT(Luftvolym, 504);
BRUMEO_GND_AT(TBKrav, 512);
BRUMEO_GND_AT(NormBelaggning, 552);
BRUMEO_GND_AT(Ranta, 560);
BRUMEO_GND_AT(RantaLikvida, 568);
BRUMEO_GND_AT(RantaSkulder, 576);
BRUMEO_GND_AT(CO2Kalla, 584);
BRUMEO_GND_AT(CO2Enhet, 593);
BRUMEO_GND_AT(Belysningseffekt, 598);
BRUMEO_GND_AT(VarmeandelBelysning, 600);
BRUMEO_GND_AT(ResR2, 608);
BRUMEO_GND_AT(ResSet2, 656);
BRUMEO_GND_AT(ResR8, 664);
BRUMEO_GND_AT(Longitud, 672);
BRUMEO_GND_AT(BudStart, 680);
BRUMEO_GND_AT(BudEnd, 684);
BRUMEO_GND_AT(PlanStartMonth, 688);
BRUMEO_GND_AT(BudPerioder, 692);
BRUMEO_GND_AT(ResW1, 694);
BRUMEO_GND_AT(MomsPeriod, 696);
BRUMEO_GND_AT(IngLikvida, 704);
BRUMEO_GND_AT(ASkattesats, 712);
BRUMEO_GND_AT(reserved720, 720);
BRUMEO_GND_AT(SocialaKostnader, 736);
BRUMEO_GND_AT(reserved744, 744);
BRUMEO_GND_AT(ResR9, 784);
BRUMEO_GND_AT(BudSumma1, 792);
BRUMEO_GND_AT(MantelBotten, 800);
BRUMEO_GND_AT(Korrigeringsfaktor, 808);
BRUMEO_GND_AT(Vavbesparing, 816);
BRUMEO_GND_AT(Latitud, 824);
BRUMEO_GND_AT(Produktionstyp, 832);
BRUMEO_GND_AT(ResI3, 836);
BRUMEO_GND_AT(reserved840, 840);
BRUMEO_GND_AT(RanteManader, 852);
BRUMEO_GND_AT(RanteManad, 853);
BRUMEO_GND_AT(ResR10, 856);
BRUMEO_GND_AT(SumIngLager, 880);
BRUMEO_GND_AT(SumUtgLager, 888);
BRUMEO_GND_AT(KalkRubRad, 896);
BRUMEO_GND_AT(KalkRubNamn, 1853);
BRUMEO_GND_AT(KalkRubKonto, 2810);
BRUMEO_GND_AT(KalkRubDel1, 3107);
BRUMEO_GND_AT(KalkRubDel2, 3470);
BRUMEO_GND_AT(KalkRubAlltid, 3833);
BRUMEO_GND_AT(KalkRubOmFinns, 3866);
BRUMEO_GND_AT(KalkRubISumma, 3899);
BRUMEO_GND_AT(KontoSkatt, 3932);
BRUMEO_GND_AT(KontoSociala, 3941);
BRUMEO_GND_AT(KontoUtgMoms, 3950);
BRUMEO_GND_AT(KontoIngMoms, 3959);
BRUMEO_GND_AT(KontoMomsRed, 3968);
BRUMEO_GND_AT(KontoRanta, 3977);
BRUMEO_GND_AT(reserved3986, 3986);
BRUMEO_GND_AT(BudSummor, 4064);
BRUMEO_GND_AT(Valuta, 4168);
BRUMEO_GND_AT(ComparisonDays, 4172);
BRUMEO_GND_AT(SumAntal, 4176);
BRUMEO_GND_AT(BudSumma2, 4184);
BRUMEO_GND_AT(BudSumma3, 4192);
BRUMEO_GND_AT(UtskriftFlags, 4200);
BRUMEO_GND_AT(ResSet3, 4206);
BRUMEO_GND_AT(MaxFlytt, 4212);
BRUMEO_GND_AT(GNOdl, 4214);
BRUMEO_GND_AT(GNRes, 4224);
BRUMEO_GND_AT(GNOdlRad, 4234);
BRUMEO_GND_AT(MallTyp, 4244);
BRUMEO_GND_AT(PeriodsPerYear, 4246);
BRUMEO_GND_AT(Maskiner, 4248);
BRUMEO_GND_AT(ResStr, 4448);
BRUMEO_GND_AT(OldTemperaturfil, 4593);
BRUMEO_GND_AT(LastHusGrupp, 4602);
BRUMEO_GND_AT(Straffpris, 4608);
BRUMEO_GND_AT(LPVal, 4656);
BRUMEO_GND_AT(BildMapp, 4666);
BRUMEO_GND_AT(BildSkala, 4747);
BRUMEO_GND_AT(BudAckumulerad, 4748);
BRUMEO_GND_AT(ResBudOanvanda, 4749);
BRUMEO_GND_AT(LikvBudOanvanda, 4750);
BRUMEO_GND_AT(LPKvadratisk, 4751);
BRUMEO_GND_AT(Linjeproduktion, 4752);
BRUMEO_GND_AT(LPForsaljning, 4753);
BRUMEO_GND_AT(LPArbete, 4754);
BRUMEO_GND_AT(reserved4755, 4755);
BRUMEO_GND_AT(AktHusGrupp, 4762);
BRUMEO_GND_AT(reserved4767, 4767);
BRUMEO_GND_AT(TidKnapp1, 4970);
BRUMEO_GND_AT(TidKnapp2, 4991);
BRUMEO_GND_AT(Temperaturfil, 5002);
BRUMEO_GND_AT(Reserv, 5023);
#undef BRUMEO_GND_AT

// The header of the open plan; all zero when the program starts. Closing a
// plan does not clear it.
extern GndType Gnd;

// Path of the open plan's header file; empty while no plan is open.
extern QString PlanFile;

// The word for the plan's area-time unit: "dygn", "vecka", "år" or "???".
extern QString ComparisonUnit;

// Reads Gnd from PlanFile, derives ComparisonUnit (exact rule) and completes
// an old header: no house group is group "0", and a header without periods
// per year takes them from its older climate file (ReadClimatePtt in the
// program folder StartDir). Throws FileError naming
// the file when it is missing, unreadable, shorter than one record, or its
// first record holds what no plan header holds (PlanHeaderProblem,
// WholePlanHeaderProblem); Gnd is then
// unchanged.
void ReadPlanHeader();

// Whether the header is of a plan made by an earlier version (a version
// other than exactly "3.20"), whose database needs the upgrade.
bool IsOlderPlan(const GndType &g);

// Writes Gnd as the first record of PlanFile (what a longer file holds
// after it stays): to a side file beside it, which then replaces the header
// by a rename. A missing file is created; on
// failure the old file is left as it was. A header the reader would refuse
// (PlanHeaderProblem) is not written. While the plan's database is open
// (MastData) the write is a change of both plan files: the database notes
// the header it was written with (NoteHeaderOfDatabase), in a transaction
// of its own or, inside a transaction already open, with that
// transaction's commit (nothing is written when it rolls back). Throws
// FileError (or DbError when the database cannot note it).
void WritePlanHeader();

// A setting a window has taken (its field left and checked, its box
// clicked): Change sets it in Gnd, and Gnd is written at once, so that a
// command that reads the header again meanwhile reads what the window shows,
// and every command uses it. When the header cannot be written, Gnd is put
// back as it was and the error reaches the caller (FileError): the window
// then keeps the entry as not taken. Without an open plan (PlanFile empty)
// only Gnd changes.
void StoreHeaderSetting(const std::function<void()> &Change);

// A change that writes both plan files, so that they never disagree:
// Change runs inside a transaction of Conn; Gnd is written whole to a side
// file beside the header before the transaction commits (the database
// notes it), and replaces the header once the transaction has committed.
// When Change fails or the header cannot be written (or holds what the
// reader refuses), the database is rolled back and Gnd restored; when the
// header cannot be put in place after the commit, the database is put back
// as it was before the change and Gnd restored. The error reaches the
// caller either way. A program killed between the commit and the rename
// leaves the new header beside the old one: the next open puts it in place
// (SettleKilledPlanWrites). Inside an open transaction of Conn (part of a
// larger change) the header is written with the commit of that transaction.
void ChangeDatabaseAndHeader(Connection &Conn, const std::function<void()> &Change);
// Settles what a program killed while it wrote the plan's files left beside
// them (platform/files/sidefile.h), before the plan is opened: a header
// that the database notes, written for a change that committed, takes the
// header's place; every other side file that no running program owns is
// removed.
void SettleKilledPlanWrites(const QString &HeaderPath, const QString &DbPath);
// Runs between the commit of such a change and the write of its header,
// when set: tests take the state a kill there would leave. Unset in the
// program.
extern std::function<void()> BetweenCommitAndHeader;

// The database of a plan notes the header it was last written with: a
// checksum of the record in its user version, its application id saying
// that it does. Inside a transaction of Conn when one is open; nothing is
// written when the database notes that record already.
void NoteHeaderOfDatabase(Connection &Conn, const QByteArray &Record);
// Empty when the header file HeaderPath is the one its database DbPath was
// last written with, or the database notes none (a plan of an earlier
// version) or cannot be read (the check of the database says why);
// otherwise that the header does not belong to the database, naming both.
// Only reads.
QString HeaderOfAnotherDatabase(const QString &HeaderPath, const QString &DbPath);

// The six system accounts of the budget that a new plan names, as the
// installed chart of accounts holds them: employees' taxes 7299, social
// costs 7510, output VAT 2611, input VAT 2641, VAT settlement 2650,
// interest 8413.
void SetNewPlanSystemAccounts(GndType &g);

// Fills Gnd with the values of a new plan, partly from GlobSettings, and
// reads the calculation headings (ReadKalkRub in StartDir). Fields a new plan does not set (among
// them Linjeproduktion, Latitud, WholeMonths, AxisFirst/AxisLast) keep their values. ComparisonUnit
// follows the threshold rule.
void InitGnd();

// Status bits 0..15 of Gnd.CalcFlags; a bit above 15 is never set, and
// setting or clearing it does nothing.
bool IsCalcFlag(std::uint8_t bit);
void SetCalcFlag(std::uint8_t bit);
void ClearCalcFlag(std::uint8_t bit);
// What a change of plan quantities or batches makes stale: the area
// planning is no longer complete and the budget must be recomputed. Called
// inside ChangeDatabaseAndHeader, so that the header is written with the
// database.
void MarkPlanQuantitiesChanged();

// The unit word of an area-time unit in days: exactly 1, 7 or 365 give
// "dygn", "vecka" or "år", anything else "???" (the rule after reading).
QString ComparisonUnitExact(std::int32_t days);
// The rule of a new plan: below 3 "dygn", below 15 "vecka", otherwise "år".
QString ComparisonUnitByThreshold(std::int32_t days);

// The record and its file bytes, both ways. Decoding needs at least
// kGndSize bytes and uses the first kGndSize; Boolean bytes other than 0
// read as true.
bool DecodePlanHeader(const QByteArray &bytes, GndType &out);
QByteArray EncodePlanHeader(const GndType &gnd);

// Empty when the record can be a plan header; otherwise which field holds
// what and why no plan holds it: a text longer than its field or with
// characters outside Windows-1252 text, a version the program does not
// know, a number that is not finite or outside its range, a table counter
// above what the plan's tables hold.
QString PlanHeaderProblem(const GndType &gnd);
// Empty when the record, each field of which a header may hold, can be the
// header of a plan as a whole; otherwise why not: no version (a record of
// zeros, as a crash can leave) or a plan of no periods.
QString WholePlanHeaderProblem(const GndType &gnd);

// The status bits the plan header file holds, while Gnd is the header of
// the open plan's file (PlanFile): read from it by ReadPlanHeader, or
// written to it since (by WritePlanHeader, or by WritePlanHeaderFile of
// Gnd), since the plan's database was opened. None otherwise (a plan being
// opened, before its header is read).
std::optional<SetOf<15>> StoredCalcFlags();
// The same of the count of the current house group's batches
// (GN[kGNBatches].N).
std::optional<int> StoredBatchCount();

// The file routines behind ReadPlanHeader and WritePlanHeader, on any path.
GndType ReadPlanHeaderFile(const QString &path);
void WritePlanHeaderFile(const QString &path, const GndType &gnd);

} // namespace brumeo
