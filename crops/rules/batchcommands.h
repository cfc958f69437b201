#pragma once

// The crop form's commands on whole groups of batches: a series of copies
// of one batch at a regular interval, the deletion of a crop's batches that
// start in a range, and the shift of every batch of the plan in time. Each
// runs in one transaction: a refusal or an error leaves the plan as it was,
// and the batch order is dense again afterwards. Messages and the status
// line go through the user notices (core/messages.h).

#include <QString>

#include <optional>

namespace brumeo {

class Connection;
class TMastData;

// Refuses a series from a crop that has no batch ("Minst en omgång måste
// finnas ...") or no growing template ("Odlingsmall saknas för denna
// kultur!"), with the message. The crop is its key HGrupp + IDK.
bool SeriesSourceReady(Connection &Conn, const QString &HGrupp, const QString &IDK, bool HasBatch);

struct BatchSeriesRequest {
    int Source = 0;          // Recnum of the batch the first copy is made from
    QString First{}, Last{}; // reference periods of the first and last copy (texts)
    int Interval = 0;        // time-axis steps between copies
    QString Weekdays{};      // line production: digits 0 (Monday) .. 6 a copy may fall on
    int Place = 1;           // place in the batch order of the first copy
    // The data view whose template times the copies (TKData::TemplateViews).
    QString DataView = QStringLiteral("MastData");
};

struct BatchSeriesResult {
    bool Done = false; // false: refused or abandoned, nothing written
    int Made = 0;      // copies made
    int LastOmgNr = 0; // batch number of the last copy (the crop's highest when none)
};

// Copies batch Source at the reference periods First, First + Interval, ...
// up to Last. Each copy is a clone of the copy before it (the source for the
// first) with its own rows and the next batch number of the crop; with
// growing templates (Gnd.MallTyp above 0) it is timed from the template at
// its reference period with the source's number of plants, otherwise it
// keeps the source's length and starts at its reference period. In line
// production only reference days whose weekday digit is in Weekdays get a
// copy (a plan of weeks or months gives every reference period its copy).
// The copies take places Place, Place + 1, ... in front of the batches
// that were there.
// Refused before anything is written: an interval below 1, First or Last
// not on the time axis, Last before First (SeriesOrderProblem), the source
// not found, and a last copy that would
// end fewer than 11 periods before the end of the axis ("Tidsaxeln MÅSTE
// förlängas ..."). A copy the template cannot time, or that would leave the
// axis, abandons the whole series (its message). Copies that would not all
// fit the plan's batch limit refuse the series before anything is written,
// naming how many do not fit.
BatchSeriesResult MakeBatchSeries(TMastData &Mast, const BatchSeriesRequest &Request);

// Why a series from the period text First to Last makes nothing: Last, a
// period of the time axis, lies before First ("Den sista perioden 2024-010
// ligger före den första 2024-020: serien ger inga omgångar."); empty otherwise (a text that is
// no period of the axis is refused by its own message).
QString SeriesOrderProblem(const QString &First, const QString &Last);

struct BatchRangeDeleteRequest {
    QString HGrupp{}, IDK{}; // the crop
    QString From{}, To{};    // start periods, both included
    int CurrentRnum = 0;     // place of the batch the form stands on
};

// Why the range of Request deletes nothing: a start period that is no
// period, the last before the first, or no batch of the crop starting in
// the range; At names the field to mend (From or To). The dialog that asks
// for the range refuses it at OK with the same words.
struct BatchRangeDeleteProblem {
    enum class Field { None, From, To } At = Field::None;
    QString Text;
};
BatchRangeDeleteProblem BatchRangeDeleteRefusal(Connection &Conn,
                                                const BatchRangeDeleteRequest &Request);

// Deletes the crop's batches (with their rows) that start From..To, after
// asking; the order is made dense. The place in the order to stand on
// afterwards (that of the crop's batch before the current one, 1 when
// none); nothing when the range is refused (said) or the question is not
// answered Yes.
std::optional<int> DeleteBatchRange(Connection &Conn, const BatchRangeDeleteRequest &Request);

// Moves every batch of the current house group's crops (all crops for
// group "0"), crop by crop in the crop order and batch by batch in the
// batch order, Steps periods along the time axis, as the single-batch shift
// does (every time point and row; blank points stay blank). False, with
// nothing moved, when a batch has no start on the axis or would leave it.
// After a move the plan model and the windows showing batches read them
// again (TMastData::BatchesWritten). A shift of 0 stores nothing. Returns the
// number of batches moved (0 for a shift of 0 or a plan without batches),
// nothing when the shift was refused.
std::optional<int> ShiftAllBatches(TMastData &Mast, int Steps);

} // namespace brumeo
