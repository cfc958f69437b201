#include "shell/planfiles.h"

#include "core/db/plandatacheck.h"
#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "economy/sales/salesimport.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/files/fileidentity.h"
#include "platform/files/sidefile.h"
#include "platform/files/wholefile.h"
#include "platform/files/writefailure.h"
#include "platform/text/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include <dlfcn.h>
#include <zip.h>

namespace brumeo {

namespace {

QString Text(const char *swedish, const char *english)
{
    return TextInLanguage(swedish, english);
}

// Objects of the database that no plan has and that could act on their
// own (triggers) or stand in for what a plan reads (views), named in one
// text; empty when there are none.
QString ForeignObjects(Connection &conn)
{
    QStringList named;
    Statement objects =
        conn.prepare(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN "
                                    "('trigger', 'view') ORDER BY type, name"));
    while (objects.step()) {
        const QString name = objects.columnText(1);
        named << (objects.columnText(0) == QLatin1String("trigger")
                      ? Text("triggern %1", "the trigger %1")
                      : Text("vyn %1", "the view %1"))
                     .arg(name);
    }
    return named.join(QStringLiteral(", "));
}

// The first table of the plan's layout whose name a view has taken.
QString ViewInPlaceOfTable(Connection &conn)
{
    Statement views =
        conn.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
    while (views.step()) {
        if (const TableLayout *table = FindTableLayout(views.columnText(0)))
            return QString::fromLatin1(table->Name);
    }
    return {};
}

} // namespace

QString PlanBaseName(const QString &chosen, int MaxName)
{
    QString base = chosen;
    if (base.endsWith(QLatin1String(".teu"), Qt::CaseInsensitive))
        base.chop(4);
    QString folder = FolderPart(base);
    QString name = NamePart(base);
    if (MaxName > 0)
        name = name.left(MaxName);
    return folder + name;
}

QString PlanDbPath(const QString &headerPath)
{
    const QString stem = headerPath.left(headerPath.size() - 4);
    const QString lower = stem + QStringLiteral(".mdb");
    const QString upper = stem + QStringLiteral(".MDB");
    if (!QFileInfo::exists(lower) && QFileInfo::exists(upper))
        return upper;
    return lower;
}

QString FolderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString NamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString PlanTemplatePath()
{
    const QDir dir(StartDir);
    const QString lower = dir.filePath(QStringLiteral("planmall.mdb"));
    const QString upper = dir.filePath(QStringLiteral("planmall.MDB"));
    if (!QFileInfo::exists(lower) && QFileInfo::exists(upper))
        return upper;
    return lower;
}

QString TemplateRefusal(const QStringList &Files)
{
    const QString installed = PlanTemplatePath();
    for (const QString &file : Files)
        if (SameFile(file, installed))
            return Text("%1 är programmets mall för nya planer och kan inte användas som plan.",
                        "%1 is the program's template for new plans and cannot be used as a plan.")
                .arg(file);
    return {};
}

const QStringList &RequiredPlanTables()
{
    static const QStringList tables = {
        QStringLiteral("TidAxel"),   QStringLiteral("Hus"),       QStringLiteral("HusGrupp"),
        QStringLiteral("Klt"),       QStringLiteral("Omg"),       QStringLiteral("Odl"),
        QStringLiteral("Pris"),      QStringLiteral("Produkter"), QStringLiteral("EAPris"),
        QStringLiteral("Kontoplan"), QStringLiteral("LikvBud"),   QStringLiteral("Utskrifter"),
    };
    return tables;
}

