#pragma once

// The batch rules of one development-time data module (devplanrules.h
// describes them); one object per module, attached to both batch views.

#include "core/model/planmodel.h"
#include "core/model/templateschedule.h"
#include "crops/rules/croprows.h"
#include "devplan/data/lanequantity.h"

#include <QString>

#include <optional>

namespace brumeo {

class Dataset;
class Field;
class TDevData;

// A schedule of a lane batch worked out before anything is written: every
// row's axis slot, the template it came from and, in development-time
// planning (template use 4), the development-time row of the harvest week
// in days.
struct LaneSchedule {
    TemplateSchedule Schedule;
    OdlType Template;
    int TemplateRows = 0;
    bool HasDevelopmentRow = false;
    DevelopmentTimes Days;
    int Period = 0; // the chosen time point (period code): the harvest in template use 4
};

// Whether crop Crop's template has its start and end rows. A missing one is
// told by the template's message with the field in which the planning form
// shows it; false then. True when the form shows no such field (the
// template's loading tells it) or there is no template.
bool TemplatePhasesGiven(TDevData &Data, const CropKey &Crop);

// Loads crop Crop's template and, for template use 4, its development-time
// row of the week of Vecka, and schedules the rows; nothing (after its
// message) when any of it is missing or the schedule is refused, and for
// template use 0.
std::optional<LaneSchedule> PrepareLaneSchedule(TDevData &Data, const CropKey &Crop, int Vecka,
                                                bool ForNewBatch);
// Writes a prepared schedule into the batch Batch stands on and posts it
// (one transaction), with the quantity and, in the line-production module,
// the sold share and the development days.
void StoreLaneSchedule(TDevData &Data, Dataset &Batch, const LaneSchedule &Schedule,
                       double ValtAntal);

// What the grower is told of a new lane batch whose first time point
// (TmSUtv0) lies before the plan start: in line production the LP keeps
// such a batch fixed at its quantity. Empty otherwise.
QString LockedBeforePlanText(const QString &FirstPoint);

class DevBatchRules {
public:
    explicit DevBatchRules(TDevData &Data) : data_(Data) {}

    void BeforeInsert(Dataset &View);
    void AfterInsert(Dataset &View);
    void BeforePost(Dataset &Batch);
    void AfterPost(Dataset &Batch);
    void AfterScroll(Dataset &View);
    void BeforeDelete(Dataset &Batch);
    void AfterDelete(Dataset &Batch);
    // Why Text, typed into the quantity Antal of the batch View stands on,
    // cannot be stored, naming the batch (TypedQuantityRefusal): nothing
    // typed, a negative quantity, or one (a tray count turned into
    // thousands of plants included) beyond what a batch holds, and in the
    // line-production module whatever ReadLaneQuantity refuses; empty when
    // it can.
    QString QuantityProblem(const Dataset &View, const QString &Text, const QString &Caption) const;
    // The line-production module's reading of a quantity typed into Antal
    // (lanequantity.h): thousands of plants stored, a refusal (nothing
    // typed among them) thrown as DbError naming the batch.
    void SetTypedQuantity(Field &Antal, const QString &Text) const;

private:
    // What the before-insert rule settled for the after-insert rule.
    struct PendingBatch {
        bool Ready = false;
        CropKey Crop;
        int Rnum = 0;         // place in the batch order
        int SourceRecnum = 0; // the batch copied; 0 for defaults
        int OmgNr = 0;        // the new batch's number
        double Antal = 0;     // the number typed in the dialog
        std::optional<LaneSchedule> Schedule;
    };

    void FillNewBatch(Dataset &View);
    void MakeBatchRows(int Recnum, int OmgNr);
    void TraysTypedToPlants(Dataset &Batch);
    LaneQuantity ReadQuantity(const Dataset &View, const QString &Text,
                              const QString &Caption) const;
    // Plants per tray of the crop of the batch View stands on; 0 when the
    // crop gives none.
    double PlantsPerTray(const Dataset &View) const;
    // Whether a quantity typed into column Name counts trays (line
    // production only): in the line-production module market bounds above
    // 80000 (Antal is read as typed), in the LP module any of them above
    // 120000 (the market maximum below its "no bound" values).
    bool TypedAsTrays(const char *Name, double Value) const;
    void ShowBatch(int Rnum);
    void AfterBatchesChanged();

    TDevData &data_;
    PendingBatch pending_;
    // The rules themselves post the batch: nothing was typed.
    bool writingByCode_ = false;
    int deletedRnum_ = 0;
};

} // namespace brumeo
