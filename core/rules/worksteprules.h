#pragma once

// Data rules of the plan's catalogue of work steps (TMastData::TbArbMom,
// table ArbMom), from which the crops' work rows (ArbRad.Mom) take their
// steps.
//
// - Renaming a step renames it in every work row that names it; both
//   changes are written by the post of the step, or not at all.

#include <QString>

namespace brumeo {

class Connection;
class TMastData;

// Writes the type MomTyp into every work row whose step is exactly Moment,
// in one transaction; returns the number of work rows changed.
int PushStepType(Connection &Conn, const QString &Moment, int MomTyp);

// Attaches the rules to Mast.TbArbMom.
void AttachWorkStepRules(TMastData &Mast);

} // namespace brumeo