QString CheckPlanDatabase(const QString &dbPath, QStringList *upgradable, bool *oldPeriodTexts)
{
    if (oldPeriodTexts)
        *oldPeriodTexts = false;
    const QFileInfo info(dbPath);
    if (!info.isFile())
        return Text("%1 är ingen fil.", "%1 is not a file.").arg(dbPath);
    QStringList missing;
    QString unusable;
    try {
        Connection conn;
        conn.open(dbPath);
        conn.queryValue(QStringLiteral("PRAGMA query_only = 1"));
        const QString view = ViewInPlaceOfTable(conn);
        if (!view.isEmpty())
            return Text("Plandatabasen %1 öppnas inte: där tabellen %2 ska stå finns en vy.",
                        "The plan database %1 is not opened: a view stands where the table %2 "
                        "should be.")
                .arg(dbPath, view);
        QStringList tables;
        for (const QString &table : RequiredPlanTables()) {
            if (!conn.tableExists(table))
                tables << table;
        }
        if (!tables.isEmpty())
            return Text("%1 är ingen plandatabas: tabellerna %2 saknas.",
                        "%1 is not a plan database: the tables %2 are missing.")
                .arg(dbPath, tables.join(QStringLiteral(", ")));
        missing = MissingPlanSchema(conn);
        const QString foreign = ForeignObjects(conn);
        if (!foreign.isEmpty())
            return Text("Plandatabasen %1 innehåller %2, som ingen plan har, och öppnas inte.",
                        "The plan database %1 holds %2, which no plan has, and is not opened.")
                .arg(dbPath, foreign);
        unusable = UnusablePlanRows(conn, oldPeriodTexts, &missing);
    } catch (const DbError &error) {
        // A plan another program holds locked is a plan all the same.
        if (error.locked())
            return error.message();
        return Text("%1 är ingen plandatabas (%2).", "%1 is not a plan database (%2).")
            .arg(dbPath, error.message());
    }
    QStringList added;
    QStringList lacking;
    for (const QString &part : missing)
        (UpgradeAddsToPlan(part) ? added : lacking) << part;
    if (!lacking.isEmpty())
        return Text("Plandatabasen %1 saknar %2 och kan inte öppnas.",
                    "The plan database %1 lacks %2 and cannot be opened.")
            .arg(dbPath, lacking.join(QStringLiteral(", ")));
    if (!unusable.isEmpty()) {
        // Nothing reads or writes a value the program cannot use.
        unusable[0] = unusable[0].toLower();
        return Text("Plandatabasen %1 öppnas inte: %2.", "The plan database %1 is not opened: %2.")
            .arg(dbPath, unusable);
    }
    if (upgradable)
        *upgradable = added;
    return {};
}

void SettleKilledWritesBesidePlan(const QString &HeaderPath, const QString &DbPath)
{
    SettleKilledPlanWrites(HeaderPath, DbPath);
    // The folder the sales import writes into unless told otherwise.
    const QDir folder = QFileInfo(HeaderPath).absoluteDir();
    for (const QString &name : SalesImportFileNames())
        RemoveStaleSideFiles(folder.filePath(name));
}

namespace {

// Copies the file Source into Side whole.
QString CopyInto(const QString &Source, SideFile &Side)
{
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(Source, source.errorString());
    const qint64 size = source.size();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return QStringLiteral("%1: %2").arg(Source, source.errorString());
        const QString error = Side.Write(chunk.constData(), chunk.size());
        if (!error.isEmpty())
            return error;
    }
    return Side.Finish(size);
}

// Empty when the copied database at Path passes the database's integrity
// check; it then notes the header Header.
QString PrepareCopiedDatabase(const QString &Path, const QString &Target, const QByteArray &Header)
{
    try {
        Connection conn;
        conn.open(Path);
        const QString result = conn.queryValue(QStringLiteral("PRAGMA quick_check")).toString();
        if (result == QLatin1String("ok")) {
            NoteHeaderOfDatabase(conn, Header);
            return {};
        }
    } catch (const DbError &) {}
    return Text("%1: kopian av databasen är skadad.", "%1: the copy of the database is damaged.")
        .arg(Target);
}

} // namespace

NewPlanFiles::NewPlanFiles(const QString &SourceDb, const QByteArray &Header, const QString &Base)
    : base_(Base), newDatabase_(Base + QStringLiteral(".mdb")),
      newHeader_(Base + QStringLiteral(".teu"))
{
    reason_ = TemplateRefusal({Base + QStringLiteral(".mdb"), Base + QStringLiteral(".teu")});
    if (reason_.isEmpty())
        reason_ = newDatabase_.Create();
    if (reason_.isEmpty())
        reason_ = CopyInto(SourceDb, newDatabase_);
    if (reason_.isEmpty())
        reason_ =
            PrepareCopiedDatabase(newDatabase_.Path(), base_ + QStringLiteral(".mdb"), Header);
    if (reason_.isEmpty())
        reason_ = newHeader_.Create();
    if (reason_.isEmpty())
        reason_ = newHeader_.Write(Header.constData(), Header.size());
    if (reason_.isEmpty())
        reason_ = newHeader_.Finish(Header.size());
}

