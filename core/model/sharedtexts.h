#pragma once

// The texts of the columns of one statement whose values repeat from row to
// row (codes, period texts): each stored text of a column is read once, cut
// to its capacity, and every entry that holds it shares that one copy. The
// loader asks for hundreds of thousands of such cells, most of them one of a
// few hundred texts, so a lookup is a hash of the stored bytes and a probe of
// the column's own open table, with no allocation.

#include "platform/db/statementrows.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace brumeo {

class SharedTexts {
public:
    // The text of C, cut to Capacity.
    QString operator()(const StatementColumn &C, int Capacity);

private:
    // A cell of a column's open table: the low half of the text's hash and
    // 1 + the text's place in the column's texts (0: the cell is free).
    struct Cell {
        std::uint32_t hash = 0;
        std::uint32_t text = 0;
    };
    struct Text {
        std::uint32_t at = 0; // the stored bytes in the column's bytes
        std::uint32_t size = 0;
        QString text;
    };
    // The texts of one column read at one capacity.
    struct Column {
        int capacity = -1;        // -1: not yet used
        std::vector<Cell> cells;  // a power of two, at most half full
        std::vector<Text> texts;
        std::string bytes; // the stored bytes of every text
    };
    static Cell &Find(Column &C, std::uint32_t Hash, QByteArrayView Stored);
    static void Grow(Column &C);

    std::vector<Column> columns_; // by the column's position
};

} // namespace brumeo
