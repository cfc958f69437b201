/*
 * Builds the module's datasets on the one connection, gives each its statement and order, ties
 * details to masters through the data sources, trims code and name columns for display, and lets
 * the rule folders attach their rules. OpenConn opens a plan and installs the change watches, and
 * GuardBatchWrites then adds the batch guards. CloseConn closes the datasets before the
 * connection, drops the watches and guards, and makes the loader forget the plan. BatchesWritten
 * and HousesRenumbered reload the loader's lists before they signal.
 */
#include "core/db/maindatamodule.h"

#include "core/db/batchruleguard.h"
#include "core/db/batchwritecount.h"
#include "core/db/batchtimeguard.h"
#include "core/rules/areaplanmark.h"
#include "core/rules/batchtimes.h"
#include "core/rules/housegrouprules.h"
#include "core/rules/materialrules.h"
#include "core/rules/productrules.h"
#include "core/rules/worksteprules.h"
#include "platform/db/changewatch.h"
#include "platform/db/datasetsetup.h"
#include "platform/memory/whenwaiting.h"

#include <exception>

namespace brumeo {

// Null until set; the destructor clears it only when it still points at the module being
// destroyed.
TMastData *MastData = nullptr;

void TrimmedFieldText(Field &Sender, QString &Text, bool)
{
    // A Null field gives the empty text.
    const QString value = Sender.IsNull() ? QString() : Sender.AsString();
    qsizetype first = 0;
    qsizetype last = value.size();
    // Whitespace and control characters both count as blanks, and inner blanks stay, so "  Röd
    // sallad " shows as "Röd sallad".
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (first < last && blank(value[first]))
        ++first;
    while (last > first && blank(value[last - 1]))
        --last;
    // A value of blanks alone ends with first equal to last and so shows as the empty text.
    Text = value.mid(first, last - first);
}

// Every dataset and the loader are built on ADOConn, which is declared before them and so is
// already constructed.
TMastData::TMastData()
    : TbHus(&ADOConn), TbHusGr(&ADOConn), TbHusGHus(&ADOConn), TbKlt(&ADOConn), TbArbRad(&ADOConn),
      TbOdl(&ADOConn), TbOdlR(&ADOConn), TbBel(&ADOConn), TbOmg(&ADOConn), TbOmgR(&ADOConn),
      TbAllaOmg(&ADOConn), TbAllaOmgR(&ADOConn), TbOmgPris(&ADOConn), TbProd(&ADOConn),
      TbPris(&ADOConn), TbTid(&ADOConn), TbArbMom(&ADOConn), TbMatGr(&ADOConn), TbMatArt(&ADOConn),
      TbMatPris(&ADOConn), TbMatSats(&ADOConn), TbMatRad(&ADOConn), Query1(&ADOConn),
      Query2(&ADOConn), loader_(std::make_unique<TDataModule3>(ADOConn))
{
    // Each entry gives the dataset, its name, its statement and its order as field names separated
    // by semicolons; TbOdl and the two work queries get no order, and the queries get no
    // statement. TbOmg and TbAllaOmg read the same table in different orders.
    ApplyDatasetSetups({
        {&TbHus, "TbHus", "select * from Hus", "Nr"},
        {&TbHusGr, "TbHusGr", "select * from HusGrupp", "ID"},
        {&TbHusGHus, "TbHusGHus", "select * from HusGHus", "HusGID;HusNr"},
        {&TbKlt, "TbKlt", "select * from Klt", "Rnum"},
        {&TbArbRad, "TbArbRad", "select * from ArbRad", "IDK;RadNr"},
        {&TbOdl, "TbOdl", "select * from Odl", ""},
        {&TbOdlR, "TbOdlR", "select * from OdlRad", "OdlRnum;RadNr"},
        {&TbBel, "TbBel", "select * from Belysn", "IDK;Vecka"},
        {&TbOmg, "TbOmg", "select * from Omg", "IDK;Rnum"},
        {&TbOmgR, "TbOmgR", "select * from OmgRad", "RadNr"},
        {&TbAllaOmg, "TbAllaOmg", "select * from Omg", "Rnum"},
        {&TbAllaOmgR, "TbAllaOmgR", "select * from OmgRad", "RadNr"},
        {&TbOmgPris, "TbOmgPris", "select * from Pris", "TmSPeriod"},
        {&TbProd, "TbProd", "select * from Produkter", "ProduktKod"},
        {&TbPris, "TbPris", "select * from Pris", "ProduktKod;TmSPeriod"},
        {&TbTid, "TbTid", "select * from TidAxel", "W"},
        {&TbArbMom, "TbArbMom", "select * from ArbMom", "Moment"},
        {&TbMatGr, "TbMatGr", "select * from MaterialGrupp", "GruppKod"},
        {&TbMatArt, "TbMatArt", "select * from MaterialArt", "Kod"},
        {&TbMatPris, "TbMatPris", "select * from MaterialPris", "MatKod;TmSTPkt"},
        {&TbMatSats, "TbMatSats", "select * from MaterialSats", "Kod"},
        {&TbMatRad, "TbMatRad", "select * from MaterialRad", "SatsKod;ArtKod"},
        {&Query1, "Query1", "", ""},
        {&Query2, "Query2", "", ""},
    });

    HusSrc.SetDataSet(&TbHus);
    HusGSrc.SetDataSet(&TbHusGr);
    HGHSrc.SetDataSet(&TbHusGHus);
    KltSrc.SetDataSet(&TbKlt);
    OdlSrc.SetDataSet(&TbOdl);
    OmgSrc.SetDataSet(&TbOmg);
    AllaOmgSrc.SetDataSet(&TbAllaOmg);
    ProdSrc.SetDataSet(&TbProd);
    MatArtSrc.SetDataSet(&TbMatArt);
    MatSatsSrc.SetDataSet(&TbMatSats);

    // The arguments are the master's source, the master fields and the detail fields: TbHusGHus
    // follows the HusGr row whose ID equals its HusGID.
    TbHusGHus.SetMasterSource(&HusGSrc, QStringLiteral("ID"), QStringLiteral("HusGID"));
    const QString cropKey = QStringLiteral("HGrupp;IDK");
    // Crop details match on both key columns, which have the same names on either side.
    TbArbRad.SetMasterSource(&KltSrc, cropKey, cropKey);
    TbOdl.SetMasterSource(&KltSrc, cropKey, cropKey);
    TbBel.SetMasterSource(&KltSrc, cropKey, cropKey);
    TbOdlR.SetMasterSource(&OdlSrc, QStringLiteral("Recnum"), QStringLiteral("OdlRnum"));
    TbOmgR.SetMasterSource(&OmgSrc, QStringLiteral("Recnum"), QStringLiteral("OmgRnum"));
    TbAllaOmgR.SetMasterSource(&AllaOmgSrc, QStringLiteral("Recnum"), QStringLiteral("OmgRnum"));
    // A batch's prices are the Pris rows whose ProduktKod equals the batch's IDP.
    TbOmgPris.SetMasterSource(&OmgSrc, QStringLiteral("IDP"), QStringLiteral("ProduktKod"));
    TbMatRad.SetMasterSource(&MatSatsSrc, QStringLiteral("Kod"), QStringLiteral("SatsKod"));
    TbPris.SetMasterSource(&ProdSrc, QStringLiteral("ProduktKod"), QStringLiteral("ProduktKod"));
    // A product's prices, a crop's batches and a batch's rows are read by
    // their keys as the windows move to them: a plan at the limits holds
    // some 150 000 price rows, 12 000 batches and 36 000 batch rows, the
    // windows show one product's, crop's or batch's.
    for (Dataset *detail : {&TbPris, &TbOmg, &TbOmgR, &TbAllaOmgR})
        detail->SetReadsMasterRowsOnly(true);
    for (Dataset *batches : {&TbOmg, &TbAllaOmg})
        ReadTypedBatchTimes(*batches);
    TbMatPris.SetMasterSource(&MatArtSrc, QStringLiteral("Kod"), QStringLiteral("MatKod"));
    // ArtList and ArtNamn show Kod and Namn of the MaterialArt row whose Kod equals the row's
    // ArtKod.
    TbMatRad.AddLookupField(QStringLiteral("ArtList"), FieldType::String, QStringLiteral("ArtKod"),
                            &TbMatArt, QStringLiteral("Kod"), QStringLiteral("Kod"), 16);
    TbMatRad.AddLookupField(QStringLiteral("ArtNamn"), FieldType::String, QStringLiteral("ArtKod"),
                            &TbMatArt, QStringLiteral("Kod"), QStringLiteral("Namn"), 28);

    // Code and name columns shown without their padding.
    const std::pair<Dataset *, const char *> trimmed[] = {
        {&TbHus, "ID"},          {&TbHus, "Namn"},         {&TbKlt, "IDK"},
        {&TbKlt, "Namn"},        {&TbKlt, "MGKod"},        {&TbKlt, "KrukTyp"},
        {&TbProd, "ProduktKod"}, {&TbProd, "ProduktNamn"}, {&TbProd, "Enhet"},
        {&TbProd, "SkEnhet"},    {&TbMatArt, "Kod"},       {&TbMatArt, "Namn"},
        {&TbMatArt, "Enh"},      {&TbMatPris, "MatKod"},   {&TbMatSats, "Kod"},
        {&TbMatSats, "Namn"},    {&TbMatGr, "GruppKod"},   {&TbMatGr, "Namn"},
        {&TbMatArt, "GruppKod"},
    };
    // DefineField hands back the field, whose text handler is then set to the trim.
    for (const auto &[ds, field] : trimmed)
        ds->DefineField(QString::fromLatin1(field)).OnGetText = TrimmedFieldText;

    AttachHouseGroupRules(*this);
    AttachProductRules(*this);
    AttachWorkStepRules(*this);
    AttachMaterialRules(*this);
    DataModule3 = loader_.get();
}

TMastData::~TMastData()
{
    // The plan model is the program's, not this module's: left as it is
    // (the module may go as the program ends, after the model).
    destroying_ = true;
    // destroying_, set just above, makes CloseConn leave out the loader's ForgetPlan while the
    // module is going.
    try {
        CloseConn();
    } catch (...) {
        // The program ends: whatever a cancel rule could not undo was rolled
        // back with the connection's open transaction.
    }
    if (MastData == this)
        MastData = nullptr;
}

CalcState &TMastData::Calc()
{
    // Made on the first call only; later calls return the same object until the module goes.
    if (!calc_)
        calc_ = std::make_unique<CalcState>();
    return *calc_;
}

void TMastData::OpenConn(const QString &FileName)
{
    // Any plan already open is closed first, so a second OpenConn replaces it.
    CloseConn();
    ADOConn.open(FileName, Connection::OpenMode::Existing);
    try {
        areaPlanMark_ = WatchAreaPlanMark(ADOConn, [this] { emit AreasUnchecked(); });
        batchWrites_ = CountBatchWrites(ADOConn);
    } catch (...) {
        // If a watch cannot be installed, the newly opened connection is closed again before the
        // error passes on, so no plan stays open unwatched.
        ADOConn.close();
        throw;
    }
}

void TMastData::GuardBatchWrites()
{
    // Each guard is made only once per open connection; CloseConn resets both, so the next plan
    // gets new ones.
    if (!batchTimes_)
        batchTimes_ = std::make_unique<BatchTimeGuard>(ADOConn);
    if (!batchRules_)
        batchRules_ = std::make_unique<BatchRuleGuard>(ADOConn);

}

std::vector<Dataset *> TMastData::Datasets()
{
    return {&TbHusGHus, &TbHus,   &TbHusGr,  &TbArbRad,  &TbOdlR,   &TbOdl,
            &TbBel,     &TbKlt,   &TbOmgR,   &TbOmgPris, &TbOmg,    &TbAllaOmgR,
            &TbAllaOmg, &TbProd,  &TbPris,   &TbTid,     &TbArbMom, &TbMatPris,
            &TbMatArt,  &TbMatGr, &TbMatRad, &TbMatSats, &Query1,   &Query2};
}

std::vector<Dataset *> TMastData::PendingEdits()
{
    std::vector<Dataset *> pending;
    // Only datasets in Edit or Insert count; browsing or closed ones are left out.
    for (Dataset *ds : Datasets())
        if (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert)
            pending.push_back(ds);
    return pending;
}

void TMastData::BatchesWritten()
{
    // The batch query is read before the names, and the signal comes last, so a listener finds the
    // loader's lists already read again.
    loader_->ReadAccessOmgData();
    loader_->LoadOmgNames(true);
    emit BatchesChanged();
}

void TMastData::HousesRenumbered()
{
    // Houses are read first; the house group view below is refreshed only while it is open and
    // browsing, never with an edit or insert under way.
    loader_->LoadHus();
    // The lane's batch list is held between its loads as the list of every
    // batch is (the lane charts read it).
    if (LaneBatchCount > 0)
        loader_->LoadMarvoOmgNames(true);
    // The house groups name their houses by number too.
    if (TbHusGHus.Active() && TbHusGHus.State() == DatasetState::Browse)
        TbHusGHus.Refresh();
    // BatchesChanged is thus announced before HouseNumbersChanged.
    BatchesWritten();
    emit HouseNumbersChanged();
}

void TMastData::CloseConn()
{
    // Every dataset closes and the connection with them, also when a cancel
    // rule of one fails; the first such error is passed on afterwards.
    std::exception_ptr error;
    // Each close is tried on its own, and only the first error is kept, so later failures do not
    // hide it.
    const auto close = [&error](Dataset *ds) {
        try {
            ds->Close();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    };
    // A failing listener of ConnectionClosing is recorded and the closing goes on; its error then
    // takes precedence over any close error.
    try {
        emit ConnectionClosing();
    } catch (...) {
        error = std::current_exception();
    }
    for (Dataset *ds : Datasets())
        close(ds);
    TDataModule3 &dm = *loader_;
    // The loader's own queries were made on the same connection and close with the rest.
    Dataset *loaderSets[] = {&dm.ADOQuery1, &dm.ADOQuery2,   &dm.QueryOmg,     &dm.QueryOmgRad,
                             &dm.QueryKlt,  &dm.QueryArbRad, &dm.QueryBelysn,  &dm.QueryPris,
                             &dm.QueryProd, &dm.QueryMatRad, &dm.QueryMatPris, &dm.QueryOdl};
    for (Dataset *ds : loaderSets)
        close(ds);
    // The watches and guards go before the connection closes; a later OpenConn installs the
    // watches again, and GuardBatchWrites the guards.
    areaPlanMark_.reset();
    batchTimes_.reset();
    batchRules_.reset();
    batchWrites_.reset();
    if (ADOConn.isOpen())
        ADOConn.close();
    // The results are emptied, but the CalcState object is kept for the next plan.
    if (calc_)
        calc_->Clear();
    if (!destroying_)
        loader_->ForgetPlan();
    // The heap the plan's rows and results leave free goes back to the
    // system when the program next waits for the user.
    WhenWaiting(this, [] {});
    // Only now, with everything closed, is the first recorded error passed on.
    if (error)
        std::rethrow_exception(error);
}

} // namespace brumeo
