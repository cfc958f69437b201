#pragma once

// The calculation headings of the open plan as the headings window shows
// them: rows 1 to 31, each with the row text, name, account, two parts and
// the three flags "J"/"N". Row 24 has no account: it shows and stores
// "inget".

#include <QString>

#include <array>

namespace brumeo {

struct GndType;

inline constexpr int kHeadingRows = 31;

struct HeadingCells {
    QString Rad, Namn, Konto, Del1, Del2, Alltid, OmFinns, ISumma;
};
using HeadingTable = std::array<HeadingCells, kHeadingRows + 1>; // [1..31]

// The cells of the headings of Header.
HeadingTable ReadHeadings(const GndType &Header);

// Stores the cells in Header: texts cut to their fields, a flag set by
// exactly "J"; the row texts are not changed.
void StoreHeadings(GndType &Header, const HeadingTable &Cells);

// Whether a heading's account differs between the two headers (compared
// trimmed, as the budget looks accounts up).
bool HeadingAccountsChanged(const GndType &Before, const GndType &After);

} // namespace brumeo
