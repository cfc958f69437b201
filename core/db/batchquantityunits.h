#pragma once

// Tables where the grower picks among the batches of every crop (the batch
// choosers of the gross-margin display and of the area planning): one
// column holds plants beside square metres and hectares, so a batch's
// quantity is shown as the printouts write it, in its crop type's unit and
// with the unit's word ("1 000 st", "500 m²", "0,012 ha").

namespace brumeo {

class Dataset;

// Shows Batches' Antal with its crop type's unit in its display text; the
// dataset reads HGrupp, IDK and Antal of table Omg. The crops' types are
// read each time the dataset is opened (after what its AfterOpen did
// before).
void ShowBatchQuantityUnits(Dataset &Batches);

} // namespace brumeo
