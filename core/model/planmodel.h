#pragma once

// The open plan in memory: fixed-capacity tables and records that the plan
// loader fills from the plan database and that the calculations and
// printouts read instead of querying the database row by row.
//
// Rules that hold for every table here:
// - Indices are 1-based unless a table says otherwise, and every table keeps
//   the index range its users count on (IndexedArray).
// - A table's counter says how much of it is in use. Loaders overwrite only
//   the entries they read: entries above the counter keep whatever an
//   earlier load left there, so readers go by the counter, never by the
//   content of the entries beyond it.
// - Texts are held without the blank padding of the database's fixed-width
//   columns and are cut to the capacity of their field when copied in. The
//   time points of the batch lists, batch rows and price rows, held for
//   every batch or price of the plan, are period codes that read as their
//   texts (core/time/codedperiod.h).
// - Everything starts zeroed and lives for the whole run; ResetPlanModel
//   zeroes it again (tests).
//
// The plan header Gnd (core/planfile/planheader.h) holds most counters (Gnd.GN); the
// time axis lives in core/time/timeaxis.h.

#include "core/planfile/recordfields.h"
#include "core/time/codedperiod.h"
#include "platform/memory/hugepagealigned.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brumeo {

// ---- Capacities -------------------------------------------------------------

inline constexpr int MaxHouses = 110;
inline constexpr int MaxProducts = 250;
inline constexpr int MaxEAPrisRows = 250;   // rows 1..250 (slot 0 unused)
inline constexpr int MaxProcPrisRows = 250; // rows 1..250 (slot 0 unused)
inline constexpr int MaxPriceRows = 1500;
inline constexpr int MaxRowNumber = 60; // work, batch and template rows by RadNr
inline constexpr int MaxLightingRows = 36;
inline constexpr int MaxSeasonIntervals = 40;
inline constexpr int MaxBatchEntries = 12001; // BatchList, LaneBatchList, CropList, BatchRowList
inline constexpr int MaxCropBatchIndex = 12000;
inline constexpr int MaxBatchSortEntries = 12000;
// From this batch on the name lists warn that the plan holds too many
// batches, and the crop forms refuse a further batch.
inline constexpr int BatchLimit = 12000;

// An index outside a table's range, a value outside its field's range, or a
// plan that does not fit the model: the operation that caused it stops and
// the message reaches the user.
class ModelError : public std::runtime_error {
public:
    explicit ModelError(const QString &message);
    const QString &message() const { return message_; }

private:
    QString message_;
};

// ---- House choice -------------------------------------------------------------

// House number (index in Houses) per house-choice slot 0..15; 0 = none.
using ValWeekNY = std::array<std::uint16_t, 16>;
// The set of house-choice slots in use.
using UsedHousesTyp = SetOf<15>;
// House-row text of each phase 1..6.
using HRType = IndexedArray<QString, 1, 6>;

// First and last house-choice slot of a phase.
struct PhaseSlotRange {
    std::uint8_t First = 0;
    std::uint8_t Last = 0;
};
using PhaseSlotsType = IndexedArray<PhaseSlotRange, 1, 6>;

// ---- Row types ------------------------------------------------------------------

// One house (table Hus).
struct HouseType {
    QString ID;          // 3
    QString Namn;        // 8
    double YtaN = 0;     // net area
    double GruppYta = 0; // net area the current house group may use
    double YtaB = 0;     // gross area
    double KVarde = 0;
    std::uint16_t Watt = 0;
    double TomTemp = 0;
    double CO2VaxtKons = 0;
    double Luftbyten = 0;
    double LuftVolym = 0;
    std::uint16_t Skala = 0;
    std::uint16_t GruppSkala = 0; // the house's scale in the current house group
    QString Arealtyp;             // 5
    std::int32_t RannAnt = 0;
    std::int32_t BrickorIBK = 0;
    double RorligSparProc = 0;
    double GyBy = 0;
};

