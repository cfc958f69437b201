// The batch rules of both development-time data modules (both batch views
// share them): insert with its dialogs and schedule, post, scroll, delete.

#include "devplan/rules/devbatchrules.h"

#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/templateschedule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchproposals.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/croprows.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/newbatchcolumns.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimeformulas.h"
#include "devplan/data/devtimematrix.h"
#include "devplan/data/lanequantity.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/collectednotices.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"
#include "platform/text/typednumber.h"

#include <cmath>
#include <vector>

namespace brumeo {

namespace {

QString Text(const Dataset &Ds, const char *Name)
{
    const Field *f = Ds.FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

double Number(const Dataset &Ds, const char *Name)
{
    const Field *f = Ds.FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

Field &F(Dataset &Ds, const char *Name)
{
    return Ds.FieldByName(QString::fromLatin1(Name));
}

} // namespace

// ---- Scheduling from the template ---------------------------------------------

bool TemplatePhasesGiven(TDevData &Data, const CropKey &Crop)
{
    Statement q = Data.Conn().prepare(QStringLiteral(
        "SELECT IFNULL(Start, 0), IFNULL(Slut, 0) FROM Odl WHERE HGrupp=? AND IDK=?"));
    q.bind({Crop.HGrupp, Crop.IDK});
    if (!q.step())
        return true;
    // In the order the template's loading checks them.
    for (const bool start : {true, false}) {
        if (q.columnInt(start ? 0 : 1) != 0)
            continue;
        const QString field = Data.Form().TemplatePhaseField(start);
        if (field.isEmpty())
            return true;
        Notices().ShowCaptioned((start ? QStringLiteral("Startfas saknas i odlingsmall")
                                       : QStringLiteral("Slutfas saknas i odlingsmall")) +
                                    QLatin1Char('\n') +
                                    ProgramText("Fyll i %1.", "Fill in %1.").arg(field),
                                QStringLiteral("Odlingsmall kan ej användas"));
        return false;
    }
    return true;
}

std::optional<LaneSchedule> PrepareLaneSchedule(TDevData &Data, const CropKey &Crop, int Vecka,
                                                bool ForNewBatch)
{
    const int mallTyp = Gnd.MallTyp;
    if (mallTyp < 1 || mallTyp > 4)
        return std::nullopt;
    LaneSchedule out;
    if (mallTyp == 4) {
        const QString week = HarvestWeekText(Vecka, Gnd.PeriodsPerYear);
        Statement q = Data.Conn().prepare(
            QStringLiteral("SELECT IFNULL(UtvTid, 0), IFNULL(TidIGro, 0),"
                           " IFNULL(UtvInnanRannor, 0) FROM UtvTidRad"
                           " WHERE HGrupp=? AND IDK=? AND TmSTPkt=?"));
        q.bind({Crop.HGrupp, Crop.IDK, week});
        if (!q.step()) {
            ShowInfo(0, ForNewBatch
                            ? ProgramText("Utvecklingsrad saknas för skördevecka %1. Ny omgång "
                                          "kan ej skapas",
                                          "Development-time row missing for harvest week %1. "
                                          "No new batch can be created")
                                  .arg(week)
                            : DevelopmentRowMissingText(week));
            return std::nullopt;
        }
        out.Days = {static_cast<int>(q.columnInt(0)), static_cast<int>(q.columnInt(1)),
                    static_cast<int>(q.columnInt(2))};
        out.HasDevelopmentRow = true;
    }
    const bool hasTemplate =
        Data.Conn()
            .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=?)"),
                        {Crop.HGrupp, Crop.IDK})
            .toBool();
    if (!hasTemplate) {
        ShowInfoText(QString::fromUtf16(kTemplateMissingText));
        return std::nullopt;
    }
    if (!TemplatePhasesGiven(Data, Crop) || !Data.Mast().Loader().LoadOdl(Crop.IDK, Crop.HGrupp))
        return std::nullopt;
    const int anchor = TemplateAnchorRow(CurrentTemplate, mallTyp);
    if (anchor == 0)
        return std::nullopt;
    const ScheduleAxis axis = PlanScheduleAxis();
    const std::span<const TemplateRowType> rows = LoadedTemplateRows();
    const DevelopmentTimes periods{DevelopmentDaysToPeriods(out.Days.UtvTid, Gnd.PeriodsPerYear),
                                   DevelopmentDaysToPeriods(out.Days.TidIGro, Gnd.PeriodsPerYear),
                                   DevelopmentDaysToPeriods(out.Days.UtvInnanRannor,
                                                            Gnd.PeriodsPerYear)};
    out.Schedule = ScheduleFromTemplate(rows, axis, Vecka, anchor, mallTyp, periods);
    if (!out.Schedule.Ok()) {
        ShowInfoText(ScheduleFaultText(out.Schedule.Fault));
        return std::nullopt;
    }
    out.Template = CurrentTemplate;
    out.TemplateRows = static_cast<int>(rows.size());
    out.Period = Vecka;
    return out;
}

namespace {

// " Normalantalet gäller månaden 2026-010 (22 skördedagar)." after a text
// on the normal quantity of a batch harvested in Period; empty in a plan of
// days.
QString NormalPeriodSentence(int Period)
{
    const QString note = HarvestPeriodNote(Period, Gnd.PeriodsPerYear);
    if (note.isEmpty())
        return QString();
    return ProgramText(" Normalantalet gäller %1.", " The normal quantity is for %1.").arg(note);
}

} // namespace

void StoreLaneSchedule(TDevData &Data, Dataset &Batch, const LaneSchedule &Schedule,
                       double ValtAntal)
{
    const double utfallBefore = Number(Batch, "Utfall");
    StoreTemplateSchedule(
        Batch, Schedule.Schedule, PlanScheduleAxis(), Schedule.Template, Schedule.TemplateRows,
        [&](Dataset &batch) {
            double antal = ValtAntal;
            if (Data.IsLineProduction()) {
                const int days = Schedule.Days.UtvTid - Schedule.Days.UtvInnanRannor;
                if (days > 0) {
                    // In a plan of weeks or months the batch is harvested
                    // over the harvest days of its period.
                    const std::optional<double> normal =
                        NormalBatchSize(Data, days, Schedule.Period);
                    if (normal && *normal > 0) {
                        // The grower is told when the number typed gives way.
                        if (ValtAntal != 0 && Round(ValtAntal * 1000) != Round(*normal * 1000))
                            ShowInfo(0, ProgramText("Omgången får normalantalet %1 (1000 plantor) "
                                                    "från utvecklingstiderna i stället för det "
                                                    "angivna antalet %2.",
                                                    "The batch gets the normal quantity %1 (1000 "
                                                    "plants) from the development times instead "
                                                    "of the quantity entered, %2.")
                                                .arg(Format(QStringLiteral("%.3n"), {*normal}),
                                                     Format(QStringLiteral("%.3n"), {ValtAntal}))
                                            + NormalPeriodSentence(Schedule.Period));
                        antal = *normal;
                    } else if (normal) {
                        // Too few gutter places for the days in them: not
                        // one tray a harvest day. The batch keeps what was
                        // typed, and the grower is told why.
                        ShowInfo(0, ProgramText("Normalantalet från utvecklingstiderna blir 0 "
                                                "brickor per skördedag (%1 dagar i rännor). "
                                                "Omgången behåller det angivna antalet %2 "
                                                "(1000 plantor).",
                                                "The normal quantity from the development times "
                                                "comes to 0 trays a harvest day (%1 days in the "
                                                "gutters). The batch keeps the quantity entered, "
                                                "%2 (1000 plants).")
                                        .arg(days)
                                        .arg(Format(QStringLiteral("%.3n"), {ValtAntal})));
                    }
                } else {
                    // The normal quantity needs days in the gutters, which
                    // only a development-time row gives.
                    ShowInfo(0, ProgramText("Omgången får det valda antalet: normalantalet kräver "
                                            "dagar i rännor från utvecklingstabellen.",
                                            "The batch keeps the chosen quantity: the normal "
                                            "quantity needs days in the gutters from the "
                                            "development-time table."));
                }
                if (Schedule.HasDevelopmentRow) {
                    F(batch, "UtvTid").SetAsInteger(Schedule.Days.UtvTid);
                    F(batch, "BkTid").SetAsInteger(Schedule.Days.UtvInnanRannor);
                }
                const double sold = Data.AlivePer1000 * utfallBefore / 100;
                F(batch, "NoSoldTotalt").SetAsFloat(sold);
                F(batch, "NoSoldInPer").SetAsFloat(sold);
            }
            F(batch, "Antal").SetAsFloat(antal);
        });
}

bool HamtaMallVarden(TDevData &Data, Dataset &DataSet, int Vecka, bool /*OrgAnt*/,
                     double ValtAntal)
{
    if (DataSet.IsEmpty())
        return false;
    const CropKey crop{Text(DataSet, "HGrupp"), Text(DataSet, "IDK")};
    const std::optional<LaneSchedule> schedule = PrepareLaneSchedule(Data, crop, Vecka, false);
    if (!schedule)
        return false;
    StoreLaneSchedule(Data, DataSet, *schedule, ValtAntal);
    return true;
}

// ---- Insert ------------------------------------------------------------------

namespace {

// A period text named with the plan's kind of period, as a message names
// it: "dag 2026-340", "vecka 2026-040", "månad 2026-010".
QString NamedPeriodText(const QString &Period)
{
    return PeriodWord(Gnd.PeriodsPerYear) + QLatin1Char(' ') + Period.trimmed();
}

} // namespace

QString LockedBeforePlanText(const QString &FirstPoint)
{
    const QString first = FirstPoint.trimmed();
    const QString planStart = PeriodCodeToText(Gnd.PlanStart);
    if (!Gnd.Linjeproduktion || first.isEmpty() || !(first < planStart))
        return QString();
    return ProgramText("Omgången startar %1, före planens början %2. LP-optimeringen behåller "
                       "den låst med sitt antal.",
                       "The batch starts %1, before the plan begins (%2). The LP optimisation "
                       "keeps it fixed at its quantity.")
        .arg(NamedPeriodText(first), NamedPeriodText(planStart));
}

void DevBatchRules::BeforeInsert(Dataset &View)
{
    TDevData &data = data_;
    if (data.Form().BatchGridFocused() && !data.NavigatorInsert)
        throw SilentAbort{};
    data.NavigatorInsert = false;
    pending_ = PendingBatch{};

    Dataset &klt = data.TbKlt;
    klt.CheckBrowseMode();
    if (!klt.Active() || klt.IsEmpty())
        throw SilentAbort{};
    // The batch is laid out by the template as typed on the crop page.
    if (data.TbOdl.Active())
        data.TbOdl.CheckBrowseMode();
    const CropKey crop = CropKeyOf(klt);
    if (Gnd.AktHusGrupp.str().trimmed() != crop.HGrupp) {
        ShowInfo(0, ProgramText("Nya omgångar kan bara skapas om vald HUSGRUPP är samma som "
                                "kulturens",
                                "New batches can only be created if chosen AREA GROUP is the "
                                "same as for the crop"));
        throw SilentAbort{};
    }
    Connection &conn = data.Conn();
    // A plan at its limit makes no batch: said before anything is asked.
    if (!RoomForNewBatch(conn)) {
        ShowInfoText(BatchLimitText());
        throw SilentAbort{};
    }

    // The time point, the number and the schedule, before anything is
    // written.
    if (Gnd.MallTyp != 0 && data.TbOdl.Active() && !data.TbOdl.IsEmpty()) {
        const NewBatchAnswer answer = data.Form().AskNewLaneBatch(data, View);
        if (!answer.ok)
            throw SilentAbort{};
        const int code = PeriodTextToCode(answer.TmS.left(8).trimmed());
        if (code == 0) {
            ShowWarning(MsgTidpunktSaknas);
            throw SilentAbort{};
        }
        pending_.Schedule = PrepareLaneSchedule(data, crop, code, true);
        if (!pending_.Schedule)
            throw SilentAbort{};
        pending_.Antal = answer.Antal;
    }

    // The batch the new one copies: the crop's batch the view stands on, or
    // the crop's last one; defaults when the crop has none from the plan
    // start (the LP module counts every batch of the crop).
    const QString planStart = PeriodCodeToText(Gnd.PlanStart);
    const QVariant hasBatches = conn.queryValue(
        data.IsLineProduction()
            ? QStringLiteral("SELECT MAX(Recnum) FROM Omg WHERE HGrupp=? AND IDK=? AND TmSStart>=?")
            : QStringLiteral("SELECT MAX(Recnum) FROM Omg WHERE HGrupp=? AND IDK=?"),
        data.IsLineProduction() ? SqlParams{crop.HGrupp, crop.IDK, planStart}
                                : SqlParams{crop.HGrupp, crop.IDK});
    if (!hasBatches.isNull()) {
        const bool viewOnCrop = !View.IsEmpty() && Text(View, "HGrupp") == crop.HGrupp &&
                                Text(View, "IDK") == crop.IDK;
        pending_.SourceRecnum =
            viewOnCrop ? static_cast<int>(View.GetBookmark()) : hasBatches.toInt();
    }
    // The number after the crop's highest, whichever batches the copy was
    // chosen among.
    pending_.OmgNr = NextBatchNumber(conn, crop.HGrupp, crop.IDK);
    pending_.Crop = crop;

    // The place in the batch order.
    const int sourceRnum =
        pending_.SourceRecnum
            ? conn.queryValue(QStringLiteral("SELECT Rnum FROM Omg WHERE Recnum=?"),
                              {pending_.SourceRecnum})
                  .toInt()
            : 0;
    int pos = View.IsEmpty() || !sourceRnum ? Gnd.GN[kGNBatches].N + 1 : sourceRnum + 1;
    if (Gnd.Linjeproduktion && pos < 3) {
        // After the batches of the lanes up to this one.
        const QVariant last = conn.queryValue(
            QStringLiteral("SELECT Rnum FROM Omg WHERE HGrupp<=? ORDER BY HGrupp DESC,"
                           " TmSStart DESC LIMIT 1"),
            {crop.HGrupp});
        pos = last.isNull() ? 1 : last.toInt() + 1;
    }
    const bool laneEmpty =
        !conn.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Omg WHERE HGrupp=?)"),
                         {crop.HGrupp})
             .toBool();
    if (!laneEmpty) {
        const OrderAnswer place = data.Form().AskBatchPlace(OrderMode::Insert, pos);
        if (!place.ok)
            throw SilentAbort{};
        pos = place.Pos;
    }
    pending_.Rnum = std::max(1, pos);
    pending_.Ready = true;
}

