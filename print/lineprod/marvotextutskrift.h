#pragma once

// Every text kept for the current lane (Gnd.AktHusGrupp) of line
// production: the lane's LP lock point, planned-until point and comment,
// then per crop its name, the product of its growing template and its
// comment, and the comments of its batches and of their batch rows with the
// row's time point and step ("Sådd", "Utställning", "Plantering",
// "Skörd"). A batch is listed when it or one of its rows has a comment.
// Started by the line-production planning window; page header with
// printout number 8. Mode and PrSetup as for every printout.

namespace brumeo {

class TUtskrifter;

void MarvoTextUtskrift(TUtskrifter &form, int Mode, bool PrSetup);

} // namespace brumeo
