#pragma once

// The texts of columns whose values repeat from row to row (codes, period
// texts): each stored text is read once for its column's type and the
// capacity it is cut to, and every entry that holds it shares that one copy,
// across columns and statements (the period texts of a batch's start, end
// and rows are mostly the same few hundred). The loader asks for hundreds of
// thousands of such cells, so a lookup is a hash of the stored bytes and a
// probe of an open table, with no allocation.

#include "platform/db/statementrows.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brumeo {

class SharedTexts {
public:
    // The text of C, cut to Capacity; the reference holds until the next
    // call.
    const QString &operator()(const StatementColumn &C, int Capacity);
    // The texts held.
    std::size_t Count() const;

private:
    // A cell of a pool's open table: the low half of the text's hash and
    // 1 + the text's place in the pool's texts (0: the cell is free).
    struct Cell {
        std::uint32_t hash = 0;
        std::uint32_t text = 0;
    };
    struct Text {
        std::uint64_t head = 0; // the first eight stored bytes
        std::uint32_t at = 0;   // the stored bytes past them in the pool's bytes
        std::uint32_t size = 0;
        QString text;
    };
    // The texts read from columns of one type at one capacity (the same
    // stored bytes read the same there).
    struct Pool {
        FieldType type = FieldType::Unknown;
        int capacity = 0;
        std::vector<Cell> cells; // a power of two, at most half full
        std::vector<Text> texts;
        std::string bytes; // the stored bytes of every text past its head
    };
    // The pool of Type and Capacity, made when there is none; Last is set to
    // its place.
    Pool &FindPool(FieldType Type, int Capacity, std::uint8_t &Last);
    static void Grow(Pool &P);

    std::vector<Pool> pools_; // a few: one per type and capacity read
    QString other_;           // the last value that is not a stored text
    // The pool last used for a column, by its position (of either statement
    // read); past the pools when none.
    std::array<std::uint8_t, 32> lastPool_ = [] {
        std::array<std::uint8_t, 32> none{};
        none.fill(255);
        return none;
    }();
};

// To = From, where To may already hold From's very text (from an earlier
// read of the same texts): then it is left alone, without touching the
// text's count of holders. A null text and an empty one share their
// characters, so the one is not taken for the other.
inline void AssignShared(QString &To, const QString &From)
{
    if (To.constData() != From.constData() || To.size() != From.size()
        || To.isNull() != From.isNull())
        To = From;
}

} // namespace brumeo
