#pragma once

// The coefficients of the LP batches in the labour and area rows: for each
// model period, the LP batches (in order) with their value there. A batch
// takes its series over its rows' periods; under the circular model a
// period past the plan length folds back once to the start of the plan, and
// a later period that lands on the same model period replaces the earlier
// value.

#include "lp/model/lpmodel.h"

#include <utility>
#include <vector>

namespace brumeo {

// Index into LpModel::Batches with the batch's value in one model period.
using LpTerms = std::vector<std::pair<int, double>>;

enum class LpSeriesKind { Labour, Area };

// Terms of model periods 1..N (element p - 1). AreaType 1..5 takes only the
// periods whose work row in effect has that area type; 0 takes every
// period. An unrestricted fill refuses a batch that reaches more than 500
// periods past the plan start ("För lång LP-plan!").
std::vector<LpTerms> FillLpVectors(const LpModel &Model, LpSeriesKind Kind, int AreaType);

// Calls Sale(q, v) for each model period q (1..N) in which Batch sells a
// quantity v other than 0, from its sales series, without folding.
template <class SaleFn>
void ForEachSale(const LpModel &Model, const LpBatch &Batch, SaleFn &&Sale)
{
    const LpAxisSeries &s = Batch.Sales;
    for (int k = 0; k < static_cast<int>(s.Values.size()); ++k) {
        const int q = s.First + k - Model.Base + 1;
        const double v = s.Values[static_cast<std::size_t>(k)];
        if (q >= 1 && q <= Model.N && v != 0)
            Sale(q, v);
    }
}

// The terms of the batches Listed (indices into Model.Batches) in model
// periods 1..N from each one's sales series, without folding.
std::vector<LpTerms> FillSalesVectors(const LpModel &Model, const std::vector<int> &Listed);

} // namespace brumeo
