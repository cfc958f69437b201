#pragma once

// The data rules of the development-time data modules' crops, growing
// templates and batches (both modules unless a rule says otherwise):
//
// Batches (TbOmg and the lane view TBHusOmg):
// - A new batch is asked for by the new-batch dialog (time point, number)
//   and the batch-order dialog, and refused before anything is written when
//   the crop is of another lane, a dialog is cancelled, or (with templates
//   in use) the template, its anchor row or, in development-time planning,
//   the development-time row of the harvest week is missing, or the
//   schedule leaves the time axis. The first batch of a lane without
//   batches takes its place without the order dialog. The order shift, the
//   batch, its rows (copied from the crop's batch the view stands on when
//   they run 1..n without gaps, else one empty row per work row) and the
//   schedule are then written in one transaction.
// - A post stamps the identifier, caps the market maximum (9999990 means
//   none) and, in line production, turns a tray count just typed into
//   thousands of plants and (line-production module) sets the sold share
//   and the development days from the batch's own time points.
// - A delete closes the order's gap in the same transaction; both views
//   then stand on the batch before it.
//
// Templates (TbOdl): one per crop, made with one row per work row in one
// transaction; the planning form's phase fields go into it on every post.
//
// Crops (line-production module): a new crop is placed by the crop-order
// dialog and made with four work rows, a three-phase template in the lane's
// own houses and an empty development-time header in one transaction; each
// work row stands on the area type of the growing houses of its phase (the
// planting and harvest rows on the gutter house's), where those houses have
// one. Its code is never empty and unique in its lane. A crop delete takes
// its rows and batches and closes both orders in one transaction (both
// modules).

namespace brumeo {

class Dataset;
class TDevData;

// Attaches every rule above to Data's datasets. Called once, after the
// module is made and before its datasets are opened.
void AttachDevPlanRules(TDevData &Data);

// Times the batch DataSet stands on (posted, with its batch rows) from the
// crop's growing template by the plan's template use: Vecka is the period
// code of the end row (1, 3, 4; for 4 the harvest day, the start following
// from the development-time row of its week) or the start row (2). The
// rows, the batch's time points, house choice and template values and its
// quantity (ValtAntal; in the line-production module the normal quantity
// of the development times when it can be computed) are written in one
// transaction. False, with its message and nothing changed, when the
// template or the development-time row is missing or the schedule is
// refused; false without a message for template use 0. OrgAnt is not used.
bool HamtaMallVarden(TDevData &Data, Dataset &DataSet, int Vecka, bool OrgAnt, double ValtAntal);

} // namespace brumeo
