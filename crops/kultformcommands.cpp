// The crop data form's commands on whole crops and batches: the copy of a
// crop ("Kopiera"), the move of a batch in the batch order ("Flytta"), series of
// batch copies ("K"), the deletion of a range of batches ("Del") and the
// maximum number of plants of a batch (popup "Beräkna maxantal"). The work
// itself is done by the crop rules; the form asks its dialogs and shows
// the result.

#include "crops/kultform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "crops/kltcopyform.h"
#include "crops/kltseqform.h"
#include "crops/omgcopyform.h"
#include "crops/omgdelform.h"
#include "crops/omgseqform.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/cropcopy.h"
#include "crops/rules/maxplants.h"
#include "crops/rules/plandatamarks.h"
#include "platform/db/dataset.h"
#include "platform/text/numformat.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/waitcursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

namespace {

// Text of the named field on the current row, with blanks at both ends dropped, so padded stored
// codes compare and locate as typed.
QString Trimmed(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

int Number(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// Posts a pending edit; false when the dataset shows no row.
bool CurrentRow(Dataset &d)
{
    // An inactive dataset has no row to read, and Post is never called on it.
    if (!d.Active())
        return false;
    // A row being edited or inserted is posted first, so the fields read next and the queries run
    // on the database see the same values.
    if (d.State() == DatasetState::Edit || d.State() == DatasetState::Insert)
        d.Post();
    // The dataset may still be empty after the post; then there is no row to act on.
    return !d.IsEmpty();
}

// The batch views and the plan model see what a command changed; the
// areas are unchecked.
void RequeryBatches()
{
    MarkCropDataChanged();
    DataModule3->ReadAccessOmgData();
    DataModule3->LoadOmgNames(true);
    TMastData &m = *MastData;
    // A closed dataset stays closed; only active ones are requeried.
    for (Dataset *d : {&m.TbOmg, &m.TbOmgR, &m.TbAllaOmg, &m.TbAllaOmgR})
        if (d->Active())
            d->Requery();
}

} // namespace

// Builds one page's row of batch buttons: 0 is the planning page over TbAllaOmg, and 1 and 2 work
// over TbOmg. Page indexes the three-entry name arrays below, so it must lie in 0..2.
QWidget *TKultForm::BatchCommandButtons(int Page)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    TMastData &m = *MastData;
    // The handlers keep a reference to this data module dataset, not a copy.
    Dataset &batches = Page == 0 ? m.TbAllaOmg : m.TbOmg;
    // Each button goes into texts_ twice, once for its caption and once (flag true) for its hint,
    // so both can switch between the Swedish and English text. Its click runs the handler through
    // Reported.
    const auto button = [&](const char *name, const char16_t *captionSv, const char16_t *captionEn,
                            const char16_t *hintSv, const char16_t *hintEn, auto handler) {
        auto *b = new QPushButton(QString::fromUtf16(captionSv), row);
        b->setObjectName(QString::fromLatin1(name));
        texts_.push_back({b, captionSv, captionEn});
        texts_.push_back({b, hintSv, hintEn, true});
        connect(b, &QPushButton::clicked, this, Reported(handler));
        h->addWidget(b);
        return b;
    };
    // The planning page keeps its Swedish hints in English.
    const bool planning = Page == 0;
    static const char *const moveNames[3] = {"MoveAllBatch", "MoveBatches", "MoveBatch"};
    button(moveNames[Page], u"Flytta", u"Move", u"Flytta omgång",
           planning ? u"Flytta omgång" : u"Move batch", [this, &batches] { MoveBatch(batches); });
    // Only page 1 gets the delete button, and that button always acts on TbOmg.
    if (Page == 1)
        SpeedButton7 = button("SpeedButton7", u"Radera", u"Delete", u"Radera omgångar",
                              u"Erase batches", [this] { SpeedButton7Click(); });
    static const char *const copyNames[3] = {"CopyAllBatch", "SpeedButton8", "SpeedButton6"};
    static const char16_t *const copyHints[3] = {u"Kopiera omgång", u"Copy batches", u"Copy batch"};
    // The English hint comes from copyHints, so page 0 shows its Swedish copy hint in English as
    // well.
    QPushButton *copy = button(copyNames[Page], u"Kopiera", u"Copy", u"Kopiera omgång",
                               copyHints[Page], [this, &batches] { CopyBatchSeries(batches); });
    (Page == 2 ? SpeedButton6 : Page == 1 ? SpeedButton8 : SpeedButton9) = copy;
    return row;
}

// The click settles open edits, takes the batch dataset of the shown page and passes its current
// row to Ask. Ask is not called when that dataset has no row.
QWidget *TKultForm::ChartButton(QWidget *Panel, const char *Name, const char16_t *CaptionSv,
                                const char16_t *CaptionEn,
                                std::function<void(const Dataset &)> Ask)
{
    auto *b = new QPushButton(Panel);
    b->setObjectName(QString::fromLatin1(Name));
    texts_.push_back({b, CaptionSv, CaptionEn});
    texts_.push_back({b, u"Visa Översiktsdiagram", u"Show overview chart", true});
    connect(b, &QPushButton::clicked, this, Reported([this, Ask] {
                // The chart is worked out from the plan as stored.
                if (!SettleOpenEdits())
                    return;
                // TabSheet9 shows TbAllaOmg, and every other page is taken to show TbOmg.
                Dataset &omg =
                    Pages->currentWidget() == TabSheet9 ? MastData->TbAllaOmg : MastData->TbOmg;
                if (CurrentRow(omg))
                    Ask(omg);
            }));
    return b;
}

// The area chart gets the batch's Rnum and Recnum and its start and end time points as trimmed
// text.
QWidget *TKultForm::OverviewButton(QWidget *Panel)
{
    return ChartButton(Panel, "SpeedButton2", u"Ytor", u"Areas", [this](const Dataset &omg) {
        emit AreaChartAsked(Number(omg, "Rnum"), Number(omg, "Recnum"), Trimmed(omg, "TmSStart"),
                            Trimmed(omg, "TmSSlut"));
    });
}

QWidget *TKultForm::TestChartButton(QWidget *Panel)
{
    return ChartButton(Panel, "SpeedButton3", u"Test", u"Test", [this](const Dataset &omg) {
        emit TestChartAsked(Number(omg, "Rnum"), Number(omg, "Recnum"));
    });
}

// Wires the crop copy button and adds the max-quantity entry to the batch popup.
void TKultForm::ConnectCommands()
{
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    auto *max = new QAction(BatchMenu);
    max->setObjectName(QStringLiteral("Berknamaxantal1"));
    max->setText(ProgramText("Beräkna maxantal", "Calculate max quantity"));
    connect(max, &QAction::triggered, this, Reported([this] { Berknamaxantal1Click(); }));
    // The entry is put before the menu's first action. When the menu is empty, value(0) yields
    // null and the action is appended.
    BatchMenu->insertAction(BatchMenu->actions().value(0), max);
}

// Copies the current crop in steps: the copy dialog, then the crop's place in the crop order, then
// the batches' place if they come along. CopyCrop does the database work, and the form then reads
// everything again.
void TKultForm::Button1Click()
{
    if (!SettleOpenEdits())
        return;
    TMastData &m = *MastData;
    Dataset &klt = m.TbKlt;
    // The command does nothing unless all three dialogs exist.
    if (!CurrentRow(klt) || !KltCopyForm || !KltSeqForm || !OmgSeqForm)
        return;
    const QString group = Trimmed(klt, "HGrupp");
    const QString code = Trimmed(klt, "IDK");
    CropCopyRequest request;
    request.HGrupp = group;
    request.IDK = code;
    request.Namn = Trimmed(klt, "Namn");
    // With a count of 0 the batch place is never asked below, even if the dialog chose to copy
    // batches.
    request.Batches =
        m.ADOConn
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HGrupp=? AND IDK=?"),
                        {group, code})
            .toInt();
    // The template's house rows go to the dialog as they stand in the form, typed text included.
    for (int i = 0; i < 3; ++i)
        request.TemplateRows[i] = TemplateHouseRow[static_cast<std::size_t>(i)]->text();
    // The template choice and moves are filled only when a template row exists; otherwise the
    // request keeps its defaults.
    if (m.TbOdl.Active() && !m.TbOdl.IsEmpty()) {
        request.TemplateHVal = Trimmed(m.TbOdl, "HVal");
        request.TemplateMoves = {m.TbOdl.FieldByName(QStringLiteral("Del1")).Value(),
                                 m.TbOdl.FieldByName(QStringLiteral("Del2")).Value(),
                                 m.TbOdl.FieldByName(QStringLiteral("Del3")).Value(),
                                 m.TbOdl.FieldByName(QStringLiteral("Del4")).Value(),
                                 m.TbOdl.FieldByName(QStringLiteral("Del5")).Value()};
    }
    const CropCopyAnswer answer = KltCopyForm->Ask(request);
    if (!answer.ok)
        return;
    const OrderAnswer place = KltSeqForm->Ask(OrderMode::Copy, Number(klt, "Rnum"), answer.Code);
    if (!place.ok)
        return;

