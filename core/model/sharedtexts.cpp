#include "core/model/sharedtexts.h"

#include "core/model/planmodel.h"

#include <cstring>

namespace brumeo {

namespace {

constexpr std::size_t kFirstCells = 1024;

// A hash of the stored bytes, eight at a time: the texts are short codes and
// period texts.
std::uint64_t HashOfText(QByteArrayView Text)
{
    const char *p = Text.data();
    std::size_t n = static_cast<std::size_t>(Text.size());
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
    while (n > 0) {
        std::uint64_t chunk = 0;
        const std::size_t take = n < 8 ? n : 8;
        std::memcpy(&chunk, p, take);
        h = (h ^ chunk) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
        p += take;
        n -= take;
    }
    // Every byte reaches the low bits, which pick the cell.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

} // namespace

QString SharedTexts::operator()(const StatementColumn &C, int Capacity)
{
    const std::optional<QByteArrayView> stored = C.StoredUtf8();
    const auto position = static_cast<std::size_t>(C.Index());
    if (position >= columns_.size())
        columns_.resize(position + 1);
    Column &column = columns_[position];
    if (column.capacity < 0) {
        column.capacity = Capacity;
        column.cells.resize(kFirstCells);
    }
    // A value that is not a text, or a column read at two capacities, is
    // read as it stands.
    if (!stored || column.capacity != Capacity)
        return CutText(C.AsString(), Capacity);
    const auto hash = static_cast<std::uint32_t>(HashOfText(*stored));
    Cell &cell = Find(column, hash, *stored);
    if (cell.text != 0)
        return column.texts[cell.text - 1].text;
    column.texts.push_back({static_cast<std::uint32_t>(column.bytes.size()),
                            static_cast<std::uint32_t>(stored->size()),
                            CutText(C.AsString(), Capacity)});
    column.bytes.append(stored->data(), static_cast<std::size_t>(stored->size()));
    cell = {hash, static_cast<std::uint32_t>(column.texts.size())};
    const QString text = column.texts.back().text;
    if (column.texts.size() * 2 > column.cells.size())
        Grow(column);
    return text;
}

SharedTexts::Cell &SharedTexts::Find(Column &C, std::uint32_t Hash, QByteArrayView Stored)
{
    const std::size_t mask = C.cells.size() - 1;
    const auto size = static_cast<std::uint32_t>(Stored.size());
    for (std::size_t i = Hash & mask;; i = (i + 1) & mask) {
        Cell &cell = C.cells[i];
        if (cell.text == 0)
            return cell;
        if (cell.hash == Hash) {
            const Text &t = C.texts[cell.text - 1];
            if (t.size == size && std::memcmp(C.bytes.data() + t.at, Stored.data(), size) == 0)
                return cell;
        }
    }
}

void SharedTexts::Grow(Column &C)
{
    std::vector<Cell> old(C.cells.size() * 2);
    old.swap(C.cells);
    const std::size_t mask = C.cells.size() - 1;
    for (const Cell &cell : old) {
        if (cell.text == 0)
            continue;
        std::size_t i = cell.hash & mask;
        while (C.cells[i].text != 0)
            i = (i + 1) & mask;
        C.cells[i] = cell;
    }
}

} // namespace brumeo
