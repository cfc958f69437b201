#pragma once

// A crop's lane family: the crops of the plan, in any lane, whose codes
// begin like its own (up to and including the first "-", else the first
// four characters). The three lane commands of the line-production form
// ("Lägg samma antal på andra banor", "Kopiera omgångar till andra banor",
// "Kopiera Mall till andra banor") offer the members that also have the
// crop's holes per gutter, each checked or not by what it holds at the row
// the grower stands on; the fetch from another lane offers the members
// with newer batches.

#include "crops/rules/croprows.h" // CropKey
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brumeo {

// The LIKE pattern of Code's family, with "\" escaping "%", "_" and "\"
// of the code itself; use it with LaneFamilyLike.
QString LaneFamilyPattern(const QString &Code);
// "IDK LIKE ? ESCAPE '\'" for the pattern bound in its place.
extern const QString LaneFamilyLike;

// What the three lane commands work on.
enum class LaneCommand {
    SameQuantity,   // batches by start day
    BatchesToLanes, // batches by end day
    DevRowsToLanes, // development-time rows by harvest week
};

// What a lane command copies: the rows of Crop whose time point lies in
// From..To (compared as texts), into each of Targets in turn.
struct LaneCopyRequest {
    CropKey Crop;
    QString From, To;
    std::vector<CropKey> Targets;
};

// Why the command cannot run on Request, or an empty text: an end of the
// range that is no period of the plan (no week, for the development-time
// rows), naming it, a range whose last time point lies before its first, a range in which the crop has no
// row to copy (no batch starting, or ending, in it; no development-time
// row of its weeks), or no lane checked. Each says that nothing would be
// copied; the plan is not touched, and the dialog stays open for another
// range, the refused field (the end named, the last end of a reversed
// range, the first of a range without rows, the lanes) given the focus.
struct LaneCopyRefused {
    enum class Field { From, To, Lanes };
    QString Text;
    Field At = Field::From;
};
LaneCopyRefused LaneCopyRefusal(Connection &Conn, LaneCommand Command,
                                const LaneCopyRequest &Request);

// Selects Columns of Table's rows of the request's crop whose Point
// column lies in its range, by Order.
Statement LaneRangeRows(Connection &Conn, const char *Columns, const char *Table,
                        const char *Point, const char *Order, const LaneCopyRequest &Request);

struct LaneTarget {
    CropKey Crop;
    bool Checked = false;
};

// The family members other than Crop with Crop's HalPerRanna (a crop
// without one matches those without one), by code, each checked when:
// SameQuantity, it has a batch starting on Point; BatchesToLanes, it has
// no batch ending on Point; DevRowsToLanes, it has a development-time row
// of week Point.
std::vector<LaneTarget> LaneTargets(Connection &Conn, const CropKey &Crop, LaneCommand Command,
                                    const QString &Point);

// The time points the range boxes offer: the starts (SameQuantity) or
// ends (BatchesToLanes) of Crop's batches by identifier, or the weeks of
// its development-time rows (DevRowsToLanes); repeated as often as the
// rows hold them.
QStringList LaneRangePoints(Connection &Conn, const CropKey &Crop, LaneCommand Command);

} // namespace brumeo
