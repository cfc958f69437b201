/*
 * Finds a crop's lane family and checks a lane command before it runs. LaneFamilyPattern turns the
 * code's stem into an escaped LIKE pattern, and LaneFamilyLike is the condition that takes it.
 * LaneTargets lists the family members that share the crop's HalPerRanna, and ProbeOf's query
 * decides whether each one starts checked. LaneRangePoints lists the time points that the range
 * can use. LaneCopyRefusal checks a request in a fixed order and counts the rows in range through
 * LaneRangeRows, which the copy itself can also use.
 */
#include "devplan/rules/lanefamily.h"

#include "core/time/day.h"
#include "core/time/periodentry.h"
#include "core/time/periodmessages.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

namespace brumeo {

// The ESCAPE character is the backslash that LaneFamilyPattern puts before '%', '_' and '\', so
// those characters of a code match only themselves.
const QString LaneFamilyLike = QStringLiteral("IDK LIKE ? ESCAPE '\\'");

QString LaneFamilyPattern(const QString &Code)
{
    const QString code = Code.trimmed();
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    // The stem runs up to and including the first dash, else it is the first four characters:
    // "TOM-12" gives "TOM-" and "ABCDEFG" gives "ABCD". A code of four characters or fewer is kept
    // whole, and an empty code gives the pattern "%".
    const QString stem = dash >= 0 ? code.left(dash + 1) : code.left(4);
    QString pattern;
    for (const QChar c : stem) {
        // The stem's own wildcards are escaped, so "A_B-1" gives "A\_B-%" and matches a literal
        // underscore only.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

namespace {

// What a member must hold at the point to be checked, and whether holding
// it checks or unchecks it.
struct TargetProbe {
    // Takes three bound values in this order: HGrupp, IDK and the time point.
    const char *sql;
    bool checkedWhenFound;
};

// DevRowsToLanes breaks out of the switch to the development-time probe after it, and so does any
// value that no case lists.
TargetProbe ProbeOf(LaneCommand Command)
{
    switch (Command) {
    case LaneCommand::SameQuantity:
        return {"SELECT COUNT(*) FROM Omg WHERE HGrupp=? AND IDK=? AND TmSStart=?", true};
    case LaneCommand::BatchesToLanes:
        // Here finding a row unchecks the member: a member with a batch already ending on the
        // point is offered unchecked.
        return {"SELECT COUNT(*) FROM Omg WHERE HGrupp=? AND IDK=? AND TmSSlut=?", false};
    case LaneCommand::DevRowsToLanes:
        break;
    }
    return {"SELECT COUNT(*) FROM UtvTidRad WHERE HGrupp=? AND IDK=? AND TmSTPkt=?", true};
}

} // namespace

Statement LaneRangeRows(Connection &Conn, const char *Columns, const char *Table,
                        const char *Point, const char *Order, const LaneCopyRequest &Request)
{
    // Only the column, table and order names are spliced into the text; the crop and the range
    // ends are bound. Point appears twice, so both ends are inclusive and compared as the stored
    // text.
    Statement q = Conn.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE HGrupp=? AND IDK=? AND %3>=? AND %3<=? ORDER BY %4")
            .arg(QLatin1String(Columns), QLatin1String(Table), QLatin1String(Point),
                 QLatin1String(Order)));
    q.bind({Request.Crop.HGrupp, Request.Crop.IDK, Request.From.trimmed(), Request.To.trimmed()});
    return q;
}

std::vector<LaneTarget> LaneTargets(Connection &Conn, const CropKey &Crop, LaneCommand Command,
                                    const QString &Point)
{
    // The crop's holes per gutter are read first, so that the member query can require the same
    // value.
    const QVariant holes = Conn.queryValue(
        QStringLiteral("SELECT HalPerRanna FROM Klt WHERE HGrupp=? AND IDK=?"),
        {Crop.HGrupp, Crop.IDK});
    // "IS ?" rather than "=" makes a crop without HalPerRanna match the members that have none as
    // well. Members come back ordered by code, then lane.
    Statement members = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK FROM Klt WHERE ")
                                     + LaneFamilyLike
                                     + QStringLiteral(" AND HalPerRanna IS ? ORDER BY IDK, HGrupp"));
    members.bind({LaneFamilyPattern(Crop.IDK), holes});
    std::vector<LaneTarget> targets;
    while (members.step()) {
        LaneTarget t;
        t.Crop = {members.columnText(0).trimmed(), members.columnText(1).trimmed()};
        // Skips the crop itself. The trimmed columns are compared with Crop's fields as they were
        // passed in.
        if (t.Crop.HGrupp == Crop.HGrupp && t.Crop.IDK == Crop.IDK)
            continue;
        targets.push_back(t);
    }
    // The probe is chosen once and then run for each member with the trimmed point.
    const TargetProbe probe = ProbeOf(Command);
    for (LaneTarget &t : targets) {
        const bool found = Conn.queryValue(QString::fromLatin1(probe.sql),
                                           {t.Crop.HGrupp, t.Crop.IDK, Point.trimmed()})
                               .toInt()
                           > 0;
        // Example for BatchesToLanes: a count of 2 gives found true, which differs from
        // checkedWhenFound false, so the member is unchecked. A count of 0 checks it.
        t.Checked = found == probe.checkedWhenFound;
    }
    return targets;
}

QStringList LaneRangePoints(Connection &Conn, const CropKey &Crop, LaneCommand Command)
{
    // The development-time weeks are the default. The batch commands order by ID and Rnum, so a
    // start or end day repeats once for each batch that has it.
    const char *sql = "SELECT TmSTPkt FROM UtvTidRad WHERE HGrupp=? AND IDK=? ORDER BY TmSTPkt";
    if (Command == LaneCommand::SameQuantity)
        sql = "SELECT TmSStart FROM Omg WHERE HGrupp=? AND IDK=? ORDER BY ID, Rnum";
    else if (Command == LaneCommand::BatchesToLanes)
        sql = "SELECT TmSSlut FROM Omg WHERE HGrupp=? AND IDK=? ORDER BY ID, Rnum";
    Statement q = Conn.prepare(QString::fromLatin1(sql));
    q.bind({Crop.HGrupp, Crop.IDK});
    QStringList points;
    while (q.step())
        points << q.columnText(0).trimmed();
    return points;
}

// Checks run in this order, and the first one that fails returns its text and the field to focus:
// the form of each non-empty end, the order of the range, whether the range holds rows, and
// whether any target is checked.
LaneCopyRefused LaneCopyRefusal(Connection &Conn, LaneCommand Command,
                                const LaneCopyRequest &Request)
{
    using Field = LaneCopyRefused::Field;
    const bool weeks = Command == LaneCommand::DevRowsToLanes;
    const QString nothing = TextInLanguage("inget kopieras.", "nothing would be copied.");
    // The range is compared as text: an end that is no week or period of the
    // plan ("2026-99") would otherwise be taken as a text lying somewhere
    // among them, and the range told wrongly or copied from where no period
    // is.
    const struct {
        const QString &text;
        QString field;
        Field at;
    } ends[] = {{Request.From, TextInLanguage("Fr.o.m", "From"), Field::From},
                {Request.To, TextInLanguage("T.o.m", "To"), Field::To}};
    for (const auto &end : ends) {
        const QString text = end.text.trimmed();
        if (text.isEmpty())
            continue;
        if (!weeks) {
            // A period refused by ReadTypedPeriod keeps that function's own message, labelled with
            // the end's field name.
            if (const TypedPeriod typed = ReadTypedPeriod(text, end.field); typed.Refused())
                return {typed.Problem, end.at};
        } else if (!IsoWeek::FromText(text).IsValid()) {
            return {TextInLanguage("%1: \"%2\" är ingen vecka (skriv ÅÅÅÅ-VV, t.ex 2027-05).",
                                   "%1: \"%2\" is no week (type YYYY-WW, e.g. 2027-05).")
                        .arg(end.field, text),
                    end.at};
        }
    }
    // RangeOrderProblem returns an empty text when the range is in order; otherwise the last end
    // takes the focus.
    if (QString problem = RangeOrderProblem(Request.From, Request.To, weeks, nothing);
        !problem.isEmpty())
        return {problem, Field::To};
    const char *point = weeks ? "TmSTPkt"
                              : (Command == LaneCommand::SameQuantity ? "TmSStart" : "TmSSlut");
    Statement rows =
        LaneRangeRows(Conn, "COUNT(*)", weeks ? "UtvTidRad" : "Omg", point, "1", Request);
    // An empty result is treated like a count of 0 and refused at the first end.
    if (!rows.step() || rows.columnInt(0) == 0) {
        const QString text =
            weeks ? TextInLanguage("Kulturen %1 har ingen rad i utvecklingstidstabellen från "
                                   "vecka %2 till %3: %4",
                                   "The crop %1 has no development-time row from week %2 to %3: "
                                   "%4")
            : Command == LaneCommand::SameQuantity
                ? TextInLanguage("Kulturen %1 har ingen omgång som startar från %2 till %3: %4",
                                 "The crop %1 has no batch starting from %2 to %3: %4")
                : TextInLanguage("Kulturen %1 har ingen omgång som slutar från %2 till %3: %4",
                                 "The crop %1 has no batch ending from %2 to %3: %4");
        return {text.arg(Request.Crop.IDK, Request.From.trimmed(), Request.To.trimmed(), nothing),
                Field::From};
    }
    if (Request.Targets.empty())
        return {TextInLanguage("Ingen bana är markerad: %1", "No lane is checked: %1").arg(nothing),
                Field::Lanes};
    // An empty Text means the command may run; At keeps its default of From.
    return {};
}

} // namespace brumeo
