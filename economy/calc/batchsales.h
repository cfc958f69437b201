#pragma once

// The batch in memory (CurrentBatch with its rows, CurrentCrop with its
// work rows and the product's PriceRows) laid over the time axis: the
// slots its periods take and its sales per slot, however many periods it
// spans.

#include <vector>

namespace brumeo {

// Time-axis slots of a batch's periods: from the earlier of its first row
// and its start, to the later of its last row on the axis and its end.
// first is 0 when the first row is not on the axis.
struct BatchSpan {
    int first = 0;
    int last = 0;
};
BatchSpan BatchSpanOfCurrent();

// The sales of CurrentBatch per time-axis slot: quantity (and its first
// quality) and value per unit of Antal, over slots first..last, however many periods the batch spans (a
// day plan's batch may reach past the 321 periods one sales series of the
// gross-margin engine holds). Crop type 8 counts its quantities per started
// plant of the outcome. Empty (first 0) when the batch has no row on the
// axis.
struct BatchSales {
    int first = 0;
    int last = 0;
    std::vector<double> quantity; // slot first + k at k
    std::vector<double> quantityFirst;
    std::vector<double> value;
    // Quantity, its first quality and value at time-axis slot m; 0 outside
    // the batch's span.
    double QuantityAt(int m) const;
    double QuantityFirstAt(int m) const;
    double ValueAt(int m) const;
    // Whether the product has a price row for every harvest period.
    bool pricesOK = true;
};
BatchSales SalesOfCurrentBatch();

} // namespace brumeo
