#pragma once

// Data rules of the growing template (TMastData::TbOdl, the template of the
// crop TbKlt stands on) and its rows (TbOdlR, one per work row).
//
// - A crop has at most one template: a second is refused with a message.
// - A new template starts with every pointer 0 and batch number 1, and is
//   stored at once together with one empty template row per work row of
//   the crop, in one transaction. Given up in its first edit (Escape, the
//   navigator's cancel), it is deleted again with its rows.
// - The crop form's template fields (moves, house rows) are stored into
//   the template when it is posted and shown again when it scrolls.
// - Template rows are never inserted by hand (only with the template and
//   by the work-row rules); the last row cannot be the current one (the
//   scheduler never reads its intervals); the calculated field Sell marks
//   the rows whose work row yields ("s").
// - The seasons of a template row's intervals (Frm, Tom) are weeks 1..53
//   (months 1..12 in a month plan) or 0: another is refused at its post.
// - Every post of a template row makes the next read of the template
//   reload it (OdlCacheKey).

#include "crops/rules/croprows.h"

#include <QtGlobal>

namespace brumeo {

class Connection;
class Dataset;
class TMastData;

// Stores the new template row Odl (in insert state) of crop Crop with the
// values every new template starts with (every pointer 0, batch number 1),
// together with Rows empty template rows, in one transaction; on any error
// both are rolled back, the row is dropped and the error passed on.
void StoreNewTemplate(Dataset &Odl, const CropKey &Crop, int Rows);

// Rows empty template rows (RadNr = RefRad = 1..Rows) of template
// OdlRecnum with batch number OmgNr.
void InsertTemplateRows(Connection &Conn, qint64 OdlRecnum, const CropKey &Crop, int OmgNr,
                        int Rows);

// Attaches the rules to Mast.TbOdl and Mast.TbOdlR and adds TbOdlR's
// lookup fields KltSkord and Mom (of the work row of the same number) and
// its calculated field Sell. Part of AttachCropRules; the datasets must be
// closed.
void AttachTemplateRules(TMastData &Mast);

} // namespace brumeo