void DevBatchRules::FillNewBatch(Dataset &View)
{
    TDevData &data = data_;
    const auto set = [&View](const char *name, const QVariant &value) {
        View.FieldByName(QString::fromLatin1(name)).SetValue(value);
    };
    if (pending_.SourceRecnum) {
        Statement q = data.Conn().prepare(QStringLiteral("SELECT * FROM Omg WHERE Recnum=?"));
        q.bind({pending_.SourceRecnum});
        if (q.step()) {
            std::map<QString, QVariant> source;
            for (int c = 0; c < q.columnCount(); ++c)
                source[q.columnName(c).toLower()] = q.columnValue(c);
            const auto value = [&source](const char *name) {
                return source[QString::fromLatin1(name).toLower()];
            };
            for (const char *column : kCopiedColumns)
                set(column, value(column));
            for (const char *column : kCopiedHouseRows)
                set(column, value(column).isNull() ? QVariant(QString()) : value(column));
            for (const char *column : {"Plantor", "Royalty", "OmgDiv"})
                if (value(column).isNull())
                    set(column, 0);
        }
    } else {
        for (const char *column : kTextColumns)
            set(column, QString());
        for (const char *column : kNumberColumns)
            set(column, 0);
        set("TmSStart", PeriodCodeToText(Gnd.PlanStart));
        set("TmSSlut", NextAxisPeriodText(PeriodCodeToText(Gnd.PlanStart)));
        set("Utfall", 100);
        set("EgnaPlant", false);
        set("IntSell", false);
    }
    set("HGrupp", pending_.Crop.HGrupp);
    set("IDK", pending_.Crop.IDK);
    set("Rnum", pending_.Rnum);
    set("OmgNr", pending_.OmgNr);
    for (const char *column : kZeroColumns)
        set(column, 0);
    for (const char *column : kOtherVersionColumns)
        set(column, QVariant());
    set("PrisOK", true);
    set("Changed", true);
    set("ArealOK", false);
}

