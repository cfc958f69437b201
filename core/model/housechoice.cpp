/*
 * Reads, writes and rearranges a batch's house choice: sixteen house numbers (ValWeekNY), with
 * slots 0..7 split among up to six growing phases, and a set of used slots (UsedHousesTyp). The
 * number of phases follows from which move points hold a value and from Gnd.MaxFlytt. kRanges then
 * gives each phase its slots, and PhaseSlots, HousesOfPhase, RowTexts and RelayPhaseHouses all
 * read that one table. Text comes in through ParseChoice, which is lenient for loading and strict
 * for ReadHouseChoiceText, or through the faster ReadPlainHouseChoice. It goes out through
 * HouseChoiceText and the padded row texts of each phase. House IDs come from the global Houses
 * table, bounded by LoadedHouses. Small text-formatting helpers close the file.
 */
#include "core/model/housechoice.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/text/numformat.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace brumeo {

namespace {

// Slot ranges by number of phases (row 0 unused).
constexpr std::uint8_t kRanges[7][6][2] = {
    {},
    {{0, 7}},
    {{0, 3}, {4, 7}},
    {{0, 1}, {2, 3}, {4, 7}},
    {{0, 0}, {1, 2}, {3, 4}, {5, 7}},
    {{0, 0}, {1, 1}, {2, 3}, {4, 5}, {6, 7}},
    {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 7}},
};

// Row widths of the house-row texts by number of phases.
constexpr int kRowWidths[7][6] = {
    {}, {21}, {16, 16}, {8, 8, 16}, {4, 8, 8, 12}, {4, 4, 8, 8, 8}, {4, 4, 4, 4, 8, 8},
};

bool MoveUsed(const QVariant &v)
{
    // A move point is unused when it is invalid or null, a blank or "0" text, or a number equal to
    // zero; a value that does not convert to a number counts as used.
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return !t.isEmpty() && t != u"0";
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return !(ok && d == 0);
}

void ParseChoice(const QString &HValText, ValWeekNY &HVal, bool strict)
{
    QStringView s = QStringView(HValText).trimmed();
    auto fail = [&](QStringView word) {
        if (strict)
            throw ModelError(QStringLiteral("Ogiltigt husval: \"%1\" (%2)")
                                 .arg(HValText.trimmed(), word.toString()));
    };
    // The first blank of s, -1 when it has none (the words are short: a
    // plain scan).
    const auto firstBlank = [](QStringView text) -> qsizetype {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u' ')
                return i;
        return -1;
    };
    // Only words followed by a blank are taken here. For "3 5", slot 0 gets 3, slots 1..14 get 0,
    // and the 5 is left for slot 15.
    for (int slot = 0; slot < 15; ++slot) {
        const qsizetype blank = firstBlank(s);
        std::uint16_t value = 0;
        if (blank >= 0 && WordFromText(s.left(blank), value)) {
            s = s.mid(blank + 1);
        } else {
            // In lenient mode a bad word is not consumed, so every later slot reads 0 and the
            // remainder read for slot 15 still begins with it.
            if (blank > 0)
                fail(s.left(blank));
            value = 0;
        }
        HVal[slot] = value;
    }
    const QStringView rest = s.trimmed();
    std::uint16_t last = 0;
    // The trimmed remainder is read as one number; if it cannot be read, slot 15 gets 0, or
    // ModelError is thrown in strict mode.
    if (!rest.isEmpty() && !WordFromText(rest, last)) {
        fail(rest);
        last = 0;
    }
    HVal[15] = last;
}

int LoadedHouses()
{
    // The clamp keeps a damaged house count in the header from indexing past Houses.
    return std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
}

