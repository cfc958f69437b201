#include "core/model/sharedtexts.h"

#include "core/model/planmodel.h"

#include <cstring>

namespace brumeo {

namespace {

constexpr std::size_t kFirstCells = 1024;

// The first eight stored bytes of a text (fewer: the rest zeros) as one
// number: most texts are codes and period texts of at most eight bytes,
// which this alone tells apart.
std::uint64_t HeadOf(QByteArrayView Text)
{
    std::uint64_t head = 0;
    if (Text.size() >= 8) {
        std::memcpy(&head, Text.data(), 8);
        return head;
    }
    for (qsizetype i = 0; i < Text.size(); ++i)
        head |= std::uint64_t(static_cast<unsigned char>(Text[i])) << (8 * i);
    return head;
}

std::uint64_t Mixed(std::uint64_t h)
{
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 31);
}

// A hash of the text: its head and size, then every further eight bytes.
std::uint32_t HashOfText(std::uint64_t Head, QByteArrayView Text)
{
    std::uint64_t h = Mixed(0x9E3779B97F4A7C15ULL ^ Head ^ (std::uint64_t(Text.size()) << 56));
    for (qsizetype at = 8; at < Text.size(); at += 8)
        h = Mixed(h ^ HeadOf(Text.sliced(at)));
    // Every byte reaches the low bits, which pick the cell.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

} // namespace

SharedTexts::Pool &SharedTexts::FindPool(FieldType Type, int Capacity, std::uint8_t &Last)
{
    for (std::size_t i = 0; i < pools_.size(); ++i)
        if (pools_[i].capacity == Capacity && pools_[i].type == Type) {
            Last = static_cast<std::uint8_t>(i);
            return pools_[i];
        }
    if (pools_.size() < 255)
        Last = static_cast<std::uint8_t>(pools_.size());
    Pool &p = pools_.emplace_back();
    p.type = Type;
    p.capacity = Capacity;
    p.cells.resize(kFirstCells);
    return p;
}

std::size_t SharedTexts::Count() const
{
    std::size_t n = 0;
    for (const Pool &p : pools_)
        n += p.texts.size();
    return n;
}

const QString &SharedTexts::operator()(const StatementColumn &C, int Capacity)
{
    // A null reads as a null text; another value that is not a text is
    // read as it stands.
    const StatementColumn::TextCell value = C.StoredText();
    if (value.kind != StatementColumn::TextCell::Text) {
        if (value.kind == StatementColumn::TextCell::Null)
            other_ = QString();
        else
            other_ = CutText(C.AsString(), Capacity);
        return other_;
    }
    const QByteArrayView stored = value.utf8;
    // The pool last used for a column at this position, when it is the one.
    const FieldType type = C.Type();
    std::uint8_t &last = lastPool_[static_cast<std::size_t>(C.Index()) % lastPool_.size()];
    Pool &pool =
        last < pools_.size() && pools_[last].capacity == Capacity && pools_[last].type == type
            ? pools_[last]
            : FindPool(type, Capacity, last);
    const std::uint64_t head = HeadOf(stored);
    const std::uint32_t hash = HashOfText(head, stored);
    const auto size = static_cast<std::uint32_t>(stored.size());
    // The cell of the text in the pool's open table, or the free cell where
    // it goes.
    const std::size_t mask = pool.cells.size() - 1;
    std::size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const Cell &cell = pool.cells[i];
        if (cell.text == 0)
            break;
        if (cell.hash != hash)
            continue;
        const Text &t = pool.texts[cell.text - 1];
        if (t.size == size && t.head == head
            && (size <= 8
                || std::memcmp(pool.bytes.data() + t.at, stored.data() + 8, size - 8) == 0))
            return t.text;
    }
    // The bytes past the head are kept for telling longer texts apart.
    const auto at = static_cast<std::uint32_t>(pool.bytes.size());
    if (size > 8)
        pool.bytes.append(stored.data() + 8, size - 8);
    pool.texts.push_back({head, at, size, CutText(C.AsString(), Capacity)});
    pool.cells[i] = {hash, static_cast<std::uint32_t>(pool.texts.size())};
    if (pool.texts.size() * 2 > pool.cells.size())
        Grow(pool);
    return pool.texts.back().text;
}

void SharedTexts::Grow(Pool &P)
{
    std::vector<Cell> old(P.cells.size() * 2);
    old.swap(P.cells);
    const std::size_t mask = P.cells.size() - 1;
    for (const Cell &cell : old) {
        if (cell.text == 0)
            continue;
        std::size_t i = cell.hash & mask;
        while (P.cells[i].text != 0)
            i = (i + 1) & mask;
        P.cells[i] = cell;
    }
}

} // namespace brumeo
