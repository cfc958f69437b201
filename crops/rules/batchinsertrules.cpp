#include "crops/rules/batchinsertrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/time/periods.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchproposals.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/newbatchcolumns.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/collectednotices.h"

#include <optional>
#include <vector>

namespace brumeo {

NewBatchPlan NewOmgSource;

namespace {

QString CurrentGroup()
{
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    return group.isEmpty() ? QStringLiteral("0") : group;
}

bool SameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Holds the rules' information messages (a template that cannot time the
// batch, for one) while it lives and shows them when it ends: by then the
// insert is whole or undone and the batch views show which, so no
// half-made batch stands behind a message.
class MessagesAfterInsert {
public:
    MessagesAfterInsert() = default;
    MessagesAfterInsert(const MessagesAfterInsert &) = delete;
    MessagesAfterInsert &operator=(const MessagesAfterInsert &) = delete;
    ~MessagesAfterInsert()
    {
        const std::vector<QString> texts = held_->Take();
        held_.reset();
        try {
            for (const QString &text : texts)
                Notices().Show(NoticeKind::Information, text);
        } catch (...) {}
    }

private:
    std::optional<CollectedNotices> held_{std::in_place};
};

// Times the new batch from its crop's template and the period typed. A plan
// timed by development-time tables (template use 4) takes the period as the
// harvest period and the times from the crop's development-time row, as the
// batch builder times the copies of a batch; false (having said why) when
// the batch cannot be timed.
bool TimeFromTemplate(TMastData &Mast, Dataset &Batches, int Recnum, const NewBatchPlan &Plan)
{
    const int period = PeriodTextToCode(Plan.TemplateVecka);
    if (Gnd.MallTyp != 4)
        return Mast.HamtaMallVarden(Batches, period, false, Plan.TemplateAntal);
    TKData &builder = *KData;
    return builder.PositionOn(Recnum)
           && builder.HamtaMallVardenK(period, false, Plan.TemplateAntal,
                                       QStringLiteral("MastData"));
}

QString StartOfBatch(Connection &Conn, int Recnum)
{
    return Conn.queryValue(QStringLiteral("SELECT TmSStart FROM Omg WHERE Recnum=?"), {Recnum})
        .toString();
}

bool CropHasTemplate(Connection &Conn, const QString &HGrupp, const QString &IDK)
{
    return Conn
        .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=?)"),
                    {HGrupp, IDK})
        .toBool();
}

// NewOmgSource's values: a copy of the batch Batches stands on, or the
// defaults of a first batch when Batches is empty.
std::vector<std::pair<QString, QVariant>> StageValues(const Dataset &Batches, const QString &HGrupp,
                                                      const QString &IDK)
{
    std::vector<std::pair<QString, QVariant>> v;
    auto stage = [&v](const QString &column, const QVariant &value) {
        v.emplace_back(column, value);
    };
    if (Batches.IsEmpty()) {
        const QString start = PeriodCodeToText(Gnd.PlanStart);
        for (const char *column : kTextColumns)
            stage(Latin(column), QString());
        for (const char *column : kNumberColumns)
            stage(Latin(column), 0);
        stage(QStringLiteral("TmSStart"), start);
        stage(QStringLiteral("TmSSlut"), NextAxisPeriodText(start));
        stage(QStringLiteral("Utfall"), 100);
        stage(QStringLiteral("EgnaPlant"), false);
        stage(QStringLiteral("IntSell"), false);
    } else {
        for (const char *column : kCopiedColumns)
            stage(Latin(column), Batches.FieldValue(Latin(column)));
        for (const char *column : kCopiedHouseRows)
            stage(Latin(column), TrimmedText(Batches, column));
        for (const char *column : {"Plantor", "Royalty", "OmgDiv"})
            stage(Latin(column), NumberOf(Batches, column));
    }
    stage(QStringLiteral("HGrupp"), HGrupp);
    stage(QStringLiteral("IDK"), IDK);
    for (const char *column : kZeroColumns)
        stage(Latin(column), 0);
    for (const char *column : kOtherVersionColumns)
        stage(Latin(column), QVariant());
    stage(QStringLiteral("PrisOK"), true);
    stage(QStringLiteral("Changed"), true);
    stage(QStringLiteral("ArealOK"), false);
    return v;
}