// The house-row texts of HVal; IdOf(h) is the ID of house h (1..Houses).
template <class IdOf>
void RowTexts(HRType &HR, ValWeekNY HVal, std::uint8_t Phases, int Houses, const IdOf &IdOfHouse)
{
    const int phases = std::clamp<int>(Phases, 1, 6);
    // A house repeated within a phase is shown once. A single phase covers
    // the slots 0..9 here.
    for (int p = 0; p < phases; ++p) {
        const int first = kRanges[phases][p][0];
        const int last = phases == 1 ? 9 : kRanges[phases][p][1];
        // Each slot is compared with the earlier slots of its phase and a later duplicate is
        // zeroed, so the phase slots 4 4 7 4 become 4 0 7 0. HVal is a copy, so the caller's
        // choice is unchanged.
        for (int s = first + 1; s <= last; ++s)
            for (int e = first; e < s; ++e)
                if (HVal[s] != 0 && HVal[s] == HVal[e]) {
                    HVal[s] = 0;
                    break;
                }
    }
    for (auto &row : HR)
        row.clear();
    // Slots fill HR[row] until the current phase's last slot and then move on to the next row:
    // with three phases, slots 0..1 go to HR[1], 2..3 to HR[2] and 4..7 to HR[3].
    int row = 1;
    for (int s = 0; s <= 7; ++s) {
        const int h = HVal[s];
        // Numbers outside 1..Houses, such as an empty slot's 0, are skipped; each ID takes three
        // characters and a blank.
        if (h >= 1 && h <= Houses)
            HR[row] += PadRight(IdOfHouse(h).trimmed(), 3) + u' ';
        if (row < phases && s == kRanges[phases][row - 1][1])
            ++row;
    }
    // Each row is then cut or padded to its width from kRowWidths, e.g. 16 characters each with
    // two phases.
    for (int p = 1; p <= phases; ++p)
        HR[p] = PadRight(HR[p], kRowWidths[phases][p - 1]);
}

} // namespace

