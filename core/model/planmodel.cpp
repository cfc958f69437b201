#include "core/model/planmodel.h"

#include "core/time/timeaxis.h"

namespace brumeo {

ModelError::ModelError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{}

IndexedArray<HouseType, 1, MaxHouses> Houses;
IndexedArray<ProductListType, 1, MaxProducts> ProductList;
IndexedArray<EAPrisRowType, 0, MaxEAPrisRows> EAPrisRows;
IndexedArray<PriceRowType, 1, MaxPriceRows> PriceRows;
IndexedArray<WorkRowType, 1, MaxRowNumber> CurrentWorkRows;
IndexedArray<BatchRowType, 1, MaxRowNumber> CurrentBatchRows;
IndexedArray<std::uint16_t, 1, MaxCropBatchIndex> CropBatchIndex{};
IndexedArray<ProcPrisRowType, 0, MaxProcPrisRows> ProcPrisRows;
IndexedArray<TemplateRowType, 1, MaxRowNumber> CurrentTemplateRows;

IndexedArray<CropListType, 0, MaxBatchEntries> CropList;
IndexedArray<BatchListType, 0, MaxBatchEntries> BatchList;
IndexedArray<BatchListType, 0, MaxBatchEntries> LaneBatchList;
IndexedArray<BatchRowListType, 0, MaxBatchEntries> BatchRowList;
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
}

} // namespace brumeo
