#pragma once

#include "platform/db/dataset.h"

#include <QString>

#include <initializer_list>

namespace brumeo {

// One dataset of a data module as the module sets it up: its name, the query
// it opens (empty: given later) and its index order (empty: none).
struct DatasetSetup {
    Dataset *ds;
    const char *name;
    const char *sql;
    const char *order;
};

// Gives each dataset of a data module its name, query and order.
inline void ApplyDatasetSetups(std::initializer_list<DatasetSetup> setups)
{
    for (const DatasetSetup &s : setups) {
        s.ds->Name = QString::fromLatin1(s.name);
        if (*s.sql)
            s.ds->SetSQL(QString::fromLatin1(s.sql));
        if (*s.order)
            s.ds->SetIndexFieldNames(QString::fromLatin1(s.order));
    }
}

} // namespace brumeo
