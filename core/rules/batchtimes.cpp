/*
 * Judges a batch's time points against the rule of time points and turns a breach into the
 * grower's words. CheckBatchTimes parses each text into a Point and walks start, end, then moves
 * 1..5, returning the first breach. The words, refusal and name functions build the message around
 * that breach. MovesTyped puts two typed moves in place of the stored ones and asks the same
 * check. The Dataset functions read the seven TmS fields and hang the check and the typed-period
 * reading on posting and entry, naming a batch with its lane where the crop table shows its code
 * in another lane.
 */
#include "core/rules/batchtimes.h"

#include "core/model/cropnames.h"
#include "core/planfile/globsettings.h"
#include "core/rules/batchphases.h"
#include "core/time/periodentry.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

// A point of the rule: its field, its text and its period code (0 for an
// empty point or a text that is no period).
struct Point {
    BatchTimeField Field;
    QString Text;
    // Stays 0 for an empty text; for any other text ParsePeriodText decides the code, and the
    // checks treat 0 as off the axis.
    int Code = 0;

    bool Empty() const { return Text.isEmpty(); }
};

Point PointOf(BatchTimeField Field, const QString &Text)
{
    const QString text = Text.trimmed();
    // The text is trimmed first, so a point of blanks counts as empty and carries no text.
    return {Field, text, text.isEmpty() ? 0 : ParsePeriodText(text)};
}

BatchTimeBreach Breach(BatchTimeBreach::Kind What, const Point &At, const Point &Other)
{
    // NotOnAxis passes the same point as both, so Other then repeats Field and its value.
    return {What, At.Field, At.Text, Other.Field, Other.Text};
}

} // namespace

BatchTimeField MoveField(int N)
{
    // Counts on from Move1 in the enum's order: N = 3 gives Move1 + 2, that is Move3. An N outside
    // 1..5 makes a value that is no field.
    return static_cast<BatchTimeField>(static_cast<int>(BatchTimeField::Move1) + N - 1);
}

bool OnPlanAxis(int Code)
{
    // Code 0 is refused before the index is asked; any other code is on the axis only where
    // PeriodCodeToIndex gives an index above 0.
    return Code != 0 && PeriodCodeToIndex(Code) > 0;
}

BatchTimeBreach CheckBatchTimes(const BatchTimes &Times, const AxisHolds &OnAxis)
{
    const Point start = PointOf(BatchTimeField::Start, Times.Start);
    const Point end = PointOf(BatchTimeField::End, Times.End);
    // A point with code 0 fails whatever OnAxis says, so a set text that does not parse is
    // reported as NotOnAxis too.
    const auto onAxis = [&OnAxis](const Point &p) { return p.Code != 0 && OnAxis(p.Code); };
    // Start and end are judged before any move, so a bad bound is reported first; an empty one is
    // skipped here and bounds nothing below.
    for (const Point *p : {&start, &end})
        if (!p->Empty() && !onAxis(*p))
            return Breach(BatchTimeBreach::NotOnAxis, *p, *p);
    // Judged only when both are set; a start and end on the same period pass.
    if (!start.Empty() && !end.Empty() && end.Code < start.Code)
        return Breach(BatchTimeBreach::Before, end, start);

    // Each move after the point before it: the start for move 1.
    const Point *previous = start.Empty() ? nullptr : &start;
    // The first empty move; any later filled move is then a Gap naming it, even when in order. It
    // points into moves, which lives until the function returns.
    const Point *emptyMove = nullptr;
    std::array<Point, 5> moves;
    for (int i = 0; i < 5; ++i) {
        Point &move = moves[std::size_t(i)];
        move = PointOf(MoveField(i + 1), Times.Moves[std::size_t(i)]);
        if (move.Empty()) {
            if (!emptyMove)
                emptyMove = &move;
            continue;
        }
        if (!onAxis(move))
            return Breach(BatchTimeBreach::NotOnAxis, move, move);
        if (emptyMove)
            return Breach(BatchTimeBreach::Gap, move, *emptyMove);
        // Only the first filled move, move 1, is held to the start, and equality passes (start <=
        // move 1); with an empty start move 1 has no lower bound.
        if (previous && previous == &start && move.Code < start.Code)
            return Breach(BatchTimeBreach::Before, move, start);
        // Between moves equality is its own breach, checked before NotAfter: moves 2011-010 then
        // 2011-010 give SamePeriod, 2011-012 then 2011-010 give NotAfter.
        if (previous && previous != &start && move.Code == previous->Code)
            return Breach(BatchTimeBreach::SamePeriod, move, *previous);
        if (previous && previous != &start && move.Code < previous->Code)
            return Breach(BatchTimeBreach::NotAfter, move, *previous);
        // Every filled move is held to a set end; a move on the end's period passes.
        if (!end.Empty() && move.Code > end.Code)
            return Breach(BatchTimeBreach::After, move, end);
        previous = &move;
    }
    // A default breach with What None, which tests false.
    return {};
}