// One work row of a crop (table ArbRad).
struct WorkRowType {
    QString HGrupp; // 4
    QString IDK;    // 16
    std::uint16_t RadNr = 0;
    std::uint16_t RefRad = 0;
    QString Mom; // 16
    std::int32_t MomTyp = 0;
    double Yta = 0, Nattemp = 0, Dagtemp = 0, Skord = 0, Ettor = 0, Timmar = 0, Passning = 0,
           SkPrest = 0, RutArb1 = 0, RutArb2 = 0, RutArb3 = 0, Maskin1 = 0, Svinn = 0, AktAntal = 0,
           Reserv2 = 0;
    QString ArealTyp; // 5
    std::uint16_t PPM = 0, BelW = 0, BelTim = 0, CO2Tim = 0;
    QString KostSats; // 12
};

// One lighting row of a crop (table Belysn); vecka 0 ends the crop's rows.
struct LightingRowType {
    QString HGrupp; // 4, not filled by the readers
    QString IDK;    // 16, not filled by the readers
    std::uint16_t vecka = 0;
    double tim1 = 0, tim2 = 0, tim3 = 0;
    double CO2tim1 = 0, CO2tim2 = 0, CO2tim3 = 0;
    std::uint16_t ppm1 = 0, ppm2 = 0, ppm3 = 0;
};

// One row of a batch (table OmgRad).
struct BatchRowType {
    std::uint16_t RadNr = 0;
    std::uint16_t RefRad = 0;
    std::uint16_t OmgNr = 0;
    CodedPeriod TmSTPkt; // 8, the row's time point
    double USkord = 0;
};

// The rows of one listed batch by row number 1..MaxRowNumber. Only the rows
// up to the highest one set are held (a batch has its crop's few rows, not
// MaxRowNumber): a row not held reads as an empty row. The loader reads the
// rows of every batch into one block that the batches share, each its own
// run of it; a batch whose row is set takes its rows out of the block first,
// so batches never see each other's changes.
class BatchRowSlots {
public:
    // The loader's block of every batch's rows starts on a huge page.
    using Block = std::vector<BatchRowType, HugePageAligned<BatchRowType>>;

    const BatchRowType &operator[](int r) const;
    // The row numbered r, held from now on (with empty rows before it).
    BatchRowType &Slot(int r);
    void clear();
    // Rows 1..Size are the Size rows of Rows from First on.
    void Share(std::shared_ptr<const Block> Rows, std::size_t First, int Size);

private:
    std::shared_ptr<const Block> shared_;
    std::size_t first_ = 0;
    int size_ = 0;
    Block own_; // the rows once one is set (shared_ is then empty)
};

// The rows of one listed batch, by row number.
struct BatchRowListType {
    std::int32_t Rnum = 0;
    QString ID; // 12
    BatchRowSlots Rows;
};

// One row of a growing template (table OdlRad): 40 season intervals.
struct TemplateRowType {
    std::uint16_t RadNr = 0;
    std::uint16_t RefRad = 0;
    std::uint16_t OmgNr = 0;
    IndexedArray<std::uint16_t, 1, MaxSeasonIntervals> Frm{}; // first season number
    IndexedArray<std::uint16_t, 1, MaxSeasonIntervals> Tom{}; // last season number
    IndexedArray<std::uint16_t, 1, MaxSeasonIntervals> Vec{}; // length in periods
};

// One batch of a batch name list (table Omg).
struct BatchListType {
    std::int32_t Recnum = 0; // the row's counter (what its batch rows refer to)
    std::int32_t Rnum = 0;
    QString HGrupp; // 4, the batch's house group
    QString ID;     // 12
    QString IDK;    // 16
    QString IDP;    // 8
    double Antal = 0;
    double Utfall = 0;
    CodedPeriod TmSUtv0, TmSUtv9, TmSStart, TmSSlut;
    CodedPeriod TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5;
    ValWeekNY HVal{};
    UsedHousesTyp Till{};
    std::uint8_t Status = 0; // batch time class 1..5
};