// The batch rows of the new batch Batch stands on (stored): copies of the
// source batch's rows when they run 1..n without gaps, else one row without
// a time point per work row of the crop.
void MakeBatchRows(Connection &Conn, const Dataset &Batch, const NewBatchPlan &Plan)
{
    const QVariant recnum = BatchRecnum(Batch);
    const QString group = TrimmedText(Batch, "HGrupp");
    const QString crop = TrimmedText(Batch, "IDK");
    const QVariant omgNr = Batch.FieldValue(QStringLiteral("OmgNr"));
    struct SourceRow {
        int RadNr;
        QVariant RefRad, TmSTPkt;
    };
    std::vector<SourceRow> source;
    if (Plan.OmgNr > 1 && Plan.SourceRecnum != 0) {
        Statement q = Conn.prepare(QStringLiteral("SELECT RadNr, RefRad, TmSTPkt FROM OmgRad"
                                                  " WHERE OmgRnum=? AND HGrupp=? AND IDK=?"
                                                  " ORDER BY RadNr"));
        q.bind({Plan.SourceRecnum, group, crop});
        while (q.step())
            source.push_back(
                {static_cast<int>(q.columnInt(0)), q.columnValue(1), q.columnValue(2)});
    }
    if (!source.empty() && static_cast<int>(source.size()) == source.back().RadNr) {
        Statement insert =
            Conn.prepare(QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,"
                                        "RadNr,RefRad,TmSTPkt) VALUES (?,?,?,?,?,?,?)"));
        for (const SourceRow &row : source) {
            insert.reset();
            insert.bind({recnum, group, crop, omgNr, row.RadNr, row.RefRad, row.TmSTPkt});
            insert.run();
        }
        return;
    }
    // Fresh rows have an empty time point (not a missing one).
    Statement insert =
        Conn.prepare(QStringLiteral("INSERT INTO OmgRad(OmgRnum,HGrupp,IDK,OmgNr,"
                                    "RadNr,RefRad,TmSTPkt) VALUES (?,?,?,?,?,?,'')"));
    const int sista = CropOfBatch(Conn, Batch).Sista;
    for (int i = 1; i <= sista; ++i) {
        insert.reset();
        insert.bind({recnum, group, crop, omgNr, i, i});
        insert.run();
    }
}

} // namespace

void TbOmgBeforeInsert(TMastData &Mast, Dataset &DataSet)
{
    // Not by keyboard in a batch grid: only a navigator's Insert button.
    const bool fromNavigator = NavInsertOmg;
    NavInsertOmg = false;
    if (!fromNavigator && CropForm().BatchGridFocused())
        throw SilentAbort{};

    Dataset &klt = Mast.TbKlt;
    const bool haveCrop = klt.Active() && !klt.IsEmpty();
    const QString cropGroup = haveCrop ? TrimmedText(klt, "HGrupp") : QString();
    const QString crop = haveCrop ? TrimmedText(klt, "IDK") : QString();
    const QString group = CurrentGroup();
    if (!haveCrop)
        throw SilentAbort{};
    if (!SameCode(group, cropGroup)) {
        ShowInfo(0,
                 ProgramText("Nya omgångar kan bara skapas om vald HUSGRUPP är samma som kulturens",
                             "New batches can only be created if chosen AREA GROUP is the same as "
                             "for the crop"));
        throw SilentAbort{};
    }

    Connection &conn = Mast.ADOConn;
    // A plan at its limit makes no batch: said before anything is asked.
    if (!RoomForNewBatch(conn)) {
        ShowInfoText(BatchLimitText());
        throw SilentAbort{};
    }
    NewBatchPlan plan;
    if (Gnd.MallTyp > 0 && CropHasTemplate(conn, cropGroup, crop)) {
        const NewBatchAnswer answer = CropForm().AskNewBatch(DataSet);
        if (!answer.ok)
            throw SilentAbort{};
        plan.TemplateVecka = answer.TmS;
        plan.TemplateAntal = answer.Antal;
        // A template that cannot be used (the loader said why) makes no
        // batch: one with the staged values would have neither the start
        // week nor the quantity just typed.
        if (!Mast.Loader().LoadOdl(crop, cropGroup))
            throw SilentAbort{};
        plan.TemplateLoaded = true;
    }

    plan.Values = StageValues(DataSet, cropGroup, crop);
    plan.SourceRecnum = DataSet.IsEmpty() ? 0 : BatchRecnum(DataSet);
    plan.OmgNr = NextBatchNumber(conn, cropGroup, crop);

    // The place in the order; a plan without any batch has no choice.
    if (Gnd.GN[kGNBatches].N != 0 || group != QStringLiteral("0")) {
        OmgSeqMode = QStringLiteral("Insert");
        OmgSeqPos = DataSet.IsEmpty() ? Gnd.GN[kGNBatches].N + 1
                                      : DataSet.FieldByName(QStringLiteral("Rnum")).AsInteger() + 1;
        const OrderAnswer answer = CropForm().AskBatchPlace(OrderMode::Insert, OmgSeqPos);
        if (!answer.ok || answer.Pos < 1)
            throw SilentAbort{};
        OmgSeqPos = answer.Pos;
        plan.Place = OmgSeqPos;
    }
    NewOmgSource = std::move(plan);
    InsertingOmg = true;
}

