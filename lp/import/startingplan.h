#pragma once

// The LP starting plan (WriteUtgAnt): the gross margins of the batches the
// LP may change are computed again and, under the quadratic LP model, each
// such batch's current quantity Antal and starting-plan quantity SimAntal
// are set to its market minimum raised for the season, the rule that gives
// the quadratic model its lower bounds.
//
// LP batches are the current house group's batches of time class 4
// (starting within the plan's length), with the linear planning model also
// those of class 3 (running at the plan start); class 3 batches never get a
// starting quantity. The whole operation is one transaction, and the plan
// is loaded again afterwards so that memory agrees with the table. It asks
// nothing and shows its progress in the status line.

#include "platform/db/connection.h"

namespace brumeo {

struct CalcState;
class TDataModule3;

// The market minimum raised for the season: with the normal density f of
// spread UtvStdAvik and d the batch's end period minus the crop's fastest
// period, MarknMin + MarknMin x SommarOkn / 100 x f(d) / f(1); MarknMin
// itself when the spread is at most 0.001 or f(1) below 1e-7.
double RaisedMarketMin(double MarknMin, int SommarOkn, int UtvStdAvik, int d);

void WriteUtgAnt(CalcState &State, TDataModule3 &Loader, Connection &Conn);

} // namespace brumeo