// One crop of the crop name list (table Klt).
struct CropListType {
    std::int32_t Rnum = 0;
    QString HGrupp;           // 4, the crop's house group (with IDK its key)
    QString IDK;              // 16
    QString Namn;             // 40
    std::uint16_t ListNr = 0; // the entry's own index
    QChar ValdMark = u' ';    // "X" when the crop is chosen
    std::int32_t OmgAnt = 0;
};

// One product (table Produkter).
struct ProductListType {
    QString ProduktKod;  // 8
    QString ProduktNamn; // 40
    QChar ValdMark = u' ';
};

// One price row of a product (table Pris). Summa1 and Summa2 are work sums
// of the sales-production printouts.
struct PriceRowType {
    CodedPeriod TmSPeriod; // 8
    double Pris1 = 0, Pris2 = 0;
    double Summa1 = 0, Summa2 = 0;
    double PlanKval1 = 0, PlanKval2 = 0; // planned first- and second-quality production
    double ProdKval1 = 0, ProdKval2 = 0, MinSale = 0, MaxSale = 0;
    double SkordeArb = 0, PassArb = 0, StartArb = 0, KrukArb = 0, GlesArb = 0, ToppArb = 0,
           AnnatArb = 0;
    double SkordeArbR = 0, PassArbR = 0, StartArbR = 0, KrukArbR = 0, GlesArbR = 0, ToppArbR = 0,
           AnnatArbR = 0;
};

// One row of labour and energy prices (table EAPris), valid from TmSPeriod.
struct EAPrisRowType {
    QString TmSPeriod; // 8
    double Bransle = 0, El = 0, CO2Pris = 0, TraktorKost = 0, Karbete = 0, Parbete = 0,
           SpArbete1 = 0, SpArbete2 = 0, SpArbete3 = 0, SkArbete = 0;
};

// One row of area-dependent supply prices (table ProcPris).
struct ProcPrisRowType {
    QString TmSPeriod; // 8
    double Godsel = 0, CO2 = 0, Kemikal = 0, BioBek = 0, Retard = 0;
};

// The product whose price rows are in PriceRows.
struct PriceRowsProductType {
    QString ProduktKod;  // 8
    QString ProduktNamn; // 40
    QString Enhet;       // 8
    QString SkEnhet;     // 8
    std::int32_t StickLagerTid = 0;
    double MarketPenalty = 0;
};

// ---- Batch, crop and template records ---------------------------------------------

