/*
 * Moves the 31 calculation headings between the plan header's per-row arrays and the window's text
 * cells, and tells whether any heading's account changed. Reading turns each boolean flag into "J"
 * or "N". Storing sets a flag only for an exact "J", so "j" or " J" clears it. Row 24 reads and
 * stores "inget" as its account, whatever either side holds.
 */
#include "core/rules/calcheadingrules.h"

#include "core/planfile/planheader.h"

namespace brumeo {

namespace {

// The heading row without an account; reading, storing and the account comparison all treat it
// apart.
constexpr int kNoAccountRow = 24;

QString Flag(bool value)
{
    return value ? QStringLiteral("J") : QStringLiteral("N");
}

} // namespace

HeadingTable ReadHeadings(const GndType &Header)
{
    HeadingTable cells;
    for (int r = 1; r <= kHeadingRows; ++r) {
        // Index 0 of the table stays unused so that the cells line up with the header's rows 1 to
        // 31.
        HeadingCells &c = cells[static_cast<std::size_t>(r)];
        c.Rad = Header.KalkRubRad[r].shown();
        c.Namn = Header.KalkRubNamn[r].shown();
        c.Konto = r == kNoAccountRow ? QStringLiteral("inget") : Header.KalkRubKonto[r].shown();
        c.Del1 = Header.KalkRubDel1[r].shown();
        c.Del2 = Header.KalkRubDel2[r].shown();
        c.Alltid = Flag(Header.KalkRubAlltid[r]);
        c.OmFinns = Flag(Header.KalkRubOmFinns[r]);
        c.ISumma = Flag(Header.KalkRubISumma[r]);
    }
    return cells;
}

void StoreHeadings(GndType &Header, const HeadingTable &Cells)
{
    const QString yes = QStringLiteral("J");
    for (int r = 1; r <= kHeadingRows; ++r) {
        const HeadingCells &c = Cells[static_cast<std::size_t>(r)];
        Header.KalkRubNamn[r] = c.Namn;
        Header.KalkRubKonto[r] = r == kNoAccountRow ? QStringLiteral("inget") : c.Konto;
        Header.KalkRubDel1[r] = c.Del1;
        Header.KalkRubDel2[r] = c.Del2;
        Header.KalkRubAlltid[r] = c.Alltid == yes;
        Header.KalkRubOmFinns[r] = c.OmFinns == yes;
        Header.KalkRubISumma[r] = c.ISumma == yes;
    }
}

bool HeadingAccountsChanged(const GndType &Before, const GndType &After)
{
    // The row without an account books nothing, whatever it held before.
    for (int r = 1; r <= kHeadingRows; ++r)
        if (r != kNoAccountRow
            && Before.KalkRubKonto[r].str().trimmed() != After.KalkRubKonto[r].str().trimmed())
            return true;
    return false;
}

} // namespace brumeo
