#pragma once

// Post, scroll, open and delete rules of the batch datasets
// (TMastData::TbOmg and TbAllaOmg).
//
// A post checks the batch's start and end against its batch rows, makes
// its identifier from them, takes the house rows typed in the crop form
// (when one shows the batch and the post is not a template's), widens
// the development window TmSUtv0..TmSUtv9 over the rows and refuses time
// points that break the rule of a batch's time points
// (core/rules/batchtimes.h), naming the batch; it clamps the
// open market bound, fills Null plants, royalty and division with 0 and, in
// line production, reads tray counts and the development time. After a
// post the batch's entry of the batch list takes the posted values.
// Scrolling shows the batch in the crop form; a delete closes the gap in
// the order.

#include "core/model/housechoice.h"

#include <QString>

#include <optional>

namespace brumeo {

class Connection;
class Dataset;
class TMastData;

void TbOmgBeforePost(TMastData &Mast, Dataset &DataSet);
void TbOmgAfterPost(TMastData &Mast, Dataset &DataSet);
void TbOmgBeforeScroll(Dataset &DataSet);
void TbOmgAfterScroll(TMastData &Mast, Dataset &DataSet);
void TbOmgAfterOpen(Dataset &DataSet);
void TbOmgBeforeDelete(TMastData &Mast, Dataset &DataSet);
void TbOmgAfterDelete(TMastData &Mast, Dataset &DataSet);

// The move points TmSDel1..TmSDel5 of the batch Batch stands on.
MovePoints MovePointsOfBatch(const Dataset &Batch);

// The slots a batch uses (Till) follow a changed house choice, a new
// batch's included: every slot that holds a house, until the area planning
// books the batch again. A batch about to be posted; nothing when its HVal
// is the one stored.
void FollowUsedSlots(Dataset &Batch);

// Why Text, typed into the quantity Antal of the batch Batch stands on,
// cannot be stored (core/rules/batchwrites.h): in line production a count
// above the tray threshold is read as trays of the crop, as the post reads
// it. A refusal names the batch (TypedQuantityRefusal), an empty text
// refused among them. Empty when it can, or when Text is no number (its
// type says why).
QString TypedAntalProblem(Connection &Conn, const Dataset &Batch, const QString &Text,
                          const QString &Caption);

// The development time of a line-production batch from its identifier
// (short start "·" short end, years 2000 + YY), in periods of a plan with
// PeriodsPerYear periods a year (days, ISO weeks or months); nothing when
// the identifier's numbers cannot be read.
std::optional<int> DevelopmentPeriods(const QString &ID, int PeriodsPerYear);

} // namespace brumeo
