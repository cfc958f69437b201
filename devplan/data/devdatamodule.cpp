/*
 * Sets up the datasets of a lane's crops (Klt), batches (Omg), batch and template rows, work rows,
 * prices and development times, links each detail to its master, and opens them for one lane at a
 * time with OpenLane. The batch views' calculated fields (tray texts, dates, template times) take
 * their development times from a per-module cache that FetchMallMat fills and FindUtvCacheRow
 * walks with a cursor. Opening the lane view fills Lane().LaneProducts, and FillWeeklyTable builds
 * one weekly sales or prognosis row per product in that list, so the view must be open first.
 * TMarvoData adds products, weekly production and a tray size per crop. TLpData adds nothing.
 */
#include "devplan/data/devdatamodule.h"

#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/templateschedule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/batchfields.h"
#include "crops/rules/batchrowrules.h"
#include "crops/rules/batchstate.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/calendar/calendar.h"
#include "platform/db/datasetsetup.h"
#include "platform/db/silentabort.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"

#include <QSet>

#include <cmath>
#include <exception>

namespace brumeo {

TMarvoData *MarvoData = nullptr;
TLpData *LpData = nullptr;

namespace {

// The lane group and crop id together key a crop; TbOmg, TbArbRad, TbOdl and TbUtvTid follow TbKlt
// on them, and TbUtvTidRad follows TbUtvTid on them.
const QString kCropKey = QStringLiteral("HGrupp;IDK");

// The columns of the lane's batches read with every batch.
const QStringList kLaneViewColumns = {
    QStringLiteral("Rnum"),     QStringLiteral("HGrupp"),   QStringLiteral("IDK"),
    QStringLiteral("ID"),       QStringLiteral("IDP"),      QStringLiteral("TmSStart"),
    QStringLiteral("TmSSlut"),  QStringLiteral("Antal"),    QStringLiteral("LPAntal"),
    QStringLiteral("MarknMin"), QStringLiteral("MarknMax"), QStringLiteral("OrgAntal"),
    QStringLiteral("UtvTid"),   QStringLiteral("BkTid"),
};

// Gives an empty string both for a field the dataset lacks and for a null one, so callers cannot
// tell the two apart.
QString Trimmed(const Dataset &Ds, const char *Name)
{
    const Field *f = Ds.FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Unlike Trimmed, goes through FieldByName rather than FindField and hands back the field itself,
// so it is used for fields the datasets are set up with.
Field &F(const Dataset &Ds, const char *Name)
{
    return Ds.FieldByName(QString::fromLatin1(Name));
}

// Text and format attributes of the stored fields the forms rely on.
struct FieldFormat {
    const char *field;
    const char *displayFormat;
    const char *editMask;
};

// A null format or mask leaves that attribute of the field as it was.
void DefineFormats(Dataset &Ds, std::initializer_list<FieldFormat> Formats)
{
    for (const FieldFormat &f : Formats) {
        Field &field = Ds.DefineField(QString::fromLatin1(f.field));
        if (f.displayFormat)
            field.DisplayFormat = QString::fromLatin1(f.displayFormat);
        if (f.editMask)
            field.EditMask = QString::fromLatin1(f.editMask);
    }
}

// A batch time point as a day number; nothing when the text is no period.
std::optional<int> PeriodDay(const QString &Text, bool Last = false)
{
    // Last picks the period's last day instead of its first; text that parses to an empty period
    // gives nothing, and callers then skip the value.
    const Period period = Period::OfPlanText(Text);
    if (period.IsEmpty())
        return std::nullopt;
    return (Last ? period.LastDay() : period.FirstDay()).Number();
}

// The code of the plan's last period (on the axis).
int PlanLastCode()
{
    // A plan start not on the time axis (index below 1) is returned as its own last period.
    const int startIndex = PeriodCodeToIndex(Gnd.PlanStart);
    if (startIndex < 1)
        return Gnd.PlanStart;
    // Clamped to the axis: with an axis of 40 periods, a start at index 10 and a length of 52, the
    // index 61 becomes 40.
    const int lastIndex =
        std::clamp(startIndex + static_cast<int>(Gnd.PlanLength) - 1, 1, TimeAxisCount());
    return TimeAxis[lastIndex].W;
}

// The plan's first and last day by the period routines of its unit.
std::pair<int, int> PlanDays()
{
    // From the first day of the start period to the last day of the period PlanLastCode gives.
    return {Period::OfPlanCode(Gnd.PlanStart).FirstDay().Number(),
            Period::OfPlanCode(PlanLastCode()).LastDay().Number()};
}

} // namespace

// ---- Set-up -----------------------------------------------------------------

TDevData::TDevData(TMastData &Mast, DevModuleKind Kind)
    : TbKlt(&Mast.ADOConn), TbOmg(&Mast.ADOConn), TBHusOmg(&Mast.ADOConn), TbOmgR(&Mast.ADOConn),
      TbHusOmgR(&Mast.ADOConn), TbArbRad(&Mast.ADOConn), TbOdl(&Mast.ADOConn),
      TbOdlR(&Mast.ADOConn), TbOmgPris(&Mast.ADOConn), TbUtvTid(&Mast.ADOConn),
      TbUtvTidRad(&Mast.ADOConn), Query1(&Mast.ADOConn), Query2(&Mast.ADOConn),
      Query3(&Mast.ADOConn), mast_(Mast), kind_(Kind)
{
    // The datasets get their SQL, links and fields here, before attachDevTimeRules runs.
    setUpDatasets();
    attachDevTimeRules();
}

TDevData::~TDevData()
{
    // A destructor must not let an exception out, so a failed close is swallowed here.
    try {
        CloseAll();
    } catch (...) {
        // The program ends; nothing of a pending row survives a closed plan.
    }
}

DevTimeCache &TDevData::UtvCache() const
{
    // Line production and the LP module keep separate caches in the lane, so one module's
    // development times never answer for the other's.
    return IsLineProduction() ? Lane().MarvoCache : Lane().LpCache;
}

void TDevData::setUpDatasets()
{
    // Each entry gives a dataset its name, a default statement and a key list; the three queries
    // get no statement here.
    ApplyDatasetSetups({
        {&TbKlt, "TbKlt", "select * from Klt", "Rnum"},
        {&TbOmg, "TbOmg", "select * from Omg", "IDK;Rnum"},
        {&TBHusOmg, "TBHusOmg", "select * from Omg", "Rnum"},
        {&TbOmgR, "TbOmgR", "select * from OmgRad", "OmgRnum;RadNr"},
        {&TbHusOmgR, "TbHusOmgR", "select * from OmgRad", "OmgRnum;RadNr"},
        {&TbArbRad, "TbArbRad", "select * from ArbRad", "IDK;RadNr"},
        {&TbOdl, "TbOdl", "select * from Odl", "IDK"},
        {&TbOdlR, "TbOdlR", "select * from OdlRad", "OdlRnum;RadNr"},
        {&TbOmgPris, "TbOmgPris", "select * from Pris", "ProduktKod;TmSPeriod"},
        {&TbUtvTid, "TbUtvTid", "select * from UtvTid", "IDK"},
        {&TbUtvTidRad, "TbUtvTidRad", "select * from UtvTidRad", "IDK;TmSTPkt"},
        {&Query1, "Query1", "", ""},
        {&Query2, "Query2", "", ""},
        {&Query3, "Query3", "", ""},
    });

    KltSrc.SetDataSet(&TbKlt);
    OmgSrc.SetDataSet(&TbOmg);
    OmgRSrc.SetDataSet(&TbOmgR);
    ArbRadSrc.SetDataSet(&TbArbRad);
    OdlSrc.SetDataSet(&TbOdl);
    OdlRSrc.SetDataSet(&TbOdlR);
    OmgPrisSrc.SetDataSet(&TbOmgPris);
    // A batch of another product (scrolled to or typed) brings its prices.
    OmgSrc.OnDataChange = [this](DataSource &, Field *Changed) {
        // A null field means the whole row changed (a scroll or a reread); otherwise only a change
        // of the product code counts, and followCropPrices itself returns early when its crop and
        // product are already read.
        if (!Changed || Changed->FieldName().compare(u"IDP", Qt::CaseInsensitive) == 0)
            followCropPrices();
    };
    UtvTidSrc.SetDataSet(&TbUtvTid);
    UtvTidRadSrc.SetDataSet(&TbUtvTidRad);
    HusOmgSrc.SetDataSet(&TBHusOmg);
    HusOmgRSrc.SetDataSet(&TbHusOmgR);

    for (Dataset *detail : {&TbOmg, &TbArbRad, &TbOdl, &TbUtvTid})
        detail->SetMasterSource(&KltSrc, kCropKey, kCropKey);
    TbUtvTidRad.SetMasterSource(&UtvTidSrc, kCropKey, kCropKey);
    // The batch and template rows follow their parent's Recnum through OmgRnum or OdlRnum, and the
    // prices follow the batch's product code.
    TbOdlR.SetMasterSource(&OdlSrc, QStringLiteral("Recnum"), QStringLiteral("OdlRnum"));
    TbOmgR.SetMasterSource(&OmgSrc, QStringLiteral("Recnum"), QStringLiteral("OmgRnum"));
    TbHusOmgR.SetMasterSource(&HusOmgSrc, QStringLiteral("Recnum"), QStringLiteral("OmgRnum"));
    TbOmgPris.SetMasterSource(&OmgSrc, QStringLiteral("IDP"), QStringLiteral("ProduktKod"));
    // The crop's batches and a batch's rows are read by their keys as the
    // crop and the batch are chosen, not every batch and row of the lane
    // first (the whole plan's in a plan without lanes). The lane's view of
    // all its batches (TBHusOmg) reads every batch, its grid shows them: of
    // each, the columns the grid shows, its calculated fields, the lane's
    // products and the start it is placed on read; the rest of a batch is
    // read as the batch page, a rule or an edit asks for it.
    for (Dataset *detail : {&TbOmg, &TbOmgR, &TbHusOmgR})
        detail->SetReadsMasterRowsOnly(true);
    TBHusOmg.SetColumnsReadWithEveryRow(kLaneViewColumns);

    // Each row finds its work row in TbArbRad by lane, crop and row number and shows its moment
    // (16 characters) and harvest share (KltSkord); Sell is a one-character flag set in
    // OmgRowCalcFields.
    const QString workRowKey = QStringLiteral("HGrupp;IDK;RadNr");
    for (Dataset *rows : {&TbOmgR, &TbHusOmgR, &TbOdlR}) {
        rows->AddLookupField(QStringLiteral("Mom"), FieldType::String, workRowKey, &TbArbRad,
                             workRowKey, QStringLiteral("Mom"), 16);
        rows->AddLookupField(QStringLiteral("KltSkord"), FieldType::Float, workRowKey, &TbArbRad,
                             workRowKey, QStringLiteral("Skord"));
        rows->AddCalculatedField(QStringLiteral("Sell"), FieldType::String, 1);
    }
    // Only the two batch-row views take the planned count, the planned harvest and a
    // four-character comment extract.
    for (Dataset *rows : {&TbOmgR, &TbHusOmgR}) {
        rows->AddLookupField(QStringLiteral("KltAktAnt"), FieldType::Float, workRowKey, &TbArbRad,
                             workRowKey, QStringLiteral("AktAntal"));
        rows->AddCalculatedField(QStringLiteral("PlanSkord"), FieldType::Float).DisplayFormat =
            QStringLiteral("###,###");
        rows->AddCalculatedField(QStringLiteral("Text"), FieldType::String, 4);
        rows->DefineField(QStringLiteral("TmSTPkt")).EditMask = QStringLiteral("!0000-000;1;_");
        rows->DefineField(QStringLiteral("USkord")).DisplayFormat = QStringLiteral("###,###");
    }
    // Each rows view computes against its own batch view, so PlanSkord uses the batch those rows
    // belong to (TbOmgR under TbOmg, TbHusOmgR under TBHusOmg).
    TbOmgR.OnCalcFields = [this](Dataset &rows) { OmgRowCalcFields(rows, TbOmg); };
    TbHusOmgR.OnCalcFields = [this](Dataset &rows) { OmgRowCalcFields(rows, TBHusOmg); };
    for (Dataset *rows : {&TbOmgR, &TbHusOmgR}) {
        // A typed time point is held as in the crop window: on the axis and
        // not before the previous row's.
        rows->BeforePost = [this](Dataset &row) { TbOmgRBeforePost(mast_, row); };
        // A posted row is reread in the other view of the same table so both show it.
        rows->AfterPost = [this](Dataset &posted) { ShowPostedInOtherView(posted); };
    }
    TbOmgPris.AddCalculatedField(QStringLiteral("OmgRSkord"), FieldType::Float);
    TbOmgPris.AddCalculatedField(QStringLiteral("Sell"), FieldType::String, 1);
    TbOmgPris.OnCalcFields = [this](Dataset &prices) {
        // The harvest share of the batch row of the price's period.
        const QString period = Trimmed(prices, "TmSPeriod");
        // Without open batch rows or a period the share field is not set.
        if (!TbOmgR.Active() || period.isEmpty())
            return;
        const QVariant share =
            TbOmgR.Lookup(QStringLiteral("TmSTPkt"), {period}, QStringLiteral("KltSkord"));
        // A null lookup means no batch row has that period, and the field is left unset.
        if (!share.isNull())
            F(prices, "OmgRSkord").SetAsFloat(share.toDouble());
    };

    // Both batch views get the same calculated fields and handler, so the grid of the crop and the
    // lane view show the same texts.
    for (Dataset *batches : {&TbOmg, &TBHusOmg}) {
        ReadTypedBatchTimes(*batches);
        batches->AddCalculatedField(QStringLiteral("Rad"), FieldType::Integer);
        for (const char *tray : {"Brickor", "MaxBrickor", "MinBrickor", "LPBrickor"})
            batches->AddCalculatedField(QString::fromLatin1(tray), FieldType::String,
                                        kTrayTextWidth);
        for (const char *day : {"Startdat", "Startdag", "Slutdat", "Slutdag"})
            batches->AddCalculatedField(QString::fromLatin1(day), FieldType::String, 6);
        batches->AddCalculatedField(QStringLiteral("MallTid"), FieldType::Integer);
        // BkMall exists only in line production; TbOmgCalcFields writes it under the same test.
        if (IsLineProduction())
            batches->AddCalculatedField(QStringLiteral("BkMall"), FieldType::Integer);
        batches->OnCalcFields = [this](Dataset &batch) { TbOmgCalcFields(batch); };
        DefineFormats(*batches, {{"Antal", "#0.000", nullptr},
                                 {"MarknMin", "#0.000", nullptr},
                                 {"MarknMax", "#0.000", nullptr},
                                 {"LPAntal", "#0.000", nullptr},
                                 {"UAntal", "#0.000", nullptr},
                                 {"OrgAntal", "#0.000", nullptr},
                                 {"Utfall", "##0.0", nullptr},
                                 {"Plantor", "#0.00", nullptr},
                                 {"Intakt", "#0.00", nullptr},
                                 {"TB", "#0.00", nullptr},
                                 {"Royalty", "#0.00", nullptr},
                                 {"OmgDiv", "#0.00", nullptr}});
        // The lane view of line production shows its archive as the
        // transfers keep it there, in whole trays ("21", where "21,000" read
        // as thousands of plants and was cut to "21,..." in its narrow
        // column); an archive kept in thousands before the plan took up line
        // production keeps its decimals ("2,45").
        if (batches == &TBHusOmg && IsLineProduction())
            batches->DefineField(QStringLiteral("OrgAntal")).DisplayFormat =
                QStringLiteral("#0.###");
        // Every batch time point is typed through the same period mask.
        for (const char *point : {"TmSStart", "TmSSlut", "TmSBel1b", "TmSBel1s", "TmSBel2b",
                                  "TmSBel2s", "TmSBel3b", "TmSBel3s"})
            batches->DefineField(QString::fromLatin1(point)).EditMask =
                QStringLiteral("!####-###;1;_");
    }
    // Each open of the lane view rebuilds the lane's product list.
    TBHusOmg.AfterOpen = [this](Dataset &view) { TBHusOmgAfterOpen(view); };
    TbKlt.AfterScroll = [this](Dataset &klt) { TbKltAfterScroll(klt); };
    TbKlt.DefineField(QStringLiteral("StraffPris")).DisplayFormat = QStringLiteral("#0.000");
    // The key and name fields of the crop are shown trimmed.
    for (const char *f : {"IDK", "Namn", "MGKod", "KrukTyp"})
        TbKlt.DefineField(QString::fromLatin1(f)).OnGetText = TrimmedFieldText;
    DefineFormats(TbArbRad, {{"NatTemp", "#0.0", nullptr},
                             {"Skord", "#0.0", nullptr},
                             {"Svinn", "#0.0", nullptr},
                             {"Timmar", "#0.00", nullptr},
                             {"Passning", "#0.00", nullptr}});
    DefineFormats(TbUtvTid, {{"KalkLPLowBound", "#0.0", nullptr},
                             {"KalkLPUpBound", "#0.0", nullptr},
                             {"KalkSommOkn", "#0.0", nullptr}});
    DefineFormats(TbOdl, {{"Plantor", "#0.00", nullptr},
                          {"Royalty", "#0.00", nullptr},
                          {"OmgDiv", "#0.00", nullptr},
                          {"MarknMin", "#0.000", nullptr},
                          {"MarknMax", "#0.000", nullptr}});
    DefineFormats(TbOmgPris, {{"Pris1", "#.00", nullptr}, {"Pris2", "#.00", nullptr}});
    TbOdlR.DefineField(QStringLiteral("Mom"));
    if (IsLineProduction()) {
        const std::pair<const char *, const char *> labels[] = {
            {"TmSTPkt", "Sk vecka"},           {"SkordeVecka", "Sk Vecka"},
            {"TidIGro", "Tid i Gro"},          {"UtstVecka", "Utst Vecka"},
            {"UtvInnanRannor", "Småplant"},    {"TidIBK", "Tid i BK"},
            {"TidIRannor", "Tid i R"},         {"UtvTidUtfall", "Utv Utfall"},
            {"PlanteringUtfall", "Pl Utfall"},
        };
        for (const auto &[field, label] : labels)
            TbUtvTidRad.DefineField(QString::fromLatin1(field)).DisplayLabel =
                QString::fromUtf8(label);
    }
}

// Each detail stands before its master (rows before batches, batches and other details before the
// crops); CloseAll closes in this order.
std::vector<Dataset *> TDevData::Datasets()
{
    return {&TbUtvTidRad, &TbUtvTid, &TbOmgPris, &TbOmgR, &TbHusOmgR, &TbOdlR, &TbOdl,
            &TbArbRad,    &TbOmg,    &TBHusOmg,  &TbKlt,  &Query1,    &Query2, &Query3};
}

void TDevData::OpenLane(const QString &Lane, const LaneStatements &Statements)
{
    CloseAll();
    lane_ = Lane.trimmed();
    // Lane "0" reads every lane: no WHERE clause and no parameter; any other lane is bound as
    // HGrupp.
    const bool all = lane_ == QLatin1String("0");
    const SqlParams laneParam = all ? SqlParams{} : SqlParams{lane_};
    const QString where = all ? QString() : QStringLiteral(" WHERE HGrupp=?");
    TbKlt.SetSQL(QStringLiteral("SELECT * FROM Klt") + where, laneParam);
    const FilterStatement &batches = Statements.Batches;
    for (Dataset *view : {&TbOmg, &TBHusOmg}) {
        // A caller's batch statement replaces the default for both batch views, with its own
        // parameters.
        if (batches.Sql.isEmpty())
            view->SetSQL(QStringLiteral("SELECT * FROM Omg") + where, laneParam);
        else
            view->SetSQL(batches.Sql, batches.Params);
    }
    // Without a development-row statement TbUtvTidRad keeps the statement it has.
    if (!Statements.DevRows.Sql.isEmpty())
        TbUtvTidRad.SetSQL(Statements.DevRows.Sql, Statements.DevRows.Params);
    // Masters first, so that the details open on their master's row; the
    // prices follow the crop (followCropPrices).
    for (Dataset *ds : {&TbArbRad, &TbKlt, &TbOmg, &TbOmgR, &TbOdl, &TbOdlR, &TbUtvTid,
                        &TbUtvTidRad, &TBHusOmg, &TbHusOmgR})
        ds->Open();
    // The crop opened before its details: show it again with them.
    if (!TbKlt.IsEmpty())
        TbKltAfterScroll(TbKlt);
    // Also runs when the lane has no crop; the keys are then empty.
    followCropPrices();
}

void TDevData::ShowPostedInOtherView(Dataset &Posted)
{
    // Only the two batch views and the two batch-row views are paired; any other dataset has no
    // other view.
    Dataset *other = &Posted == &TbOmg       ? &TBHusOmg
                     : &Posted == &TBHusOmg  ? &TbOmg
                     : &Posted == &TbOmgR    ? &TbHusOmgR
                     : &Posted == &TbHusOmgR ? &TbOmgR
                                             : nullptr;
    if (other && other->Active())
        other->RefreshRow(Posted.GetBookmark());
}

// Rereads the prices only when the crop changed, the price table is closed, or the current batch
// names a product the crop's batches were not known to have; pricesCrop_ and pricesProducts_ hold
// what was read last.
void TDevData::followCropPrices()
{
    if (!TbKlt.Active() || !TbOmg.Active())
        return;
    const auto text = [](const Dataset &Ds, const char *Name) {
        // An empty dataset that is not being edited gives empty text, while a first row being
        // typed still gives its field.
        return Ds.IsEmpty() && !Ds.Editing() ? QString() : Trimmed(Ds, Name);
    };
    const QString hgrupp = text(TbKlt, "HGrupp"), idk = text(TbKlt, "IDK");
    const QString product = text(TbOmg, "IDP");
    const QString crop = DevTimeCache::Key(hgrupp, idk);
    // Product codes compare in lower case: a crop with batches of product "ab1" and a batch typed
    // as "AB1" reads nothing new.
    if (TbOmgPris.Active() && crop == pricesCrop_
        && (product.isEmpty() || pricesProducts_.contains(product.toLower())))
        return;
    pricesCrop_ = crop;
    pricesProducts_.clear();
    Statement products =
        Conn().prepare(QStringLiteral("SELECT DISTINCT IDP FROM Omg WHERE HGrupp=? AND IDK=?"));
    products.bind({hgrupp, idk});
    while (products.step())
        pricesProducts_.insert(products.columnText(0).trimmed().toLower());
    // The current batch's product joins the set even when it is not stored yet, so the next call
    // with it returns early.
    if (!product.isEmpty())
        pricesProducts_.insert(product.toLower());
    TbOmgPris.Close();
    // With no product the last parameter is NULL, and in SQL a comparison with NULL never matches,
    // so only the crop's products are read.
    TbOmgPris.SetSQL(QStringLiteral("SELECT * FROM Pris WHERE ProduktKod IN"
                                    " (SELECT IDP FROM Omg WHERE HGrupp=? AND IDK=?)"
                                    " OR ProduktKod=?"),
                     {hgrupp, idk, product.isEmpty() ? QVariant() : QVariant(product)});
    TbOmgPris.Open();
}

void TDevData::CloseAll()
{
    std::exception_ptr error;
    // Every dataset is tried even when one fails; the first failure is raised again after the last
    // close.
    for (Dataset *ds : Datasets()) {
        try {
            ds->Close();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

// ---- Crop scroll and lane view --------------------------------------------

void TDevData::SetWorkRows()
{
    if (!TbKlt.Active() || TbKlt.IsEmpty())
        return;
    const Field &type = F(TbKlt, "KulturTyp");
    // Types 1, 5 and 7 show the work rows' area column and 2, 3, 4 and 6 hide it; a null type
    // (taken as 0) or any other type emits nothing and leaves the column as it was.
    switch (type.IsNull() ? 0 : type.AsInteger()) {
    case 1:
    case 5:
    case 7:
        emit WorkRowAreaColumnVisible(true);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
        emit WorkRowAreaColumnVisible(false);
        break;
    default:
        break;
    }
}

QString TDevData::MarketMinHint() const
{
    if (!TbUtvTid.Active() || TbUtvTid.IsEmpty())
        return QString();
    const Field &low = F(TbUtvTid, "SimLPLowBound");
    const Field &perTray = F(TbKlt, "AntPerBratt");
    if (low.IsNull() || perTray.IsNull())
        return QString();
    const double s = low.AsFloat();
    const double t = perTray.AsFloat();
    // Both the lower bound and the trays must be whole numbers; lower bound 12 and 40 per tray
    // give 12 × 40 / 1000 = 0.48, shown with three decimals.
    if (s != std::trunc(s) || t != std::trunc(t))
        return QString();
    return QStringLiteral("(Lämpligt antal: ") + Format(QStringLiteral("%.3n"), {s * t / 1000})
           + QLatin1Char(')');
}

void TDevData::TbKltAfterScroll(Dataset &Klt)
{
    if (Klt.IsEmpty())
        return;
    const QString hgrupp = Trimmed(Klt, "HGrupp");
    const QString idk = Trimmed(Klt, "IDK");
    if (IsLineProduction() && TbOdl.Active() && !TbOdl.IsEmpty()) {
        // A quarter of the template's market minimum in whole trays.
        QString text;
        const Field &min = F(TbOdl, "MarknMin");
        const Field &perTray = F(Klt, "AntPerBratt");
        if (!min.IsNull() && !perTray.IsNull() && perTray.AsFloat() != 0) {
            const double p = perTray.AsFloat();
            try {
                // A quarter of the market minimum, cut to whole trays and back to thousands:
                // minimum 2.5 and 40 per tray give 2500 / 40 / 4 = 15.625, cut to 15, and 15 × 40
                // / 1000 = 0.6.
                const double v =
                    static_cast<double>(Trunc(min.AsFloat() * 1000 / p / 4)) * p / 1000;
                text = QStringLiteral("(Lämpligt antal: ") + Format(QStringLiteral("%.3n"), {v})
                       + QLatin1Char(')');
            } catch (const EInvalidOp &) {
                text.clear();
            }
        }
        // Emitted even when empty, so a hint of the previous crop does not stay.
        emit MaxIncreaseHintChanged(text);
    }
    emit MarketMinHintChanged(MarketMinHint());
    if (IsLineProduction() && !F(Klt, "HusID").IsNull()) {
        const int house = FindHouseByName(Trimmed(Klt, "HusID"));
        // A house name not found (index below 1) blanks both house texts.
        if (house < 1)
            emit GutterHouseShown(QString(), QString());
        else
            emit GutterHouseShown(FloatToStr(Houses[house].RannAnt),
                                  FloatToStr(Houses[house].YtaN));
    }
    // While a crop is being inserted, the batch rows, template rows and prices are left as they
    // are.
    if (Klt.State() != DatasetState::Insert) {
        if (TbOmgR.Active())
            TbOmgR.FollowMaster();
        if (TbOdlR.Active())
            TbOdlR.FollowMaster();
        followCropPrices();
    }
    SetWorkRows();
    // Only a scroll that starts in the lane view moves that view, to the crop's batch with the
    // highest Rnum.
    if (TBHusOmg.Active() && KltScrollFromLane) {
        const QVariant last = Conn().queryValue(
            QStringLiteral("SELECT MAX(Rnum) FROM Omg WHERE HGrupp=? AND IDK=?"), {hgrupp, idk});
        if (!last.isNull())
            TBHusOmg.Locate(QStringLiteral("Rnum"), last);
    }
    if (IsLineProduction()) {
        std::vector<double> svinn;
        // The shrinkage of the crop's work rows in row order, a null shrinkage read as 0, gives
        // the plants alive per thousand.
        Statement q = Conn().prepare(QStringLiteral(
            "SELECT IFNULL(Svinn, 0) FROM ArbRad WHERE HGrupp=? AND IDK=? ORDER BY RadNr"));
        q.bind({hgrupp, idk});
        while (q.step())
            svinn.push_back(q.columnDouble(0));
        AlivePer1000 = brumeo::AlivePer1000(svinn);
        // The general batch builder schedules line-production batches too.
        PlantsLeftPer1000 = AlivePer1000;
        emit CropScrolled();
    }
}

void TDevData::TBHusOmgAfterOpen(Dataset &HusOmg)
{
    std::vector<QString> &products = Lane().LaneProducts;
    products.clear();
    // The codes in the order first met; a set answers whether a code was
    // met already (a lane's thousands of batches share a few hundred
    // products).
    QSet<QString> met;
    // Codes are trimmed and cut to 8 characters; empty codes and repeats are skipped.
    const auto add = [&products, &met](const QString &raw) {
        const QString code = raw.trimmed().left(8);
        if (!code.isEmpty() && !met.contains(code)) {
            met.insert(code);
            products.push_back(code);
        }
    };
    // Line production reads the products from the table, sorted by code, for every lane when the
    // lane is empty or "0", so products of batches the view's statement leaves out count too.
    if (IsLineProduction()) {
        const bool all = lane_.isEmpty() || lane_ == QLatin1String("0");
        Statement q = Conn().prepare(
            all ? QStringLiteral("SELECT DISTINCT IDP FROM Omg ORDER BY IDP")
                : QStringLiteral("SELECT DISTINCT IDP FROM Omg WHERE HGrupp=? ORDER BY IDP"));
        if (!all)
            q.bind({lane_});
        while (q.step())
            if (!q.isNull(0))
                add(q.columnText(0));
        return;
    }
    // Otherwise the products come from the view's own rows in row order.
    const Field &idp = F(HusOmg, "IDP");
    for (int row = 0; row < HusOmg.RecordCount(); ++row)
        add(HusOmg.RowValue(row, idp).toString());
}

// ---- Calculated fields ------------------------------------------------------

void TDevData::FetchMallMat(const QString &HGrupp, const QString &IDK)
{
    // Replaces the crop's cached rows with its development rows from the plan's start week on, in
    // week order, null times as 0, and makes the crop current with the cursor at its start.
    DevTimeCache &cache = UtvCache();
    const QString key = DevTimeCache::Key(HGrupp, IDK);
    std::vector<DevTimeCacheRow> &rows = cache.Crops[key];
    rows.clear();
    Statement q = Conn().prepare(
        QStringLiteral("SELECT TmSTPkt, IFNULL(UtvTid, 0), IFNULL(UtvInnanRannor, 0)"
                       " FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND TmSTPkt>=? ORDER BY TmSTPkt"));
    q.bind({HGrupp.trimmed(), IDK.trimmed(), PeriodWeekText(Gnd.PlanStart, Gnd.PeriodsPerYear)});
    while (q.step())
        rows.push_back({q.columnText(0).left(7), static_cast<int>(q.columnInt(1)),
                        static_cast<int>(q.columnInt(2))});
    cache.Current = key;
    cache.Cursor = 0;
}

// Walks the cursor from where the last call left it, forward while the row's week is less and back
// while it is greater, so it relies on the rows being in week order and is quickest for weeks
// asked in order. Rows A, B, C with the cursor on A: asking C moves to C; then asking B moves back
// one. A week not in the rows stops on a neighbour and gives 0 with BkMall 0, as does a row whose
// time was null.
int TDevData::FindUtvCacheRow(const QString &Week, int *BkMall)
{
    DevTimeCache &cache = UtvCache();
    if (BkMall)
        *BkMall = 0;
    const auto crop = cache.Crops.find(cache.Current);
    if (crop == cache.Crops.end() || crop->second.empty())
        return 0;
    const std::vector<DevTimeCacheRow> &rows = crop->second;
    const int count = static_cast<int>(rows.size());
    int &c = cache.Cursor;
    // A cursor out of range, as after a refetch with fewer rows, starts again at the first row.
    if (c < 0 || c >= count)
        c = 0;
    const auto week = [&rows](int i) -> const QString & {
        return rows[static_cast<size_t>(i)].Week;
    };
    if (week(c) < Week) {
        while (c < count - 1 && week(c) < Week)
            ++c;
    } else {
        while (c > 0 && week(c) > Week)
            --c;
    }
    if (week(c) != Week)
        return 0;
    const DevTimeCacheRow &row = rows[static_cast<size_t>(c)];
    if (BkMall)
        *BkMall = row.UtvInnanRannor;
    return row.UtvTid;
}

void TDevData::TraySizesChanged()
{
    // Only open views are recalculated; the tray texts depend on the tray sizes.
    for (Dataset *view : {&TbOmg, &TBHusOmg})
        if (view->Active())
            view->RecalculateFields();
}

void TDevData::ShowChangedHouseChoices()
{
    // A view with a row being typed keeps it (the renumbering settles the
    // windows' edits before it runs).
    for (Dataset *view : {&TbOmg, &TBHusOmg, &TbOdl})
        if (view->Active() && view->State() == DatasetState::Browse)
            view->Refresh();
    if (TbOmg.Active() || TBHusOmg.Active())
        Form().ShowBatchPhases(TbOmg, TBHusOmg);
    if (TbOdl.Active() && !TbOdl.IsEmpty())
        Form().ShowTemplatePhases(TbOdl);
}

QVariant TDevData::PlantsPerTray(const Dataset &)
{
    // Takes the tray size of the current crop whatever the batch; TMarvoData's version looks up
    // the batch's own crop.
    return TbKlt.Active() && !TbKlt.IsEmpty() ? F(TbKlt, "AntPerBratt").Value() : QVariant();
}

void TDevData::TbOmgCalcFields(Dataset &Batch)
{
    // While batches are copied, or for a batch without a count, no field is computed and each
    // keeps what it had.
    if (OmgKopierar || F(Batch, "Antal").IsNull())
        return;
    const QVariant perTray = PlantsPerTray(Batch);
    const QString hgrupp = Trimmed(Batch, "HGrupp");
    const QString idk = Trimmed(Batch, "IDK");
    DevTimeCache &cache = UtvCache();
    const QString key = DevTimeCache::Key(hgrupp, idk);
    // A crop not cached yet is read; a cached one becomes current with the cursor back at its
    // first row.
    if (!cache.Holds(key))
        FetchMallMat(hgrupp, idk);
    else if (cache.Current != key) {
        cache.Current = key;
        cache.Cursor = 0;
    }

    const int endCode = ParsePeriodText(Trimmed(Batch, "TmSSlut"));
    int bkMall = 0;
    const int mallTid =
        endCode ? FindUtvCacheRow(HarvestWeekText(endCode, Gnd.PeriodsPerYear), &bkMall) : 0;
    F(Batch, "MallTid").SetAsInteger(mallTid);
    if (IsLineProduction())
        F(Batch, "BkMall").SetAsInteger(bkMall);
    // Rad shows the batch's row number in the view.
    F(Batch, "Rad").SetAsInteger(Batch.RecNo());

    const auto value = [&](const char *source) {
        const Field &f = F(Batch, source);
        return f.IsNull() ? QVariant() : QVariant(f.AsFloat());
    };
    F(Batch, "Brickor").SetAsString(TrayText(value("Antal"), perTray));
    F(Batch, "LPBrickor").SetAsString(TrayText(value("LPAntal"), perTray));
    F(Batch, "MinBrickor").SetAsString(TrayText(value("MarknMin"), perTray));
    F(Batch, "MaxBrickor").SetAsString(MaxTrayText(value("MarknMax"), perTray));

    const auto days = [&](const char *point, const char *date, const char *weekday) {
        // A start or end that is no period leaves its date and weekday texts unset.
        const std::optional<int> day = PeriodDay(Trimmed(Batch, point));
        if (!day)
            return;
        F(Batch, date).SetAsString(DayDateText(*day));
        F(Batch, weekday).SetAsString(DayWeekdayText(*day));
    };
    days("TmSStart", "Startdat", "Startdag");
    days("TmSSlut", "Slutdat", "Slutdag");
}

void TDevData::OmgRowCalcFields(Dataset &Rows, Dataset &Batch)
{
    const Field &share = F(Rows, "KltSkord");
    // Sell is "s" for a positive share, empty for zero or less, and left unset when the share is
    // null.
    if (!share.IsNull())
        F(Rows, "Sell").SetAsString(share.AsFloat() > 0 ? QStringLiteral("s") : QString());
    F(Rows, "Text").SetAsString(F(Rows, "Kommentar").AsString().left(4));
    double planned = 0;
    // Share 25, planned count 1, Antal 10 and Utfall 80 give 25 × 1 × 10 × 80 / 10000 = 2; without
    // a share, batch count or outcome it is 0.
    if (Batch.Active() && !Batch.IsEmpty() && !share.IsNull() && share.AsFloat() > 0) {
        const Field &antal = F(Batch, "Antal");
        const Field &utfall = F(Batch, "Utfall");
        if (!antal.IsNull() && !utfall.IsNull())
            planned = share.AsFloat() * F(Rows, "KltAktAnt").AsFloat() * antal.AsFloat()
                      * utfall.AsFloat() / 10000;
    }
    F(Rows, "PlanSkord").SetAsFloat(planned);
}

// ---- Weekly sales -------------------------------------------------------------

// One row of Table per lane product, filled from the rows Sql selects for
// the product's code and the bounds From and To; Add books one of them.
void TDevData::FillWeeklyTable(std::vector<WeeklySalesRow> &Table, const QString &Sql,
                               const QString &From, const QString &To,
                               const std::function<void(Statement &, WeeklySalesRow &)> &Add)
{
    const std::vector<QString> &products = Lane().LaneProducts;
    // One row per lane product in the order of LaneProducts; earlier rows are dropped.
    Table.assign(products.size(), WeeklySalesRow{});
    Statement q = Conn().prepare(Sql);
    for (size_t i = 0; i < products.size(); ++i) {
        WeeklySalesRow &row = Table[i];
        row.Code = products[i];
        // One prepared statement serves every product; it is reset before each new binding, and
        // Sql must take the code, From and To in that order.
        q.reset();
        q.bind({row.Code, From, To});
        while (q.step())
            Add(q, row);
    }
}

void TDevData::KalkVeckoSalj()
{
    // Weeks are counted from the first Sunday on or after the plan's first day.
    const int sunday = FirstSundayOnOrAfter(PlanDays().first);
    FillWeeklyTable(Lane().WeeklySales,
                    QStringLiteral("SELECT TmSSlut, Antal, NoSoldTotalt FROM Omg"
                                   " WHERE IDP=? AND TmSSlut>=? AND TmSSlut<=? ORDER BY TmSSlut"),
                    PeriodCodeToText(Gnd.PlanStart), PeriodCodeToText(PlanLastCode()),
                    [sunday](Statement &q, WeeklySalesRow &row) {
                        // A batch whose end is no period or that lacks a count or a sold share is
                        // skipped; otherwise count times sold share is added to the week its end
                        // period starts in.
                        const std::optional<int> day = PeriodDay(q.columnText(0));
                        if (day && !q.isNull(1) && !q.isNull(2))
                            row.Add(SalesWeekIndex(*day, sunday),
                                    q.columnDouble(1) * q.columnDouble(2));
                    });
}

void TDevData::FetchSalesProg()
{
    const auto [first, last] = PlanDays();
    const int sunday = FirstSundayOnOrAfter(first);
    FillWeeklyTable(
        Lane().WeeklySalesProg,
        QStringLiteral("SELECT TmSVecka, SaljProg FROM VeckoProd"
                       " WHERE IDP=? AND TmSVecka>=? AND TmSVecka<=? ORDER BY TmSVecka"),
        WeekTextOfDay(first), WeekTextOfDay(last), [sunday](Statement &q, WeeklySalesRow &row) {
            const QString week = q.columnText(0).trimmed();
            const int year = week.left(4).toInt();
            const int number = week.mid(5, 2).toInt();
            // Only seven-character week texts of a real ISO week count; week 53 in a year of 52
            // ISO weeks, or a null prognosis, is skipped.
            if (week.size() != 7 || number < 1 || number > IsoWeeksInYear(year) || q.isNull(1))
                return;
            // A prognosis week counts in the sales week that starts on the
            // Sunday before its Monday.
            row.Add(SalesWeekIndex(IsoWeekMonday(year, number) - 1, sunday), q.columnDouble(1));
        });
}

// ---- The two modules -------------------------------------------------------

TMarvoData::TMarvoData(TMastData &Mast)
    : TDevData(Mast, DevModuleKind::LineProduction), TbProd(&Mast.ADOConn),
      TBVeckoProd(&Mast.ADOConn), AntPerBrattQuery(&Mast.ADOConn)
{
    // The product table and its weekly production; the weekly rows follow the current product
    // through ProduktKod and IDP.
    TbProd.Name = QStringLiteral("TbProd");
    TbProd.SetSQL(QStringLiteral("select * from Produkter"));
    TbProd.SetIndexFieldNames(QStringLiteral("ProduktKod"));
    TBVeckoProd.Name = QStringLiteral("TBVeckoProd");
    TBVeckoProd.SetSQL(QStringLiteral("select * from VeckoProd"));
    TBVeckoProd.SetIndexFieldNames(QStringLiteral("TmSVecka"));
    AntPerBrattQuery.Name = QStringLiteral("AntPerBrattQuery");
    ProdSrc.SetDataSet(&TbProd);
    VeckoProdSrc.SetDataSet(&TBVeckoProd);
    TBVeckoProd.SetMasterSource(&ProdSrc, QStringLiteral("ProduktKod"), QStringLiteral("IDP"));
    Field &week = TBVeckoProd.DefineField(QStringLiteral("TmSVecka"));
    week.EditMask = QStringLiteral("####-##;1;_");
    week.DisplayLabel = QStringLiteral("Vecka");
    TBVeckoProd.DefineField(QStringLiteral("SaljProg")).DisplayLabel = QStringLiteral("SäljProg");
    for (const char *f : {"ProdProg", "BanProd"})
        TBVeckoProd.DefineField(QString::fromLatin1(f)).DisplayFormat = QStringLiteral("#0");
}

std::vector<Dataset *> TMarvoData::Datasets()
{
    std::vector<Dataset *> all = TDevData::Datasets();
    // The module's own datasets come after the base ones, weekly rows before products.
    all.insert(all.end(), {&TBVeckoProd, &TbProd, &AntPerBrattQuery});
    return all;
}

void TMarvoData::OpenLane(const QString &Lane, const LaneStatements &Statements)
{
    const QString lane = Lane.trimmed();
    // The tray size of every crop of the lane, so that the lane view shows
    // each batch in its own crop's trays.
    if (lane == QLatin1String("0"))
        AntPerBrattQuery.SetSQL(
            QStringLiteral("SELECT HGrupp, IDK, AntPerBratt FROM Klt ORDER BY IDK"));
    else
        AntPerBrattQuery.SetSQL(QStringLiteral("SELECT HGrupp, IDK, AntPerBratt FROM Klt"
                                               " WHERE HGrupp=? ORDER BY IDK"),
                                {lane});
    // The base opening computes the lane view's fields while the tray query is still closed, so
    // those tray texts are empty until the recalculation below.
    TDevData::OpenLane(Lane, Statements);
    AntPerBrattQuery.Open();
    TbProd.Open();
    TBVeckoProd.Open();
    // The view opened before the tray sizes were read.
    TDevData::TraySizesChanged();
}

void TMarvoData::TraySizesChanged()
{
    // The tray sizes are read again before the views recompute.
    if (AntPerBrattQuery.Active())
        AntPerBrattQuery.Requery();
    TDevData::TraySizesChanged();
}

QVariant TMarvoData::PlantsPerTray(const Dataset &Batch)
{
    // A closed tray query gives null, and the tray texts are then computed without a tray size.
    if (!AntPerBrattQuery.Active())
        return QVariant();
    return AntPerBrattQuery.Lookup(QStringLiteral("HGrupp;IDK"),
                                   {Trimmed(Batch, "HGrupp"), Trimmed(Batch, "IDK")},
                                   QStringLiteral("AntPerBratt"));
}

// The LP module uses the base datasets and rules unchanged.
TLpData::TLpData(TMastData &Mast) : TDevData(Mast, DevModuleKind::Lp)
{}

} // namespace brumeo
