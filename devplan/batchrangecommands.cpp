/*
 * Runs the planning form's commands on many batches of a crop at once. Each command settles open
 * edits first (SettleOpenEdits, then SettleRangeEdits posting the form's datasets). It then asks
 * through its dialog, calls one write routine with the form's connection, and on success calls
 * ShowBatchesWritten. That call tells the master, requeries the row views and places them on a
 * planning place Rnum. A missing dialog object or a Cancel ends a command before anything is
 * written. The range updates share RangeCrop as their gate; the series copy settles edits itself
 * because it reads group and crop from Batches.
 */
#include "devplan/batchrangecommands.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/omgcopyform.h"
#include "crops/omgdelform.h"
#include "crops/omgseqform.h"
#include "crops/rules/batchcommands.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/devkultform.h"
#include "devplan/laneformfields.h"
#include "devplan/omgrangeforms.h"
#include "devplan/rules/batchrangeupdates.h"
#include "devplan/rules/devbatchrules.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

#include <QLabel>

namespace brumeo {

using laneform::FieldText;
using laneform::HasRow;

namespace {

// Every pending edit of the form's data is posted before a command writes.
void SettleRangeEdits(TDevData &Data)
{
    // Only active datasets are asked to settle, in the order crop, template, batches, lane
    // batches, time rows.
    for (Dataset *ds : {&Data.TbKlt, &Data.TbOdl, &Data.TbOmg, &Data.TBHusOmg, &Data.TbUtvTidRad})
        if (ds->Active())
            ds->CheckBrowseMode();
}

int RnumOf(const Dataset &Batches)
{
    // Without a current row the place falls back to 1, so the series copy then proposes place 2.
    return HasRow(Batches) ? Batches.FieldByName(QStringLiteral("Rnum")).AsInteger() : 1;
}

// The crop the range commands work on; false when the form has none, or
// when the grower answered Cancel to the question about the edits not
// stored: the command then runs nothing and stores nothing (its dialog's
// Cancel too would otherwise leave a typed row stored).
bool RangeCrop(TDevData &Data, CropKey &Crop)
{
    // SettleOpenEdits runs before the datasets are posted, so a Cancel there stops before any
    // posting.
    if (!HasRow(Data.TbKlt) || !SettleOpenEdits())
        return false;
    SettleRangeEdits(Data);
    Crop = CropKeyOf(Data.TbKlt);
    // A crop row with an empty IDK counts as no crop too, although its datasets were already
    // settled.
    return !Crop.IDK.isEmpty();
}

// Market limits, lighting and product refuse a crop without batches.
bool CropHasBatches(TDevData &Data)
{
    if (HasRow(Data.TbOmg))
        return true;
    // The message is shown in Swedish only, whatever the program language.
    ShowInfoText(QStringLiteral("Inga omgångar finns av denna kultur!"));
    return false;
}

} // namespace

// The master is told first and the active row views are requeried before ShowOrderChanged moves to
// Rnum, so the move finds fresh rows; the area use is recomputed only while the form is visible.
void ShowBatchesWritten(TDevKultForm &Form, int Rnum)
{
    TDevData &d = Form.Data;
    d.Mast().BatchesWritten();
    for (Dataset *rows : {&d.TbOmgR, &d.TbHusOmgR})
        if (rows->Active())
            rows->Requery();
    Form.ShowOrderChanged(Rnum);
    if (Form.isVisible())
        Form.UsedYtaSnabb();
}

void CopyLaneBatchSeries(TDevKultForm &Form, Dataset &Batches)
{
    // This command does not go through RangeCrop, so it asks about open edits itself; Cancel ends
    // it at once.
    if (!SettleOpenEdits())
        return;
    TDevData &d = Form.Data;
    // A missing series, place or copy dialog, or an inactive Batches, ends the command without a
    // message.
    if (!Batches.Active() || !OmgSeqForm || !OmgCopyForm || !OmgCopyForm3)
        return;
    SettleRangeEdits(d);
    const bool hasBatch = HasRow(Batches);
    // With no current batch, group and crop stay empty and SeriesSourceReady decides with hasBatch
    // false.
    const QString group = hasBatch ? FieldText(Batches, "HGrupp") : QString();
    const QString crop = hasBatch ? FieldText(Batches, "IDK") : QString();
    if (!SeriesSourceReady(d.Conn(), group, crop, hasBatch))
        return;
    // The template phases are checked only when a template type is set (MallTyp above 0).
    if (Gnd.MallTyp > 0 && !TemplatePhasesGiven(d, {group, crop}))
        return;
    const SeriesAnswer series = AskBatchSeries(Batches);
    if (!series.ok)
        return;
    // The place dialog proposes the place right after the source: a source at Rnum 4 proposes 5.
    const OrderAnswer place = OmgSeqForm->Ask(OrderMode::Copy, RnumOf(Batches) + 1);
    if (!place.ok)
        return;
    // The wait cursor shows until the command returns, views included.
    WaitCursor wait;
    const BatchSeriesResult result = MakeBatchSeries(
        d.Mast(), {.Source = Batches.FieldByName(QStringLiteral("Recnum")).AsInteger(),
                   .First = series.First,
                   .Last = series.Last,
                   .Interval = series.Interval,
                   .Weekdays = series.Weekdays,
                   .Place = place.Pos,
                   .DataView = Form.LineProduction() ? QStringLiteral("MarvoData")
                                                     : QStringLiteral("LpData")});
    // The views stand on the last copy made.
    const QVariant last = d.Conn().queryValue(
        QStringLiteral("SELECT Rnum FROM Omg WHERE HGrupp=? AND IDK=? AND OmgNr=?"),
        {group, crop, result.LastOmgNr});
    // When no batch matches the last copy's OmgNr, the views stand on the source batch's place.
    ShowBatchesWritten(Form, last.isNull() ? RnumOf(Batches) : last.toInt());
    Form.SkrivVeckoRad();
}

void DeleteLaneBatchRange(TDevKultForm &Form, Dataset &Batches)
{
    TDevData &d = Form.Data;
    CropKey crop;
    // The dialog is checked before RangeCrop, so a missing dialog never asks about open edits.
    if (!OmgDelForm || !Batches.Active() || !RangeCrop(d, crop))
        return;
    const bool hasBatch = HasRow(Batches);
    BatchDeleteRequest request;
    request.Caller =
        Form.LineProduction() ? DeleteCaller::MarvoKultForm : DeleteCaller::LpKultForm;
    request.HGrupp = crop.HGrupp;
    request.IDK = crop.IDK;
    // NoBatches tells the dialog there is no current batch; the proposed start is then empty.
    request.NoBatches = !hasBatch;
    request.CurrentStart = hasBatch ? FieldText(Batches, "TmSStart") : QString();
    const BatchDeleteAnswer answer = OmgDelForm->Ask(request);
    if (!answer.ok)
        return;
    // DeleteBatchRange gives the place to stand on afterwards; without one the views are not
    // refreshed.
    const std::optional<int> place = DeleteBatchRange(d.Conn(), {.HGrupp = crop.HGrupp,
                                                                 .IDK = crop.IDK,
                                                                 .From = answer.First,
                                                                 .To = answer.Last,
                                                                 .CurrentRnum = RnumOf(Batches)});
    if (place)
        ShowBatchesWritten(Form, *place);
}

void SetBatchMarketLimits(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    // The crop gate runs before CropHasBatches, so the no-batches message comes only after the
    // edits are settled.
    if (!OmgBoundForm || !RangeCrop(d, crop) || !CropHasBatches(d))
        return;
    // A crop without an end range hands a default PeriodRange to the dialog.
    const PeriodRange ends = CropEndRange(d.Conn(), crop).value_or(PeriodRange{});
    // Without a template row the dialog proposes 0 for both market limits.
    const bool tmpl = HasRow(d.TbOdl);
    const BoundAnswer answer = OmgBoundForm->Ask(
        ends.From, ends.To, tmpl ? d.TbOdl.FieldByName(QStringLiteral("MarknMin")).AsFloat() : 0,
        tmpl ? d.TbOdl.FieldByName(QStringLiteral("MarknMax")).AsFloat() : 0);
    // Like the other range updates, the views then stand on the lane view's current batch, not on
    // the crop batch view's.
    if (answer.ok
        && SetRangeMarketLimits(d.Conn(), crop, answer.From, answer.To, answer.MarknMin,
                                answer.MarknMax))
        ShowBatchesWritten(Form, RnumOf(d.TBHusOmg));
}

void ChangeBatchPriceGroup(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    if (!OmgPrisForm || !RangeCrop(d, crop))
        return;
    const PeriodRange starts = CropStartRange(d.Conn(), crop).value_or(PeriodRange{});
    // The proposed price group is the current batch's IDP, empty when the crop view has no row.
    const PriceAnswer answer = OmgPrisForm->Ask(starts.From, starts.To, ProductCodes(d.Conn()),
                                                HasRow(d.TbOmg) ? FieldText(d.TbOmg, "IDP")
                                                                : QString());
    if (answer.ok && SetRangePriceGroup(d.Conn(), crop, answer.From, answer.To, answer.IDP))
        ShowBatchesWritten(Form, RnumOf(d.TBHusOmg));
}

void SetBatchLighting(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    if (!RangeCrop(d, crop) || !CropHasBatches(d))
        return;
    Form.StatusBar1->setText(QStringLiteral("Uppdaterar ") + crop.IDK);
    // The repaint makes the text appear while SetCropLighting runs; a single space clears it
    // afterwards.
    Form.StatusBar1->repaint();
    SetCropLighting(d.Conn(), crop);
    Form.StatusBar1->setText(QStringLiteral(" "));
    ShowBatchesWritten(Form, RnumOf(d.TBHusOmg));
}

void SetBatchProduct(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    if (!RangeCrop(d, crop) || !CropHasBatches(d))
        return;
    // The new code is the template's IDP; without a template row the question offers an empty
    // code.
    const QString idp = HasRow(d.TbOdl) ? FieldText(d.TbOdl, "IDP") : QString();
    if (!AskYes(ProgramText("Ska produktkod ändras till ", "Change the product code to ") + idp
                + ProgramText(" på alla omgångar av denna kultur? ",
                              " on all batches of this crop? ")))
        return;
    SetCropProduct(d.Conn(), crop, idp);
    ShowBatchesWritten(Form, RnumOf(d.TBHusOmg));
}

void ChangeBatchPlanting(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    if (!OmgPlantForm || !RangeCrop(d, crop))
        return;
    // The lane view's batch and the one after it, when the crop has batches.
    QString from, to;
    // The planting move asks from the lane batch's end week to the next batch's end in the same
    // house group by Rnum, or to the same week when none follows. Both stay empty when the crop
    // has no end range or the lane view no row.
    Dataset &lane = d.TBHusOmg;
    // The place is read before the move, so the views return to the same planning place.
    const int rnum = RnumOf(lane);
    if (CropEndRange(d.Conn(), crop) && HasRow(lane)) {
        from = FieldText(lane, "TmSSlut");
        const QVariant next = d.Conn().queryValue(
            QStringLiteral("SELECT TmSSlut FROM Omg WHERE HGrupp=? AND Rnum > ? ORDER BY Rnum"
                           " LIMIT 1"),
            {FieldText(lane, "HGrupp"), rnum});
        to = next.isNull() ? from : next.toString().trimmed();
    }
    const PlantAnswer answer = OmgPlantForm->Ask(from, to);
    // A shift of 0 days changes nothing and ends like Cancel.
    if (!answer.ok || answer.Days == 0)
        return;
    const std::optional<PlantingMoveReport> report =
        MoveRangePlanting(d.Conn(), crop, answer.From, answer.To, answer.Days, Form.LineProduction());
    // Without a report the views are not refreshed.
    if (!report)
        return;
    ShowBatchesWritten(Form, rnum);
    // Batches named in OffAxis kept their planting; they are listed one per line.
    if (!report->OffAxis.isEmpty())
        ShowInfoText(ProgramText("Dessa omgångar skulle hamna utanför tidsaxeln och har inte "
                                 "ändrats:",
                                 "These batches would leave the time axis and were not changed:")
                     + QLatin1Char('\n') + report->OffAxis.join(QLatin1Char('\n')));
}

void ChangeBatchCropCode(TDevKultForm &Form)
{
    TDevData &d = Form.Data;
    CropKey crop;
    if (!OmgKultValForm || !RangeCrop(d, crop))
        return;
    const int rnum = RnumOf(d.TBHusOmg);
    // The dialog gets the crop's batch starts for the range, the lane batch's start as proposal,
    // and the lane's crops to choose the new code from.
    const CropCodeAnswer answer = OmgKultValForm->Ask(
        ProgramText("Skifta kulturkod (vinter, sommar, glest)",
                    "Change crop code (winter, summer, sparse)"),
        CropBatchStarts(d.Conn(), crop),
        HasRow(d.TBHusOmg) ? FieldText(d.TBHusOmg, "TmSStart") : QString(),
        LaneCrops(d.Conn(), crop.HGrupp));
    // The chosen crop's IDK replaces crop.IDK on the batches from From to To.
    if (answer.ok
        && ChangeRangeCropCode(d.Conn(), crop.HGrupp, crop.IDK, answer.Crop.IDK, answer.From,
                               answer.To))
        ShowBatchesWritten(Form, rnum);
}

} // namespace brumeo
