#pragma once

// What the crop and batch rules announce to the windows: the crop data
// form, the picture viewer and the area chart connect to these signals
// where they are made; the rules never call a window. (What the rules ask
// of the crop form: crops/rules/cropformquestions.h.)

#include "crops/rules/workrowlayout.h"
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

namespace brumeo {

class CropRuleEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // ---- Crops, work rows, templates -------------------------------------
    // The crop type of the current crop has this layout of labels,
    // work-row columns and lighting panels.
    void WorkRowLayoutChanged(const brumeo::WorkRowLayout &Layout);
    // The cost units of the crop type may have changed (after every layout
    // change).
    void CostUnitsChanged();
    // A crop was inserted (the code field is filled in first).
    void CropInserted();
    // What the crop rules are busy with (empty text: nothing).
    void StatusChanged(const QString &Text);
    // The template shown is gone: before the crop changes and after a
    // template is deleted.
    void TemplateCleared();
    // The template Odl stands on is the one to show.
    void TemplateShown(brumeo::Dataset &Odl);
    // A template was made for the current crop.
    void TemplateCreated();

    // ---- Batches ---------------------------------------------------------
    // A batch was inserted and the batch views stand on it.
    void BatchInserted();
    // The batch grids show changed batches.
    void BatchGridsChanged();
    // The crop form's house choice (CropForm().Houses()) was set from the
    // batch Batch stands on.
    void BatchHousesChanged(brumeo::Dataset &Batch);
    // A new batch row was refused (rows come from the crop's work rows).
    void BatchRowInsertRefused();
    // The time-adjustment caption ("Tidsjustering möjlig" or empty).
    void TimeAdjustmentChanged(const QString &Text);
    // Where the batch views stand ("Omgång 3 av 12 ...").
    void BatchPositionChanged(const QString &Text);
    // The current batch sells nothing (true) or something.
    void OutcomeMarked(bool Nothing);
    // The picture of the current batch or batch row (empty: none).
    void PictureChanged(const QString &File);
    // The batch with order number Rnum, its row Recnum (two lanes may
    // number their batches alike), over Start..Slut, was changed or
    // scrolled to: the area use around it is to be redrawn.
    void BatchAreaChanged(int Rnum, int Recnum, const QString &Start, const QString &Slut);

    // ---- Plan marks ------------------------------------------------------
    // Crop data changed after the area planning was done: the areas are
    // unchecked again.
    void AreasUnchecked();
};

// The one sender of the crop and batch rules' announcements.
CropRuleEvents &CropEvents();

} // namespace brumeo