// One batch (a row of table Omg), in the table's column order.
struct OmgType {
    std::int32_t Recnum = 0; // the row's counter; its batch rows refer to it as OmgRnum
    std::int32_t RNum = 0;   // place in the plan's batch order (column Rnum)
    QString HGrupp;          // 4, not filled by the readers
    QString ID;              // 12
    QString IDK;             // 16
    QString IDP;             // 8
    std::uint16_t OmgNr = 0;
    std::uint16_t KNr = 0;
    QString TmSStart, TmSSlut; // 8
    QString TmSUtv0, TmSUtv9;  // 8: first and last time point including the rows
    std::uint16_t FPos = 0;
    std::uint8_t Status = 0;                                            // batch time class 1..5
    QString TmSBel1b, TmSBel1s, TmSBel2b, TmSBel2s, TmSBel3b, TmSBel3s; // 8
    QString TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5;                // 8, move points
    ValWeekNY HVal{};
    QString HValStr; // 64, the stored house choice (column HVal)
    QString HusVal0, HusVal1, HusVal2, HusVal3, HusVal4, HusVal5; // 20
    double ArealSummaPer = 0, IntaktExt = 0, NoSoldInPer = 0, NoSoldTotalt = 0;
    QString ModerMat; // 16
    std::uint8_t AntalSticklingar = 0;
    float ResSingle = 0;
    UsedHousesTyp Till{};
    QString TillStr; // 64, the stored slot set (column Till)
    std::uint16_t Prev = 0;
    std::uint16_t Next = 0; // column NextX
    double Antal = 0, Utfall = 0, UAntal = 0, UUtfall = 0, Plantor = 0, Royalty = 0, OmgDiv = 0,
           Pris1 = 0, Pris2 = 0, Proc1 = 0, Intakt = 0;
    double Arbete = 0, SkArbKost = 0 /* column ResR3 */, BransleKost = 0, Bransle2Kost = 0,
           BelysKost = 0, PlantKost = 0, RoyaltyKost = 0, KrukKost = 0, JordKost = 0,
           GodselKost = 0, CO2Kost = 0, KemikalKost = 0, RetardKost = 0, BioBekKost = 0,
           UppbindKost = 0, AnnatmatKost = 0, MaskinKost = 0, DrKapKost = 0, EtikettKost = 0,
           EmbKost = 0, PasKost = 0, FraktKost = 0, DivforsKost = 0,
           OmgforsKost = 0 /* column OmgspecKost */, ForsKost = 0;
    double TB = 0, NettoTB = 0, BruttoTB = 0, IngLager = 0, UtgLager = 0, ArealSummaN = 0,
           ArbetsSumma = 0, BransleSumma = 0, RelAvk = 0, BelysnKWh = 0, MarknMin = 0, MarknMax = 0;
    double LPAntal = 0, Reduced_cost = 0;
    double ArealSummaB = 0;
    QString PlantSats, RoyaltySats, OmgDivSats; // 12, not filled by the readers
    double StartAnt = 0, OrgAntal = 0;
    bool PrisOK = false, Changed = false, EgnaPlant = false, IntSell = false, ArealOk = false;
    std::int32_t UtvTid = 0, BkTid = 0; // set by the gross-margin engine
};

// One crop (a row of table Klt) with its lighting rows.
// The loader's read cache copies a crop, its lighting rows and its work rows
// member by member: by the columns of their tables (CropColumns,
// LightingColumns, WorkRowColumns) and the members it copies beside them
// (Lista, a lighting row's HGrupp and IDK, a work row's RadNr). A member
// added to any of the three is given a column there or copied beside them.
struct KltType {
    std::int32_t Recnum = 0, Rnum = 0; // not filled by the readers
    QString HGrupp;                    // 4, not filled by the readers
    QString ID;                        // 16, the crop code (column IDK)
    QString Namn;                      // 40
    QString Kod;                       // 10 (column MGKod)
    QString KrukTyp;                   // 7
    std::uint16_t SistaOmg = 0;
    std::int32_t Sista = 0;
    std::uint8_t KulturTyp = 0; // crop type 1..8
    bool ArealMinskn = false;
    QString RutRub1, Rutrub2, Rutrub3; // 16
    QString ArbTyp1, ArbTyp2, ArbTyp3; // 3
    QString Maskintyp;                 // 3
    std::uint16_t LastRef = 0;
    IndexedArray<LightingRowType, 1, MaxLightingRows> Belysning;
    double RelAvk = 0, SkArb = 0, Lon = 0, AntPerLada = 0;
    double Plantor = 0, Royalty = 0, Krukor = 0, Jord = 0, Godsel = 0, CO2 = 0, Kemikal = 0,
           Retard = 0, BioBek = 0, UppBind = 0, Material = 0, MaskinK = 0, Etikett = 0,
           Emballage = 0, Pasar = 0, Frakt = 0, Diverse = 0, Forsaljning = 0;
    QString PlantSats, RoyaltySats, KrukSats, JordSats, GodselSats, CO2Sats, KemikalSats,
        RetardSats, BioBekSats, UppbindSats, MaterialSats, MaskinKSats, EtikettSats, EmballageSats,
        PasarSats, FraktSats, ForsaljnSats, DiverseSats; // 12
    std::uint16_t LastL = 0;
    std::int32_t OmgAnt = 0;
    std::uint16_t SistaOdl = 0;
    std::int32_t Snabbast = 0, SommarOkn = 0, UtvStdAvik = 0;
    double StraffPris = 0, Reserv3 = 0;
    std::int32_t GodselProc = 0, CO2Proc = 0, KemikalProc = 0, BioBekProc = 0, RetardProc = 0;
    double AntPerBratt = 0, HalPerRanna = 0;
    QString HusID; // 3
    QString Lista; // 8, not filled by the readers
};

