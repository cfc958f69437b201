#pragma once

// Data rules of a crop's work rows (TMastData::TbArbRad, the rows of the
// crop TbKlt stands on, by RadNr).
//
// A crop's work rows are numbered RadNr 1..Sista without gaps, and three
// other things use the same numbers: each batch of the crop has one batch
// row per work row (OmgRad), the crop's growing template has one template
// row per work row (OdlRad), and the template's phase pointers (Start,
// Slut, the lighting rows Bel1b..Bel3s and the moves Del1, Del2) name work
// rows. Inserting or deleting a work row renumbers all four, in one
// transaction with the row itself: the change is made whole or not at all.
//
// - A new row is a copy of the row it is put before (without description)
//   or, appended, of the last row (with its description only when the crop
//   has batches); the first row of a crop starts empty. The rows from its
//   place on move down one, every batch gets a batch row for it (with the
//   time of the step it is put before, or appended, of the step before it),
//   the template a template row, and the new row is stored at once.
// - Deleting row d closes the gap the same way and removes the batch and
//   template rows of d.
// - When the crop has batches, both ask first; a No changes nothing.
// - A crop holds at most 60 work rows: a 61st is refused with a message.
// - Every post of a work row makes the next read of the crop into memory
//   reload it (KltCacheKey).

namespace brumeo {

class TMastData;

// Attaches the rules to Mast.TbArbRad (part of AttachCropRules).
void AttachWorkRowRules(TMastData &Mast);

} // namespace brumeo
