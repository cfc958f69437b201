#pragma once

// Range updates of the planning forms: one value written into many batches
// (table Omg) of one crop at once, by a range of period texts ("YYYY-PPP",
// both ends included, compared as texts): market limits by end, price group
// and crop code by start, planting by end; the lighting and the template's
// product on every batch of the crop. Each command is one statement or one
// transaction on the crop's key (lane HGrupp and crop IDK), every value
// bound. A range end that is no period text refuses the command with the
// undefined-period message; nothing is written.

#include "crops/rules/croprows.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brumeo {

class Connection;

// The crop's first and last batch as proposed by the range dialogs:
// TmSSlut of the first and last batch in the planning order, or TmSStart
// of the earliest and latest start; nothing when the crop has no batch.
struct PeriodRange {
    QString From, To;
};
std::optional<PeriodRange> CropEndRange(Connection &Conn, const CropKey &Crop);
std::optional<PeriodRange> CropStartRange(Connection &Conn, const CropKey &Crop);
// TmSStart of every batch of the crop, in identifier order, each once.
QStringList CropBatchStarts(Connection &Conn, const CropKey &Crop);
// Every product code, each once, in order.
QStringList ProductCodes(Connection &Conn);
// The crops of lane HGrupp, by code.
std::vector<CropKey> LaneCrops(Connection &Conn, const QString &HGrupp);

// MarknMin and MarknMax of the crop's batches ending From..To. The number
// of batches changed; nothing after a refusal.
std::optional<int> SetRangeMarketLimits(Connection &Conn, const CropKey &Crop, const QString &From,
                                        const QString &To, double MarknMin, double MarknMax);

// IDP (the price group) of the crop's batches starting From..To, stored as
// typed.
std::optional<int> SetRangePriceGroup(Connection &Conn, const CropKey &Crop, const QString &From,
                                      const QString &To, const QString &IDP);

// Lighting programme 1 of every batch of the crop from the time point of
// its batch row 2 (empty without one) to its end.
int SetCropLighting(Connection &Conn, const CropKey &Crop);

// IDP of every batch of the crop.
int SetCropProduct(Connection &Conn, const CropKey &Crop, const QString &IDP);

// The planting point TmSDel2 of the crop's batches ending From..To moved
// Steps axis periods (negative: earlier), with the batch rows that stood on
// the old point; with DayCounts BkTid becomes the days from the start to
// the new point (from the first days of both in a plan of weeks or
// months). A batch without a planting point is passed over; one whose
// point is not on the axis or would leave it stays as it was and is named
// ("IDK ID") in OffAxis.
struct PlantingMoveReport {
    int Moved = 0;
    QStringList OffAxis;
};
std::optional<PlantingMoveReport> MoveRangePlanting(Connection &Conn, const CropKey &Crop,
                                                   const QString &From, const QString &To,
                                                   int Steps, bool DayCounts);

// The crop code of the lane's batches of crop FromIDK starting From..To
// becomes ToIDK, their batch rows going with them. Refused ("Kulturen ...
// finns inte på denna bana.") when ToIDK is no crop of the lane.
std::optional<int> ChangeRangeCropCode(Connection &Conn, const QString &HGrupp,
                                       const QString &FromIDK, const QString &ToIDK,
                                       const QString &From, const QString &To);

} // namespace brumeo
