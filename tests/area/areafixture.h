#pragma once

// A small plan in memory for the area calculations: a week axis of 400
// periods from 2011-001 with the plan start at slot 21 (column 0), houses,
// crops with work rows and batches in BatchList (and LaneBatchList), each
// batch placed by time-axis slots. The plan model and header are put back
// when the fixture goes.

#include "area/calc/areacrops.h"
#include "core/model/calcstate.h"
#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "core/time/timeclass.h"
#include "tests/core/axis_fixture.h"

#include <memory>
#include <utility>
#include <vector>

namespace brumeo::test {

inline constexpr int kPlanStartSlot = 21;

struct RowSpec {
    int Slot = 0; // time point of the batch row
    double Yta = 0;
    double Skord = 0;
    double Svinn = 0;
    int MomTyp = 0;
};

struct AreaBatch {
    QString IDK = QStringLiteral("K");
    QString HGrupp = QStringLiteral("0");
    int StartSlot = 0, EndSlot = 0;
    double Antal = 1;
    double Utfall = 100;
    std::vector<RowSpec> Rows;
    // House per house-choice slot 0, 1, ...; every slot given is in use.
    std::vector<int> Houses;
    int Del1 = 0, Del2 = 0, Del3 = 0; // move points as slots, 0 = none
};

class AreaFixture {
public:
    AreaFixture() : state_(std::make_unique<CalcState>())
    {
        ResetPlanModel();
        LoadAxis(53, 2011, 1, 400);
        Gnd.PlanStart = TimeAxis[kPlanStartSlot].W;
        Gnd.PlanLength = 52;
        Gnd.ScreenPeriods = 104;
        Gnd.Linjar = true;
        Gnd.Linjeproduktion = false;
        Gnd.AktHusGrupp = QStringLiteral("0");
        Gnd.GN[kGNHouses].N = 0;
        Gnd.CalcFlags.clear();
        PlanStartIndex = kPlanStartSlot;
    }
    ~AreaFixture() { ResetPlanModel(); }

    CalcState &State() { return *state_; }
    AreaCrops &Crops() { return crops_; }

    static QString Text(int Slot) { return Slot > 0 ? TimeAxis[Slot].TmSW : QString(); }
    static int Column(int Slot) { return Slot - kPlanStartSlot; }

    int AddHouse(double YtaN, int RannAnt = 0, int BrickorIBK = 0)
    {
        const int h = ++Gnd.GN[kGNHouses].N;
        HouseType &house = Houses[h];
        house = HouseType{};
        house.ID = QStringLiteral("H%1").arg(h);
        house.Namn = QStringLiteral("Hus %1").arg(h);
        house.YtaN = YtaN;
        house.RannAnt = RannAnt;
        house.BrickorIBK = BrickorIBK;
        return h;
    }

    // A crop whose work rows take Yta, Skord, Svinn and MomTyp from Rows.
    void AddCrop(const QString &IDK, int KulturTyp, const std::vector<RowSpec> &Rows,
                 bool ArealMinskn = false, double HalPerRanna = 0, double AntPerBratt = 0,
                 const QString &HusID = QString())
    {
        AreaCrop c;
        c.KulturTyp = static_cast<std::uint8_t>(KulturTyp);
        c.ArealMinskn = ArealMinskn;
        c.HalPerRanna = HalPerRanna;
        c.AntPerBratt = AntPerBratt;
        c.HusID = HusID;
        for (size_t i = 0; i < Rows.size(); ++i) {
            WorkRowType w;
            w.RadNr = static_cast<std::uint16_t>(i + 1);
            w.Yta = Rows[i].Yta;
            w.Skord = Rows[i].Skord;
            w.Svinn = Rows[i].Svinn;
            w.MomTyp = Rows[i].MomTyp;
            c.Rows.push_back(w);
        }
        crops_.Add(QStringLiteral("0"), IDK, std::move(c));
    }

    // Appends the batch to BatchList and LaneBatchList; returns its Rnum.
    int AddBatch(const AreaBatch &B)
    {
        const int i = ++BatchCount;
        LaneBatchCount = BatchCount;
        BatchListType &e = BatchList[i];
        e = BatchListType{};
        e.Rnum = i;
        e.HGrupp = B.HGrupp;
        e.IDK = B.IDK;
        e.ID = QStringLiteral("B%1").arg(i);
        e.Antal = B.Antal;
        e.Utfall = B.Utfall;
        e.TmSStart = Text(B.StartSlot);
        e.TmSSlut = Text(B.EndSlot);
        e.TmSDel1 = Text(B.Del1);
        e.TmSDel2 = Text(B.Del2);
        e.TmSDel3 = Text(B.Del3);
        int first = B.StartSlot, last = B.EndSlot;
        BatchRowListType &rows = BatchRowList[i];
        rows = BatchRowListType{};
        rows.Rnum = i;
        for (size_t r = 0; r < B.Rows.size(); ++r) {
            BatchRowType &row = rows.Rows.Slot(static_cast<int>(r + 1));
            row.RadNr = static_cast<std::uint16_t>(r + 1);
            row.TmSTPkt = B.Rows[r].Slot > 0 ? Text(B.Rows[r].Slot) : QStringLiteral("2099-001");
            if (B.Rows[r].Slot > 0) {
                first = std::min(first, B.Rows[r].Slot);
                last = std::max(last, B.Rows[r].Slot);
            }
        }
        e.TmSUtv0 = Text(first);
        e.TmSUtv9 = Text(last);
        for (size_t s = 0; s < B.Houses.size(); ++s) {
            e.HVal[s] = static_cast<std::uint16_t>(B.Houses[s]);
            e.Till.include(static_cast<int>(s));
        }
        SetBatchRecStatus(e);
        LaneBatchList[i] = e;
        return i;
    }

private:
    GndGuard guard_;
    std::unique_ptr<CalcState> state_;
    AreaCrops crops_;
};

} // namespace brumeo::test
