#pragma once

// The two sorts of a lane's batches in the plan's batch order: the lane's
// batches take one block of places from the lane's first place on, in the
// new order; every other batch keeps its relative order after them, also
// when the lane holds more batches than there are places between it and
// the next lane's. The renumbering runs through BatchSortTable, in one
// transaction with bound values, and writes only the batches whose place
// changes.

#include "platform/db/connection.h"

#include <QString>

#include <functional>

namespace brumeo {

enum class LaneSortOrder {
    // By start, end, crop and old place (the identifier begins with the
    // start).
    Chronological,
    // By the crops' order, then start and old place; a batch whose crop
    // (lane and code) has no row is left out and follows the sorted block.
    ByCrop,
};

// Sorts the batches of Lane; Status is told each batch's crop code and
// identifier as it is numbered. Returns the lane's first place, 0 (nothing
// changed) when the lane has no batches. More batches than BatchSortTable
// holds: ModelError before anything is changed.
int SortLaneBatches(Connection &Conn, const QString &Lane, LaneSortOrder Order,
                    const std::function<void(const QString &)> &Status = {});

} // namespace brumeo
