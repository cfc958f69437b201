#pragma once

// What a table's display texts look up beside its rows (the crop codes of
// several lanes, the crops' types), read from the dataset's connection each
// time the dataset is opened, after what its AfterOpen did before.

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <functional>
#include <memory>

namespace brumeo {

// The value Read gives, kept up to date as the dataset opens; T{} while it
// is not open on a connection.
template <class T>
std::shared_ptr<T> ReadOnEachOpen(Dataset &Rows, std::function<T(Connection &)> Read)
{
    auto value = std::make_shared<T>();
    Rows.AfterOpen = [value, Read = std::move(Read), before = Rows.AfterOpen](Dataset &DataSet) {
        if (before)
            before(DataSet);
        Connection *conn = DataSet.GetConnection();
        *value = conn ? Read(*conn) : T{};
    };
    return value;
}

} // namespace brumeo