bool WordFromText(QStringView text, std::uint16_t &value)
{
    // The usual word, up to five digits, read directly; any other goes
    // through the general reading of an integer.
    if (int n = 0; PlainDigits(text, 5, n)) {
        if (n > 65535)
            return false;
        value = static_cast<std::uint16_t>(n);
        return true;
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    // On any failure value is left untouched; text outside 0..65535 fails even when toInt reads
    // it.
    if (!ok || n < 0 || n > 65535)
        return false;
    value = static_cast<std::uint16_t>(n);
    return true;
}

MovePoints MovePointsOf(const OmgType &Batch)
{
    // Batches, templates and list entries each give their five move points in one form, so
    // PhaseSlots treats them alike.
    return {Batch.TmSDel1, Batch.TmSDel2, Batch.TmSDel3, Batch.TmSDel4, Batch.TmSDel5};
}

MovePoints MovePointsOf(const OdlType &Template)
{
    return {Template.Del1, Template.Del2, Template.Del3, Template.Del4, Template.Del5};
}

MovePoints MovePointsOf(const BatchListType &Entry)
{
    return {Entry.TmSDel1.Text(), Entry.TmSDel2.Text(), Entry.TmSDel3.Text(), Entry.TmSDel4.Text(),
            Entry.TmSDel5.Text()};
}

void PhaseSlots(PhaseSlotsType &Slots, std::uint8_t &Phases, const MovePoints &Del)
{
    for (auto &range : Slots)
        range = {};
    const int maxFlytt = Gnd.MaxFlytt;
    // Later moves are checked first. Del5 counts only when MaxFlytt is 5, Del4 only above 3 and
    // Del3 only above 2, so with Del4 and Del2 set and MaxFlytt 3 there are 3 phases.
    if (MoveUsed(Del.Del5) && maxFlytt == 5)
        Phases = 6;
    else if (MoveUsed(Del.Del4) && maxFlytt > 3)
        Phases = 5;
    else if (MoveUsed(Del.Del3) && maxFlytt > 2)
        Phases = 4;
    else if (MoveUsed(Del.Del2))
        Phases = 3;
    else if (MoveUsed(Del.Del1))
        Phases = 2;
    else
        Phases = 1;
    // Only Slots[1..Phases] are filled; the other elements stay at the default set above.
    for (int p = 1; p <= Phases; ++p)
        Slots[p] = PhaseSlotRangeOf(Phases, p);
}

PhaseSlotRange PhaseSlotRangeOf(int Phases, int Phase)
{
    if (Phases < 1 || Phases > 6 || Phase < 1 || Phase > Phases)
        return {};
    return {kRanges[Phases][Phase - 1][0], kRanges[Phases][Phase - 1][1]};
}

std::vector<int> HousesOfPhase(const ValWeekNY &HVal, const UsedHousesTyp &Till, int Phases,
                               int Phase)
{
    std::vector<int> houses;
    if (Phase < 1 || Phase > Phases)
        return houses;
    const PhaseSlotRange r = PhaseSlotRangeOf(Phases, Phase);
    for (int s = r.First; s <= r.Last; ++s) {
        const int h = HVal[static_cast<std::size_t>(s)];
        // A house counts only if its slot is in Till, and each house once, in slot order.
        if (h > 0 && Till.contains(s) && std::find(houses.begin(), houses.end(), h) == houses.end())
            houses.push_back(h);
    }
    return houses;
}

void HValFromText(const QString &HValText, ValWeekNY &HVal, PhaseSlotsType &Slots,
                  std::uint8_t &Phases, const MovePoints &Del)
{
    // Empty text leaves HVal, Slots and Phases as they were, whereas text of blanks parses to all
    // zeros.
    if (HValText.isEmpty())
        return;
    ParseChoice(HValText, HVal, false);
    PhaseSlots(Slots, Phases, Del);
}

bool ReadPlainHouseChoice(QByteArrayView Stored, ValWeekNY &HVal)
{
    // The form the program stores: sixteen house numbers, each of one to
    // five digits and at most 65535, each followed by one blank (the last
    // may lack it). It reads as ReadHouseChoiceText reads it.
    std::size_t slot = 0;
    std::uint32_t n = 0;
    int digits = 0;
    for (const char c : Stored) {
        if (c >= '0' && c <= '9') {
            if (++digits > 5 || slot == HVal.size())
                return false;
            n = n * 10 + static_cast<std::uint32_t>(c - '0');
        } else if (c == ' ' && digits > 0 && n <= 65535) {
            HVal[slot++] = static_cast<std::uint16_t>(n);
            n = 0;
            digits = 0;
        } else {
            return false;
        }
    }
    if (digits > 0) {
        if (n > 65535 || slot == HVal.size())
            return false;
        HVal[slot++] = static_cast<std::uint16_t>(n);
    }
    // Any count other than sixteen numbers fails. The slots read before a failure stay written to
    // HVal.
    return slot == HVal.size();
}

void ReadHouseChoiceText(const QString &HValText, ValWeekNY &HVal)
{
    if (QStringView(HValText).trimmed().isEmpty())
        return;
    ParseChoice(HValText, HVal, true);
}

QString HouseChoiceText(const ValWeekNY &HVal)
{
    QString s;
    for (std::uint16_t h : HVal)
        s += QString::number(h) + u' ';
    return s;
}

UsedHousesTyp UsedSlotsFromText(const QString &TillText)
{
    UsedHousesTyp till{};
    for (const QStringView w : QStringView(TillText).tokenize(u' ', Qt::SkipEmptyParts)) {
        // The stored form, a slot of one or two digits, is read directly
        // (a pass over the batches reads it for each); anything else as a
        // number is.
        if (w.size() <= 2 && std::all_of(w.begin(), w.end(), [](QChar c) {
                return c >= u'0' && c <= u'9';
            })) {
            // Two digits are decoded by hand ("12" gives 12); values above 15 are dropped by the
            // set.
            till.include(w.size() == 1 ? w[0].unicode() - u'0'
                                       : (w[0].unicode() - u'0') * 10 + (w[1].unicode() - u'0'));
            continue;
        }
        bool ok = false;
        const int n = w.toInt(&ok);
        if (ok)
            till.include(n); // numbers outside 0..15 are ignored by the set
    }
    return till;
}

QString UsedSlotsText(const UsedHousesTyp &Till)
{
    QStringList used;
    for (int s = 0; s <= 15; ++s)
        if (Till.contains(s))
            used << QString::number(s);
    // The slots are listed in ascending order with single blanks between them, the form
    // UsedSlotsFromText reads back.
    return used.join(u' ');
}

void HouseRowTexts(HRType &HR, ValWeekNY HVal, std::uint8_t Phases)
{
    RowTexts(HR, HVal, Phases, LoadedHouses(),
             [](int h) -> const QString & { return Houses[h].ID; });
}

void HouseRowTexts(HRType &HR, ValWeekNY HVal, std::uint8_t Phases,
                   const std::vector<QString> &HouseIds)
{
    RowTexts(HR, HVal, Phases, static_cast<int>(HouseIds.size()),
             [&HouseIds](int h) -> const QString & {
                 // HouseIds counts from 0, so house h is element h - 1; RowTexts only asks for h
                 // in 1..size.
                 return HouseIds[static_cast<std::size_t>(h) - 1];
             });
}

void HousesFromPhaseText(std::uint8_t &Phases, PhaseSlotsType &Slots, ValWeekNY &HVal, int Edit,
                         const QString &Text, const MovePoints &Del)
{
    PhaseSlots(Slots, Phases, Del);
    // Phases are numbered from Edit 6: Edit 6 is phase 1, an Edit past the last phase edits the
    // last phase (Edit 9 with 2 phases edits phase 2), and an Edit of 5 or less changes nothing.
    int phase = Edit - 5;
    if (Edit > Phases + 5)
        phase = Phases;
    if (phase >= 1) {
        QString text = Text;
        // Commas, points and underscores separate words just as blanks do.
        text.replace(u',', u' ').replace(u'.', u' ').replace(u'_', u' ');
        const int houses = LoadedHouses();
        int pos = 0;
        for (int s = Slots[phase].First; s <= Slots[phase].Last; ++s) {
            while (pos < text.size() && text[pos] == u' ')
                ++pos;
            const int start = pos;
            while (pos < text.size() && text[pos] != u' ')
                ++pos;
            // Only the first four characters of a word are compared. Every slot of the phase is
            // rewritten, so a missing or unknown word leaves its slot at 0.
            const QString word = text.mid(start, std::min(pos - start, 4));
            std::uint16_t found = 0;
            if (!word.isEmpty())
                for (int h = 1; h <= houses; ++h)
                    if (Houses[h].ID.trimmed() == word) {
                        // The first matching house is taken here, whereas FindHouseByName takes
                        // the last.
                        found = static_cast<std::uint16_t>(h);
                        break;
                    }
            HVal[s] = found;
        }
    }
    PhaseSlots(Slots, Phases, Del);
}

std::vector<HouseLeftOut> RelayPhaseHouses(ValWeekNY &HVal, const MovePoints &From,
                                           const MovePoints &To)
{
    std::vector<HouseLeftOut> leftOut;
    PhaseSlotsType ranges{};
    std::uint8_t fromPhases = 1, toPhases = 1;
    PhaseSlots(ranges, fromPhases, From);
    PhaseSlots(ranges, toPhases, To);
    // With equal phase counts HVal is left as it was, even where the move points differ.
    if (fromPhases == toPhases)
        return leftOut;
    // Phase p (from 2 on) starts at move p - 1.
    const auto starts = [](const MovePoints &Del) {
        const QVariant *moves[] = {&Del.Del1, &Del.Del2, &Del.Del3, &Del.Del4, &Del.Del5};
        std::array<QString, 7> s;
        for (int p = 2; p <= 6; ++p)
            s[static_cast<std::size_t>(p)] =
                MoveUsed(*moves[p - 2]) ? moves[p - 2]->toString().trimmed() : QString();
        return s;
    };
    const std::array<QString, 7> fromStart = starts(From), toStart = starts(To);
    std::array<std::vector<int>, 7> houses;
    for (int p = 1; p <= fromPhases; ++p) {
        const PhaseSlotRange r = PhaseSlotRangeOf(fromPhases, p);
        std::vector<int> &kept = houses[static_cast<std::size_t>(p)];
        for (int s = r.First; s <= r.Last; ++s) {
            const int h = HVal[static_cast<std::size_t>(s)];
            if (h != 0 && std::find(kept.begin(), kept.end(), h) == kept.end())
                kept.push_back(h);
        }
    }
    // Slots 0..7 are emptied before the houses are placed again; slots 8..15 keep their values.
    for (int s = 0; s <= 7; ++s)
        HVal[static_cast<std::size_t>(s)] = 0;
    for (int p = 1; p <= toPhases; ++p) {
        // Of phases that start at one move, all but the last hold no
        // period: the last is the one whose houses the batch stands in.
        int from = p == 1 ? 1 : 0;
        for (int q = 2; q <= fromPhases && p > 1; ++q)
            if (!toStart[static_cast<std::size_t>(p)].isEmpty()
                && fromStart[static_cast<std::size_t>(q)] == toStart[static_cast<std::size_t>(p)])
                from = q;
        if (from == 0)
            continue;
        const PhaseSlotRange to = PhaseSlotRangeOf(toPhases, p);
        int s = to.First;
        for (const int h : houses[static_cast<std::size_t>(from)]) {
            // Houses beyond the new phase's slots are not placed but reported with their new
            // phase.
            if (s <= to.Last)
                HVal[static_cast<std::size_t>(s++)] = static_cast<std::uint16_t>(h);
            else
                leftOut.push_back({p, h});
        }
    }
    return leftOut;
}

std::uint16_t FindHouseByName(const QString &ID)
{
    const QStringView id = QStringView(ID).trimmed();
    std::uint16_t found = 0;
    const int houses = LoadedHouses();
    for (int h = 1; h <= houses; ++h)
        if (QStringView(Houses[h].ID).trimmed() == id)
            found = static_cast<std::uint16_t>(h);
    return found;
}

UsedHousesTyp UsedSlots(const ValWeekNY &HVal)
{
    UsedHousesTyp till{};
    // Only slots 0..7 are marked, even when slots 8..15 hold numbers.
    for (int s = 0; s <= 7; ++s)
        if (HVal[s] != 0)
            till.include(s);
    return till;
}

QString MakeOmgID(const QString &Start, const QString &Slut)
{
    return PeriodTextToShort(Start) + QChar(0x00B7) + PeriodTextToShort(Slut);
}

QString RepeatChar(QChar Ch, int N)
{
    return N > 0 ? QString(N, Ch) : QString();
}

QString FormatFixed(int Width, int Decimals, double X)
{
    QString s = FloatToStrF(X, FloatFormat::Fixed, 15, Decimals);
    const int d = Decimals > 0 ? Decimals + 1 : 0;
    for (int g = 1; g <= 4; ++g) {
        // The text is grouped by threes with blanks while it is shorter than Width, then
        // right-aligned: 1234567 at width 12 becomes "   1 234 567", and 1234.5 with two decimals
        // becomes "1 234.50".
        if (s.size() < Width && s.size() > d + 4 * g - 1) {
            const int pos = static_cast<int>(s.size()) - d - 4 * g + 2;
            // A blank would fall right after the sign here: "-123" stays "-123".
            if (pos == 2 && s.startsWith(u'-'))
                continue;
            s.insert(pos - 1, u' ');
        }
    }
    if (s.size() < Width)
        s = QString(Width - s.size(), u' ') + s;
    return s;
}

QString TrimDash(const QString &Text)
{
    const QString t = Text.trimmed();
    return t == u"-" ? QString() : t;
}

QString PadRight(const QString &Text, int N)
{
    if (N <= 0)
        return QString();
    return Text.left(N).leftJustified(N, u' ');
}

QString Centre(const QString &Text, int Space)
{
    // The text is trimmed first, and an odd space puts the extra blank after it: Space 5 gives 2
    // blanks before and 3 after.
    const int before = std::max(Space, 0) / 2;
    return QString(before, u' ') + Text.trimmed() + QString(std::max(Space, 0) - before, u' ');
}

QString ReplaceChar(QChar Old, QChar New, const QString &Text)
{
    QString t = Text.trimmed();
    if (Old != New)
        t.replace(Old, New);
    // Trimming before padding back to the original length moves leading blanks to the end.
    return PadRight(t, static_cast<int>(Text.size()));
}

} // namespace brumeo
