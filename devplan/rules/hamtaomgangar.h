#pragma once

// "Hämta omgångar från annan bana": the batches of another crop of the lane
// family whose identifiers are greater than the current crop's highest are
// copied, with their batch rows, into the current crop and lane. The copies
// take places Place, Place + 1, ... in the source's batch order (every
// batch from Place on moves down), the crop's next batch numbers (its
// highest + 1, + 2, ...), the house rows typed for phases 1..3 and (line
// production) the house choice made of them; a blank for an empty
// comment; no other plan version (LP optimum, archive, LP starting plan:
// no LP run or archive held the copy); every other value is the source
// batch's.
// All or nothing: when the copies do not all fit the plan's batch limit,
// none is made and the refusal says so (its message, naming how many do
// not fit). One transaction: a database error leaves the plan as it was
// and passes on.

#include "crops/rules/croprows.h" // CropKey

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace brumeo {

class Connection;

// The crops the fetch offers for Crop: its family's crops (by code) that
// have a batch with an identifier greater than Crop's highest; none when
// Crop has no batch.
std::vector<CropKey> HamtaSources(Connection &Conn, const CropKey &Crop);

// Crop's highest batch identifier; empty when it has no batch.
QString LastBatchID(Connection &Conn, const CropKey &Crop);

struct HamtaRequest {
    CropKey Source; // OrgKlt
    CropKey Target; // NyKlt, the current crop
    std::array<QString, 3> HusVal; // house rows of phases 1..3
    std::optional<QString> HVal;   // line production: the copies' house choice
    int Place = 1;                 // Rnum of the first copy
};

// Copies the batches; the number copied, -1 when refused at the limit.
int HamtaOmgangar(Connection &Conn, const HamtaRequest &Request);

} // namespace brumeo
