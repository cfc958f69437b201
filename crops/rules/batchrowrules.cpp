/*
 * Rules for the batch-row datasets. They add the lookup and calculated fields, refuse inserts by
 * hand, propose a time when a row without a usable one is reached, check a time before it is
 * posted, copy the first and last row times into the batch, and fill the calculated fields.
 * TbOmgRBeforeScroll stores the leaving row's time in PrevRowTime, and TbOmgRAfterScroll reads it
 * for its proposal, so the two must run in that order.
 */
#include "crops/rules/batchrowrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/plandatamarks.h"
#include "platform/db/silentabort.h"

namespace brumeo {

// Set by each BeforeScroll. Empty when the dataset was closed or had no rows.
QString PrevRowTime;

namespace {

int RadNr(const Dataset &Rows)
{
    return Rows.FieldByName(QStringLiteral("RadNr")).AsInteger();
}

void SetRowTime(Dataset &Rows, const QString &Time)
{
    Rows.Edit();
    Rows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(Time);
}

} // namespace

void AddBatchRowFields(TMastData &Mast)
{
    // The three-field key joins each batch row to its work row in TbArbRad, where Skord, Mom and
    // AktAntal are looked up.
    const QString key = QStringLiteral("HGrupp;IDK;RadNr");
    for (Dataset *ds : {&Mast.TbOmgR, &Mast.TbAllaOmgR}) {
        ds->AddLookupField(QStringLiteral("KltSkord"), FieldType::Float, key, &Mast.TbArbRad, key,
                           QStringLiteral("Skord"));
        ds->AddLookupField(QStringLiteral("Mom"), FieldType::String, key, &Mast.TbArbRad, key,
                           QStringLiteral("Mom"), 40);
        ds->AddLookupField(QStringLiteral("KltAktAnt"), FieldType::Float, key, &Mast.TbArbRad, key,
                           QStringLiteral("AktAntal"));
        ds->AddCalculatedField(QStringLiteral("Sell"), FieldType::String, 1);
        ds->AddCalculatedField(QStringLiteral("PlanSkord"), FieldType::Float);
        ds->AddCalculatedField(QStringLiteral("Text"), FieldType::String, 4);
    }
}

void TbOmgRBeforeInsert(Dataset &)
{
    emit CropEvents().BatchRowInsertRefused();
    // SilentAbort stops the insert without a further message; the refusal is announced only
    // through the event.
    throw SilentAbort{};
}

void TbOmgRBeforeScroll(Dataset &DataSet)
{
    PrevRowTime =
        DataSet.Active() && !DataSet.IsEmpty() ? TrimmedText(DataSet, "TmSTPkt") : QString();
}

void TbOmgRAfterScroll(TMastData &Mast, Dataset &DataSet)
{
    // Skipped during BulkUpdate and on a row without RadNr.
    if (BulkUpdate || !DataSet.Active() || DataSet.IsEmpty()
        || DataSet.FieldByName(QStringLiteral("RadNr")).IsNull())
        return;
    if (CropForm().RowGridFocused())
        emit CropEvents().PictureChanged(TrimmedText(DataSet, "Bild"));
    if (!CropForm().CropFormActive())
        return;
    Dataset *batches = BatchesOfRows(Mast, DataSet);
    // A proposal is only made on a row in Browse state, so a row already being edited is never
    // overwritten.
    if (!batches || !batches->Active() || batches->IsEmpty()
        || DataSet.State() != DatasetState::Browse)
        return;
    const int sista = CropOfBatch(Mast.ADOConn, *batches).Sista;
    const Field &time = DataSet.FieldByName(QStringLiteral("TmSTPkt"));
    const bool onAxis = PeriodTextToIndex(TrimmedText(DataSet, "TmSTPkt")) != 0;
    // Rows other than the last work row (Sista): a null time or an on-axis time stays as it is. A
    // text off the axis becomes the period after PrevRowTime when that period is on the axis;
    // otherwise the row is only put in edit and keeps the typed text.
    if (RadNr(DataSet) != sista) {
        if (time.IsNull() || onAxis)
            return;
        const bool proposal = PeriodTextToIndex(PrevRowTime) != 0;
        const QString next = proposal ? NextAxisPeriodText(PrevRowTime) : QString();
        DataSet.Edit();
        if (proposal)
            DataSet.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(next);
        return;
    }
    // The last work row, even one with a null time, takes the batch's TmSSlut when that end is on
    // the axis.
    if (onAxis)
        return;
    const QString slut = TrimmedText(*batches, "TmSSlut");
    if (PeriodTextToIndex(slut) != 0)
        SetRowTime(DataSet, slut);
    else
        DataSet.Edit();
}

bool RowTimeInOrder(Connection &Conn, const Dataset &Rows)
{
    const int radNr = RadNr(Rows);
    if (radNr <= 1)
        return true;
    const int current = PeriodTextToIndex(TrimmedText(Rows, "TmSTPkt"));
    if (current == 0)
        return true;
    // The previous row is read from the database, not from the dataset, so its stored time counts.
    const QVariant previous =
        Conn.queryValue(QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum=? AND RadNr=?"),
                        {Rows.FieldValue(QStringLiteral("OmgRnum")), radNr - 1});
    const int before = previous.isNull() ? 0 : PeriodTextToIndex(previous.toString().trimmed());
    // Equal indexes pass. For example, current 15 and before 15 gives true, while 14 after 15
    // gives false.
    return before == 0 || current >= before;
}

void TbOmgRBeforePost(TMastData &Mast, Dataset &DataSet)
{
    const QString time = TrimmedText(DataSet, "TmSTPkt");
    if (time.isEmpty())
        return;
    if (PeriodTextToIndex(time) == 0) {
        ShowWarning(UndefinedPeriodMessage());
        // Cancel drops the row's edits before SilentAbort stops the post.
        DataSet.Cancel();
        throw SilentAbort{};
    }
    if (!RowTimeInOrder(Mast.ADOConn, DataSet)) {
        ShowWarning(MsgVeckaStorre);
        DataSet.Cancel();
        throw SilentAbort{};
    }
}

void AttachBatchRowPostRules(TMastData &Mast, Dataset &Rows)
{
    // The hooks hold a pointer to Mast, so Mast must outlive the dataset's hooks.
    TMastData *mast = &Mast;
    Rows.BeforePost =
        MarkingAhead(CropDataChange::Post, [mast](Dataset &d) { TbOmgRBeforePost(*mast, d); });
    Rows.AfterPost = [](Dataset &) { MarkCropDataChanged(); };
}

void TakeRowTimesIntoBatch(Dataset &Batch, Dataset &Rows)
{
    if (!Rows.Active() || Rows.IsEmpty() || !Batch.Active() || Batch.IsEmpty())
        return;
    if (Rows.Editing())
        Rows.Post();
    const Field &time = Rows.FieldByName(QStringLiteral("TmSTPkt"));
    // Record 0 and the last record are the first and last rows only because the rows are in RadNr
    // order.
    const QString first = Rows.RowValue(0, time).toString().trimmed();
    const QString last = Rows.RowValue(Rows.RecordCount() - 1, time).toString().trimmed();
    if (first == TrimmedText(Batch, "TmSUtv0") && last == TrimmedText(Batch, "TmSUtv9"))
        return;
    if (!Batch.Editing())
        Batch.Edit();
    Batch.FieldByName(QStringLiteral("TmSUtv0")).SetAsString(first);
    Batch.FieldByName(QStringLiteral("TmSUtv9")).SetAsString(last);
    Batch.Post();
}

void TbOmgRCalcFields(TMastData &Mast, Dataset &DataSet)
{
    const Field &skord = DataSet.FieldByName(QStringLiteral("KltSkord"));
    // A null harvest value leaves Sell untouched; otherwise Sell is "s" only when the harvest is
    // above 0.
    if (!skord.IsNull())
        DataSet.FieldByName(QStringLiteral("Sell"))
            .SetAsString(skord.AsFloat() > 0 ? QStringLiteral("s") : QString());
    DataSet.FieldByName(QStringLiteral("Text"))
        .SetAsString(TrimmedText(DataSet, "Kommentar").left(4));
    double planned = 0;
    const Dataset *batch = BatchesOfRows(Mast, DataSet);
    if (!skord.IsNull() && skord.AsFloat() > 0 && batch && batch->Active() && !batch->IsEmpty()
        && !batch->FieldByName(QStringLiteral("Antal")).IsNull()
        && !batch->FieldByName(QStringLiteral("Utfall")).IsNull()) {
        const Field &aktAnt = DataSet.FieldByName(QStringLiteral("KltAktAnt"));
        // For example, Skord 1, KltAktAnt 50, Antal 1000 and Utfall 80 give 1 × 50 × 1000 × 80 /
        // 10000 = 400. A null KltAktAnt gives 0, and a missing batch or null Antal/Utfall leaves
        // the value at 0.
        planned = skord.AsFloat() * (aktAnt.IsNull() ? 0.0 : aktAnt.AsFloat())
                  * batch->FieldByName(QStringLiteral("Antal")).AsFloat()
                  * batch->FieldByName(QStringLiteral("Utfall")).AsFloat() / 10000;
    }
    DataSet.FieldByName(QStringLiteral("PlanSkord")).SetAsFloat(planned);
}

} // namespace brumeo