// One growing template (a row of table Odl). The lighting and move rows are
// row numbers as stored: a null QVariant when the column is Null.
struct OdlType {
    std::int32_t Recnum = 0; // its rows refer to it as OdlRnum
    QString HGrupp;          // 4
    QString IDK;             // 16
    QString IDP;             // 8
    std::uint16_t OmgNr = 0, KNr = 0;
    std::uint16_t Start = 0, Slut = 0; // start and end row, 0 when not given
    QVariant Bel1b, Bel1s, Bel2b, Bel2s, Bel3b, Bel3s;
    QVariant Del1, Del2, Del3, Del4, Del5;
    ValWeekNY HVal{};
    QString HValStr;                                              // 64
    QString HusVal0, HusVal1, HusVal2, HusVal3, HusVal4, HusVal5; // 20
    double Antal = 0, Utfall = 0, Plantor = 0, Royalty = 0, OmgDiv = 0, Proc1 = 0;
    bool EgnaPlant = false, IntSell = false, ArealOk = false;
    double MarknMin = 0, MarknMax = 0;
    std::int32_t ResI1 = 0, ResI2 = 0; // not filled by the readers
    QString Reserv;                    // 20, not filled by the readers
};

// One entry of the batch sort table: a work table that several commands
// fill with the batches they sort or list. Which fields a user fills is its
// own business (the renumbering fills Recnum and HGrupp, the work lists Rnum
// and IDP).
struct BatchSortEntry {
    std::uint16_t Nr = 0; // sequence number
    std::int32_t Recnum = 0;
    std::int32_t Rnum = 0;
    QString HGrupp; // 4
    QString ID;     // 12
    QString IDP;    // 8
    QString IDK;    // 16
};

// ---- Global tables and records ----------------------------------------------------

extern IndexedArray<HouseType, 1, MaxHouses> Houses;              // Gnd.GN[4].N
extern IndexedArray<ProductListType, 1, MaxProducts> ProductList; // Gnd.GN[5].N
extern IndexedArray<EAPrisRowType, 0, MaxEAPrisRows> EAPrisRows;  // Gnd.GN[6].N = rows + 1
// The price rows of one product, rows 1..Gnd.GN[7].N, read and written as
// an IndexedArray. The loader may hand them over as a source of its own
// (the rows it keeps of every product) rather than write them all: a row is
// then taken from the source when it is first read or written, so that a
// pass that changes product from batch to batch and looks up a few periods
// of each copies those few rows, not the product's whole list. Rows above
// the count keep whatever was in them, as the model's tables do.
class PriceRowTable {
public:
    using Rows = IndexedArray<PriceRowType, 1, MaxPriceRows>;
    // Where the rows come from: row K (1..the count handed over) into Row.
    class Source {
    public:
        virtual void Unpack(int K, PriceRowType &Row) const = 0;

    protected:
        ~Source() = default;
    };

    PriceRowType &operator[](int i) const
    {
        if (source_ && i <= size_ && taken_[static_cast<std::size_t>(i)] != generation_)
            Take(i);
        return rows_[i];
    }
    PriceRowType *begin() const
    {
        Settle();
        return rows_.begin();
    }
    PriceRowType *end() const { return begin() + Rows::size(); }

    // Rows 1..Size are From's from now on, each taken when first used;
    // From must stay until Settle (or another hand-over).
    void HandOver(const Source &From, int Size);
    // Every row handed over and not yet taken is taken now: for a source
    // that goes.
    void Settle() const;
    // The rows are written directly from now on (a source handed over
    // before is forgotten, its rows not taken).
    void Forget() { source_ = nullptr; }

private:
    void Take(int i) const;