// Rows 1..n of the source batch when they run without gaps, else one empty
// row per work row of the crop.
void DevBatchRules::MakeBatchRows(int Recnum, int OmgNr)
{
    Connection &conn = data_.Conn();
    const CropKey &crop = pending_.Crop;
    bool copied = false;
    if (pending_.SourceRecnum) {
        Statement count = conn.prepare(
            QStringLiteral("SELECT COUNT(*), IFNULL(MAX(RadNr), 0) FROM OmgRad WHERE OmgRnum=?"));
        count.bind({pending_.SourceRecnum});
        if (count.step() && count.columnInt(0) > 0 && count.columnInt(0) == count.columnInt(1)) {
            conn.execute(
                QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, RefRad,"
                               " TmSTPkt) SELECT ?, ?, ?, ?, RadNr, RefRad, TmSTPkt FROM OmgRad"
                               " WHERE OmgRnum=? ORDER BY RadNr"),
                {Recnum, crop.HGrupp, crop.IDK, OmgNr, pending_.SourceRecnum});
            copied = true;
        }
    }
    if (copied)
        return;
    const int rows = conn.queryValue(QStringLiteral("SELECT IFNULL(Sista, 0) FROM Klt"
                                                    " WHERE HGrupp=? AND IDK=?"),
                                     {crop.HGrupp, crop.IDK})
                         .toInt();
    Statement insert = conn.prepare(
        QStringLiteral("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, RefRad, TmSTPkt)"
                       " VALUES (?,?,?,?,?,?,'')"));
    for (int i = 1; i <= rows; ++i) {
        insert.reset();
        insert.bind({Recnum, crop.HGrupp, crop.IDK, OmgNr, i, i});
        insert.run();
    }
}

