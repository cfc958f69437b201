#pragma once

// One way in for writing the plan's batches (table Omg, their rows in
// OmgRad). Every window, grid, dialog, command and import that makes,
// numbers, changes or deletes a batch goes through these, so that each
// keeps the rules the crop window keeps:
//
//   - the planning order Rnum runs 1..N over the whole plan, every house
//     group together, without gaps: a writer makes room at a place before
//     batches go there (MakeRoomInOrder) and closes the order up after
//     batches went or were parked (RenumberDense, core/rules/ordernumbers.h);
//   - the plan header's count of the current house group's batches
//     (Gnd.GN[kGNBatches].N) is what the database holds, in memory and in
//     the header file, written with the change that altered it
//     (FollowBatchCount; RenumberDense follows it too);
//   - a batch's number OmgNr is its own within its crop (house group and
//     code): a new batch, or one moved to another crop, takes the number
//     after the crop's highest (NextBatchNumber);
//   - a batch made or copied is in none of the plan's other versions
//     (kOtherVersionColumns start empty), and the LP commands and the
//     transfers between the versions write a batch's quantities through
//     WriteBatchVersions;
//   - the plan holds at most BatchLimit batches: a batch that would pass
//     it is refused before anything is written (RoomForNewBatch; a command
//     writing many counts its room first, core/rules/batchroom.h);
//   - its time points keep the rule of a batch's time points
//     (core/rules/batchtimes.h);
//   - each quantity is a number in its range: Antal and MarknMin from 0
//     to kLargestBatchQuantity, MarknMax from 0 to kOpenMarketBound (what
//     is typed above the open bound's threshold is stored as it, by the
//     post rules); a quantity emptied or out of its range is refused
//     naming the field and the batch (BatchQuantityRefusal).
//
// The plan's database holds every write to the last three rules and to
// the batch numbers itself, whoever writes (core/db/batchtimeguard.h,
// core/db/batchruleguard.h): a window that asks first refuses where the
// grower types.

#include <QString>
#include <QVariant>

#include <optional>

#include <functional>

