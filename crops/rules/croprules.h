#pragma once

// Data rules of the crops (TMastData::TbKlt, every crop of the plan in the
// crop order Rnum, a dense order 1..n over all house groups).
//
// - The first crop of an empty dataset gets the starting values of a new
//   crop, in the current house group, without asking for a place.
// - Any other new crop copies the crop type data of the crop the dataset
//   stands on (type, pot, headings, work types, rates and material costs;
//   no code, name, work rows or counters) and takes the place in the order
//   the crop-order dialog gives; the crops from that place on move down
//   one. That move waits with the new crop: posting it keeps the move,
//   every other end of the insert (cancel, the window or the plan closed,
//   program exit) undoes it, so a cancelled crop leaves no gap.
// - A changed crop code is carried to the crop's work rows, lighting
//   weeks, template and batches by the cascading keys of the database; the
//   datasets showing them are re-read.
// - Deleting a crop that has batches asks first. The crop goes with every
//   row that hangs on it, and the crop and batch orders close their gaps,
//   all in one transaction.
// - Every post of a crop makes the next read of a crop into memory reload
//   it (KltCacheKey).

#include <QString>

namespace brumeo {

class TMastData;

struct CropRuleState {
    // The crop code when editing began; empty for a new crop.
    QString KltIDKBeforeEdit;
    // Rnum of the crop being deleted.
    int DeletedRnum = 0;
};
extern CropRuleState CropRules;

// Tells the crop form the labels, work-row columns and lighting panels of
// the crop type of the crop TbKlt stands on (CropRuleEvents::WorkRowLayoutChanged, in
// the language of the settings), then its cost units.
void SetWorkRows(TMastData &Mast);

// Attaches the rules of crops, work rows, growing templates and lighting
// weeks to Mast's datasets TbKlt, TbArbRad, TbOdl, TbOdlR and TbBel. Called
// once at start-up, while the datasets are closed.
void AttachCropRules(TMastData &Mast);

} // namespace brumeo
