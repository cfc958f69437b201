// Feeds arbitrary bytes to the reader of an LP model's key: it must read a
// key or refuse one of its lines with an LpKeyError naming a line of the
// input, never crash; every batch it reads is a batch variable of its own,
// once, on a row of its own no higher than the key's last row, and there
// are no more of them than the plan may hold. Seeds: seeds/lpkey.
#include "lp/model/lpkey.h"
#include "core/model/planmodel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    try {
        const LpKey key = ParseLpKey(text);
        if (key.Batches.size() > std::size_t(BatchLimit) || key.Model.size() != 64)
            std::abort();
        std::set<std::string> variables;
        std::set<std::int64_t> rows;
        for (const LpKeyBatch &b : key.Batches)
            if (!b.Variable.starts_with("OMG") || b.Variable.size() > 10 || b.Recnum < 1
                || b.Recnum > key.LastRecnum || !variables.insert(b.Variable).second
                || !rows.insert(b.Recnum).second)
                std::abort();
    } catch (const LpKeyError &e) {
        if (e.Line() < 1 || e.Line() > lines)
            std::abort();
    }
    return 0;
}
