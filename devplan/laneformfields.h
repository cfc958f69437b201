#pragma once

// Small readers the planning windows share: the current lane, a trimmed
// field text and whether a dataset stands on a row.

#include "core/planfile/planheader.h"
#include "platform/db/dataset.h"

#include <QString>

namespace brumeo::laneform {

// The current lane (house group) as the plan header holds it, trimmed.
inline QString LaneCode()
{
    return Gnd.AktHusGrupp.str().trimmed();
}

// The trimmed text of field Name of the row Ds stands on; empty for null.
inline QString FieldText(const Dataset &Ds, const char *Name)
{
    const Field &f = Ds.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

inline bool HasRow(const Dataset &Ds)
{
    return Ds.Active() && !Ds.IsEmpty();
}

} // namespace brumeo::laneform
