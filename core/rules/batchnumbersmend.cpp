/*
 * Finds batches that share their number with another batch of their crop and builds the opening
 * mend for them. A first query lists the crops with a repeated number; a second walks every
 * numbered batch in plan order, keeps the first holder of each number and gives each later holder
 * the next number after the crop's highest. BatchNumbersMend puts that finder, SetBatchNumber as
 * writer and the grower's texts into a BatchMendShape.
 */
#include "core/rules/batchnumbersmend.h"

#include "core/db/sharedcodelane.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "platform/db/connection.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <map>
#include <set>

namespace brumeo {

std::vector<BatchNumberMended> BatchNumbersToMend(Connection &Conn)
{
    // Only the crops that have a number twice are read whole.
    std::set<std::pair<QString, QString>> crops;
    {
        // Grouping by number with more than one row yields each crop once per repeated number;
        // DISTINCT keeps a crop with several repeated numbers to one row. Keys go through
        // ComparedKeyText, the form the walk below matches them in.
        Statement q = Conn.prepare(
            QStringLiteral("SELECT DISTINCT HGrupp, IDK FROM Omg WHERE OmgNr IS NOT NULL"
                           " GROUP BY HGrupp, IDK, OmgNr HAVING COUNT(*) > 1"));
        while (q.step())
            crops.emplace(ComparedKeyText(q.columnText(0)), ComparedKeyText(q.columnText(1)));
    }
    // With no repeated number the shared codes are never read.
    if (crops.empty())
        return {};
    const QSet<QString> shared = CodesOfSeveralLanes(Conn);
    struct Crop {
        QSet<qint64> taken;
        qint64 highest = 0;
    };
    std::map<std::pair<QString, QString>, Crop> seen;
    std::vector<BatchNumberMended> batches;
    // The window maximum covers the whole crop whatever the order, so a crop's highest number is
    // known from its first row even when that number comes later in the plan.
    Statement q = Conn.prepare(QStringLiteral(
        "SELECT Recnum, HGrupp, IDK, ID, OmgNr, MAX(OmgNr) OVER (PARTITION BY HGrupp, IDK)"
        " FROM Omg WHERE OmgNr IS NOT NULL ORDER BY Rnum, Recnum"));
    while (q.step()) {
        const QString group = q.columnText(1).trimmed();
        const QString code = q.columnText(2).trimmed();
        const std::pair key{ComparedKeyText(group), ComparedKeyText(code)};
        if (!crops.contains(key))
            continue;
        Crop &crop = seen[key];
        // The highest is taken once per crop and then only raised, so new numbers never meet
        // existing ones. Example: numbers 1, 2, 2, 5: the second 2 becomes 6, and a further repeat
        // would become 7.
        if (crop.highest == 0)
            crop.highest = q.columnInt(5);
        const qint64 number = q.columnInt(4);
        // The first batch in plan order (Rnum, then Recnum) with a number keeps it.
        if (!crop.taken.contains(number)) {
            crop.taken.insert(number);
            continue;
        }
        BatchNumberMended b;
        b.Recnum = q.columnInt(0);
        b.Batch = BatchNamed(group, code, q.columnText(3).trimmed(),
                             shared.contains(ComparedKeyText(code)));
        b.Before = static_cast<int>(number);
        b.After = static_cast<int>(++crop.highest);
        batches.push_back(std::move(b));
    }
    return batches;
}

BatchMendShape<BatchNumberMended> BatchNumbersMend()
{
    BatchMendShape<BatchNumberMended> shape;
    shape.Find = BatchNumbersToMend;
    shape.WriteOne = [](Connection &Conn, const BatchNumberMended &b) {
        SetBatchNumber(Conn, b.Recnum, b.After);
    };
    shape.MendedHead = [] {
        return TextInLanguage("Planen hade omgångar med samma nummer som en annan omgång av "
                              "kulturen. De har fått egna nummer:",
                              "The plan held batches with the number of another batch of their "
                              "crop. They have been given numbers of their own:");
    };
    shape.LeftHead = [] {
        return TextInLanguage("Planen har omgångar med samma nummer som en annan omgång av "
                              "kulturen. Planen kan inte skrivas, och de står kvar som de är:",
                              "The plan holds batches with the number of another batch of their "
                              "crop. The plan cannot be written, and they stand as they are:");
    };
    // Written picks the wording: "became" for a batch written, "mended" beside the number it keeps
    // when the plan cannot be written.
    shape.Line = [](const BatchNumberMended &b, bool Written) {
        return (Written ? TextInLanguage("%1: nummer %2 blev %3", "%1: number %2 became %3")
                        : TextInLanguage("%1: nummer %2 (rättat: %3)", "%1: number %2 (mended: %3)"))
            .arg(b.Batch, QString::number(b.Before), QString::number(b.After));
    };
    return shape;
}

} // namespace brumeo