namespace brumeo {

class Connection;
class Dataset;

// ---- Quantities ----------------------------------------------------------

// The largest quantity of a batch, in thousands of plants: the LP script
// counts a batch's plants as a signed 32-bit whole number. It bounds Antal
// and the market minimum MarknMin.
inline constexpr double kLargestBatchQuantity = 2147483.647;
// The market maximum MarknMax that stands for no upper bound; a bound
// typed above kOpenMarketFrom is stored as it.
inline constexpr double kOpenMarketBound = 9999990;
inline constexpr double kOpenMarketFrom = 9980000;

// Why Thousands (thousands of plants) cannot be a batch's quantity (below 0
// or above kLargestBatchQuantity), in the words of a field that takes no
// letters ("Antal måste vara ett tal från 0 till 2 147 483,647"); empty
// when it can. Caption names the field. With PerTray above 0 the quantity
// was typed as trays of PerTray plants, and the bound is told in trays.
QString BatchQuantityProblem(double Thousands, const QString &Caption, double PerTray = 0);

// A quantity of the batch named Batch (core/rules/batchtimes.h,
// BatchNameOf) refused for Problem: "Omgång ROS 24013·24023: Antal måste
// anges." The plan's database and every window a quantity is typed in
// refuse a batch's quantity in these words.
QString BatchQuantityRefusal(const QString &Batch, const QString &Problem);

// Why a batch's quantity cannot be left empty, naming the field by Caption
// and, when Batch names it, the batch (BatchQuantityRefusal): "Omgång ROS
// 24013·24023: Antal måste anges." or, without a batch, "Antal måste
// anges". A quantity is a number; nothing is none.
QString EmptyQuantityProblem(const QString &Caption, const QString &Batch = {});

// The same of a quantity as typed (thousands of plants): an empty text is
// refused (EmptyQuantityProblem), a text that is no number passes (the
// field's type says why).
QString TypedBatchQuantityProblem(const QString &Text, const QString &Caption);

// Why Text, typed into a quantity of the batch Batch stands on (a row of a
// view of table Omg), cannot be stored, naming the batch: nothing typed
// (EmptyQuantityProblem), or Problem, what the quantity's own reading says
// of the text (a number out of its range); empty when it says nothing.
QString TypedQuantityRefusal(Connection &Conn, const Dataset &Batch, const QString &Text,
                             const QString &Caption, const QString &Problem);

// The entry rule (Field::EntryRule) of the quantity Antal of View, a view
// of table Omg on Conn, in thousands of plants: nothing typed, or a number
// outside the range, is refused naming the field and the batch.
std::function<QString(const QString &Text, const QString &Caption)>
BatchQuantityEntryRule(Connection &Conn, const Dataset &View);

// The quantity columns of a batch held to a range, and the range's top.
struct BatchQuantityColumn {
    const char *Column;
    const char *Swedish, *English; // the field's name in messages
    double Largest;
};
inline constexpr BatchQuantityColumn kBatchQuantityColumns[] = {
    {"Antal", "Antal", "Number", kLargestBatchQuantity},
    {"MarknMin", "Marknad min", "Market min", kLargestBatchQuantity},
    {"MarknMax", "Marknad max", "Market max", kOpenMarketBound},
};

// Why Value cannot be stored in the quantity column Column (one of
// kBatchQuantityColumns), the field named in the program's language; empty
// when it can.
QString StoredQuantityProblem(const BatchQuantityColumn &Column, double Value);
// The same of writing the column empty (EmptyQuantityProblem, no batch).
QString EmptiedQuantityProblem(const BatchQuantityColumn &Column);

// ---- Making --------------------------------------------------------------

// Whether the plan has room for one more batch: it holds fewer than
// BatchLimit (every house group together), and the header's count of the
// current group is below it too.
bool RoomForNewBatch(Connection &Conn);
// "Max antal kulturomgångar är 12000", in the program's language.
QString BatchLimitText();

// The number a new batch of the crop HGrupp + IDK takes: one above the
// crop's highest, 1 for its first.
int NextBatchNumber(Connection &Conn, const QString &HGrupp, const QString &IDK);

// Room for Count batches at Place of the order: the batches from Place on
// move Count places down.
void MakeRoomInOrder(Connection &Conn, int Place, int Count = 1);

// Gives the batch Recnum the number Number, its rows with it; with IDK
// given, it goes to that crop code of its house group at the same time
// (its rows follow the key by the cascading relation).
void SetBatchNumber(Connection &Conn, qint64 Recnum, int Number, const QString &IDK = {});

// ---- The count -----------------------------------------------------------

// The batches of the current house group (all of them for group "0").
int CurrentGroupBatchCount(Connection &Conn);

// The header's count of the current group's batches follows what Conn
// holds; when it or the count the header file holds differs and Conn is
// the open plan's database, the header file is written with it: with the
// commit of the transaction open on Conn (the count going back with a
// rollback), else at once.
void FollowBatchCount(Connection &Conn);

// ---- Views that change values only --------------------------------------

// A view of batches, or of their rows, that changes some of their values
// and makes or deletes none (the sales import's, the crop start form's;
// the printout settings' views of printouts, crops and products likewise):
// an insert or a delete through it (a grid's Insert, Down on its last row,
// Ctrl+Delete) is refused silently.
void RefuseNewAndDeletedRows(Dataset &View);

// ---- Plan versions -------------------------------------------------------

// Besides its current quantity Antal a batch has three other versions of
// it: the LP optimum LPAntal (with the reduced cost Reduced_cost of the
// same solution), the archive OrgAntal (whole trays in line production)
// and the LP starting plan SimAntal. A batch made or copied (into another
// crop, lane or plan) is in none of them: no LP run, archive or starting
// plan held it. These columns start empty, so that a transfer from one of
// them passes the batch over instead of giving it a quantity its source
// never held for it (a 0, or the quantity of the batch it was copied
// from).
inline constexpr const char *kOtherVersionColumns[] = {"LPAntal", "Reduced_cost", "OrgAntal",
                                                       "SimAntal"};
// Whether Column (in any case) is one of kOtherVersionColumns.
bool IsOtherVersionColumn(const QString &Column);

// What one write sets of a batch's versions; a version not given stays as
// it is. The current plan always has a quantity; another version is
// emptied by a null QVariant.
struct BatchVersions {
    std::optional<double> Antal{};
    std::optional<QVariant> LPAntal{}, Reduced_cost{}, OrgAntal{}, SimAntal{};
};

// Writes Versions into the batch Recnum: the one write of a batch's
// quantities by the LP commands and the transfers between the versions.
// Antal is held to its range (StoredQuantityProblem), and every value
// given must be a number: a write that breaks either is refused with
// DbError naming the batch and why, nothing written.
void WriteBatchVersions(Connection &Conn, qint64 Recnum, const BatchVersions &Versions);

// ---- Deleting ------------------------------------------------------------

// Deletes the batch Recnum (its rows go with it by the cascading key) and
// closes the order behind it, the count following: one transaction. Its
// place in the order before (0 when there was no such batch).
int DeleteBatch(Connection &Conn, qint64 Recnum);

} // namespace brumeo
