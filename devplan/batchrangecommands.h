#pragma once

// The planning forms' commands on many batches of a crop at once: the
// batch series ("K") and the range deletion ("Del") on the lane's batch
// view or the crop's batches, and the range updates (market limits, price
// group, lighting, product code, planting, crop code). Each settles the
// form's pending edits, asks through its dialog, runs one command of
// devplan/rules (or crops/rules) and shows the batches again.

class QWidget;

namespace brumeo {

class Dataset;
class TDevKultForm;

// "K": copies of the current batch of Batches (the lane view or the crop's
// batches) at a regular interval.
void CopyLaneBatchSeries(TDevKultForm &Form, Dataset &Batches);
// "Del": the crop's batches starting in a range; Batches gives the batch
// to stand near afterwards.
void DeleteLaneBatchRange(TDevKultForm &Form, Dataset &Batches);

// "Skriv in markn.min på omgångar".
void SetBatchMarketLimits(TDevKultForm &Form);
// "Ändra prisgrupp".
void ChangeBatchPriceGroup(TDevKultForm &Form);
// "Skriv in BELYSNING på omgångar".
void SetBatchLighting(TDevKultForm &Form);
// "Skriv in produkt på omgångar".
void SetBatchProduct(TDevKultForm &Form);
// "Ändra plantering".
void ChangeBatchPlanting(TDevKultForm &Form);
// "Skifta kulturkod" (line production).
void ChangeBatchCropCode(TDevKultForm &Form);

// The batch views, the loader's batch lists and the lane's area use read
// again after batches were written, the views standing on the batch with
// planning place Rnum.
void ShowBatchesWritten(TDevKultForm &Form, int Rnum);

} // namespace brumeo
