/*
 * Reads every crop and its work rows into a hash keyed by CropKeyText of house group and crop
 * code, works out the plants alive per row with CalcAntIHus both on Load and on Add, and hands out
 * read-only pointers through Find.
 */
#include "area/calc/areacrops.h"

#include "area/calc/areabooking.h"
#include "core/model/planloader.h"
#include "platform/db/connection.h"

namespace brumeo {

void AreaCrops::Load(Connection &Conn)
{
    // Emptied first and replaced only once all rows are read, so Find never sees a crop with only
    // part of its rows.
    crops_.clear();
    QHash<QString, AreaCrop> loaded;
    Statement crops = Conn.prepare(QStringLiteral(
        "SELECT HGrupp, IDK, KulturTyp, ArealMinskn, HusID, AntPerBratt, HalPerRanna FROM Klt"));
    while (crops.step()) {
        AreaCrop c;
        c.KulturTyp = static_cast<std::uint8_t>(crops.columnInt(2));
        c.ArealMinskn = crops.columnInt(3) != 0;
        c.HusID = crops.columnText(4).trimmed();
        c.AntPerBratt = crops.columnDouble(5);
        c.HalPerRanna = crops.columnDouble(6);
        loaded.insert(CropKeyText(crops.columnText(0), crops.columnText(1)), std::move(c));
    }
    Statement rows = Conn.prepare(QStringLiteral(
        "SELECT HGrupp, IDK, RadNr, MomTyp, Yta, Skord, Svinn, NatTemp, DagTemp FROM ArbRad "
        "ORDER BY HGrupp, IDK, RadNr"));
    while (rows.step()) {
        auto it = loaded.find(CropKeyText(rows.columnText(0), rows.columnText(1)));
        const int r = static_cast<int>(rows.columnInt(2));
        if (it == loaded.end() || r < 1 || r > MaxRowNumber)
            continue;
        std::vector<WorkRowType> &list = it->Rows;
        // Rows arrive sorted by RadNr, so a crop whose first row read is not 1 skips all its rows;
        // with rows 1 and 3, row 2 stays a default row with RadNr 0.
        if (list.empty() && r != 1)
            continue;
        if (static_cast<int>(list.size()) < r)
            list.resize(static_cast<size_t>(r));
        WorkRowType &w = list[static_cast<size_t>(r - 1)];
        w.RadNr = static_cast<std::uint16_t>(r);
        w.MomTyp = static_cast<std::int32_t>(rows.columnInt(3));
        w.Yta = rows.columnDouble(4);
        w.Skord = rows.columnDouble(5);
        w.Svinn = rows.columnDouble(6);
        w.Nattemp = rows.columnDouble(7);
        w.Dagtemp = rows.columnDouble(8);
    }
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        double startAnt = 0;
        // Only the AktAntal values are kept; the StartAnt this yields is thrown away.
        CalcAntIHus(it->KulturTyp, it->Rows, startAnt);
    }
    crops_ = std::move(loaded);
}

void AreaCrops::Add(const QString &HGrupp, const QString &IDK, AreaCrop Crop)
{
    double startAnt = 0;
    CalcAntIHus(Crop.KulturTyp, Crop.Rows, startAnt);
    crops_.insert(CropKeyText(HGrupp, IDK), std::move(Crop));
}

const AreaCrop *AreaCrops::Find(const QString &HGrupp, const QString &IDK) const
{
    auto it = crops_.constFind(CropKeyText(HGrupp, IDK));
    // The pointer is into crops_, so it holds only until the next Load or Add.
    return it == crops_.constEnd() ? nullptr : &*it;
}

} // namespace brumeo
