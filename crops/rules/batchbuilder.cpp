/*
 * TKData builds one new batch through its dataset TbOmgK on table Omg, whose events do the work.
 * Before-insert stages the values in newBatchValues_ while the dataset still stands on the source
 * batch, either copied from that batch or as defaults. After-insert writes the staged values into
 * the new row with Rnum from OmgSeqPos and OmgNr from NyOmgNr. Before-post stamps the ID. The row
 * helpers then add the OmgRad rows with SQL, and the timing methods either lay the template's
 * schedule onto the batch or shift it along the time axis. The dry runs share DryRun and write
 * nothing.
 */
#include "crops/rules/batchbuilder.h"

#include "core/db/sqlhelpers.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/batchshift.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/newbatchcolumns.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"

namespace brumeo {

// Null until the builder is created; the batch commands check it before closing its dataset.
TKData *KData = nullptr;

namespace {

// Gives empty text when the dataset is closed or has no row, so a default batch gets an empty crop
// code instead of a read from a missing row.
QString CurrentText(const Dataset &ds, const QString &field)
{
    if (!ds.Active() || ds.IsEmpty())
        return QString();
    return ds.FieldByName(field).AsString().trimmed();
}

} // namespace

TKData::TKData(TMastData &Mast)
    : TbOmgK(&Mast.ADOConn), Query1(&Mast.ADOConn), Query2(&Mast.ADOConn), mast_(Mast)
{
    TbOmgK.Name = QStringLiteral("TbOmgK");
    TbOmgK.SetSQL(QStringLiteral("select * from Omg"));
    // Ordered by crop code, then by batch order.
    TbOmgK.SetIndexFieldNames(QStringLiteral("IDK;Rnum"));
    Query1.Name = QStringLiteral("Query1");
    Query2.Name = QStringLiteral("Query2");
    OmgKSrc.SetDataSet(&TbOmgK);
    // BeforeInsert stages the values, AfterInsert writes them into the fresh row, and BeforePost
    // stamps the identifier.
    TbOmgK.BeforeInsert = [this](Dataset &ds) { TbOmgKBeforeInsert(ds); };
    TbOmgK.AfterInsert = [this](Dataset &ds) { TbOmgKAfterInsert(ds); };
    TbOmgK.BeforePost = [this](Dataset &ds) { TbOmgKBeforePost(ds); };
    // The main module's template dataset is registered as view "MastData"; TemplateMissing and the
    // dry runs look it up by that name.
    TemplateViews[QStringLiteral("MastData")] = &Mast.TbOdl;
}

bool TKData::PositionOn(int Recnum)
{
    // A fresh query each time, so right after opening TbOmgK holds only this batch.
    TbOmgK.SetSQL(QStringLiteral("select * from Omg where Recnum=?"), {Recnum});
    TbOmgK.Open();
    return !TbOmgK.IsEmpty();
}

// ---- Events --------------------------------------------------------------------

void TKData::TbOmgKBeforeInsert(Dataset &DataSet)
{
    // Cleared first, so values staged for an earlier insert never carry into this one.
    newBatchValues_.clear();
    auto stage = [&](const QString &column, const QVariant &value) {
        newBatchValues_.emplace_back(column, value);
    };
    // The dataset still stands on the source row here. When it is empty, or OrgRecNum is 0, the
    // batch gets defaults: the current house group, the crop of mast_.TbKlt, and a window from the
    // plan start to the next axis period.
    if (DataSet.IsEmpty() || OrgRecNum == 0) {
        stage(QStringLiteral("HGrupp"), Gnd.AktHusGrupp.str().trimmed());
        stage(QStringLiteral("IDK"), CurrentText(mast_.TbKlt, QStringLiteral("IDK")));
        stage(QStringLiteral("TmSStart"), PeriodCodeToText(Gnd.PlanStart));
        stage(QStringLiteral("TmSSlut"), NextAxisPeriodText(PeriodCodeToText(Gnd.PlanStart)));
        for (const char *column : kTextColumns)
            stage(Latin(column), QString());
        for (const char *column : kNumberColumns)
            stage(Latin(column), 0);
        stage(QStringLiteral("EgnaPlant"), false);
        stage(QStringLiteral("IntSell"), false);
    } else {
        for (const char *column : kCopiedColumns)
            stage(Latin(column), DataSet.FieldValue(Latin(column)));
        for (const char *column : kCopiedHouseRows) {
            const Field &f = DataSet.FieldByName(Latin(column));
            // A null house row becomes empty text, not null.
            stage(Latin(column), f.IsNull() ? QString() : f.AsString());
        }
    }
    // Whatever the source, the zero columns restart at 0, the other-version columns become null,
    // and the three flags are reset.
    for (const char *column : kZeroColumns)
        stage(Latin(column), 0);
    for (const char *column : kOtherVersionColumns)
        stage(Latin(column), QVariant());
    stage(QStringLiteral("PrisOK"), true);
    stage(QStringLiteral("Changed"), true);
    stage(QStringLiteral("ArealOK"), false);
}

void TKData::TbOmgKAfterInsert(Dataset &DataSet)
{
    // The staged values go in first and Rnum and OmgNr after them, so even a staged value for
    // either is overwritten.
    for (const auto &[column, value] : newBatchValues_)
        DataSet.FieldByName(column).SetValue(value);
    DataSet.FieldByName(QStringLiteral("Rnum")).SetAsInteger(OmgSeqPos);
    DataSet.FieldByName(QStringLiteral("OmgNr")).SetAsInteger(NyOmgNr);
    // Advanced after each insert, so batches made one after another take consecutive places:
    // OmgSeqPos 5 gives the first copy Rnum 5 and the next copy Rnum 6.
    ++OmgSeqPos;
}

void TKData::TbOmgKBeforePost(Dataset &DataSet)
{
    // Runs on every post of TbOmgK, including the posts made by timing and shifting, so the ID
    // always follows the current start and end texts.
    DataSet.FieldByName(QStringLiteral("ID")).SetAsString(FixOmgNameK());
}

QString TKData::FixOmgNameK() const
{
    return MakeOmgID(TbOmgK.FieldByName(QStringLiteral("TmSStart")).AsString(),
                     TbOmgK.FieldByName(QStringLiteral("TmSSlut")).AsString());
}

// ---- Batch rows ----------------------------------------------------------------

void TKData::MakeDefaultOmgLines(int ant)
{
    // Each row is linked to the current batch by its Recnum (OmgRnum) and repeats its group, crop
    // and number.
    const int recnum = TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
    const QString group = TbOmgK.FieldByName(QStringLiteral("HGrupp")).AsString();
    const QString crop = TbOmgK.FieldByName(QStringLiteral("IDK")).AsString();
    const int omgNr = TbOmgK.FieldByName(QStringLiteral("OmgNr")).AsInteger();
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    // All ant inserts share one transaction; if an insert throws, the commit is never reached. An
    // ant of 0 or less inserts nothing.
    Transaction tx(mast_.ADOConn);
    for (int i = 1; i <= ant; ++i)
        RunSQL(Query2,
               QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,RadNr,RefRad,TmSTPkt)"
                              " VALUES (?,?,?,?,?,?,?)"),
               {recnum, group, crop, omgNr, i, i, start});
    tx.commit();
}