    CropCopyParams params;
    params.HGrupp = group;
    params.IDK = code;
    params.NewIDK = answer.Code;
    params.NewNamn = answer.Name;
    params.NewHGrupp = answer.HGrupp;
    params.Place = place.Pos;
    params.Shift = answer.Shift;
    if (answer.CopyBatches && request.Batches > 0) {
        // Highest Rnum among the crop's batches; the batch place offered starts one after it, so
        // 41 gives 42.
        const int last =
            m.ADOConn
                .queryValue(QStringLiteral("SELECT MAX(Rnum) FROM Omg WHERE HGrupp=? AND IDK=?"),
                            {group, code})
                .toInt();
        // Without a place for the batches the crop is copied without them.
        const OrderAnswer batchPlace = OmgSeqForm->Ask(OrderMode::Copy, last + 1);
        params.CopyBatches = batchPlace.ok;
        params.BatchPlace = batchPlace.Pos;
    }
    // In lane production, the lane houses typed in the copy dialog go with the copy.
    if (Gnd.Linjeproduktion)
        params.LaneHouses = CropCopyParams::Houses{{KltCopyForm->MaskEdit4->text().trimmed(),
                                                KltCopyForm->MaskEdit7->text().trimmed(),
                                                KltCopyForm->MaskEdit10->text().trimmed()},
                                               HouseChoiceText(KltCopyForm->KltCopyHVal)};
    CropCopyResult result;
    {
        // The wait cursor lasts through the copy and the rereads, and goes when this block ends,
        // the early return included.
        WaitCursor wait;
        result = CopyCrop(m.ADOConn, params);
        // A failed copy returns before anything is read again.
        if (!result.Done)
            return;
        // The header and the area data are written and reread only under a house group other than
        // "0". The name lists and datasets below are reread in every case.
        if (Gnd.AktHusGrupp.str().trimmed() != QLatin1String("0")) {
            WritePlanHeader();
            DataModule3->ReadAccessData();
        }
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        for (Dataset *d : {&m.TbKlt, &m.TbArbRad, &m.TbBel, &m.TbOdl, &m.TbOdlR})
            if (d->Active())
                d->Requery();
        RequeryBatches();
    }
    // Group and code together identify the new crop.
    klt.Locate(QStringLiteral("HGrupp;IDK"), {params.NewHGrupp, params.NewIDK.trimmed()});
    VeckoRadOdl();
    SkrivVeckoRad();
    ShowStatus(QString());
}

