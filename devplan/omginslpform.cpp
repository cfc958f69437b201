/*
 * Line-production variant of the batch-creation dialog TOmgInsForm. Ask stores the TDevData, and
 * the overrides read the template source, crop type and the crop's AntPerBratt from it. With line
 * production and template type 4, the normal quantity for the typed time point is shown in a note
 * and proposed as the quantity. The note is refreshed when the proposal is made and each time
 * Edit1 is left.
 */
#include "devplan/omginslpform.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "crops/dialogparts.h"
#include "crops/rules/batchproposals.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimeformulas.h"
#include "devplan/data/devtimematrix.h"
#include "devplan/data/lanequantity.h"
#include "platform/db/dataset.h"
#include "platform/ui/validateonexit.h"

#include <QLineEdit>

namespace brumeo {

FormInstance<TOmgInsLPForm> OmgInsLPForm;

TOmgInsLPForm::TOmgInsLPForm(QWidget *parent) : TOmgInsForm(parent)
{
    setObjectName(QStringLiteral("OmgInsLPForm"));
    Edit1->setToolTip(ProgramText("Dubbelklicka för att visa kalender",
                                  "Double-click to show the calendar"));
    OpenCalendarOnDoubleClick(Edit1);
    // Another time point may have another normal quantity.
    ExitValidator::Attach(Edit1, [this] {
        ShowNormalQuantity();
        return true;
    });
}

void TOmgInsLPForm::Proposed()
{
    // Clearing the last proposal lets the next normal quantity overwrite Edit2 whatever it holds.
    proposedAntal_.clear();
    ShowNormalQuantity();
}

void TOmgInsLPForm::ShowNormalQuantity()
{
    QuantityNote->clear();
    QuantityNote->hide();
    if (!data_ || !data_->IsLineProduction() || Gnd.MallTyp != 4)
        return;
    // The first eight characters of Edit1, trimmed, are read as the period text.
    const int period = PeriodTextToCode(Edit1->text().left(8).trimmed());
    const std::optional<NormalQuantity> normal = NormalQuantityAt(*data_, period);
    if (!normal)
        return;
    // Edit2 is overwritten only before any proposal or while it still holds the last one. Once the
    // grower types another quantity, say 15 over a proposed 12, a later time point leaves the 15
    // in place.
    if (proposedAntal_.isEmpty() || Edit2->text() == proposedAntal_) {
        Edit2->setText(PlantCountText(normal->Thousands));
        proposedAntal_ = Edit2->text();
    }
    const QString note = HarvestPeriodNote(period, Gnd.PeriodsPerYear);
    QuantityNote->setText(note.isEmpty() ? ProgramText("Normalantal: %1 brickor per skördedag.",
                                                       "Normal quantity: %1 trays a harvest day.")
                                               .arg(normal->Trays)
                                         : ProgramText("Normalantal för %1: %2 brickor.",
                                                       "Normal quantity for %1: %2 trays.")
                                               .arg(note)
                                               .arg(normal->Trays));
    QuantityNote->show();
}

NewBatchAnswer TOmgInsLPForm::Ask(TDevData &Data, Dataset &Batches)
{
    // data_ must be set before the base's Ask, because the overrides it calls read the crop
    // through it.
    data_ = &Data;
    return TOmgInsForm::Ask(Batches);
}

DataSource *TOmgInsLPForm::TemplateSource()
{
    return data_ ? &data_->OdlSrc : nullptr;
}

int TOmgInsLPForm::CropType() const
{
    return CropTypeOf(data_ ? &data_->TbKlt : nullptr);
}

TOmgInsForm::TypedQuantity TOmgInsLPForm::ReadQuantity(const QString &Text) const
{
    if (!data_ || !data_->IsLineProduction())
        return TOmgInsForm::ReadQuantity(Text);
    const Dataset &crop = data_->TbKlt;
    // The per-tray count is 0 when the crop has no row, no AntPerBratt field, or a null value
    // there.
    const Field *perTray =
        crop.Active() && !crop.IsEmpty() ? crop.FindField(QStringLiteral("AntPerBratt")) : nullptr;
    const LaneQuantity q = ReadLaneQuantity(
        Text, perTray && !perTray->IsNull() ? perTray->AsFloat() : 0, Label2->text());
    TypedQuantity typed;
    // A refused reading still counts as a number, with its Problem passed on alongside.
    typed.Number = q.What == LaneQuantity::Kind::Taken || q.What == LaneQuantity::Kind::Refused;
    typed.Problem = q.Problem;
    typed.Thousands = q.Thousands;
    return typed;
}

QString TOmgInsLPForm::Caption() const
{
    return ProgramText("Skapa omgång (LP)", "Create batch (LP)");
}

} // namespace brumeo
