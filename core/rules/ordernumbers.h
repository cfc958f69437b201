#pragma once

// The planning order of the plan's batches (Omg.Rnum) and crops (Klt.Rnum):
// plain numbers over the whole plan, all house groups, that the views sort
// by. Commands open gaps in them or make room (Rnum + 1, or + 10000 for a
// block of new batches) and close them afterwards with RenumberDense.

namespace brumeo {

class Connection;

enum class OrderTable { Batches, Crops };

// Numbers every row of the table 1, 2, 3 ... in its present order, without
// gaps; rows that share a number keep sharing one. One transaction; only
// the rows whose number changes are written. Then the counter of the
// current house group's rows (Gnd.GN[kGNBatches] or [kGNCrops]) := their
// number (all rows for group "0"); 0 when the table is empty. The batch
// count is written to the open plan's header file with the transaction
// (FollowBatchCount, core/rules/batchwrites.h).
void RenumberDense(Connection &Conn, OrderTable Table);

// Moves the row at place From of the order to place To (1 = first, the
// number of rows + 1 = last), through the parking number 99999, in one
// transaction; the order stays dense. The place the row then holds.
int MoveInOrder(Connection &Conn, OrderTable Table, int From, int To);

} // namespace brumeo