QString BatchTimeFieldName(BatchTimeField Field)
{
    switch (Field) {
    case BatchTimeField::Start:
        return TextInLanguage("Start", "Start");
    case BatchTimeField::End:
        return TextInLanguage("Slut", "End");
    default:
        break;
    }
    // Moves count from Move1: Move4 gives 3 + 1 = 4, shown as "Move 4".
    const int n = static_cast<int>(Field) - static_cast<int>(BatchTimeField::Move1) + 1;
    return TextInLanguage("Flytt %1", "Move %1").arg(n);
}

QString BatchTimeBreachWords(const BatchTimeBreach &Breach)
{
    // Both names are built for every kind, though NotOnAxis uses only Field and Value.
    const QString field = BatchTimeFieldName(Breach.Field);
    const QString other = BatchTimeFieldName(Breach.Other);
    switch (Breach.What) {
    case BatchTimeBreach::None:
        return {};
    case BatchTimeBreach::NotOnAxis:
        return TextInLanguage("%1 %2 är ingen period på planens tidsaxel",
                              "%1 %2 is no period of the plan's time axis")
            .arg(field, Breach.Value);
    case BatchTimeBreach::Gap:
        return TextInLanguage("%1 %2 följer på en tom %3", "%1 %2 follows an empty %3")
            .arg(field, Breach.Value, other);
    case BatchTimeBreach::Before:
        return TextInLanguage("%1 %2 ligger före %3 %4", "%1 %2 lies before %3 %4")
            .arg(field, Breach.Value, other, Breach.OtherValue);
    case BatchTimeBreach::NotAfter:
        return TextInLanguage("%1 %2 ligger inte efter %3 %4", "%1 %2 does not lie after %3 %4")
            .arg(field, Breach.Value, other, Breach.OtherValue);
    case BatchTimeBreach::After:
        return TextInLanguage("%1 %2 ligger efter %3 %4", "%1 %2 lies after %3 %4")
            .arg(field, Breach.Value, other, Breach.OtherValue);
    case BatchTimeBreach::SamePeriod:
        // A phase that would vanish gets its words from the phases' rule, without Other's value.
        return PhaseWouldVanishWords(field, Breach.Value, other);
    }
    return {};
}

QString BatchNamed(const QString &HGrupp, const QString &IDK, const QString &ID, bool LaneShown)
{
    // The language comes from the global setting EngelskText.
    return BatchNamed(HGrupp, IDK, ID, LaneShown, GlobSettings.EngelskText);
}

QString BatchNamed(const QString &HGrupp, const QString &IDK, const QString &ID, bool LaneShown,
                   bool English)
{
    // With the lane shown CodeWithLane builds the crop part; otherwise it is the trimmed code
    // alone.
    const QString crop = LaneShown ? CodeWithLane(HGrupp, IDK, English) : IDK.trimmed();
    const QString id = ID.trimmed();
    // An empty ID leaves the crop part without a trailing blank.
    return id.isEmpty() ? crop : crop + QLatin1Char(' ') + id;
}

QString BatchTimesRefusal(const QString &Batch, const BatchTimeBreach &Breach)
{
    return TextInLanguage("Omgång %1: %2.", "Batch %1: %2.")
        .arg(Batch, BatchTimeBreachWords(Breach));
}

std::array<QString, 5> ClosedUpMoves(std::array<QString, 5> Moves)
{
    std::array<QString, 5> closed;
    std::size_t n = 0;
    for (const QString &move : Moves) {
        const QString m = move.trimmed();
        // An empty move is skipped and one equal to the last kept move dropped, the rest filling
        // places from 0: {A, empty, A, B, empty} gives {A, B, empty, empty, empty}. Only
        // neighbours after closing up are compared, so A, B, A stays.
        if (!m.isEmpty() && (n == 0 || closed[n - 1] != m))
            closed[n++] = m;
    }
    return closed;
}

TypedMoves MovesTyped(const BatchTimes &Times, const QString &Typed1, const QString &Typed2,
                      const QString &First)
{
    TypedMoves result;
    std::array<QString, 5> moves = Times.Moves;
    const QString *typed[] = {&Typed1, &Typed2};
    for (int i = 0; i < 2; ++i) {
        // Only moves 1 and 2 are typed; each is read under its field's name and may take the full
        // or the short period form.
        const TypedPeriod read = ReadTypedPeriod(*typed[i], BatchTimeFieldName(MoveField(i + 1)),
                                                 PeriodEntryForm::FullOrShort);
        // The first refused text ends the reading: Moves is left all empty and no breach is set.
        if (read.Refused()) {
            result.Refused = read.Problem;
            return result;
        }
        moves[std::size_t(i)] = read.Text;
    }
    // The stored moves trimmed, so blanks around them do not count as a change.
    std::array<QString, 5> stored;
    for (std::size_t i = 0; i < 5; ++i)
        stored[i] = Times.Moves[i].trimmed();
    result.Moves = MovesWithoutGaps(moves);
    // Moves the batch has already are its start's and end's to answer for
    // (the batch's own rules judge those), and so is a first phase it
    // already had without a period.
    if (result.Moves == stored)
        return result;
    // Repeats are judged on the typed moves before gaps are closed, against the stored ones; only
    // without one is the closed-up set checked against start and end on the plan's axis.
    result.Breach = RepeatedMoveBreach(moves, stored);
    if (!result.Breach)
        result.Breach = CheckBatchTimes({Times.Start, result.Moves, Times.End});
    // The first phase is judged only when move 1 itself changed, against the start and First.
    if (!result.Breach && result.Moves[0] != stored[0])
        result.Breach = FirstPhaseBreach(Times.Start, result.Moves[0], First);
    return result;
}

