/*
 * Defines the plan model's global tables, name lists, current records and reload keys, plus the
 * few operations that do more than hold data. BatchRowSlots lets each listed batch read its rows
 * as a run of a block shared with other batches. The first write through Slot copies that run into
 * the batch's own storage. PriceRowTable takes price rows from a handed-over source only when each
 * is first used, and marks every row it takes with the current generation. ListedBatch relies on
 * BatchList's Rnum/Recnum order to search it, while ForgetNameLists and ResetPlanModel empty the
 * lists and tables again.
 */
#include "core/model/planmodel.h"

#include "core/time/timeaxis.h"
#include "platform/memory/fillahead.h"
#include "platform/memory/zeropages.h"

#include <algorithm>
#include <utility>

namespace brumeo {

ModelError::ModelError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{}

IndexedArray<HouseType, 1, MaxHouses> Houses;
IndexedArray<ProductListType, 1, MaxProducts> ProductList;
IndexedArray<EAPrisRowType, 0, MaxEAPrisRows> EAPrisRows;
PriceRowTable PriceRows;
IndexedArray<WorkRowType, 1, MaxRowNumber> CurrentWorkRows;
IndexedArray<BatchRowType, 1, MaxRowNumber> CurrentBatchRows;
IndexedArray<std::uint16_t, 1, MaxCropBatchIndex> CropBatchIndex{};
IndexedArray<ProcPrisRowType, 0, MaxProcPrisRows> ProcPrisRows;
IndexedArray<TemplateRowType, 1, MaxRowNumber> CurrentTemplateRows;

// The lists a load fills start on a huge page, so that all of each list
// but its last part can be backed by huge pages (fillahead.h).
constexpr std::size_t kListAlignment = kHugePageBytes;
NameList<CropListType> CropList;
alignas(kListAlignment) NameList<BatchListType> BatchList;
alignas(kListAlignment) NameList<BatchListType> LaneBatchList;
alignas(kListAlignment) NameList<BatchRowListType> BatchRowList;
int BatchCount = 0;
int LaneBatchCount = 0;
int CropCount = 0;

OmgType CurrentBatch;
KltType CurrentCrop;
OdlType CurrentTemplate;
PriceRowsProductType PriceRowsProduct;
int PlanStartIndex = 0;

QString KltCacheKey;
QString OdlCacheKey;
QString PriceCacheKey;
QString OmgCacheKey;

IndexedArray<BatchSortEntry, 0, MaxBatchSortEntries> BatchSortTable;

const BatchRowType &BatchRowSlots::operator[](int r) const
{
    Q_ASSERT(r >= 1 && r <= MaxRowNumber);
    static const BatchRowType kNone;
    // Only a debug build asserts on the range; otherwise a row past the held ones, e.g. r = 5 when
    // size_ is 3, reads as the shared empty row.
    if (r < 1 || r > size_)
        return kNone;
    const auto at = static_cast<std::size_t>(r - 1);
    return shared_ ? (*shared_)[first_ + at] : own_[at];
}

BatchRowType &BatchRowSlots::Slot(int r)
{
    Q_ASSERT(r >= 1 && r <= MaxRowNumber);
    // Copy-on-write: the batch's run of the shared block becomes its own before any write, so the
    // other batches sharing the block never see the change.
    if (shared_) {
        const auto first = shared_->begin() + static_cast<std::ptrdiff_t>(first_);
        own_.assign(first, first + size_);
        shared_.reset();
        first_ = 0;
    }
    // Growing to r fills the gap with empty rows: with size_ 3, Slot(5) holds five rows, rows 4
    // and 5 default.
    if (r > size_) {
        own_.resize(static_cast<std::size_t>(r));
        size_ = r;
    }
    return own_[static_cast<std::size_t>(r - 1)];
}

void BatchRowSlots::clear()
{
    shared_.reset();
    own_.clear();
    first_ = 0;
    size_ = 0;
}

void BatchRowSlots::Share(std::shared_ptr<const Block> Rows, std::size_t First, int Size)
{
    // Rows 1..Size map to Rows[First]..Rows[First + Size - 1]; any own rows held before are
    // dropped.
    own_.clear();
    shared_ = std::move(Rows);
    first_ = First;
    size_ = Size;
}

void PriceRowTable::HandOver(const Source &From, int Size)
{
    source_ = &From;
    size_ = std::clamp(Size, 0, MaxPriceRows);
    // A new generation makes every earlier taken_ mark stale, so each row is taken again from the
    // new source. After wrapping to 0, never-taken rows (mark 0) would count as taken, so the
    // marks are cleared and counting restarts at 1.
    if (++generation_ == 0) {
        // Every row was taken in some generation: none counts as taken now.
        taken_.fill(0);
        generation_ = 1;
    }
}

void PriceRowTable::Settle() const
{
    if (!source_)
        return;
    // Indexing each row takes the ones not yet taken; the source is cleared only afterwards, so
    // later reads go straight to rows_.
    for (int i = 1; i <= size_; ++i)
        (*this)[i];
    source_ = nullptr;
}

void PriceRowTable::Take(int i) const
{
    // Row i counts as taken in this generation, so later reads skip the unpack.
    taken_[static_cast<std::size_t>(i)] = generation_;
    source_->Unpack(i, rows_[i]);
}

QString CutText(const QString &Text, int Capacity)
{
    return Text.size() <= Capacity ? Text : Text.left(Capacity);
}

namespace {

template <class Table> void ResetTable(Table &table)
{
    for (auto &entry : table)
        entry = {};
}

} // namespace

const BatchListType *ListedBatch(int Rnum)
{
    const BatchListType *first = &BatchList[1];
    const BatchListType *last = first + std::clamp(BatchCount, 0, MaxBatchEntries);
    // lower_bound needs BatchList sorted by Rnum and gives the first entry of a repeated Rnum; the
    // clamp keeps a stale count inside the table.
    const BatchListType *at = std::lower_bound(
        first, last, Rnum, [](const BatchListType &e, int r) { return e.Rnum < r; });
    return at != last && at->Rnum == Rnum ? at : nullptr;
}

const BatchListType *ListedBatch(int Rnum, int Recnum)
{
    const BatchListType *first = &BatchList[1];
    const BatchListType *last = first + std::clamp(BatchCount, 0, MaxBatchEntries);
    const BatchListType *at =
        std::lower_bound(first, last, std::pair{Rnum, Recnum},
                         [](const BatchListType &e, const std::pair<int, int> &key) {
                             // Pairs compare by Rnum, then by Recnum, which matches the list's
                             // order for an Rnum that repeats.
                             return std::pair{e.Rnum, e.Recnum} < key;
                         });
    return at != last && at->Rnum == Rnum && at->Recnum == Recnum ? at : nullptr;
}

void ForgetNameLists(int RowEntries)
{
    // Each entry's own memory goes, then the pages of the entries emptied:
    // an entry of the batch lists reads as an empty one when all its bytes
    // are zero.
    const auto empty = [](auto &List, int &Count, bool ZeroIsEmpty) {
        // Taking the larger of filled and the count also clears entries a load wrote beyond the
        // count; the loop starts at the unused slot 0.
        const int last = std::max(List.filled, std::clamp(Count, 0, MaxBatchEntries));
        Count = 0;
        List.filled = 0;
        if (last == 0)
            return;
        for (int i = 0; i <= last; ++i)
            List[i] = {};
        if (!ZeroIsEmpty)
            return;
        // With the rest of the huge page the last entry is in, which this
        // load's filling or an earlier, longer one may have taken whole:
        // its entries past the last filled are zero bytes already.
        auto *begin = reinterpret_cast<unsigned char *>(&List[0]);
        // The range runs to the end of the huge page that holds the last entry, bounded by the
        // table's end.
        auto *end = static_cast<unsigned char *>(HugePageEnd(&List[last] + 1, List.end()));
        ZeroAndGiveBack(begin, static_cast<std::size_t>(end - begin));
    };
    empty(BatchRowList, RowEntries, true);
    empty(BatchList, BatchCount, true);
    empty(LaneBatchList, LaneBatchCount, true);
    // Crop entries are reset only; their pages are not zeroed and given back.
    empty(CropList, CropCount, false);
}

void ResetPlanModel()
{
    ResetTable(Houses);
    ResetTable(ProductList);
    ResetTable(EAPrisRows);
    ResetTable(PriceRows);
    ResetTable(CurrentWorkRows);
    ResetTable(CurrentBatchRows);
    ResetTable(CropBatchIndex);
    ResetTable(ProcPrisRows);
    ResetTable(CurrentTemplateRows);
    ResetTable(CropList);
    ResetTable(BatchList);
    ResetTable(LaneBatchList);
    ResetTable(BatchRowList);
    CropList.filled = BatchList.filled = LaneBatchList.filled = BatchRowList.filled = 0;
    BatchCount = LaneBatchCount = CropCount = 0;
    CurrentBatch = {};
    CurrentCrop = {};
    CurrentTemplate = {};
    PriceRowsProduct = {};
    PlanStartIndex = 0;
    KltCacheKey.clear();
    OdlCacheKey.clear();
    PriceCacheKey.clear();
    OmgCacheKey.clear();
    ResetTable(BatchSortTable);
    ResetTable(TimeAxis);
    SetTimeAxisCount(0);
    SunTimesDue(0, 0, 0); // none for the emptied axis
}

} // namespace brumeo