// The order shift, the batch, its rows and its schedule: all or nothing.
void DevBatchRules::AfterInsert(Dataset &View)
{
    if (!pending_.Ready)
        return;
    TDevData &data = data_;
    Connection &conn = data.Conn();
    FillNewBatch(View);
    // The house rows the batch takes from its template or its source; its
    // post builds them again from its house choice.
    const QStringList takenRows =
        pending_.Schedule
            ? QStringList{pending_.Schedule->Template.HusVal0, pending_.Schedule->Template.HusVal1,
                          pending_.Schedule->Template.HusVal2}
            : QStringList{Text(View, "HusVal0"), Text(View, "HusVal1"), Text(View, "HusVal2")};
    // The rules' information messages (the quantity the batch gets) wait
    // until the batch is whole and shown, so that no half-made batch
    // stands behind them; a batch that is undone takes them with it.
    std::vector<QString> told;
    {
        CollectedNotices held;
        Transaction transaction(conn);
        try {
            MakeRoomInOrder(conn, pending_.Rnum);
            writingByCode_ = true;
            View.Post();
            MakeBatchRows(static_cast<int>(View.GetBookmark()), pending_.OmgNr);
            if (pending_.Schedule)
                StoreLaneSchedule(data, View, *pending_.Schedule, pending_.Antal);
            writingByCode_ = false;
            FollowBatchCount(conn);
            transaction.commit();
        } catch (...) {
            writingByCode_ = false;
            transaction.rollback();
            DropRolledBackRow(View);
            pending_ = PendingBatch{};
            throw;
        }
        told = held.Take();
    }
    if (const QString locked = LockedBeforePlanText(Text(View, "TmSUtv0")); !locked.isEmpty())
        told.push_back(locked);
    // House rows the batch took that name no house of the plan: nothing of
    // the batch is booked there.
    if (const QString unknown = UnknownHouseRowsText(takenRows, HouseRowsPlace::Batch);
        !unknown.isEmpty())
        told.push_back(unknown);
    const int rnum = pending_.Rnum;
    pending_ = PendingBatch{};
    ShowBatch(rnum);

    // The general crop form may now shift the new batch as a whole.
    TimeAdjustPossible = true;
    emit CropEvents().TimeAdjustmentChanged(
        ProgramText("Tidsjustering möjlig", "Time adjustment possible"));
    AfterBatchesChanged();
    emit data.BatchInserted();
    emit data.LaneBatchShown(Text(data.TBHusOmg, "TmSStart"), Text(data.TBHusOmg, "TmSSlut"),
                             Text(data.TBHusOmg, "IDP"), true);
    // A batch timed outside the plan is kept, and the grower told so.
    if (const QString outside = BatchOutsidePlanText(Text(data.TBHusOmg, "TmSStart"));
        !outside.isEmpty())
        ShowWarning(outside);
    for (const QString &text : told)
        ShowInfoText(text);
}

