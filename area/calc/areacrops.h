#pragma once

// The crops an area run reads, each with its work rows, by house group and
// crop code. A run loads every crop of the plan once, with two statements,
// instead of reading a crop from the database each time the batch order
// changes crop; the plants alive per work row are worked out at the load.

#include "core/model/planmodel.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace brumeo {

class Connection;

struct AreaCrop {
    std::uint8_t KulturTyp = 0;
    bool ArealMinskn = false;
    QString HusID;          // the crop's lane house
    double AntPerBratt = 0; // plants per tray
    double HalPerRanna = 0; // plants per gutter
    // Work rows 1..N at 0..N-1, with AktAntal worked out.
    std::vector<WorkRowType> Rows;

    std::span<const WorkRowType> WorkRows() const { return Rows; }
};

class AreaCrops {
public:
    // Every crop of the plan with its work rows (from row 1 on, by row
    // number; a crop whose rows do not start at 1 has none).
    void Load(Connection &Conn);
    // Adds or replaces a crop and works out its plants alive per row.
    void Add(const QString &HGrupp, const QString &IDK, AreaCrop Crop);
    // The crop of a house group and code, null when there is none.
    const AreaCrop *Find(const QString &HGrupp, const QString &IDK) const;
    int Count() const { return static_cast<int>(crops_.size()); }

private:
    QHash<QString, AreaCrop> crops_;
};

} // namespace brumeo
