/*
 * Small helpers shared by the batch rules. They read current-row fields with nulls treated as
 * empty or 0, look up a batch's crop in Klt, pair the batch datasets with their row datasets by
 * identity, and re-read the views after other code has written batches.
 */
#include "crops/rules/batchrulesupport.h"

#include "core/db/maindatamodule.h"

#include <vector>

namespace brumeo {

QString TrimmedText(const Dataset &Ds, const char *Name)
{
    // FindField lets a missing field give an empty text, whereas NumberOf and BatchRecnum use
    // FieldByName and need the field to exist.
    const Field *f = Ds.FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QString Latin(const char *text)
{
    return QString::fromLatin1(text);
}

double NumberOf(const Dataset &Ds, const char *Name)
{
    const Field &f = Ds.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? 0.0 : f.AsFloat();
}

int BatchRecnum(const Dataset &Batch)
{
    const Field &f = Batch.FieldByName(QStringLiteral("Recnum"));
    return f.IsNull() ? 0 : f.AsInteger();
}

BatchCrop CropOfBatch(Connection &Conn, const Dataset &Batch)
{
    BatchCrop crop;
    Statement q =
        Conn.prepare(QStringLiteral("SELECT Sista, AntPerBratt FROM Klt WHERE HGrupp=? AND IDK=?"));
    q.bind({TrimmedText(Batch, "HGrupp"), TrimmedText(Batch, "IDK")});
    // Only the first matching Klt row is read. With no match, Found stays false, Sista stays 0 and
    // AntPerBratt stays null.
    if (q.step()) {
        crop.Found = true;
        crop.Sista = q.isNull(0) ? 0 : static_cast<int>(q.columnInt(0));
        if (!q.isNull(1))
            crop.AntPerBratt = q.columnDouble(1);
    }
    return crop;
}

Dataset *RowsOfBatches(TMastData &Mast, const Dataset &Batches)
{
    // Matched by address, so only these exact dataset objects pair up.
    if (&Batches == &Mast.TbOmg)
        return &Mast.TbOmgR;
    if (&Batches == &Mast.TbAllaOmg)
        return &Mast.TbAllaOmgR;
    return nullptr;
}

Dataset *BatchesOfRows(TMastData &Mast, const Dataset &Rows)
{
    if (&Rows == &Mast.TbOmgR)
        return &Mast.TbOmg;
    if (&Rows == &Mast.TbAllaOmgR)
        return &Mast.TbAllaOmg;
    return nullptr;
}

void RequeryBatchViews(TMastData &Mast)
{
    // The rows are requeried before their batches.
    for (Dataset *ds : {&Mast.TbOmgR, &Mast.TbAllaOmgR, &Mast.TbOmg, &Mast.TbAllaOmg})
        if (ds->Active())
            ds->Requery();
}

void ShowBatchesWrittenElsewhere(std::initializer_list<Dataset *> Views, Dataset &Shown)
{
    std::vector<Dataset *> unchanged;
    for (Dataset *d : Views) {
        // A view in Insert stops everything before anything is cancelled or refreshed.
        if (d->State() == DatasetState::Insert)
            return;
        if (d->State() != DatasetState::Edit)
            continue;
        // A changed or new row also stops the refresh; views already collected are not yet
        // cancelled at this point, because the cancel loop runs afterwards.
        if (d->Modified() || d->EditingNewRow())
            return;
        unchanged.push_back(d);
    }
    // Nothing changed is given up.
    for (Dataset *d : unchanged)
        d->Cancel();
    for (Dataset *d : Views)
        if (d->Active())
            d->Refresh();
    if (Shown.Active() && !Shown.IsEmpty())
        Shown.Locate(QStringLiteral("Recnum"), Shown.FieldByName(QStringLiteral("Recnum")).Value());
    for (Dataset *d : unchanged)
        if (d->Active() && !d->IsEmpty() && d->State() == DatasetState::Browse)
            d->Edit();
}

} // namespace brumeo