// Both views read again and stand on the batch with order number Rnum.
void DevBatchRules::ShowBatch(int Rnum)
{
    for (Dataset *view : {&data_.TbOmg, &data_.TBHusOmg}) {
        if (!view->Active())
            continue;
        view->Requery();
        if (Rnum > 0)
            view->Locate(QStringLiteral("Rnum"), Rnum);
    }
    for (Dataset *rows : {&data_.TbOmgR, &data_.TbHusOmgR})
        if (rows->Active())
            rows->Refresh();
}

void DevBatchRules::AfterBatchesChanged()
{
    // A batch's rows are read from the table whenever the batch is read;
    // the lane batch list is read again here.
    TDataModule3 &loader = data_.Mast().Loader();
    if (Gnd.Linjeproduktion) {
        loader.LoadMarvoOmgNames(true);
        emit data_.LaneBatchesChanged();
    }
}

// ---- Post ------------------------------------------------------------------------

namespace {

bool MovesChanged(const Dataset &Batch)
{
    for (int k = 1; k <= 5; ++k) {
        const Field &f = Batch.FieldByName(QStringLiteral("TmSDel%1").arg(k));
        if (f.AsString().trimmed() != f.OldValue().toString().trimmed())
            return true;
    }
    return false;
}

// The house-row texts HusVal0..2 and the slots in use follow the house
// choice, as the crop window's post keeps them: for a new batch, a batch its
// template laid out (which brings the template's texts) and a batch whose
// house choice or moves changed, the texts are built from HVal in the
// batch's own phases.
void FollowHouseChoice(Dataset &Batch, bool LaidOut)
{
    const Field &hval = F(Batch, "HVal");
    const bool choiceChanged = Batch.State() == DatasetState::Insert
                               || hval.AsString().trimmed() != hval.OldValue().toString().trimmed();
    if (choiceChanged || LaidOut || MovesChanged(Batch)) {
        CropFormHouses h;
        ReadFormHouses(h, Text(Batch, "HVal"), MovePointsOfBatch(Batch));
        for (int i = 0; i < 3; ++i)
            Batch.FieldByName(QStringLiteral("HusVal%1").arg(i))
                .SetAsString(h.HouseRowText[static_cast<std::size_t>(i)].trimmed());
    }
    FollowUsedSlots(Batch);
}

} // namespace

