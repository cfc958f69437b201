#pragma once

// Insert rules of the batch datasets (TMastData::TbOmg and TbAllaOmg).
//
// A new batch is allowed only from a navigator's Insert button (not by
// keyboard in a batch grid) and only in the crop's own house group. When
// the plan uses growing templates and the crop has one, the template-start
// dialog asks for the time point and quantity; unless the plan has no batch
// yet, the batch-order dialog asks for its place. The new batch starts as a
// copy of the batch the dataset stands on (or with first-batch defaults in
// an empty dataset) and gets number OmgNr one above the crop's highest. A
// plan at its limit of batches refuses the insert before anything is asked
// (core/rules/batchwrites.h).
//
// Then, in one transaction, the batches from the chosen place on move one
// step down the order, the batch is stored, its batch rows are made
// (copies of the source batch's rows when those are numbered 1..n without
// gaps, else one empty row per work row of the crop) and, when the template
// was loaded, the batch is timed from it (in a plan timed by development-time
// tables, template use 4, the typed period is the harvest period and the
// crop's development-time row for it gives the times, as for the batch
// builder's copies; no such row says so and makes no batch). Anything failing on the way (a
// post rule refusing the batch included) undoes all of it and drops the new
// row: nothing of a refused insert stays, the order included. The header's
// count follows with the batch, in memory and in its file. The batch views
// are read again and stand on the new batch, found by its Recnum.

#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace brumeo {

class TMastData;

// What the before-insert rule decided for the after-insert rule.
struct NewBatchPlan {
    std::vector<std::pair<QString, QVariant>> Values; // NewOmgSource, column by column
    int SourceRecnum = 0;        // the batch copied; 0 for first-batch defaults
    int OmgNr = 0;               // the new batch's: after the crop's highest
    int Place = 1;               // Rnum of the new batch
    bool TemplateLoaded = false; // OmgInsMallOK
    QString TemplateVecka;       // OmgInsVecka
    double TemplateAntal = 0;    // OmgInsAntal
};
extern NewBatchPlan NewOmgSource;

void TbOmgBeforeInsert(TMastData &Mast, Dataset &DataSet);
void TbOmgAfterInsert(TMastData &Mast, Dataset &DataSet);

} // namespace brumeo