void TKultForm::MoveBatch(Dataset &Batches)
{
    // The move renumbers the batches in the database and reads them again:
    // the edits not stored are asked about before the order dialog.
    if (!SettleOpenEdits() || !CurrentRow(Batches) || !OmgSeqForm)
        return;
    const int from = Number(Batches, "Rnum");
    const OrderAnswer answer = OmgSeqForm->Ask(OrderMode::Move, from);
    // A cancelled dialog or an unchanged position leads to no renumbering and no reread.
    if (!answer.ok || answer.Pos == from)
        return;
    // The returned Rnum is where the moved batch now stands. The reread renumbers the rows, so the
    // batch is found by this value and not by from.
    const int place = MoveInOrder(MastData->ADOConn, OrderTable::Batches, from, answer.Pos);
    RequeryBatches();
    Batches.Locate(QStringLiteral("Rnum"), place);
}

// Copies the current batch as a series: the series dialog, then a place in the batch order, and
// then MakeBatchSeries writes the copies.
void TKultForm::CopyBatchSeries(Dataset &Batches)
{
    if (!SettleOpenEdits())
        return;
    TMastData &m = *MastData;
    if (!Batches.Active() || !OmgSeqForm || !OmgCopyForm || !OmgCopyForm3)
        return;
    // An empty batch view gets through to SeriesSourceReady, which decides with hasBatch whether
    // there is anything to copy; group and crop are empty then.
    const bool hasBatch = CurrentRow(Batches);
    const QString group = hasBatch ? Trimmed(Batches, "HGrupp") : QString();
    const QString crop = hasBatch ? Trimmed(Batches, "IDK") : QString();
    if (!SeriesSourceReady(m.ADOConn, group, crop, hasBatch))
        return;
    const SeriesAnswer series = AskBatchSeries(Batches);
    if (!series.ok)
        return;
    // The place offered is one after the source batch's Rnum, so 7 gives 8.
    const OrderAnswer place = OmgSeqForm->Ask(OrderMode::Copy, Number(Batches, "Rnum") + 1);
    if (!place.ok)
        return;
    BatchSeriesResult result;
    {
        WaitCursor wait;
        result = MakeBatchSeries(m, {.Source = Number(Batches, "Recnum"),
                                     .First = series.First,
                                     .Last = series.Last,
                                     .Interval = series.Interval,
                                     .Weekdays = series.Weekdays,
                                     .Place = place.Pos});
        // The batches are read again even when the series was not made.
        RequeryBatches();
    }
    // Only a made series moves the cursor, to its last batch by group, crop and OmgNr.
    if (result.Done)
        Batches.Locate(QStringLiteral("HGrupp;IDK;OmgNr"), {group, crop, result.LastOmgNr});
    SkrivVeckoRad();
}