void TbOmgAfterInsert(TMastData &Mast, Dataset &DataSet)
{
    const NewBatchPlan &plan = NewOmgSource;
    Connection &conn = Mast.ADOConn;
    int recnum = 0;
    const MessagesAfterInsert messages;
    try {
        // The gap in the order, the batch, its rows and its timing: all or
        // nothing.
        {
            Transaction tx(conn);
            MakeRoomInOrder(conn, plan.Place);
            for (const auto &[column, value] : plan.Values)
                DataSet.FieldByName(column).SetValue(value);
            DataSet.FieldByName(QStringLiteral("Rnum")).SetAsInteger(plan.Place);
            DataSet.FieldByName(QStringLiteral("OmgNr")).SetAsInteger(plan.OmgNr);
            DataSet.Post();
            recnum = BatchRecnum(DataSet);
            MakeBatchRows(conn, DataSet, plan);
            // Nor does a template that cannot time the batch from the week
            // typed (it said why, or a post rule refused): the whole insert
            // is undone.
            if (plan.TemplateLoaded && !TimeFromTemplate(Mast, DataSet, recnum, plan))
                throw SilentAbort{};
            // The header's count with the batch, in memory and in its file.
            FollowBatchCount(conn);
            tx.commit();
        }
    } catch (...) {
        InsertingOmg = false;
        if (DataSet.State() == DatasetState::Insert || DataSet.State() == DatasetState::Edit)
            DataSet.Cancel();
        try {
            // The views forget the batch that was rolled back.
            RequeryBatchViews(Mast);
        } catch (...) {}
        throw;
    }

    try {
        RequeryBatchViews(Mast);
        for (Dataset *ds : {&Mast.TbOmg, &Mast.TbAllaOmg})
            if (ds->Active())
                ds->Locate(QStringLiteral("Recnum"), recnum);
        emit CropEvents().BatchGridsChanged();
        OldStartText = CropForm().StartFieldText();
    } catch (...) {
        InsertingOmg = false;
        throw;
    }
    InsertingOmg = false;
    emit CropEvents().BatchInserted();

    Mast.Loader().LoadOmgNames(true);
    TimeAdjustPossible = true;
    emit CropEvents().TimeAdjustmentChanged(
        ProgramText("Tidsjustering möjlig", "Time adjustment possible"));
    // A batch timed outside the plan is kept, and the grower told so.
    if (const QString outside = BatchOutsidePlanText(StartOfBatch(conn, recnum));
        !outside.isEmpty())
        ShowWarning(outside);
}

} // namespace brumeo
