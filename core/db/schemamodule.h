#pragma once

#include "core/db/tabledefinition.h"
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

namespace brumeo {

// The schema data module: the table definitions of the plan database, the
// routines that create the tables, the seed rows of a new plan and the
// upgrade of older plans. It works on the plan's one connection.
class TDataModule2 {
public:
    explicit TDataModule2(Connection &conn);

    Connection &Conn() { return conn_; }

    // The current definition of a table, made by its CreateTable routine.
    // Throws when the routine has not run yet.
    const TSQLTable &Definition(const QString &table) const;

    // Drops the table when it is there (a failure reaches the caller),
    // creates it with its columns and foreign keys, and gives it the unique
    // primary index over IndexedField and its search indexes
    // (PlanSearchIndexes).
    void DropCreate(const TSQLTable &table, const QString &IndexedField);

    // Inserts one row through the definition's INSERT head; values are bound
    // in the order of the columns after Recnum. A text its column cannot
    // hold (platform/db/storedtext.h) throws DbError naming the column and
    // the text, nothing written.
    void InsertRow(const TSQLTable &table, const SqlParams &values);

    void CreateTableHus();
    void CreateTableHusGrupp();
    void CreateTableHusGHus();
    void CreateTableTidaxel();
    void CreateTableEAPris();
    void CreateTableProcPris();
    void CreateTableProdukter();
    void CreateTablePris(bool skapa);
    void CreateTableUtfall(bool skapa);
    void CreateTableVeckoProd();
    void CreateTableKlt(bool skapa);
    void CreateTableArbRad(bool skapa);
    void CreateTableBelysn(bool skapa);
    void CreateTableOdl(bool skapa);
    void CreateTableOdlRad(bool skapa);
    void CreateTableOmg(bool skapa);
    void CreateTableOmgRad(bool skapa);
    void CreateTableUtvTid(bool skapa);
    void CreateTableUtvTidRad(bool skapa);
    void CreateTableKpl();
    void CreateTableLikvBud();
    void CreateTableUtsk();
    void CreateTableMaterialGrupp();
    void CreateTableMaterialArt();
    void CreateTableMaterialSats();
    void CreateTableMaterialRad();
    void CreateTableMaterialPris();
    void CreateTableArbMom();
    void CreateTableDagbok();
    void CreateTableSprutbok();
    void CreateTableVattenbok();
    void CreateTableLogg();

    // Creates every table of the current layout, parents first, including the
    // columns that older plans only get through the upgrade. Used to make the
    // template database of new plans.
    void CreateAllTables();

    // Seed rows of a new plan, read from the installation files in folder.
    // Lines that cannot be read are skipped and reported in one message; the
    // rows that could be read are written. Return the number of rows written.
    // A file that cannot be read throws FileError naming it; nothing is written.
    int WriteKontoplan(const QString &folder);
    int WriteUtsk(const QString &folder);
    void WriteArbMom(bool engelskText);

    // Liquidity-budget rows: one per account and month of the budget period
    // (the plan header's budget start and end on the time axis) that has none
    // yet, with the payment month Kredit months later along the axis.
    // MakeBudLines returns false, writing nothing, when the budget period is
    // not on the axis.
    bool MakeBudLines(const QString &KontoNr, int Kredit);
    void MakeAllBudLines();

    // Single rows of the product tables for the product forms.
    void WritePrisRec(const QString &ProdKod, const QString &TidPkt, double P1, double P2,
                      double Mgd1, double Mgd2, double MinRes, double MaxRes);
    void WriteUtfallRec(const QString &ProdKod, const QString &TidPkt);

    // Upgrade of a plan made by an earlier version: asks whether to look for
    // missing tables and columns (Yes), to run only the steps every upgrade
    // runs (No) or to leave the plan as it is (Cancel: throws SilentAbort,
    // nothing is written), then upgrades.
    void CheckNyaTab();
    // The upgrade itself, with or without the search for missing tables and
    // columns: the database first, the header (stamped with the current
    // version) after it, all or nothing. A plan that still lacks part of the
    // current layout afterwards is refused with a DbError naming it; on an
    // error (or when the climate-file choice is cancelled) the database and
    // the header stay as they were.
    void UpgradePlan(bool check);
    // Shell-to-floor ratio and k-value of every house from its measures.
    void CalcGyBy();
    // Day temperature of work rows that have none.
    void FixaDagTemp();

    // The climate-file choice of the upgrade, filled in by the climate files'
    // dialog at start-up: fills the new climate columns of the time axis and
    // returns false when the user cancels.
    std::function<bool()> ChooseClimateFile;

private:
    TSQLTable &NewDefinition(const QString &table);
    void CreateFromLayout(const QString &table, bool skapa);
    void AddUpgradeColumns();

    bool ColumnMissing(const QString &table, const QString &column);
    void AddColumn(const QString &table, const QString &column, const QString &type);
    void AddColumns(const QString &table, const QStringList &columns, const QString &type);
    void DropColumn(const QString &table, const QString &column);
    std::map<qint64, QVariant> SaveColumn(const QString &table, const QString &column);
    void RestoreColumn(const QString &table, const QString &column,
                       const std::map<qint64, QVariant> &values);
    void UpgradeTablesAndColumns();
    void UpgradeAlways();

    Connection &conn_;
    std::map<QString, std::unique_ptr<TSQLTable>> definitions_;
};

// Whether the upgrade adds a part of the layout that a plan lacks: "Table"
// or "Table.Column" as MissingPlanSchema names them, or a key's index by
// its name ("Index1_Omg") as KeyWithoutItsIndex names it.
bool UpgradeAddsToPlan(const QString &item);

// The one schema module of the program; set when a plan connection exists.
extern TDataModule2 *DataModule2;

} // namespace brumeo
