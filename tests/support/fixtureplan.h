#pragma once

// A temporary plan for tests: a header file and a plan database made by the
// program's own schema code, with a small builder for the rows a test needs.
//
//   test::FixturePlan plan;               // week plan, house group "0"
//   plan.AddTimeAxis(2011, 1, 200);       // 200 weeks from 2011-001
//   int h = plan.AddHouse({.ID = "A", .YtaN = 500});
//   plan.AddHouseGroup("1");
//   plan.AddGroupMember("1", h, 1);
//   plan.AddCrop({.HGrupp = "1", .IDK = "ROS", .Namn = "Rosor"});
//   plan.AddWorkRow({.HGrupp = "1", .IDK = "ROS", .RadNr = 1});
//   plan.AddBatch({.HGrupp = "1", .IDK = "ROS", .Rnum = 1,
//                  .TmSStart = "2011-010", .TmSSlut = "2011-030",
//                  .RowTimes = {"2011-010"}});
//   plan.WriteHeader();                   // after changing plan.Header()
//   DataModule3->ReadAccessData();        // load it like the program does
//
// The fixture owns a TMastData (the global MastData and DataModule3 point to
// it while the fixture lives) with its connection open on the database, and
// sets PlanFile to the header file. Once the time axis is added, every batch
// written is held to the rule of its time points, as in the program
// (core/db/batchtimeguard.h), but for the fixture's own rows (Insert and the
// builders), which stand for what the plan holds as they are. It zeroes the in-memory plan model and
// the plan header when it starts. Every value goes to the database as a
// bound parameter; a field left at its default is stored as 0 or empty (or
// Null where the builder says so).

#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "tempdir.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace brumeo::test {

struct HouseSpec {
    QString ID{};
    QString Namn{};
    double YtaN = 100;
    double YtaB = 110;
    int Skala = 1;
    QString Arealtyp = QStringLiteral("1");
    int RannAnt = 0;
    int BrickorIBK = 0;
};

struct CropSpec {
    QString HGrupp = QStringLiteral("0");
    QString IDK{};
    QString Namn = QStringLiteral("Kultur");
    int Rnum = 0; // 0: the next number after the crops already added
    int KulturTyp = 1;
    bool Vald = false;
    int OmgAnt = 0;
    int Sista = 0;
};

struct WorkRowSpec {
    QString HGrupp = QStringLiteral("0");
    QString IDK{};
    int RadNr = 1;
    QString Mom{};
    double Skord = 0;
    double Ettor = 0;
    double AktAntal = 1000;
    double NatTemp = 0;
    double DagTemp = 0;
};

struct TemplateSpec {
    QString HGrupp = QStringLiteral("0");
    QString IDK{};
    QString IDP{};
    int Start = 1;
    int Slut = 0;
    QVariant Del1{}, Del2{}, Del3{}, Del4{}, Del5{}; // row numbers; null when not set
    QString HVal = QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
};

struct BatchSpec {
    QString HGrupp = QStringLiteral("0");
    QString IDK{};
    int Rnum = 0;  // 0: the next number after the batches already added
    QString ID{};  // empty: made from TmSStart and TmSSlut
    QString IDP{}; // empty: stored as Null
    QString TmSStart{};
    QString TmSSlut{};
    QString TmSUtv0{}; // empty: TmSStart
    QString TmSUtv9{}; // empty: TmSSlut
    QString TmSDel1{}, TmSDel2{}, TmSDel3{}, TmSDel4{}, TmSDel5{};
    QString HVal = QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
    QString HusVal1{};
    QString Till{};
    double Antal = 1;
    double Utfall = 100;
    // Time points of the batch rows 1, 2, ... (one row each).
    std::vector<QString> RowTimes{};
};

class FixturePlan {
public:
    // A week plan (53 periods a year) starting at week PlanStart of the
    // axis, 52 plan periods, 104 screen periods, at most 2 moves, house
    // group "0", placed in Lund. The header is written at once.
    FixturePlan();
    ~FixturePlan();
    FixturePlan(const FixturePlan &) = delete;
    FixturePlan &operator=(const FixturePlan &) = delete;

    QString HeaderPath() const { return headerPath_; }
    QString DatabasePath() const { return dbPath_; }
    Connection &Conn() { return mast_->ADOConn; }
    TMastData &Mast() { return *mast_; }
    // The header in memory (Gnd); WriteHeader puts it in the file, noted
    // by the database as the program notes its header writes.
    GndType &Header() { return Gnd; }
    void WriteHeader();

    // Time axis of Count periods of a week (53), month (12) or day (366)
    // plan from period First of Year, with plain climate values. The plan
    // start is set to axis slot PlanStartSlot (header written).
    void AddTimeAxis(int Year, int First, int Count, int PerYear = 53, int PlanStartSlot = 1);

    // Returns the house's number Nr (1, 2, ... in the order added).
    int AddHouse(const HouseSpec &house);
    void AddHouseGroup(const QString &ID, const QString &Namn = QString());
    // Skala null: stored as Null.
    void AddGroupMember(const QString &Group, int HouseNr, const QVariant &Skala);
    // Returns the crop's Recnum.
    int AddCrop(const CropSpec &crop);
    void AddWorkRow(const WorkRowSpec &row);
    // Returns the template's Recnum.
    int AddTemplate(const TemplateSpec &tmpl);
    // One template row with its first season interval (Frm1, Tom1, Vec1).
    void AddTemplateRow(int OdlRnum, const QString &HGrupp, const QString &IDK, int RadNr, int Frm1,
                        int Tom1, int Vec1 = 1);
    // Returns the batch's Recnum; its rows get the batch's group and crop.
    int AddBatch(const BatchSpec &batch);
    // Count batches of the crop HGrupp + IDK (added before), each with an
    // identifier of its own and no rows, placed after the batches already
    // added: one statement, so that a plan near the batch limit is built in
    // a moment.
    void AddBatchesBySql(const QString &HGrupp, const QString &IDK, int Count);
    void AddProduct(const QString &Kod, const QString &Namn = QString(), bool Vald = false);
    void AddPrice(const QString &ProduktKod, const QString &Period, double Pris1, double Pris2 = 0);
    void AddEAPris(const QString &Period, double Bransle);
    void AddProcPris(const QString &Period, double Godsel);

    // Any row: column names and values, bound as parameters. Returns the
    // new row's Recnum.
    int Insert(const QString &Table,
               std::initializer_list<std::pair<const char *, QVariant>> Values);
    int Insert(const QString &Table, const std::vector<std::pair<QString, QVariant>> &Values);

private:
    TempDir dir_;
    QString headerPath_;
    QString dbPath_;
    std::unique_ptr<TMastData> mast_;
    TMastData *previousMast_ = nullptr;
    QString previousPlanFile_;
    int houses_ = 0;
    int crops_ = 0;
    int batches_ = 0;
};

// Leaves the plan whose header is HeaderPath as an earlier version of the
// program wrote it: the header file holds Header and its database notes no
// header (PRAGMA application_id and user_version 0).
void WriteHeaderOfEarlierVersion(const QString &HeaderPath, const GndType &Header);

} // namespace brumeo::test