    mutable Rows rows_;
    mutable const Source *source_ = nullptr;
    int size_ = 0;
    std::uint32_t generation_ = 0;
    mutable std::array<std::uint32_t, MaxPriceRows + 1> taken_{}; // generation of each row
};

extern PriceRowTable PriceRows;                                          // Gnd.GN[7].N
extern IndexedArray<WorkRowType, 1, MaxRowNumber> CurrentWorkRows;       // Gnd.GN[8].N
extern IndexedArray<BatchRowType, 1, MaxRowNumber> CurrentBatchRows;     // Gnd.GN[10].N
extern IndexedArray<std::uint16_t, 1, MaxCropBatchIndex> CropBatchIndex; // Gnd.GN[13].N
extern IndexedArray<ProcPrisRowType, 0, MaxProcPrisRows> ProcPrisRows;   // Gnd.GN[14].N = rows + 1
extern IndexedArray<TemplateRowType, 1, MaxRowNumber> CurrentTemplateRows; // Gnd.GNOdlRad.N

// A name list's table. A load writes its entries through Fill, which notes
// the highest entry written since the list was last forgotten: the entries
// above it have not been touched since, so forgetting the list touches no
// more of its table than loads have filled (in a fresh process, none of
// it).
template <class Entry> struct NameList : IndexedArray<Entry, 0, MaxBatchEntries> {
    Entry &Fill(int i)
    {
        if (i > filled)
            filled = i;
        return (*this)[i];
    }
    int filled = 0;
};

// Name lists: entries from 1, slot 0 unused. BatchList is in the plan's
// batch order: by Rnum, an Rnum that repeats by Recnum.
extern NameList<CropListType> CropList;       // CropCount
extern NameList<BatchListType> BatchList;     // BatchCount
extern NameList<BatchListType> LaneBatchList; // LaneBatchCount
// Entry i holds the batch rows of entry i of whichever of BatchList and
// LaneBatchList was built last.
extern NameList<BatchRowListType> BatchRowList;
extern int BatchCount;
extern int LaneBatchCount;
extern int CropCount;

extern OmgType CurrentBatch;
extern KltType CurrentCrop;
extern OdlType CurrentTemplate;
extern PriceRowsProductType PriceRowsProduct;
// TimeAxis index of Gnd.PlanStart, 0 when it is not on the axis.
extern int PlanStartIndex;

// Reload keys. A loader skips a reload while its key names what is loaded;
// windows that edit crops ("+-"), templates ("--"), batches ("-+") or prices
// (empty) reset the key to force the next reload.
extern QString KltCacheKey;   // crop code of CurrentCrop
extern QString OdlCacheKey;   // crop code of CurrentTemplate; empty when none was found
extern QString PriceCacheKey; // trimmed product code of PriceRows
extern QString OmgCacheKey;   // set after a batch post; nothing here reads it

extern IndexedArray<BatchSortEntry, 0, MaxBatchSortEntries> BatchSortTable;

// ---- Helpers ------------------------------------------------------------------------

// Text cut to Capacity characters.
QString CutText(const QString &Text, int Capacity);

// The entry of BatchList of batch Rnum (the first of an Rnum that repeats),
// found by the list's order; nullptr when the batch is not listed.
const BatchListType *ListedBatch(int Rnum);
// The entry of batch Rnum whose row is Recnum (lanes that number their
// batches each on its own share numbers); nullptr when it is not listed.
const BatchListType *ListedBatch(int Rnum, int Recnum);

// Empties the batch and crop name lists, and the batch rows of the first
// RowEntries entries, and zeroes their counts: what a closed plan leaves of
// them holds no memory. Every entry a load filled and every entry up to a
// list's count is emptied; the rest of each table is not touched.
void ForgetNameLists(int RowEntries);

// Zeroes every table, record, counter and cache key above and the time axis
// with its count (the state at program start). The rest of the plan header
// is not touched.
void ResetPlanModel();

} // namespace brumeo
