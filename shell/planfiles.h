#pragma once

// File work of the plan life cycle that needs no window: the names of a
// plan's two files, the check that a database is a plan database, the copy
// of a plan's files and the ZIP backup.

#include "platform/files/sidefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace brumeo {

// Longest name part of a new plan or a copy.
inline constexpr int kPlanNameLength = 20;

// The base name (folder and name, without extension) of a plan file chosen
// in a dialog: a ".teu" extension in either case is taken off, any other
// name is kept whole; the name part is cut to MaxName characters when
// MaxName > 0.
QString PlanBaseName(const QString &chosen, int MaxName = 0);

// The database of a plan header file: the header path with ".mdb" in place
// of its four-character extension. When only the upper-case ".MDB" exists,
// that one.
QString PlanDbPath(const QString &headerPath);

// The folder part of a path, up to and including its last "/".
QString FolderPart(const QString &path);
// The name part of a path after its last "/".
QString NamePart(const QString &path);

// The template every new plan is copied from: "planmall.mdb" in the
// program folder StartDir, under either case of its extension.
QString PlanTemplatePath();

// The program never writes its template, nor opens it as a plan: empty when
// none of Files (a plan's header and database) is the installed template,
// by whatever name it is reached (platform/files/fileidentity.h), else the
// refusal naming the first that is.
QString TemplateRefusal(const QStringList &Files);

// Tables every plan database has, whatever its version.
const QStringList &RequiredPlanTables();

// Empty when the file is an SQLite database holding every table and column
// of the current layout, or lacking only parts that the upgrade of an older
// plan adds (listed in upgradable when given); otherwise a message naming
// the file and what is wrong: a view where a table of the plan should be,
// what is missing, triggers and views (which no plan has), a stored value
// the program cannot use (core/db/storedvaluecheck.h), or a key that
// repeats or is kept by no unique index (core/db/uniquekeycheck.h; the
// indexes the upgrade makes are listed in upgradable), or a row that
// belongs to a row not there (core/db/foreignkeycheck.h). Period texts as
// earlier versions stored them are not refused but told in oldPeriodTexts
// when given: they are to be mended (core/db/periodtextmend.h) before
// anything reads them. Only reads.
QString CheckPlanDatabase(const QString &dbPath, QStringList *upgradable = nullptr,
                          bool *oldPeriodTexts = nullptr);

// What programs killed while they wrote this plan's files left beside them,
// settled before the plan is opened (SettleKilledPlanWrites), and the side
// files the sales import's reports left in the plan's folder removed.
void SettleKilledWritesBesidePlan(const QString &HeaderPath, const QString &DbPath);

// A plan's two files made whole under side names (platform/files/sidefile.h)
// beside the files of the plan Base (Base.mdb and Base.teu) they are to
// replace, so that a failure or a kill on the way leaves that plan as it
// was: the database a copy of SourceDb, checked (its integrity) and noting
// the header record Header, which the header file holds. Side files of
// these targets that a killed program left are removed first. Until
// Replace has put them in place they are removed with the object. Neither
// target may be the program's template (TemplateRefusal): then nothing is
// made and Reason() says so.
class NewPlanFiles {
public:
    NewPlanFiles(const QString &SourceDb, const QByteArray &Header, const QString &Base);
    NewPlanFiles(const NewPlanFiles &) = delete;
    NewPlanFiles &operator=(const NewPlanFiles &) = delete;

    // Empty when both files were made, else the reason (a full disk said
    // as such, with the path).
    const QString &Reason() const { return reason_; }
    // Their side names: the new plan may be completed there before it
    // replaces the old one, its database noting the header it ends with.
    const QString &Database() const { return newDatabase_.Path(); }
    const QString &Header() const { return newHeader_.Path(); }

    // Puts them in place by renames, the database first and the header
    // last: a program killed between the two leaves the new header beside
    // the old one, and the next open of the plan puts it in place (the new
    // database notes it). Empty on success; on failure the old plan is as
    // it was and the reason returned.
    QString Replace();

private:
    QString base_;
    SideFile newDatabase_;
    SideFile newHeader_;
    QString reason_;
};

// Makes the plan Base a copy of the database SourceDb with the header record
// Header, replacing a plan of that name (NewPlanFiles). On any failure the
// old plan is left as it was and nothing new stays behind. Empty on
// success, else the reason.
QString ReplacePlanFiles(const QString &SourceDb, const QByteArray &Header, const QString &Base);

// The files of a plan about to be replaced (the files their links end at),
// kept under side names (hard links, or copies where the file system has
// none) while the new plan takes their place. Restore puts them back; otherwise the side names go
// with the object. Side files of these files that a killed program left are removed first.
class KeptPlanFiles {
public:
    // Keeps those of Files that exist. Reason() is empty when each could be
    // kept.
    explicit KeptPlanFiles(const QStringList &Files);
    ~KeptPlanFiles();
    KeptPlanFiles(const KeptPlanFiles &) = delete;
    KeptPlanFiles &operator=(const KeptPlanFiles &) = delete;

    const QString &Reason() const { return reason_; }
    // Puts every kept file back under its own name; empty, or the reason.
    QString Restore();

private:
    struct Kept {
        QString path;
        QString keptAs;
    };
    std::vector<Kept> kept_;
    QString reason_;
};

// Writes a ZIP archive at zipPath holding the files under their own names,
// replacing an older archive only when the new one is complete (written
// under a side name; those a killed backup left are removed first). Empty
// on success, else the reason.
QString WriteZipArchive(const QString &zipPath, const QStringList &files);

// The folder a backup to removable media starts in: the system's
// removable-media folder when there is one, else empty.
QString RemovableMediaFolder();

} // namespace brumeo
