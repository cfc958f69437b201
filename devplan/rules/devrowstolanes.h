#pragma once

// "Kopiera Mall till andra banor": the crop's development-time rows of a
// range of harvest weeks go to each target lane crop: a week the target
// lacks is added with the source row's values under the target's own key,
// a week it has takes the source's values except its outcome
// (UtvTidUtfall), which stays the target's. A target without a
// development-time table gets an empty one first, so the rows have their
// header. One transaction: a database error leaves the plan as it was and
// passes on.

#include "devplan/rules/lanefamily.h"

namespace brumeo {

struct DevRowsToLanesResult {
    int Added = 0;
    int Updated = 0;
};

DevRowsToLanesResult KopieraMallTill(Connection &Conn, const LaneCopyRequest &Request);

} // namespace brumeo