void TKData::MakeNewOmgLines()
{
    const int recnum = TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
    const QString group = TbOmgK.FieldByName(QStringLiteral("HGrupp")).AsString();
    const QString crop = TbOmgK.FieldByName(QStringLiteral("IDK")).AsString();
    const int omgNr = TbOmgK.FieldByName(QStringLiteral("OmgNr")).AsInteger();
    // One INSERT…SELECT copies RadNr, RefRad and the time point of every row of the source batch
    // OrgRecNum, while the keys come from the new batch. It opens no transaction of its own.
    RunSQL(Query2,
           QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,RadNr,RefRad,TmSTPkt)"
                          " SELECT ?,?,?,?,RadNr,RefRad,TmSTPkt FROM OmgRad"
                          " WHERE OmgRnum=? AND IDK=? ORDER BY RadNr"),
           {recnum, group, crop, omgNr, OrgRecNum, crop.trimmed()});
}

// ---- Timing --------------------------------------------------------------------

bool TKData::TemplateMissing(const QString &DataView) const
{
    // A registered, open view that is empty after First means no template. An unknown or closed
    // view falls through to the count of loaded template rows, so a loaded template with no rows
    // also counts as missing.
    const auto view = TemplateViews.find(DataView);
    if (view != TemplateViews.end() && view->second->Active()) {
        view->second->First();
        if (view->second->IsEmpty())
            return true;
    }
    return Gnd.GNOdlRad.N == 0;
}

