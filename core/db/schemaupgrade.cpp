// Brings the database of a plan made by an earlier version to the current
// layout, step by step, and stamps the plan header with the current version.

#include "core/db/schemamodule.h"

#include "core/db/planschema.h"
#include "core/db/uniquekeycheck.h"
#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "platform/db/columntype.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

#include <cmath>
#include <map>
#include <numbers>

namespace brumeo {

void TDataModule2::CheckNyaTab()
{
    // Yes adds the search for missing tables and columns; No runs only UpgradeAlways.
    const NoticeAnswer answer =
        Notices().Ask("Ska aktuell plan kontrolleras så att nya tabeller och fält finns med?");
    // Cancel declines the upgrade: neither file is touched, and the caller
    // goes no further with the plan.
    if (answer == NoticeAnswer::Cancel)
        throw SilentAbort{};
    UpgradePlan(answer == NoticeAnswer::Yes);
}

void TDataModule2::UpgradePlan(bool check)
{
    // The lambda's database changes and the header change to Gnd take effect together; any throw
    // inside leaves both as they were.
    ChangeDatabaseAndHeader(conn_, [&] {
        if (check)
            UpgradeTablesAndColumns();
        // This runs after the optional steps because those may create tables it reads; with check
        // false, a plan without VeckoProd makes ColumnMissing throw here and the whole upgrade is
        // undone.
        UpgradeAlways();
        // A plan still short of its layout (or of a key index the upgrade
        // makes) is not stamped as current: the whole upgrade is undone and
        // the message names what is missing.
        QStringList missing = MissingPlanSchema(conn_);
        // Adds to the same list, so one message names both the missing layout parts and the
        // missing key indexes.
        KeyWithoutItsIndex(conn_, &missing);
        if (!missing.isEmpty())
            throw DbError(TextInLanguage("Planen kan inte uppdateras: %1 saknas.",
                                         "The plan cannot be brought up to date: %1 is missing.")
                              .arg(missing.join(", ")));
        // The version is stamped last, inside the change, so only a complete upgrade leaves the
        // plan marked current.
        Gnd.Version = QString(kPlanVersion);
    });
}

bool UpgradeAddsToPlan(const QString &item)
{
    // A table item matches on the part before the dot, so "Utfall.PlanPlant" counts even though
    // only the table is listed.
    static const QStringList tables = {"VeckoProd", "Utfall", "Dagbok", "Sprutbok", "Vattenbok"};
    static const QStringList columns = {"HusGrupp.LpLockTpkt",
                                        "HusGrupp.PlanTill",
                                        "HusGrupp.Kommentar",
                                        "HusGrupp.LpLockFrom",
                                        "UtvTidRad.Anm",
                                        "UtvTidRad.UtvTidUtfall",
                                        "UtvTidRad.PlanteringUtfall",
                                        "MaterialArt.InvDag",
                                        "MaterialArt.IngLager",
                                        "MaterialPris.InvMgd",
                                        "Omg.SimAntal",
                                        "Omg.NoSoldTotalt",
                                        "Omg.MarvoBrickor",
                                        "Omg.MarvoBriPlant",
                                        "Omg.MarvoBriLP",
                                        "Omg.MarvoBriMin",
                                        "Omg.MarvoBriMax",
                                        "Omg.UtvTid",
                                        "Omg.BkTid",
                                        "ArbRad.Kruka",
                                        "ArbRad.PlPerKruka",
                                        "Pris.SkordeArb",
                                        "Pris.SkordeArbR",
                                        "Pris.PassArb",
                                        "Pris.PassArbR",
                                        "Pris.StartArb",
                                        "Pris.StartArbR",
                                        "Pris.KrukArb",
                                        "Pris.KrukArbR",
                                        "Pris.GlesArb",
                                        "Pris.GlesArbR",
                                        "Pris.ToppArb",
                                        "Pris.ToppArbR",
                                        "Pris.AnnatArb",
                                        "Pris.AnnatArbR",
                                        "Pris.KastAntal",
                                        "Pris.KastPlats",
                                        "Pris.KastOrsak",
                                        "Pris.KastKommentar",
                                        "Hus.RannAnt",
                                        "Hus.BrickorIBK",
                                        "Hus.Resint1",
                                        "Hus.ResR1",
                                        "Hus.ResBool",
                                        "Hus.Kommentar",
                                        "Hus.GyBy",
                                        "Klt.HusID",
                                        "Klt.Lista",
                                        "Produkter.VeckoAktuell",
                                        "Produkter.PeriodAktuell",
                                        "TidAxel.MedelMax",
                                        "TidAxel.MedelMin",
                                        "TidAxel.SolkWh"};
    // The key indexes the upgrade makes (UpgradeTablesAndColumns and
    // UpgradeAlways).
    static const QStringList indexes = {"Index1_Omg", "Index1_UtvTidRad"};
    // Worked cases: "omg.simantal" matches the column list, since case is ignored; "Omg" alone
    // matches none of the three lists and gives false; "Index1_Omg" matches the indexes.
    return tables.contains(item.section('.', 0, 0), Qt::CaseInsensitive)
           || columns.contains(item, Qt::CaseInsensitive)
           || indexes.contains(item, Qt::CaseInsensitive);
}

// Steps that the user may skip: missing columns and tables of older layouts.
void TDataModule2::UpgradeTablesAndColumns()
{
    // Each column is checked on its own, so a plan that already has some of them gets only the
    // rest.
    if (ColumnMissing("HusGrupp", "LpLockTpkt"))
        AddColumn("HusGrupp", "LpLockTpkt", "TEXT(8)");
    if (ColumnMissing("HusGrupp", "PlanTill"))
        AddColumn("HusGrupp", "PlanTill", "TEXT(8)");
    if (ColumnMissing("HusGrupp", "Kommentar"))
        AddColumn("HusGrupp", "Kommentar", "TEXT");
    if (ColumnMissing("HusGrupp", "LpLockFrom"))
        AddColumn("HusGrupp", "LpLockFrom", "TEXT(8)");
    // The week column's width is a declaration only here; nothing to change.
    if (ColumnMissing("UtvTidRad", "Anm"))
        AddColumn("UtvTidRad", "Anm", "CHAR (40)");
    try {
        // The drop fails when the index does not exist; that DbError is ignored, so the index is
        // always rebuilt over the three key columns.
        conn_.execute("DROP INDEX Index1_UtvTidRad");
    } catch (const DbError &) {}
    conn_.execute("CREATE UNIQUE INDEX Index1_UtvTidRad ON UtvTidRad (HGrupp,IDK,TmSTPkt)");
    // The row number stays: the development-time routines write it.
    if (ColumnMissing("UtvTidRad", "UtvTidUtfall"))
        AddColumns("UtvTidRad", {"UtvTidUtfall", "PlanteringUtfall"}, "INTEGER");
    if (!conn_.tableExists("VeckoProd"))
        CreateTableVeckoProd();
    if (!conn_.tableExists("Utfall"))
        CreateTableUtfall(true);
    if (ColumnMissing("Utfall", "PlanPlant"))
        AddColumns("Utfall", {"PlanPlant", "PlanSlutOdl", "PlanSalj"}, "FLOAT");
    // The || means ColumnMissing runs only when Dagbok exists, which avoids its throw on a missing
    // table; the three journal tables are rebuilt together, and DropCreate drops any existing rows
    // with them.
    if (!conn_.tableExists("Dagbok") || ColumnMissing("Dagbok", "TPkt")) {
        CreateTableDagbok();
        CreateTableSprutbok();
        CreateTableVattenbok();
    }
    if (ColumnMissing("MaterialArt", "InvDag")) {
        AddColumn("MaterialArt", "InvDag", "CHAR (8)");
        AddColumn("MaterialArt", "IngLager", "FLOAT");
    }
    if (ColumnMissing("MaterialPris", "InvMgd"))
        AddColumn("MaterialPris", "InvMgd", "FLOAT");
    if (ColumnMissing("Omg", "SimAntal")) {
        // ResR2 is dropped, if it is there, only in the same step that adds SimAntal.
        DropColumn("Omg", "ResR2");
        AddColumn("Omg", "SimAntal", "FLOAT");
    }
    if (ColumnMissing("Omg", "NoSoldTotalt"))
        AddColumn("Omg", "NoSoldTotalt", "FLOAT");
    if (ColumnMissing("Omg", "MarvoBrickor"))
        AddColumns("Omg",
                   {"MarvoBrickor", "MarvoBriPlant", "MarvoBriLP", "MarvoBriMin", "MarvoBriMax"},
                   "INTEGER");
    if (ColumnMissing("ArbRad", "Kruka")) {
        AddColumn("ArbRad", "Kruka", "CHAR (4)");
        AddColumn("ArbRad", "PlPerKruka", "INTEGER");
    }
}

// Steps that run on every upgrade.
void TDataModule2::UpgradeAlways()
{
    // The batch relation of the batch rows needs the primary index of the
    // batches; the relation itself is part of the batch-row table.
    conn_.execute("CREATE UNIQUE INDEX IF NOT EXISTS Index1_Omg ON Omg (HGrupp,IDK,Recnum)");
    // The existence check is needed because DropColumn throws on a missing table.
    for (const char *table : {"Omg", "Odl"})
        if (conn_.tableExists(table))
            DropColumn(table, "Sista");
    if (ColumnMissing("Pris", "SkordeArb"))
        AddColumns("Pris",
                   {"SkordeArb", "SkordeArbR", "PassArb", "PassArbR", "StartArb", "StartArbR",
                    "KrukArb", "KrukArbR", "GlesArb", "GlesArbR", "ToppArb", "ToppArbR", "AnnatArb",
                    "AnnatArbR"},
                   "FLOAT");
    if (ColumnMissing("Pris", "KastAntal")) {
        AddColumn("Pris", "KastAntal", "INTEGER");
        AddColumn("Pris", "KastPlats", "CHAR (8)");
        AddColumn("Pris", "KastOrsak", "CHAR (40)");
        AddColumn("Pris", "KastKommentar", "TEXT");
    }
    if (ColumnMissing("Hus", "RannAnt")) {
        AddColumns("Hus", {"RannAnt", "BrickorIBK", "Resint1"}, "INTEGER");
        AddColumn("Hus", "ResR1", "FLOAT");
        AddColumn("Hus", "ResBool", "BIT");
        AddColumn("Hus", "Kommentar", "TEXT");
    }
    if (ColumnMissing("Klt", "HusID"))
        AddColumn("Klt", "HusID", "CHAR (3)");
    // New columns always go at the end, so moving Kommentar behind Anm means saving its texts,
    // dropping it, adding Anm, adding it again and writing the texts back by Recnum.
    if (ColumnMissing("VeckoProd", "Anm")) {
        // The comment column moves behind the new ones; its texts are kept.
        const auto comments = SaveColumn("VeckoProd", "Kommentar");
        DropColumn("VeckoProd", "Kommentar");
        AddColumn("VeckoProd", "Anm", "CHAR (30)");
        AddColumn("VeckoProd", "Kommentar", "TEXT");
        RestoreColumn("VeckoProd", "Kommentar", comments);
    }
    // The same move again, now putting Anm and Kommentar behind three new columns; a plan lacking
    // Anm passes through both blocks and saves and restores Kommentar twice.
    if (ColumnMissing("VeckoProd", "BanProd")) {
        const auto comments = SaveColumn("VeckoProd", "Kommentar");
        const auto notes = SaveColumn("VeckoProd", "Anm");
        DropColumn("VeckoProd", "Kommentar");
        DropColumn("VeckoProd", "Anm");
        AddColumn("VeckoProd", "EgenProg", "FLOAT");
        AddColumn("VeckoProd", "BanProd", "FLOAT");
        AddColumn("VeckoProd", "Banor", "INTEGER");
        AddColumn("VeckoProd", "Anm", "CHAR (30)");
        AddColumn("VeckoProd", "Kommentar", "TEXT");
        RestoreColumn("VeckoProd", "Anm", notes);
        RestoreColumn("VeckoProd", "Kommentar", comments);
    }
    if (ColumnMissing("Klt", "Lista"))
        AddColumn("Klt", "Lista", "CHAR (8)");
    if (ColumnMissing("Omg", "UtvTid"))
        AddColumns("Omg", {"UtvTid", "BkTid"}, "INTEGER");
    if (ColumnMissing("Produkter", "VeckoAktuell"))
        AddColumns("Produkter", {"VeckoAktuell", "PeriodAktuell"}, "BIT");
    // Only a Verkningsgrad of 0 is replaced with 100; any other value is kept.
    if (Gnd.Verkningsgrad == 0)
        Gnd.Verkningsgrad = 100;
    // CalcGyBy and FixaDagTemp run only in the upgrade that adds GyBy, so later upgrades neither
    // recompute houses nor rewrite day temperatures.
    if (ColumnMissing("Hus", "GyBy")) {
        AddColumn("Hus", "GyBy", "FLOAT");
        CalcGyBy();
        FixaDagTemp();
    }
    if (ColumnMissing("TidAxel", "SolkWh")) {
        AddColumns("TidAxel", {"MedelMax", "MedelMin", "SolkWh"}, "REAL");
        // The climate columns are new: the user picks the climate file that fills
        // them. Cancel undoes the whole upgrade, which is offered again next time.
        if (ChooseClimateFile && !ChooseClimateFile())
            throw SilentAbort{};
    }
}

std::map<qint64, QVariant> TDataModule2::SaveColumn(const QString &table, const QString &column)
{
    std::map<qint64, QVariant> values;
    // A missing column gives an empty map, for which RestoreColumn writes nothing.
    if (ColumnMissing(table, column))
        return values;
    Statement st = conn_.prepare(QString("SELECT Recnum, %1 FROM %2").arg(column, table));
    while (st.step())
        values[st.columnInt(0)] = st.columnValue(1);
    return values;
}

void TDataModule2::RestoreColumn(const QString &table, const QString &column,
                                 const std::map<qint64, QVariant> &values)
{
    // Table and column are placed into the SQL text, and only the value and Recnum are bound.
    const QString sql = QString("UPDATE %1 SET %2=? WHERE Recnum=?").arg(table, column);
    for (const auto &[recnum, value] : values)
        conn_.execute(sql, {value, recnum});
}

void TDataModule2::CalcGyBy()
{
    struct House {
        qint64 nr;
        double gyby;
        double k;
        // Set only when all the measures below were non-zero and a k-value was computed.
        bool hasK;
    };
    std::vector<House> houses;
    Statement st = conn_.prepare(
        "SELECT Nr, YtLgd, YtBredd, Takvinkel, StandSida, AntSkepp, Tm2Proc, FastProc, Tm1K, Tm2K, "
        "FastK, MedVind FROM Hus");
    // The rows are only collected here; the updates come after the SELECT has been stepped to its
    // end, so Hus is not changed while it is being read.
    while (st.step()) {
        const double L = st.columnDouble(1), W = st.columnDouble(2), A = st.columnDouble(3),
                     S = st.columnDouble(4);
        const qint64 N = st.columnInt(5);
        const double p2 = st.columnDouble(6), pF = st.columnDouble(7), k1 = st.columnDouble(8),
                     k2 = st.columnDouble(9), kF = st.columnDouble(10), v = st.columnDouble(11);
        House h{st.columnInt(0), 0.0, 0.0, false};
        // A house with a zero length, width, roof angle, side height or span count keeps gyby 0,
        // which is written as 1.4, and gets no k-value.
        if (L != 0 && W != 0 && A != 0 && S != 0 && N != 0) {
            const double a = A * std::numbers::pi / 180;
            const double slope = W / (2 * std::cos(a));
            const double M =
                2 * L * S + 2 * L * slope + 2 * (std::sin(a) * (slope / N) * (W / N) / 2 + W * S);
            h.gyby = L * W > 0 ? M / (L * W) : 0;
            // s1 and s2 split 100 percent between k1 and k2 by the Tm2Proc share; the sF shares
            // start at 0.
            double s1 = 100 - p2, s2 = p2, sF1 = 0, sF2 = 0, kF1 = 0, kF2 = 0;
            if (kF > 0.001) {
                // A covering with no k-value in front of the insulation gives 0.
                kF1 = k1 != 0 ? 1 / (1 / k1 + 1 / kF) : 0;
                kF2 = k2 != 0 ? 1 / (1 / k2 + 1 / kF) : 0;
            }
            if (pF > 0 && kF > 0.001) {
                // The FastProc share is taken from s1 first, and only the excess from s2; for
                // example, p2=30 and pF=80 give s1=0, sF1=70, sF2=10 and s2=20, which still sum to
                // 100.
                if (pF > s1) {
                    sF2 = pF - s1;
                    s2 = 100 - s1 - sF2;
                    sF1 = s1;
                    s1 = 0;
                } else {
                    sF1 = pF;
                    s1 -= pF;
                }
            }
            const double k = (s1 * k1 + s2 * k2 + sF1 * kF1 + sF2 * kF2) / 100;
            // The weighted mean is scaled by 1+0.088·(v−4): v=4 leaves k unchanged, and v=6 raises
            // it by 17.6 percent.
            h.k = k + 0.088 * k * (v - 4);
            h.hasK = true;
        }
        houses.push_back(h);
    }
    for (const House &h : houses) {
        // A gyby of 0 is written as 1.4; Nr selects the house.
        conn_.execute("UPDATE Hus SET GyBy=? WHERE Nr=?", {h.gyby != 0 ? h.gyby : 1.4, h.nr});
        // KVarde is replaced only by a computed value above 0; otherwise the stored value stays.
        if (h.hasK && h.k > 0)
            conn_.execute("UPDATE Hus SET KVarde=? WHERE Nr=?", {h.k, h.nr});
    }
    // These header values are set even when Hus has no rows.
    Gnd.MantelBotten = 1.4;
    Gnd.Korrigeringsfaktor = 1.0;
}

// Only rows whose DagTemp is NULL or 0 change; a night temperature of 0 or below gives a day
// temperature of 0, not NatTemp+2 (NatTemp 18 gives 20, NatTemp −1 gives 0), and a NULL NatTemp in
// those rows is stored as 0.
void TDataModule2::FixaDagTemp()
{
    // Rows without a day temperature get the night temperature plus two
    // degrees; an empty night temperature counts as 0.
    conn_.execute(
        "UPDATE ArbRad SET DagTemp = CASE WHEN IFNULL(NatTemp,0) > 0 THEN NatTemp + 2 ELSE 0 END, "
        "NatTemp = IFNULL(NatTemp,0) WHERE IFNULL(DagTemp,0) = 0");
}

} // namespace brumeo
