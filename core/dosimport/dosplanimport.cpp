#include "core/dosimport/dosplanimport.h"

#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/dosgnd.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrowfiles.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchwrites.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

// The tables the full import makes anew, in the order they are created:
// every parent before the tables that refer to it.
const QStringList &ImportedTables()
{
    static const QStringList tables = {
        "Hus",         "HusGrupp", "HusGHus",      "Produkter",     "Pris",        "Utfall",
        "Klt",         "Omg",      "OmgRad",       "UtvTid",        "UtvTidRad",   "ArbRad",
        "Belysn",      "Odl",      "OdlRad",       "EAPris",        "ProcPris",    "Kontoplan",
        "Utskrifter",  "LikvBud",  "MaterialSats", "MaterialGrupp", "MaterialArt", "MaterialPris",
        "MaterialRad", "ArbMom",   "Logg",         "Dagbok",        "Sprutbok",    "Vattenbok"};
    return tables;
}

void CreateImportedTables(TDataModule2 &Schema)
{
    Connection &conn = Schema.Conn();
    // The weekly figures of VeckoProd belong to the products about to be
    // replaced; the table itself stays. With it empty, nothing refers to a
    // row of the tables dropped below except rows of those tables, which go
    // first: children before their parents.
    if (conn.tableExists(QStringLiteral("VeckoProd")))
        conn.execute(QStringLiteral("DELETE FROM VeckoProd"));
    const QStringList &tables = ImportedTables();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        conn.execute(QStringLiteral("DROP TABLE IF EXISTS ") + *it);

    Schema.CreateTableHus();
    Schema.CreateTableHusGrupp();
    Schema.CreateTableHusGHus();
    Schema.CreateTableProdukter();
    Schema.CreateTablePris(true);
    Schema.CreateTableUtfall(true);
    Schema.CreateTableKlt(true);
    Schema.CreateTableOmg(true);
    Schema.CreateTableOmgRad(true);
    Schema.CreateTableUtvTid(true);
    Schema.CreateTableUtvTidRad(true);
    Schema.CreateTableArbRad(true);
    Schema.CreateTableBelysn(true);
    Schema.CreateTableOdl(true);
    Schema.CreateTableOdlRad(true);
    Schema.CreateTableEAPris();
    Schema.CreateTableProcPris();
    Schema.CreateTableKpl();
    Schema.CreateTableUtsk();
    Schema.CreateTableLikvBud();
    Schema.CreateTableMaterialSats();
    Schema.CreateTableMaterialGrupp();
    Schema.CreateTableMaterialArt();
    Schema.CreateTableMaterialPris();
    Schema.CreateTableMaterialRad();
    Schema.CreateTableArbMom();
    Schema.CreateTableLogg();
    Schema.CreateTableDagbok();
    Schema.CreateTableSprutbok();
    Schema.CreateTableVattenbok();
    // The header says the current version, so the plan is never offered the
    // upgrade: it gets the upgrade's columns now, as the template of new
    // plans has them.
    for (const AddedColumn &c : UpgradeAddedColumns())
        conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(QString::fromLatin1(c.Table), QString::fromLatin1(c.Name),
                              SqliteColumnType(QString::fromLatin1(c.Type))));
}

// The readers of the crop data, shared by both imports. The house rows of
// batches and templates name the plan's houses, and the batches' time
// points lie on the plan's time axis.
void ReadCropFiles(Connection &Conn, const DosFolder &Folder, QStringList &Skipped)
{
    WriteKlt(Conn, Folder);
    WriteOmg(Conn, Folder, Skipped);
    WriteOmgRad(Conn, Folder, Skipped);
    SetOmgUtv09(Conn);
    WriteOdl(Conn, Folder, Skipped);
    WriteArbRad(Conn, Folder);
}

// The batches the DOS plan brought must fit the plan's batch limit beside
// those of the open plan that stay (of the Held it had, the import
// replaced Freeing): otherwise the import reads nothing, naming how many
// do not fit. Run inside the import's transaction, before it commits.
void CheckDosBatchRoom(Connection &Conn, const DosFolder &Folder, const QString &Command, int Held,
                       int Freeing)
{
    const BatchRoom room{Held, Freeing, PlanBatchCount(Conn) - (Held - Freeing)};
    if (const QString text = BatchRoomText(Command, room); !text.isEmpty())
        throw DosFileError(Folder.Find(QStringLiteral("OmgF.TXT")), 0, text);
}

// The status line while an import runs: the file read from, cleared when
// the import ends, however it ends.
class ImportStatus {
public:
    explicit ImportStatus(const QString &GndPath)
    {
        Notices().SetStatus(TextInLanguage("Läser data från ", "Reading data from ") + GndPath);
    }
    ~ImportStatus() { Notices().SetStatus(QString()); }
    ImportStatus(const ImportStatus &) = delete;
    ImportStatus &operator=(const ImportStatus &) = delete;
};

} // namespace

QStringList ReadDosData(TDataModule2 &Schema, const QString &GndPath, const QString &InstallDir,
                        bool EnglishSteps)
{
    const DosFolder folder(GndPath);
    Connection &conn = Schema.Conn();
    QStringList skipped;
    const ImportStatus status(GndPath);
    const QString unitBefore = ComparisonUnit;
    const int held = PlanBatchCount(conn);
    try {
        ChangeDatabaseAndHeader(conn, [&] {
            Schema.CreateTableTidaxel();
            CreateImportedTables(Schema);
            Schema.WriteArbMom(EnglishSteps);
            Schema.WriteKontoplan(InstallDir);
            ConvGnd(conn, folder);
            Schema.WriteUtsk(InstallDir);
            WriteHusF(conn, folder);
            WriteTidF(conn, folder);
            ConvPris(conn, folder);
            ReadCropFiles(conn, folder, skipped);
            CheckDosBatchRoom(conn, folder,
                              TextInLanguage("Importera Dosplan", "Import old dos-plan"), held,
                              held);
            // The header written with the plan counts the batches read.
            FollowBatchCount(conn);
            WriteEAPris(conn, folder);
        });
    } catch (...) {
        ComparisonUnit = unitBefore; // the header is back as it was
        throw;
    }
    return skipped;
}

QStringList ReadDosKultData(Connection &Conn, const QString &GndPath)
{
    const DosFolder folder(GndPath);
    QStringList skipped;
    const ImportStatus status(GndPath);
    const int held = PlanBatchCount(Conn);
    Transaction transaction(Conn);
    ReadCropFiles(Conn, folder, skipped);
    CheckDosBatchRoom(Conn, folder,
                      TextInLanguage("Importera kulturdata från dos", "Import crop data from dos"),
                      held, 0);
    FollowBatchCount(Conn);
    transaction.commit();
    return skipped;
}

} // namespace brumeo