bool TKData::HamtaMallVardenK(int Vecka, bool /*OrgAnt*/, double ValtAntal, const QString &DataView)
{
    // Reset first, so every return, early false included, leaves the development times at 0 unless
    // template use 4 reads them below.
    UtvTid = TidIGro = UtvInnanRannor = 0;
    if (TemplateMissing(DataView)) {
        ShowInfoText(QString::fromUtf16(kTemplateMissingText));
        return false;
    }
    const int mallTyp = Gnd.MallTyp;
    const int anchor = TemplateAnchorRow(CurrentTemplate, mallTyp);
    // A missing anchor row returns false with no message of its own here.
    if (anchor == 0)
        return false;

    const ScheduleAxis axis = PlanScheduleAxis();
    DevelopmentTimes dev;
    // Only template use 4 reads development times, from the row for the harvest week of this crop
    // and group.
    if (mallTyp == 4) {
        const QString week = HarvestWeekText(Vecka, axis.PeriodsPerYear);
        OpenSQL(Query1,
                QStringLiteral("SELECT * FROM UtvTidRad WHERE IDK=? AND HGrupp=? AND TmSTPkt=?"
                               " ORDER BY TmSTPkt"),
                {TbOmgK.FieldByName(QStringLiteral("IDK")).AsString().trimmed(),
                 TbOmgK.FieldByName(QStringLiteral("HGrupp")).AsString().trimmed(), week});
        if (Query1.IsEmpty()) {
            ShowInfoText(DevelopmentRowMissingText(week));
            // SilentAbort leaves this method and abandons the caller's whole operation; the batch
            // series rolls back in its catch.
            throw SilentAbort{};
        }
        UtvTid = Query1.FieldByName(QStringLiteral("UtvTid")).AsInteger();
        TidIGro = Query1.FieldByName(QStringLiteral("TidIGro")).AsInteger();
        UtvInnanRannor = Query1.FieldByName(QStringLiteral("UtvInnanRannor")).AsInteger();
        // The development days are turned into axis periods for the schedule.
        dev = {DevelopmentDaysToPeriods(UtvTid, axis.PeriodsPerYear),
               DevelopmentDaysToPeriods(TidIGro, axis.PeriodsPerYear),
               DevelopmentDaysToPeriods(UtvInnanRannor, axis.PeriodsPerYear)};
    }

    const std::span<const TemplateRowType> rows = LoadedTemplateRows();
    const TemplateSchedule schedule = ScheduleFromTemplate(rows, axis, Vecka, anchor, mallTyp, dev);
    if (!schedule.Ok()) {
        ShowInfoText(ScheduleFaultText(schedule.Fault));
        return false;
    }

    // The callback fills the fields below on the batch row before the schedule is stored with it.
    StoreTemplateSchedule(
        TbOmgK, schedule, axis, CurrentTemplate, static_cast<int>(rows.size()), [&](Dataset &omg) {
            auto field = [&](const char *name) -> Field & { return omg.FieldByName(Latin(name)); };
            double antal = ValtAntal;
            if (Gnd.Linjeproduktion) {
                // The normal quantity needs days in the gutters; without
                // them (or without a normal quantity) the batch keeps the
                // quantity it was given.
                const int days = UtvTid - UtvInnanRannor;
                if (LaneNormalPlants && days > 0)
                    if (const double normal = LaneNormalPlants(days, Vecka); normal > 0)
                        antal = normal;
                field("UtvTid").SetAsInteger(UtvTid);
                field("BkTid").SetAsInteger(UtvInnanRannor);
            }
            field("Antal").SetAsFloat(antal);
            // For example, PlantsLeftPer1000 950 and Utfall 80 give 950 × 80 / 100 = 760, written
            // to both sold fields.
            const double sold = PlantsLeftPer1000 * field("Utfall").AsFloat() / 100;
            field("NoSoldTotalt").SetAsFloat(sold);
            field("NoSoldInPer").SetAsFloat(sold);
            // Each of the three move texts gets a short form from its full period text.
            for (int n = 1; n <= 3; ++n)
                omg.FieldByName(QStringLiteral("TmSSdel%1").arg(n))
                    .SetAsString(PeriodTextToShort(
                        omg.FieldByName(QStringLiteral("TmSDel%1").arg(n)).AsString()));
        });
    return true;
}

