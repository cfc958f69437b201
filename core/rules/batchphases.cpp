/*
 * Checks for the rule that each phase of a batch holds a period, plus helpers and texts used where
 * moves are typed. FirstPhaseBreach compares move 1 with the batch's first period,
 * RepeatedMoveBreach finds neighbouring set moves on one period, MovesWithoutGaps closes blanks in
 * the moves, and the text functions word the breach and the remedy. Each check returns an empty
 * breach when the rule holds.
 */
#include "core/rules/batchphases.h"

#include "core/time/periods.h"
#include "platform/text/language.h"

namespace brumeo {

BatchTimeBreach FirstPhaseBreach(const QString &Start, const QString &Move1,
                                 const QString &First)
{
    const QString move = Move1.trimmed();
    const QString start = Start.trimmed();
    // Without move 1 or a start there is nothing to compare.
    if (move.isEmpty() || start.isEmpty())
        return {};
    const int moveCode = ParsePeriodText(move);
    const int startCode = ParsePeriodText(start);
    const QString first = First.trimmed();
    const int firstCode = first.isEmpty() ? 0 : ParsePeriodText(first);
    // Example: a first point earlier than the start is the period move 1 is compared with; an
    // empty first point gives code 0, and the start is used. A move code of 0 is treated as no
    // period, so it never breaches.
    const int from = firstCode != 0 && firstCode < startCode ? firstCode : startCode;
    if (moveCode == 0 || moveCode != from)
        return {};
    return {BatchTimeBreach::SamePeriod, BatchTimeField::Move1, move, BatchTimeField::Start, start};
}

BatchTimeBreach RepeatedMoveBreach(const std::array<QString, 5> &Moves,
                                   const std::array<QString, 5> &Stored)
{
    int previous = -1;
    for (int i = 0; i < 5; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString move = Moves[at].trimmed();
        if (move.isEmpty())
            continue;
        // Compared with the last set move, so a blank between is passed over: moves "A", "", "A"
        // breach at moves 1 and 3.
        if (previous >= 0 && Moves[static_cast<std::size_t>(previous)].trimmed() == move) {
            const auto typed = [&](int k) {
                const auto n = static_cast<std::size_t>(k);
                return Moves[n].trimmed() != Stored[n].trimmed();
            };
            // The move the grower typed is the one named first.
            const bool earlierTyped = typed(previous) && !typed(i);
            const int field = earlierTyped ? previous : i;
            const int other = earlierTyped ? i : previous;
            // MoveField takes the 1-based move number, hence the + 1.
            return {BatchTimeBreach::SamePeriod, MoveField(field + 1), move, MoveField(other + 1),
                    move};
        }
        previous = i;
    }
    return {};
}

std::array<QString, 5> MovesWithoutGaps(const std::array<QString, 5> &Moves)
{
    std::array<QString, 5> closed;
    std::size_t n = 0;
    // Example: "", "A", "", "B", "" becomes "A", "B", "", "", ""; kept values are trimmed.
    for (const QString &move : Moves)
        if (const QString m = move.trimmed(); !m.isEmpty())
            closed[n++] = m;
    return closed;
}

QString PhaseWouldVanishWords(const QString &Field, const QString &Value, const QString &Other,
                              PhaseUnit Unit)
{
    // TemplateRow words Value and Other as rows; every other unit words them as periods.
    if (Unit == PhaseUnit::TemplateRow)
        return TextInLanguage("%1 (rad %2) är samma rad som %3: fasen mellan dem skulle "
                              "försvinna",
                              "%1 (row %2) is the same row as %3: the phase between them would "
                              "vanish")
            .arg(Field, Value, Other);
    return TextInLanguage("%1 %2 är samma period som %3: fasen mellan dem skulle försvinna",
                          "%1 %2 is the same period as %3: the phase between them would vanish")
        .arg(Field, Value, Other);
}

QString EmptyFieldToRemoveMoveText()
{
    return TextInLanguage("Töm fältet för att ta bort flytten.",
                          "Empty the field to remove the move.");
}

} // namespace brumeo
