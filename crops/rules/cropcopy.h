#pragma once

// Copy of a crop to a new crop: the crop row with every cost and planning
// column, its work rows, lighting weeks, growing template with its rows,
// development-time rows and, on request, its batches with their rows moved
// in time by whole periods (each copy without the source's other plan
// versions: LP optimum, archive, LP starting plan). One transaction: a refusal or an error leaves
// the plan as it was.

#include <QString>

#include <optional>

namespace brumeo {

class Connection;

struct CropCopyParams {
    QString HGrupp{}, IDK{};     // the crop copied (its key)
    QString NewIDK{}, NewNamn{}; // the copy's code and name
    QString NewHGrupp{};         // the copy's house group
    int Place = 1;               // place of the copy in the crop order
    bool CopyBatches = false;
    int BatchPlace = 1; // place in the batch order of the first copied batch
    int Shift = 0;      // periods the copied batches are moved
    // Line production: the copy's house rows of phases 1..3 and its house
    // choice text, for its template and batches; unset, the source's stay.
    struct Houses {
        QString HusVal[3];
        QString HVal;
    };
    std::optional<Houses> LaneHouses{};
    // The crop's list (Lista) is copied too; otherwise the copy has none.
    bool KeepLista = false;
    // Without LaneHouses: the copied batches take house rows 0..2 of the
    // source's template (when it has one) in place of their own.
    bool BatchHousesFromTemplate = false;
};

struct CropCopyResult {
    bool Done = false; // false: refused, nothing written
    int Batches = 0;   // batches copied
};

// Why the copy Params asks for cannot be made, checked before anything is
// written: the field the grower mends (the source, the copy's code or its
// name, the copy of the batches) and the message; At None when it can be
// made.
struct CropCopyProblem {
    enum class Field { None, Source, Code, Name, Batches };
    Field At = Field::None;
    QString Text{};
};
CropCopyProblem CropCopyRefusal(Connection &Conn, const CropCopyParams &Params);

// Copies the crop. Every copied row takes the source row's values as they
// are stored, apart from the key (house group and code) and: the crop its
// place, name and a blank comment; the template rows the copy's template;
// the batches places BatchPlace, BatchPlace + 1, ... in the source's batch
// order, numbers 1, 2, 3 ..., a blank for an empty comment, and their rows
// the copy's own batch and number.
// Refused before anything is written, with a message: an empty code, a
// code or name its column cannot hold (platform/db/storedtext.h), a code
// that the house group already has, a source that does not exist, and
// batches to copy that do not all fit the plan's batch limit.
// A copied batch that the shift would move off the time axis refuses the
// whole copy.
CropCopyResult CopyCrop(Connection &Conn, const CropCopyParams &Params);

} // namespace brumeo
