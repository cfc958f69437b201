/*
 * Works out whether a command's batches fit in the plan and says why not. BatchRoomOf counts the
 * plan's batches, Over derives how many of those being added go beyond BatchLimit, BatchRoomText
 * turns that into the grower's message, and BatchRoomRefusal adds that nothing changed. An empty
 * text throughout means everything fits.
 */
#include "core/rules/batchroom.h"

#include "core/model/planmodel.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

#include <algorithm>

namespace brumeo {

int BatchRoom::Over() const
{
    // Held minus Freeing plus Adding, less the limit, clamped to 0..Adding. Example: with Held one
    // below the limit, Freeing 0 and Adding 3, Over is 2. A plan already past the limit still
    // reports at most Adding; a negative Adding gives 0.
    return std::clamp(Held - Freeing + Adding - BatchLimit, 0, std::max(Adding, 0));
}

int PlanBatchCount(Connection &Conn)
{
    return Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt();
}

BatchRoom BatchRoomOf(Connection &Conn, int Adding, int Freeing)
{
    // The braces follow the field order: Held, Freeing, Adding.
    return {PlanBatchCount(Conn), Freeing, Adding};
}

QString BatchRoomText(const QString &Command, const BatchRoom &Room)
{
    const int over = Room.Over();
    if (over == 0)
        return {};
    QString text;
    // Three wordings: a single batch, none of several fitting, or some of several; the two plural
    // Swedish texts read the same, only the English differs in verb number.
    if (Room.Adding == 1)
        text = TextInLanguage("%1: omgången som skulle skrivas ryms inte i planen.",
                              "%1: the batch to be written does not fit in the plan.")
                   .arg(Command);
    else if (over == Room.Adding)
        text = TextInLanguage("%1: ingen av de %2 omgångar som skulle skrivas ryms i planen.",
                              "%1: none of the %2 batches to be written fits in the plan.")
                   .arg(Command)
                   .arg(Room.Adding);
    else
        text = (over == 1 ? TextInLanguage("%1: %2 av de %3 omgångar som skulle skrivas ryms inte "
                                           "i planen.",
                                           "%1: %2 of the %3 batches to be written does not fit "
                                           "in the plan.")
                          : TextInLanguage("%1: %2 av de %3 omgångar som skulle skrivas ryms inte "
                                           "i planen.",
                                           "%1: %2 of the %3 batches to be written do not fit in "
                                           "the plan."))
                   .arg(Command)
                   .arg(over)
                   .arg(Room.Adding);
    // The plan's current count and the limit follow, then how the deleted batches were counted.
    text += QLatin1Char(' ')
            + TextInLanguage("Planen har %1 omgångar och rymmer högst %2",
                             "The plan holds %1 batches and can hold at most %2")
                  .arg(Room.Held)
                  .arg(BatchLimit);
    if (Room.Freeing == 1)
        text += TextInLanguage(", den som skulle tas bort räknad som ledig",
                               ", the one that would be removed counted as free");
    else if (Room.Freeing > 1)
        text += TextInLanguage(", de %1 som skulle tas bort räknade som lediga",
                               ", the %1 that would be removed counted as free")
                    .arg(Room.Freeing);
    return text + QLatin1Char('.');
}

QString BatchRoomRefusal(const QString &Command, const BatchRoom &Room)
{
    const QString text = BatchRoomText(Command, Room);
    // An empty text means the batches fit, and it stays empty without the added sentence.
    if (text.isEmpty())
        return text;
    return text + QLatin1Char(' ')
           + TextInLanguage("Ingenting har ändrats.", "Nothing has been changed.");
}

} // namespace brumeo
