/*
 * Builds the coefficient lists of the LP rows per model period. FillLpVectors walks each batch's
 * rows and maps row c to model period q = c - Base + 1, folded once under the circular model. It
 * keeps the last value per period in scratch slots, then emits the nonzero ones. FillSalesVectors
 * takes the listed batches' values through ForEachSale instead.
 */
#include "lp/model/lpvectors.h"

#include "lp/model/lperrors.h"

namespace brumeo {

namespace {
// Model periods a batch may reach past the plan start.
constexpr int kLpVectorSlots = 500;
} // namespace

std::vector<LpTerms> FillLpVectors(const LpModel &Model, LpSeriesKind Kind, int AreaType)
{
    const int n = Model.N;
    std::vector<LpTerms> periods(static_cast<std::size_t>(std::max(n, 0)));
    // slot and used are indexed by period 1..N; touched lists this batch's periods so that only
    // those are emitted and reset, leaving the scratch clean for the next batch.
    std::vector<double> slot(static_cast<std::size_t>(n + 1), 0.0);
    std::vector<char> used(static_cast<std::size_t>(n + 1), 0);
    std::vector<int> touched;
    const bool circular = !Model.Options.Linear;
    for (int j = 0; j < static_cast<int>(Model.Batches.size()); ++j) {
        const LpBatch &b = Model.Batches[static_cast<std::size_t>(j)];
        const LpAxisSeries &x = Kind == LpSeriesKind::Labour ? b.Labour : b.Area;
        touched.clear();
        for (int c = b.RowsFirst; c <= b.RowsLast; ++c) {
            // Rows before the model base have no period.
            if (c < Model.Base)
                continue;
            if (AreaType > 0) {
                // AreaTypes is indexed by the row's offset from RowsFirst and tested on bit
                // AreaType; for example, area type 3 tests the mask 8.
                const int k = c - b.RowsFirst;
                if (k >= static_cast<int>(b.AreaTypes.size())
                    || !(b.AreaTypes[static_cast<std::size_t>(k)] & (1u << AreaType)))
                    continue;
            }
            // For example, Base 10 and row 12 give q 3; under the circular model with PlanLength
            // 52, row 70 gives q 61, which folds to 9.
            int q = c - Model.Base + 1;
            if (circular && q > Model.Options.PlanLength)
                q -= Model.Options.PlanLength;
            // The refusal is tested before the range check, so a period far beyond N still refuses
            // the whole export, but only in the unrestricted fill.
            if (AreaType == 0 && q > kLpVectorSlots)
                throw LpExportRefused(QStringLiteral("För lång LP-plan!"));
            if (c < x.First || q < 1 || q > n)
                continue;
            if (!used[static_cast<std::size_t>(q)]) {
                used[static_cast<std::size_t>(q)] = 1;
                touched.push_back(q);
            }
            // A later row landing on the same period overwrites the earlier value.
            slot[static_cast<std::size_t>(q)] = x.At(c);
        }
        for (int q : touched) {
            const double v = slot[static_cast<std::size_t>(q)];
            // Zero values are dropped; batches are visited in index order, so each period's terms
            // stay in batch order.
            if (v != 0)
                periods[static_cast<std::size_t>(q - 1)].emplace_back(j, v);
            used[static_cast<std::size_t>(q)] = 0;
            slot[static_cast<std::size_t>(q)] = 0;
        }
    }
    return periods;
}

std::vector<LpTerms> FillSalesVectors(const LpModel &Model, const std::vector<int> &Listed)
{
    std::vector<LpTerms> periods(static_cast<std::size_t>(std::max(Model.N, 0)));
    for (int j : Listed)
        ForEachSale(Model, Model.Batches[static_cast<std::size_t>(j)], [&](int q, double v) {
            periods[static_cast<std::size_t>(q - 1)].emplace_back(j, v);
        });
    return periods;
}

} // namespace brumeo