namespace {

const char *const kTimeFields[] = {"TmSStart", "TmSDel1", "TmSDel2", "TmSDel3",
                                   "TmSDel4",  "TmSDel5", "TmSSlut"};

QString FieldText(const Dataset &Batch, const char *Name)
{
    const Field &f = Batch.FieldByName(QLatin1String(Name));
    // A null field reads as empty, like a blank one.
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

} // namespace

BatchTimes TimesOfBatch(const Dataset &Batch)
{
    BatchTimes times;
    times.Start = FieldText(Batch, "TmSStart");
    for (int i = 0; i < 5; ++i)
        times.Moves[std::size_t(i)] = FieldText(Batch, kTimeFields[1 + i]);
    times.End = FieldText(Batch, "TmSSlut");
    return times;
}

QString FirstTimeOfBatch(const Dataset &Batch)
{
    const Field *first = Batch.FindField(QStringLiteral("TmSUtv0"));
    // FindField may give no field, so a dataset without TmSUtv0 reads as empty.
    return first && !first->IsNull() ? first->AsString().trimmed() : QString();
}

QString BatchNameOf(Connection &Conn, const Dataset &Batch)
{
    return BatchNameIn(Conn, FieldText(Batch, "HGrupp"), FieldText(Batch, "IDK"),
                       FieldText(Batch, "ID"));
}

bool CropCodeShared(Connection &Conn, const QString &HGrupp, const QString &IDK)
{
    // Compared as the plan compares keys, the Swedish letters folded too,
    // which the database's NOCASE does not do; the crop table is small and
    // this is asked only when a batch or a crop's file is named.
    const QString code = ComparedKeyText(IDK);
    const QString lane = ComparedKeyText(HGrupp);
    // Every crop row is read on each call; a row of the same code in the same lane does not count.
    Statement crops = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK FROM Klt"));
    while (crops.step())
        if (ComparedKeyText(crops.columnText(1)) == code
            && ComparedKeyText(crops.columnText(0)) != lane)
            return true;
    return false;
}

QString BatchNameIn(Connection &Conn, const QString &HGrupp, const QString &IDK, const QString &ID)
{
    // Lane and code are trimmed for the name; CropCodeShared gets them as given and compares
    // through ComparedKeyText.
    return BatchNamed(HGrupp.trimmed(), IDK.trimmed(), ID, CropCodeShared(Conn, HGrupp, IDK));
}

QString PostedBatchTimesProblem(Connection &Conn, const Dataset &Batch)
{
    // A new batch is always checked; an edited one only when one of the seven fields changed, so a
    // batch stored breaking the rule can still take edits of its other fields.
    if (Batch.State() != DatasetState::Insert) {
        bool changed = false;
        for (const char *name : kTimeFields) {
            const Field &f = Batch.FieldByName(QLatin1String(name));
            const QString now = f.IsNull() ? QString() : f.AsString().trimmed();
            // Current and old values are compared trimmed, a null on either side reading as empty:
            // a change only in blanks or from null to blank counts as unchanged.
            changed = changed || now != f.OldValue().toString().trimmed();
        }
        if (!changed)
            return {};
    }
    const BatchTimeBreach breach = CheckBatchTimes(TimesOfBatch(Batch));
    // The batch is named, which reads the crop table, only when there is a breach.
    return breach ? BatchTimesRefusal(BatchNameOf(Conn, Batch), breach) : QString();
}

QString TypedMovesProblem(Connection &Conn, const Dataset &Batch, const TypedMoves &Typed)
{
    // A text that is no period wins over any breach; Typed.Moves is not looked at.
    if (!Typed.Refused.isEmpty())
        return Typed.Refused;
    if (!Typed.Breach)
        return {};
    const QString refusal = BatchTimesRefusal(BatchNameOf(Conn, Batch), Typed.Breach);
    // Only for SamePeriod does the refusal add how a move is removed by emptying its field.
    return Typed.Breach.What == BatchTimeBreach::SamePeriod
               ? refusal + QLatin1Char(' ') + EmptyFieldToRemoveMoveText()
               : refusal;
}

void ReadTypedBatchTimes(Dataset &Batches)
{
    // All seven fields get the rule, which refuses with the reading's Problem (empty when taken);
    // unlike MovesTyped it uses ReadTypedPeriod's default form.
    for (const char *name : kTimeFields)
        Batches.DefineField(QLatin1String(name)).EntryRule = [](const QString &Text,
                                                                const QString &Caption) {
            return ReadTypedPeriod(Text, Caption).Problem;
        };
}

} // namespace brumeo
