#pragma once

// Storing a growing-template schedule in a batch: shared by the main data
// module's HamtaMallVarden and the batch builder's HamtaMallVardenK.

#include "core/model/planmodel.h"
#include "core/model/templateschedule.h"
#include "platform/db/dataset.h"

#include <QString>

#include <functional>
#include <map>

namespace brumeo {

// Set by a template scheduler just before it posts a batch whose time
// points it computed; the batch post rule then leaves the phases and house
// rows as written (it does not take them from the crop form) and clears it.
extern bool TemplatePost;

// Time points of a batch's rows by RadNr, selected by the batch's Recnum.
std::map<int, QString> BatchRowTimes(Connection &Conn, int OmgRecnum);

// Stores a successful schedule in the batch Batch stands on (posted, with
// its batch rows), in one transaction:
// - the time point of every batch row: its template row's, and for a row
//   after the template's last row that last row's (template rows the batch
//   does not have are left out);
// - on the batch: TmSStart and TmSSlut (the rows Tmpl.Start and
//   Tmpl.Slut), the lighting periods (a lighting end row before the
//   template's last row ends the period before that row begins), the move
//   points, TmSUtv0 and TmSUtv9 (first and last row), the house choice and
//   house rows, and the template's product, plants, royalty, division, own
//   plants, internal sale, outcome and market bounds; then the caller's own
//   fields (AddFields, on the batch in edit state);
// - the batch is posted with TemplatePost set.
// Any error (a post rule refusing included) cancels the edit, clears
// TemplatePost, rolls everything back and passes on.
void StoreTemplateSchedule(Dataset &Batch, const TemplateSchedule &Schedule,
                           const ScheduleAxis &Axis, const OdlType &Tmpl, int TemplateRowCount,
                           const std::function<void(Dataset &)> &AddFields);

// The template row that the plan's template use (Gnd.MallTyp) anchors on:
// the end row for 1, 3 and 4, the start row for 2. A missing row shows its
// message ("Slutfas ..." / "Startfas ...") and gives 0; template use 0 gives
// 0 without a message.
int TemplateAnchorRow(const OdlType &Tmpl, int MallTyp);

} // namespace brumeo