QString NewPlanFiles::Replace()
{
    if (!reason_.isEmpty())
        return reason_;
    const QString database = base_ + QStringLiteral(".mdb");
    // The old database is kept until the header is in place too, so that a
    // failed rename of the header can put it back.
    const bool hadDatabase = QFileInfo::exists(database);
    KeptPlanFiles old({database});
    if (!old.Reason().isEmpty())
        return old.Reason();
    QString error = newDatabase_.Replace();
    if (error.isEmpty()) {
        error = newHeader_.Replace();
        if (!error.isEmpty() && !hadDatabase)
            QFile::remove(WrittenFile(database));
        else if (!error.isEmpty())
            old.Restore();
    }
    return error;
}

QString ReplacePlanFiles(const QString &SourceDb, const QByteArray &Header, const QString &Base)
{
    NewPlanFiles files(SourceDb, Header, Base);
    return files.Replace();
}

KeptPlanFiles::KeptPlanFiles(const QStringList &Files)
{
    for (const QString &file : Files) {
        const QString path = WrittenFile(file);
        // Second names left by a program killed while it replaced this file
        // hold a whole old plan each.
        RemoveStaleSideFiles(path);
        if (!QFileInfo::exists(path))
            continue;
        QString keptAs;
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            keptAs = NewSideName(path);
            linked =
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(keptAs).constData())
                == 0;
            if (!linked && errno != EEXIST)
                break;
        }
        if (!linked) {
            // A file system without hard links: a copy of the file.
            SideFile copy(keptAs);
            QString error = copy.Create();
            if (error.isEmpty())
                error = CopyInto(path, copy);
            if (error.isEmpty())
                error = copy.Replace();
            if (!error.isEmpty()) {
                reason_ = error;
                return;
            }
        }
        kept_.push_back({path, keptAs});
    }
}

KeptPlanFiles::~KeptPlanFiles()
{
    for (const Kept &k : kept_)
        QFile::remove(k.keptAs);
}

QString KeptPlanFiles::Restore()
{
    QString error;
    for (const Kept &k : kept_) {
        if (::rename(QFile::encodeName(k.keptAs).constData(), QFile::encodeName(k.path).constData())
            != 0)
            error = WriteFailure(k.path, errno);
    }
    kept_.clear();
    return error;
}

namespace {

// The functions of libzip that a backup uses. The library is loaded for the
// backup and unloaded after it, not linked: it brings a large cryptography
// library with it, which every start of the program would load and relocate
// for nothing.
class ZipLibrary {
public:
    ZipLibrary() : handle_(dlopen(BRUMEO_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_) {
            error_ = LoaderError();
            return;
        }
        const bool found =
            Find(openFromSource, "zip_open_from_source") && Find(close, "zip_close")
            && Find(discard, "zip_discard") && Find(fileAdd, "zip_file_add")
            && Find(sourceFile, "zip_source_file")
            && Find(sourceBufferCreate, "zip_source_buffer_create")
            && Find(sourceKeep, "zip_source_keep") && Find(sourceOpen, "zip_source_open")
            && Find(sourceRead, "zip_source_read") && Find(sourceClose, "zip_source_close")
            && Find(sourceError, "zip_source_error") && Find(sourceFree, "zip_source_free")
            && Find(getError, "zip_get_error") && Find(errorInit, "zip_error_init")
            && Find(errorStrerror, "zip_error_strerror") && Find(errorFini, "zip_error_fini");
        if (!found)
            error_ = LoaderError();
    }
    ~ZipLibrary()
    {
        if (handle_)
            dlclose(handle_);
    }
    ZipLibrary(const ZipLibrary &) = delete;
    ZipLibrary &operator=(const ZipLibrary &) = delete;

    // Empty when every function was found, else why not.
    const QString &Error() const { return error_; }