bool TKData::DryRun(const QString &VeckaTmS, QString &Start, QString &Delivery, bool &Computed)
{
    // Set false first, so a false return or template use 0 or 4 leaves it unset.
    Computed = false;
    if (TemplateMissing(QStringLiteral("MastData"))) {
        ShowInfoText(QString::fromUtf16(kTemplateMissingText));
        return false;
    }
    const int mallTyp = Gnd.MallTyp;
    // Template use 0 and 4 succeed without computing: KollaMallVardenK then counts as a match and
    // KalkMallVardenK leaves its texts unchanged.
    if (mallTyp == 0 || mallTyp == 4)
        return true;
    const int anchor = TemplateAnchorRow(CurrentTemplate, mallTyp);
    if (anchor == 0)
        return false;
    const ScheduleAxis axis = PlanScheduleAxis();
    const int code = ParsePeriodText(VeckaTmS);
    const std::span<const TemplateRowType> rows = LoadedTemplateRows();
    // Use 2 schedules from the given start row; uses 1 and 3 search for the start with
    // FindTemplateStart.
    const TemplateSchedule s = mallTyp == 2
                                   ? ScheduleFromTemplate(rows, axis, code, anchor, mallTyp)
                                   : FindTemplateStart(rows, axis, code, anchor, mallTyp);
    if (!s.Ok()) {
        ShowInfoText(ScheduleFaultText(s.Fault));
        return false;
    }
    const int slut = CurrentTemplate.Slut;
    if (mallTyp == 2) {
        Start = axis.Text(axis.IndexOf(code));
        // The end row gives a delivery only when it lies after the anchor and inside the scheduled
        // rows; otherwise delivery is empty.
        Delivery = slut > anchor && slut < static_cast<int>(s.Rows.size())
                       ? axis.Text(s.Rows[static_cast<std::size_t>(slut)])
                       : QString();
    } else {
        Start = axis.Text(s.Start);
        Delivery = axis.Text(axis.IndexOf(code));
    }
    Computed = true;
    return true;
}

bool TKData::KollaMallVardenK(const QString &VeckaTmS, const QString &StartVecka,
                              const QString &LevVecka)
{
    QString start, delivery;
    bool computed = false;
    if (!DryRun(VeckaTmS, start, delivery, computed))
        return false;
    // Nothing computed counts as a match; the given texts are compared trimmed.
    return !computed || (start == StartVecka.trimmed() && delivery == LevVecka.trimmed());
}

bool TKData::KalkMallVardenK(const QString &VeckaTmS, QString &StartVecka, QString &LevVecka)
{
    QString start, delivery;
    bool computed = false;
    if (!DryRun(VeckaTmS, start, delivery, computed))
        return false;
    if (computed) {
        StartVecka = start;
        LevVecka = delivery;
    }
    return true;
}

bool TKData::HamtaVeckaK(int tch)
{
    // Each shifted batch is posted on TbOmgK, so its before-post event restamps the ID from the
    // new times.
    return ShiftBatchTimes(TbOmgK, tch, [](Dataset &batch) { batch.Post(); });
}

} // namespace brumeo