void DevBatchRules::BeforePost(Dataset &Batch)
{
    TDevData &data = data_;
    if (!data.OmgKopierar)
        F(Batch, "ID").SetAsString(MakeOmgID(Text(Batch, "TmSStart"), Text(Batch, "TmSSlut")));
    FollowHouseChoice(Batch, TemplatePost);
    TemplatePost = false;
    // Start, moves and end keep the rule of a batch's time points.
    if (const QString problem = PostedBatchTimesProblem(data.Conn(), Batch); !problem.isEmpty()) {
        ShowInfo(0, problem);
        throw SilentAbort{};
    }
    Field &max = F(Batch, "MarknMax");
    if (!max.IsNull() && max.AsFloat() > kOpenMarketFrom)
        max.SetAsFloat(kOpenMarketBound);
    for (const char *zero : {"Plantor", "Royalty", "OmgDiv"})
        if (F(Batch, zero).IsNull())
            F(Batch, zero).SetAsFloat(0);

    if (Gnd.Linjeproduktion && !writingByCode_)
        TraysTypedToPlants(Batch);
    data.CommandQuantities.clear();

    if (data.IsLineProduction() && Gnd.Linjeproduktion) {
        const double sold = data.AlivePer1000 * Number(Batch, "Utfall") / 100;
        F(Batch, "NoSoldTotalt").SetAsFloat(sold);
        F(Batch, "NoSoldInPer").SetAsFloat(sold);
        // Days from the start to the end and to the planting (row 3), by
        // the period routines of the plan's unit.
        const auto day = [](const QString &text) -> std::optional<int> {
            const int code = ParsePeriodText(text.trimmed());
            if (code == 0)
                return std::nullopt;
            return Period::OfPlanCode(code).FirstDay().Number();
        };
        const std::optional<int> start = day(Text(Batch, "TmSStart"));
        const std::optional<int> end = day(Text(Batch, "TmSSlut"));
        if (start && end)
            F(Batch, "UtvTid").SetAsInteger(*end - *start);
        const int recnum = static_cast<int>(Batch.GetBookmark());
        if (start && recnum > 0) {
            const QVariant planted = data.Conn().queryValue(
                QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum=? AND RadNr=3"), {recnum});
            if (const std::optional<int> p = day(planted.toString()); !planted.isNull() && p)
                F(Batch, "BkTid").SetAsInteger(*p - *start);
        }
    }
}

double DevBatchRules::PlantsPerTray(const Dataset &View) const
{
    const QVariant perTray = data_.Conn().queryValue(QStringLiteral("SELECT AntPerBratt FROM Klt"
                                                                    " WHERE HGrupp=? AND IDK=?"),
                                                     {Text(View, "HGrupp"), Text(View, "IDK")});
    return perTray.isNull() ? 0 : perTray.toDouble();
}

bool DevBatchRules::TypedAsTrays(const char *Name, double Value) const
{
    const QLatin1StringView name(Name);
    if (data_.IsLineProduction()) {
        // A lane quantity is read as it is typed (SetTypedQuantity).
        if (name == QLatin1StringView("Antal"))
            return false;
        if (name == QLatin1StringView("MarknMin"))
            return Value > 80000;
        return Value > 80000 && Value < kOpenMarketFrom;
    }
    if (name == QLatin1StringView("MarknMax"))
        return Value > 120000 && Value < 9990000;
    return Value > 120000;
}

LaneQuantity DevBatchRules::ReadQuantity(const Dataset &View, const QString &Text,
                                         const QString &Caption) const
{
    return ReadLaneQuantity(Text, PlantsPerTray(View), Caption);
}

void DevBatchRules::SetTypedQuantity(Field &Antal, const QString &Text) const
{
    const LaneQuantity q = ReadQuantity(Antal.DataSet(), Text, Antal.Label());
    switch (q.What) {
    case LaneQuantity::Kind::Taken:
        Antal.SetAsFloat(q.Thousands);
        return;
    case LaneQuantity::Kind::NotANumber:
        throw DbError(q.Problem);
    default:
        throw DbError(
            TypedQuantityRefusal(data_.Conn(), Antal.DataSet(), Text, Antal.Label(), q.Problem));
    }
}

QString DevBatchRules::QuantityProblem(const Dataset &View, const QString &Text,
                                       const QString &Caption) const
{
    if (data_.IsLineProduction()) {
        const LaneQuantity q = ReadQuantity(View, Text, Caption);
        // A text that is no number is told as in any field that takes one.
        if (q.What == LaneQuantity::Kind::NotANumber)
            return q.Problem;
        return TypedQuantityRefusal(data_.Conn(), View, Text, Caption, q.Problem);
    }
    const auto range = [&]() -> QString {
        double value = 0;
        if (!ReadTypedNumber(Text.trimmed(), value))
            return {}; // empty, or told as a text that is no number
        const double perTray = Gnd.Linjeproduktion && value >= 0 && TypedAsTrays("Antal", value)
                                   ? PlantsPerTray(View)
                                   : 0;
        return BatchQuantityProblem(perTray > 0 ? value * perTray / 1000 : value, Caption, perTray);
    };
    return TypedQuantityRefusal(data_.Conn(), View, Text, Caption, range());
}

// A tray count typed in this edit becomes thousands of plants at the
// crop's plants per tray; a value only posted again stays as it is.
void DevBatchRules::TraysTypedToPlants(Dataset &Batch)
{
    const double p = PlantsPerTray(Batch);
    if (p == 0)
        return;
    const auto typed = [this, &Batch](const char *name) {
        const Field &f = F(Batch, name);
        const auto byCommand = data_.CommandQuantities.find(QString::fromLatin1(name));
        if (byCommand != data_.CommandQuantities.end() && !f.IsNull() &&
            byCommand->second == f.AsFloat())
            return false;
        return !f.IsNull() && f.Value() != f.OldValue();
    };
    for (const char *name : {"Antal", "MarknMin", "MarknMax"})
        if (typed(name) && TypedAsTrays(name, Number(Batch, name)))
            F(Batch, name).SetAsFloat(F(Batch, name).AsFloat() * p / 1000);
}

void DevBatchRules::AfterPost(Dataset &Batch)
{
    TDevData &data = data_;
    data.ShowPostedInOtherView(Batch);
    const QString idp = Text(Batch, "IDP");
    if (data.IsLineProduction() && !idp.isEmpty()) {
        // The product's prognosis is to be made again.
        data.Conn().execute(QStringLiteral("UPDATE Produkter SET VeckoAktuell=0, PeriodAktuell=0"
                                           " WHERE ProduktKod=? AND (VeckoAktuell<>0"
                                           " OR PeriodAktuell<>0)"),
                            {idp});
        if (data.Conn().changes() > 0)
            if (auto *marvo = dynamic_cast<TMarvoData *>(&data); marvo && marvo->TbProd.Active())
                marvo->TbProd.Refresh();
    }
    Dataset &lane = data.TBHusOmg;
    if (!lane.Active() || lane.IsEmpty() || LaneBatchCount < 1)
        return;
    // The lane view's batch by its own row: two lanes' batches may share a
    // number.
    const int recnum = F(lane, "Recnum").AsInteger();
    for (int i = 1; i <= LaneBatchCount; ++i) {
        if (LaneBatchList[i].Recnum != recnum)
            continue;
        const double antal = Number(lane, "Antal");
        if (LaneBatchList[i].Antal != antal) {
            LaneBatchList[i].Antal = static_cast<decltype(LaneBatchList[i].Antal)>(antal);
            emit data.LaneBatchShown(Text(Batch, "TmSStart"), Text(Batch, "TmSSlut"),
                                     Text(lane, "IDP"), true);
        }
        break;
    }
}

// ---- Scroll --------------------------------------------------------------------

void DevBatchRules::AfterScroll(Dataset &View)
{
    TDevData &data = data_;
    if (data.OmgScrollStopp || data.TbKlt.State() == DatasetState::Insert || !View.Active() ||
        View.IsEmpty())
        return;
    if (&View == &data.TBHusOmg && data.TbKlt.Active()) {
        const CropKey crop{Text(View, "HGrupp"), Text(View, "IDK")};
        if (CropKeyOf(data.TbKlt).IDK != crop.IDK ||
            CropKeyOf(data.TbKlt).HGrupp != crop.HGrupp) {
            data.KltScrollFromLane = false;
            try {
                data.TbKlt.Locate(QStringLiteral("HGrupp;IDK"), {crop.HGrupp, crop.IDK});
            } catch (...) {
                data.KltScrollFromLane = true;
                throw;
            }
        }
        data.KltScrollFromLane = true;
    }
    data.Form().ShowBatchPhases(data.TbOmg, data.TBHusOmg);
    emit data.LaneBatchShown(Text(View, "TmSStart"), Text(View, "TmSSlut"),
                             data.TBHusOmg.Active() && !data.TBHusOmg.IsEmpty()
                                 ? Text(data.TBHusOmg, "IDP")
                                 : QString(),
                             false);
}

// ---- Delete --------------------------------------------------------------------

// The batch goes with its rows, and the order closes its gap, in one
// transaction; the dataset's own delete then finds nothing left.
void DevBatchRules::BeforeDelete(Dataset &Batch)
{
    deletedRnum_ = F(Batch, "Rnum").AsInteger();
    DeleteBatch(data_.Conn(), Batch.GetBookmark()); // the batch counter follows
}

void DevBatchRules::AfterDelete(Dataset &)
{
    ShowBatch(0);
    for (Dataset *view : {&data_.TbOmg, &data_.TBHusOmg})
        if (view->Active() && deletedRnum_ > 1)
            view->Locate(QStringLiteral("Rnum"), deletedRnum_ - 1);
    AfterBatchesChanged();
}

} // namespace brumeo