// Deletes a range of the current crop's batches, whose first and last OmgDelForm asks for.
void TKultForm::SpeedButton7Click()
{
    TMastData &m = *MastData;
    Dataset &omg = m.TbOmg;
    // Asked before the crop's row is settled for the dialog.
    if (!SettleOpenEdits() || !OmgDelForm || !CurrentRow(m.TbKlt) || !omg.Active())
        return;
    // A crop with no batch shown still opens the dialog, marked NoBatches and with an empty
    // current start.
    const bool hasBatch = CurrentRow(omg);
    BatchDeleteRequest request;
    request.HGrupp = Trimmed(m.TbKlt, "HGrupp");
    request.IDK = Trimmed(m.TbKlt, "IDK");
    request.NoBatches = !hasBatch;
    request.CurrentStart = hasBatch ? Trimmed(omg, "TmSStart") : QString();
    const BatchDeleteAnswer answer = OmgDelForm->Ask(request);
    if (!answer.ok)
        return;
    // CurrentRnum 0 stands for no current batch. An empty result ends the command without a
    // reread.
    const std::optional<int> place =
        DeleteBatchRange(m.ADOConn, {.HGrupp = request.HGrupp,
                                     .IDK = request.IDK,
                                     .From = answer.First,
                                     .To = answer.Last,
                                     .CurrentRnum = hasBatch ? Number(omg, "Rnum") : 0});
    if (!place)
        return;
    RequeryBatches();
    // If the returned place is not found, the cursor goes to the first batch.
    if (!omg.Locate(QStringLiteral("Rnum"), *place))
        omg.First();
    SkrivVeckoRad();
}

void TKultForm::ShowChangedBatches()
{
    // A hidden form reads everything when it is shown.
    if (!isVisible())
        return;
    TMastData &m = *MastData;
    // The four batch datasets are passed together with the one the current page shows.
    ShowBatchesWrittenElsewhere({&m.TbOmgR, &m.TbAllaOmgR, &m.TbOmg, &m.TbAllaOmg},
                                Pages->currentWidget() == TabSheet9 ? m.TbAllaOmg : m.TbOmg);
}

void TKultForm::ShowRenumberedHouses()
{
    if (!isVisible())
        return;
    TMastData &m = *MastData;
    // Standing on its batch again runs the batch view's scroll rules, which
    // read the house choice into the batch page.
    Dataset &omg = m.TbOmg;
    // Only a browsing batch view with rows is located again; locating its own Recnum keeps the
    // same row.
    if (omg.Active() && !omg.IsEmpty() && omg.State() == DatasetState::Browse)
        omg.Locate(QStringLiteral("Recnum"), omg.FieldByName(QStringLiteral("Recnum")).Value());
    Dataset &odl = m.TbOdl;
    // A template being edited is left as typed. A browsing one is refreshed and, if it has a row,
    // shown again.
    if (odl.Active() && odl.State() == DatasetState::Browse) {
        odl.Refresh();
        if (!odl.IsEmpty())
            ShowTemplate(odl);
    }
}

// Works out the largest number of plants the batch's houses allow and, if the grower agrees,
// stores it in Antal.
void TKultForm::Berknamaxantal1Click()
{
    if (!SettleOpenEdits())
        return;
    TMastData &m = *MastData;
    Dataset &omg = Pages->currentWidget() == TabSheet9 ? m.TbAllaOmg : m.TbOmg;
    if (!CurrentRow(omg))
        return;
    std::optional<double> x;
    {
        WaitCursor wait;
        // An empty result means the batch's time points lie off the time axis.
        x = MaxPlantsOfBatch(m.Calc(), Number(omg, "Rnum"), Number(omg, "Recnum"));
    }
    if (!x) {
        ShowInfoText(
            ProgramText("Omgångens start, slut eller flyttidpunkter ligger inte på tidsaxeln.",
                        "The batch's start, end or move points are not on the time axis."));
        return;
    }
    const QString head = QStringLiteral("Maximalt antal i plantor i valda hus: ");
    // Houses over-booked by other batches leave no room at all.
    if (*x < 0) {
        ShowInfoText(head + FloatToStr(0) + QStringLiteral("."));
        return;
    }
    // The number asked about is the number stored, as the batch's field
    // shows it (thousands of plants to three decimals): rounded to one
    // decimal, the grower would agree to 12,3 and find 12,345.
    if (!AskYes(head + FloatToStr(*x) + QStringLiteral(". Ska detta antal väljas?")))
        return;
    // Edit and Post write the number at once, unrounded, as the question showed it.
    omg.Edit();
    omg.FieldByName(QStringLiteral("Antal")).SetAsFloat(*x);
    omg.Post();
}

} // namespace brumeo