    QString ErrorText(zip_error_t *error) const
    {
        return QString::fromLocal8Bit(errorStrerror(error));
    }

    decltype(&zip_open_from_source) openFromSource = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_source_file) sourceFile = nullptr;
    decltype(&zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&zip_source_keep) sourceKeep = nullptr;
    decltype(&zip_source_open) sourceOpen = nullptr;
    decltype(&zip_source_read) sourceRead = nullptr;
    decltype(&zip_source_close) sourceClose = nullptr;
    decltype(&zip_source_error) sourceError = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_get_error) getError = nullptr;
    decltype(&zip_error_init) errorInit = nullptr;
    decltype(&zip_error_strerror) errorStrerror = nullptr;
    decltype(&zip_error_fini) errorFini = nullptr;

private:
    // The loader's reason; never empty, so that a failure is never taken
    // for success.
    static QString LoaderError()
    {
        const char *reason = dlerror();
        return reason ? QString::fromLocal8Bit(reason) : QStringLiteral(BRUMEO_LIBZIP_SONAME);
    }

    template <class Function> bool Find(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(dlsym(handle_, name));
        return function != nullptr;
    }

    void *handle_;
    QString error_;
};

} // namespace

QString WriteZipArchive(const QString &zipPath, const QStringList &files)
{
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            return Text("%1: filen finns inte.", "%1: the file does not exist.").arg(file);
    }
    const ZipLibrary zip;
    if (!zip.Error().isEmpty())
        return Text("%1: ZIP-biblioteket kan inte läsas in (%2).",
                    "%1: the ZIP library cannot be loaded (%2).")
            .arg(zipPath, zip.Error());
    // The library makes the archive in memory; it is then written whole
    // through the program's one writer, so that an older archive is
    // replaced only by a complete one and a full disk is told as such.
    zip_error_t error;
    zip.errorInit(&error);
    zip_source_t *buffer = zip.sourceBufferCreate(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip.openFromSource(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        const QString text = QStringLiteral("%1: %2").arg(zipPath, zip.ErrorText(&error));
        zip.errorFini(&error);
        if (buffer)
            zip.sourceFree(buffer);
        return text;
    }
    zip.errorFini(&error);
    // The buffer outlives the archive's close, which fills it.
    zip.sourceKeep(buffer);
    const std::unique_ptr<zip_source_t, std::function<void(zip_source_t *)>> kept(
        buffer, [&zip](zip_source_t *source) { zip.sourceFree(source); });
    const auto failed = [&](const QString &what, zip_error_t *why) {
        return QStringLiteral("%1: %2").arg(what, zip.ErrorText(why));
    };
    for (const QString &file : files) {
        const QByteArray path = QFile::encodeName(file);
        zip_source_t *source = zip.sourceFile(archive, path.constData(), 0, -1);
        const QByteArray entry = NamePart(file).toUtf8();
        if (!source
            || zip.fileAdd(archive, entry.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                   < 0) {
            const QString text = failed(file, zip.getError(archive));
            if (source)
                zip.sourceFree(source);
            zip.discard(archive);
            return text;
        }
    }
    if (zip.close(archive) < 0) {
        const QString text = failed(zipPath, zip.getError(archive));
        zip.discard(archive);
        return text;
    }
    if (zip.sourceOpen(buffer) < 0)
        return failed(zipPath, zip.sourceError(buffer));
    WholeFile out(zipPath);
    zip_int64_t read = 0;
    if (out.open(QIODevice::WriteOnly)) {
        std::vector<char> chunk(1 << 16);
        while ((read = zip.sourceRead(buffer, chunk.data(), chunk.size())) > 0)
            if (out.write(chunk.data(), read) != read)
                break;
    }
    const QString text = read < 0 ? failed(zipPath, zip.sourceError(buffer)) : QString();
    zip.sourceClose(buffer);
    return text.isEmpty() ? out.Commit() : text;
}

QString RemovableMediaFolder()
{
    const QString user = qEnvironmentVariable("USER");
    QStringList candidates;
    if (!user.isEmpty())
        candidates << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    candidates << QStringLiteral("/media");
    for (const QString &folder : candidates) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

} // namespace brumeo
