#include "platform/db/dataset.h"

#include "platform/db/datasetuse.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"
#include "platform/memory/whenwaiting.h"
#include "platform/text/language.h"

#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory_resource>
#include <string>

namespace brumeo {

namespace detail {

// CellTextHead: the start of a longer memo (platform/db/memohead.h); the
// size of the whole in bytes stands in the 8 bytes before its text.
enum CellType : std::uint8_t { CellNull, CellInt, CellReal, CellText, CellBlob, CellTextHead };

// The value of one cell; what it holds is told by the row's type byte.
union CellValue {
    std::int64_t i;
    double d;
    struct {
        std::uint32_t off; // text and blob bytes in the row's buffer
        std::uint32_t len;
    } s;
};
static_assert(sizeof(CellValue) == 8);

// Access to one cell of a row: its type byte and its value.
struct Cell {
    std::uint8_t &type;
    CellValue &v;
    void clear()
    {
        type = CellNull;
        v.i = 0;
    }
};

// One stored row: values and type bytes kept apart (9 bytes a cell), with
// text and blob bytes in one buffer. Rows of a snapshot take their memory from
// the dataset's arena; edit buffers and posted rows use the ordinary heap.
struct Row {
    explicit Row(std::pmr::memory_resource *mr = std::pmr::get_default_resource())
        : vals(mr), types(mr), bytes(mr)
    {}
    std::pmr::vector<CellValue> vals;
    std::pmr::vector<std::uint8_t> types;
    std::pmr::string bytes;
    std::int64_t recnum = 0;
    std::uint64_t calcGeneration = 0; // of the calculated cells; 0: never
    // Only the columns read with every row are read yet (the dataset's
    // SetColumnsReadWithEveryRow); the others are read when first asked.
    bool partial = false;

    std::size_t size() const { return types.size(); }
    void resize(std::size_t n)
    {
        vals.resize(n, CellValue{0});
        types.resize(n, CellNull);
    }
    Cell cell(std::size_t i) const
    {
        auto *self = const_cast<Row *>(this);
        return Cell{self->types[i], self->vals[i]};
    }
    QString text(const Cell &c) const
    {
        return QString::fromUtf8(bytes.data() + c.v.s.off, static_cast<qsizetype>(c.v.s.len));
    }
    void setText(Cell c, const char *data, std::size_t len, std::uint8_t type)
    {
        c.type = type;
        c.v.s.off = static_cast<std::uint32_t>(bytes.size());
        c.v.s.len = static_cast<std::uint32_t>(len);
        bytes.append(data, len);
    }
    void setHead(Cell c, const char *data, std::size_t len, std::int64_t whole)
    {
        bytes.append(reinterpret_cast<const char *>(&whole), sizeof whole);
        setText(c, data, len, CellTextHead);
    }
    std::int64_t wholeOfHead(const Cell &c) const
    {
        std::int64_t whole = 0;
        std::memcpy(&whole, bytes.data() + c.v.s.off - sizeof whole, sizeof whole);
        return whole;
    }
    // A copy without the bytes left over by edits.
    RowPtr compacted() const
    {
        RowPtr r(new Row);
        r->vals.assign(vals.begin(), vals.end());
        r->types.assign(types.begin(), types.end());
        r->recnum = recnum;
        r->calcGeneration = calcGeneration;
        r->partial = partial;
        r->bytes.reserve(bytes.size());
        for (std::size_t i = 0; i < r->types.size(); ++i) {
            if (r->types[i] == CellText || r->types[i] == CellBlob) {
                CellValue &v = r->vals[i];
                const std::uint32_t off = static_cast<std::uint32_t>(r->bytes.size());
                r->bytes.append(bytes.data() + v.s.off, v.s.len);
                v.s.off = off;
            } else if (r->types[i] == CellTextHead) {
                CellValue &v = r->vals[i];
                const std::size_t prefix = sizeof(std::int64_t);
                const std::uint32_t off = static_cast<std::uint32_t>(r->bytes.size() + prefix);
                r->bytes.append(bytes.data() + v.s.off - prefix, prefix + v.s.len);
                v.s.off = off;
            }
        }
        return r;
    }
};

// Follows the master source of a detail dataset.
class MasterLink : public DataLink {
public:
    MasterLink(Dataset &detail, QString masterFields, QString detailFields)
        : detail_(detail), masterFields(std::move(masterFields)),
          detailFields(std::move(detailFields))
    {}
    void ActiveChanged() override { detail_.masterChanged(true); }
    void DataSetChanged() override { detail_.masterChanged(false); }
    void DataSetScrolled() override { detail_.masterChanged(false); }
    void RecordChanged(Field *field) override
    {
        if (!field || masterFieldList().contains(field->FieldName(), Qt::CaseInsensitive))
            detail_.masterChanged(false);
    }
    // A master row stored with another key than it had when its edit began
    // (a product renamed: its price rows follow the new code through the
    // database) has its details read again: a detail that holds one master
    // row's rows read them for the new key while the edit was pending,
    // before the rows were stored under it.
    void EditingChanged() override
    {
        const Dataset *master = DataSet();
        if (!master)
            return;
        if (master->Editing()) {
            keyAtEdit_.clear();
            keyAtEditValid_ = detail_.masterKey(keyAtEdit_);
            return;
        }
        std::vector<QVariant> now;
        const bool valid = detail_.masterKey(now);
        const bool wasValid = std::exchange(keyAtEditValid_, false);
        if (master->State() != DatasetState::Browse || !detail_.readsMasterRowsOnly_
            || !detail_.Active() || detail_.Editing())
            return;
        if (valid && wasValid && now.size() == keyAtEdit_.size()
            && std::equal(now.begin(), now.end(), keyAtEdit_.begin(),
                          [](const QVariant &a, const QVariant &b) { return a == b; }))
            return;
        detail_.masterChanged(true);
    }
    QStringList masterFieldList() const
    {
        return masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

    Dataset &detail_;
    QString masterFields;
    QString detailFields;

private:
    std::vector<QVariant> keyAtEdit_;
    bool keyAtEditValid_ = false;
};

void RowDeleter::operator()(Row *row) const
{
    // The containers of an arena row give nothing back to the arena.
    if (!inArena)
        delete row;
}

// Memory of the snapshots: rows are carved from 2 MiB chunks (after a small
// first block, below); a closed or re-read dataset hands its chunks back to a
// pool that keeps up to 64 MiB for the next snapshot of the same command
// (until the program next waits for the user; snapshots closed at that wait
// give theirs back with them). Fresh memory costs far
// more on first touch than reused memory, and datasets are re-read all the
// time. A chunk is aligned to its size and offered to the system as one large
// page where it can, so that its first touch costs one fault instead of one
// per small page.
constexpr std::size_t kChunkSize = std::size_t(2) << 20;
constexpr std::size_t kPoolChunks = 32;

class ChunkPool {
public:
    void *take()
    {
        if (!free_.empty()) {
            void *p = free_.back();
            free_.pop_back();
            return p;
        }
        void *p = std::aligned_alloc(kChunkSize, kChunkSize);
        if (!p)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(p, kChunkSize, MADV_HUGEPAGE);
#endif
        return p;
    }
    void give(void *p)
    {
        if (free_.size() < kPoolChunks) {
            free_.push_back(p);
            // Kept for the snapshots of the command that runs: they go back
            // to the system once the user is waited for.
            WhenWaiting(this, [this] { release(); });
        } else {
            std::free(p);
        }
    }
    void release()
    {
        for (void *p : free_)
            std::free(p);
        free_.clear();
    }

private:
    std::vector<void *> free_;
};

// Never destroyed: datasets owned by global objects may give their chunks
// back during the program's exit, after function statics are gone.
ChunkPool &chunkPool()
{
    static ChunkPool *pool = new ChunkPool;
    return *pool;
}

// Bump allocator over pooled chunks; memory goes back only as a whole.
class RowArena : public std::pmr::memory_resource {
public:
    RowArena() = default;
    RowArena(const RowArena &) = delete;
    RowArena &operator=(const RowArena &) = delete;
    ~RowArena() override
    {
        for (void *p : blocks_)
            std::free(p);
        for (void *p : chunks_)
            chunkPool().give(p);
        for (void *p : large_)
            std::free(p);
    }

protected:
    // Most datasets hold a few rows: the first memory is blocks of the
    // ordinary heap, each twice the one before (64 KB to 1 MB), so that a
    // snapshot of less than 2 MB holds only the pages it fills (a chunk
    // backed by a huge page is resident whole); only a snapshot that
    // outgrows them takes chunks.
    static constexpr std::size_t kFirstSize = std::size_t(64) << 10;

    void *do_allocate(std::size_t bytes, std::size_t align) override
    {
        if (bytes > kChunkSize / 4) {
            void *p = std::malloc(bytes);
            if (!p)
                throw std::bad_alloc();
            large_.push_back(p);
            return p;
        }
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (!current_ || at + bytes > capacity_) {
            if (nextBlock_ < kChunkSize && bytes <= nextBlock_) {
                void *block = std::malloc(nextBlock_);
                if (!block)
                    throw std::bad_alloc();
                blocks_.push_back(block);
                current_ = block;
                capacity_ = nextBlock_;
                nextBlock_ *= 2;
            } else {
                chunks_.push_back(chunkPool().take());
                current_ = chunks_.back();
                capacity_ = kChunkSize;
            }
            at = 0;
        }
        used_ = at + bytes;
        return static_cast<char *>(current_) + at;
    }
    void do_deallocate(void *, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override
    {
        return this == &other;
    }

private:
    std::vector<void *> blocks_; // of the ordinary heap
    std::size_t nextBlock_ = kFirstSize;
    std::vector<void *> chunks_;
    std::vector<void *> large_;
    void *current_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

} // namespace detail

using detail::Cell;
using detail::Row;

namespace {

// Calculated cells are valid for one generation of content. Any change of
// order or content in any dataset starts a new one: a calculation may read
// other rows and other datasets, and which it reads is not known here.
std::uint64_t contentGeneration = 1;

void contentChanged()
{
    ++contentGeneration;
}

QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList splitNames(const QString &names)
{
    QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &n : list)
        n = n.trimmed();
    list.removeAll(QString());
    return list;
}

// Restores a value when the scope ends, also on exceptions.
template <class T> class Restore {
public:
    Restore(T &ref, T value) : ref_(ref), saved_(ref) { ref_ = value; }
    ~Restore() { ref_ = saved_; }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    T &ref_;
    T saved_;
};

bool isNullVariant(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isNumberVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Without the blank padding of fixed-width texts.
QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

// Orders two values: nulls first, numbers by value, texts trimmed and without
// regard to case.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = isNullVariant(a), bn = isNullVariant(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumberVariant(a) && isNumberVariant(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString().trimmed(), b.toString().trimmed(), Qt::CaseInsensitive);
}

// Key text of a value: a null, a number in the 17-digit general form, a
// text trimmed and in lower case.
QString lookupKeyPart(const QVariant &v)
{
    if (isNullVariant(v))
        return QStringLiteral("\x01");
    if (isNumberVariant(v))
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString().trimmed().toLower();
}

// The search indexes key a row by a hash of the key text of its values
// (lookupKeyPart). Values that the search finds equal have equal key texts, so a
// row the search would find is never missing from its key; two keys that
// share a hash only cost the search a scan.
class KeyHash {
public:
    void Add(char16_t c)
    {
        h_ ^= c;
        h_ *= 1099511628211ULL; // FNV-1a
    }
    void Add(const QString &text)
    {
        for (QChar c : text)
            Add(c.unicode());
    }
    // The key text of v (lookupKeyPart), made only where it cannot be
    // hashed as it stands: integers hash their digits, ASCII texts their
    // lower-case letters.
    void AddValue(const QVariant &v)
    {
        if (isNullVariant(v)) {
            Add(u'\x01');
        } else if (isNumberVariant(v)) {
            const double d = v.toDouble();
            if (std::abs(d) < 1e15 && d == std::trunc(d)) {
                char digits[24];
                const auto end =
                    std::to_chars(digits, digits + sizeof digits, static_cast<long long>(d)).ptr;
                for (const char *p = digits; p != end; ++p)
                    Add(static_cast<char16_t>(*p));
            } else {
                Add(QString::number(d, 'g', 17));
            }
        } else {
            AddText(v.toString());
        }
        Add(u'\x1f');
    }
    std::uint64_t Value() const { return h_; }

private:
    void AddText(const QString &s)
    {
        qsizetype first = 0, last = s.size();
        while (first < last && s.at(first).isSpace())
            ++first;
        while (last > first && s.at(last - 1).isSpace())
            --last;
        for (qsizetype i = first; i < last; ++i)
            if (s.at(i).unicode() >= 0x80) {
                Add(s.trimmed().toLower());
                return;
            }
        for (qsizetype i = first; i < last; ++i) {
            const char16_t c = s.at(i).unicode();
            Add(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
        }
    }

    std::uint64_t h_ = 1469598103934665603ULL;
};

// Which fields an index is by: the bytes of their positions.
std::string indexFieldsKey(const std::vector<Field *> &fields)
{
    std::string key;
    for (const Field *f : fields) {
        const int index = f->Index();
        key.append(reinterpret_cast<const char *>(&index), sizeof index);
    }
    return key;
}

// Index key of count values, valueAt(k) giving the k-th.
template <class ValueAt> std::uint64_t indexValuesKey(ValueAt &&valueAt, std::size_t count)
{
    KeyHash key;
    for (std::size_t k = 0; k < count; ++k)
        key.AddValue(valueAt(k));
    return key.Value();
}

} // namespace

QString StateName(DatasetState state)
{
    switch (state) {
    case DatasetState::Inactive:
        return TextInLanguage("Inte öppen", "Not active");
    case DatasetState::Browse:
        return TextInLanguage("Visar", "Browsing");
    case DatasetState::Edit:
        return TextInLanguage("Ändrar", "Editing");
    case DatasetState::Insert:
        return TextInLanguage("Ny rad", "Inserting");
    default:
        return QString();
    }
}

// The datasets holding changes for a pending row.
namespace {

std::vector<Dataset *> &holdingSets()
{
    static std::vector<Dataset *> sets;
    return sets;
}

} // namespace

// --- Construction and set-up ---------------------------------------------------

Dataset::Dataset(Connection *conn) : conn_(conn)
{}

Dataset::~Dataset()
{
    DatasetUse::Forget(*this);
    // No events any more; changes held for a pending row are undone.
    if (held_)
        std::erase(holdingSets(), this);
    held_.reset();
    master_.reset();
    const auto sources = sources_;
    for (DataSource *src : sources)
        src->datasetDestroyed();
}

void Dataset::SetConnection(Connection *conn)
{
    if (conn == conn_)
        return;
    Close();
    conn_ = conn;
}

void Dataset::SetSQL(const QString &sql, const SqlParams &params)
{
    Close();
    sql_ = sql;
    params_ = params;
}

void Dataset::SetTableName(const QString &table)
{
    explicitTable_ = table;
}

QString Dataset::TableName() const
{
    if (!explicitTable_.isEmpty())
        return explicitTable_;
    static const QRegularExpression fromPattern(
        QStringLiteral("\\bFROM\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = fromPattern.match(sql_);
    if (!m.hasMatch())
        return QString();
    QString t = m.captured(1);
    if (t.startsWith(QLatin1Char('"')) || t.startsWith(QLatin1Char('[')))
        t = t.mid(1, t.size() - 2);
    return t;
}

bool Dataset::CanModify() const
{
    return !ReadOnly && hasRecnum_ && !tableName_.isEmpty();
}

void Dataset::checkActive() const
{
    if (state_ == DatasetState::Inactive)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset%1")
                          .arg(Name.isEmpty() ? QString() : QStringLiteral(" (") + Name + ')'));
}

// --- Fields --------------------------------------------------------------------

Field &Dataset::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return *fields_[static_cast<std::size_t>(index)];
}

QVariantList Dataset::RowValues() const
{
    QVariantList values;
    for (const auto &field : fields_)
        values << field->Value();
    return values;
}

Field *Dataset::FindField(const QString &name) const
{
    // Rules read fields by name in loops over thousands of rows: the names
    // as written first, then without regard to case.
    if (auto it = fieldsByName_.find(name); it != fieldsByName_.end())
        return it->second;
    if (auto it = fieldsByName_.find(name.toLower()); it != fieldsByName_.end())
        return it->second;
    return nullptr;
}

void Dataset::indexFieldNames()
{
    fieldsByName_.clear();
    fieldLists_.clear();
    for (Field *f : fields_) {
        fieldsByName_.emplace(f->name_.toLower(), f);
        fieldsByName_.emplace(f->name_, f);
    }
}

Field &Dataset::FieldByName(const QString &name) const
{
    Field *f = FindField(name);
    if (!f)
        throw DbError(QStringLiteral("Field '%1' not found%2")
                          .arg(name, Name.isEmpty() ? QString() : QStringLiteral(" in ") + Name));
    return *f;
}

Field &Dataset::DefineField(const QString &name)
{
    for (auto &f : ownedFields_) {
        if (f->kind_ == FieldKind::Data && f->name_.compare(name, Qt::CaseInsensitive) == 0) {
            f->persistent_ = true;
            return *f;
        }
    }
    ownedFields_.push_back(
        std::unique_ptr<Field>(new Field(*this, name, FieldType::Unknown, 0, FieldKind::Data)));
    ownedFields_.back()->persistent_ = true;
    return *ownedFields_.back();
}

Field &Dataset::AddCalculatedField(const QString &name, FieldType type, int size)
{
    if (Active())
        throw DbError(QStringLiteral("Calculated fields are added while the dataset is closed"));
    ownedFields_.push_back(
        std::unique_ptr<Field>(new Field(*this, name, type, size, FieldKind::Calculated)));
    return *ownedFields_.back();
}

Field &Dataset::AddLookupField(const QString &name, FieldType type, const QString &keyFields,
                               Dataset *lookupDataSet, const QString &lookupKeyFields,
                               const QString &lookupResultField, int size)
{
    if (Active())
        throw DbError(QStringLiteral("Lookup fields are added while the dataset is closed"));
    ownedFields_.push_back(
        std::unique_ptr<Field>(new Field(*this, name, type, size, FieldKind::Lookup)));
    Field &f = *ownedFields_.back();
    f.KeyFields = keyFields;
    f.LookupDataSet = lookupDataSet;
    f.LookupKeyFields = lookupKeyFields;
    f.LookupResultField = lookupResultField;
    f.ReadOnly = true;
    return f;
}

std::vector<Field *> Dataset::fieldList(const QString &names) const
{
    const std::vector<Field *> &list = findFields(names);
    if (std::find(list.begin(), list.end(), nullptr) != list.end())
        for (const QString &n : splitNames(names))
            FieldByName(n); // tells the first name not found
    return list;
}

const std::vector<Field *> &Dataset::findFields(const QString &names) const
{
    // Rules and details ask for the same few lists row after row.
    auto it = fieldLists_.find(names);
    if (it == fieldLists_.end()) {
        std::vector<Field *> list;
        for (const QString &n : splitNames(names))
            list.push_back(FindField(n));
        it = fieldLists_.emplace(names, std::move(list)).first;
    }
    return it->second;
}

// --- Cells ---------------------------------------------------------------------

Row *Dataset::activeRow() const
{
    if (calcRow_)
        return calcRow_;
    if ((state_ == DatasetState::Edit || state_ == DatasetState::Insert) && editBuf_)
        return editBuf_.get();
    if (cur_ >= 0 && cur_ < static_cast<int>(view_.size()))
        return view_[static_cast<std::size_t>(cur_)];
    return nullptr;
}

detail::StoredValue Dataset::storedValue(const Row &row, const Field &field) const
{
    using detail::StoredValue;
    StoredValue out;
    if (field.kind_ == FieldKind::Lookup) {
        out.kind = StoredValue::Other;
        return out;
    }
    if (field.column_ < 0 || field.column_ >= static_cast<int>(row.size()))
        return out;
    if (row.partial && field.kind_ == FieldKind::Data
        && readLater_[static_cast<std::size_t>(field.column_)])
        readWholeRow(row);
    if (field.kind_ == FieldKind::Calculated && row.calcGeneration != contentGeneration)
        calcRow(const_cast<Row &>(row));
    Cell c = row.cell(static_cast<std::size_t>(field.column_));
    switch (c.type) {
    case detail::CellNull:
        return out;
    case detail::CellInt:
        return detail::StoredInt(c.v.i, field.type_);
    case detail::CellReal:
        return detail::StoredReal(c.v.d, field.type_);
    case detail::CellText:
    case detail::CellTextHead:
        return detail::StoredText(row.text(c), field.type_);
    default:
        out.kind = StoredValue::Other;
        return out;
    }
}

QVariant Dataset::cellValue(const Row &row, const Field &field) const
{
    if (field.kind_ == FieldKind::Lookup)
        return lookupValue(row, field);
    using detail::StoredValue;
    StoredValue v = storedValue(row, field);
    switch (v.kind) {
    case StoredValue::Null:
        return QVariant();
    case StoredValue::Bool:
        return QVariant(v.b);
    case StoredValue::Int:
        return QVariant(static_cast<qlonglong>(v.i));
    case StoredValue::Real:
        return QVariant(v.d);
    case StoredValue::Text:
        return QVariant(std::move(v.text));
    case StoredValue::Other:
        break;
    }
    // A blob: its bytes as they are stored.
    Cell c = row.cell(static_cast<std::size_t>(field.column_));
    return QVariant(QByteArray(row.bytes.data() + c.v.s.off, static_cast<qsizetype>(c.v.s.len)));
}

void Dataset::setCellValue(Row &row, const Field &field, const QVariant &value)
{
    Cell c = row.cell(static_cast<std::size_t>(field.column_));
    if (isNullVariant(value)) {
        c.clear();
        return;
    }
    auto storeText = [&](const QString &s) {
        const QByteArray utf8 = s.toUtf8();
        row.setText(c, utf8.constData(), static_cast<std::size_t>(utf8.size()), detail::CellText);
    };
    auto badValue = [&](const char *swedish, const char *english) {
        throw DbError(TextInLanguage("Värdet '%1' i fältet %2 är inte %3",
                                     "The value '%1' in field %2 is not %3")
                          .arg(value.toString(), field.name_, TextInLanguage(swedish, english)));
    };
    switch (field.type_) {
    case FieldType::AutoInc:
    case FieldType::SmallInt:
    case FieldType::Integer: {
        std::int64_t n = 0;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            n = static_cast<std::int64_t>(std::nearbyint(value.toDouble()));
        } else if (isNumberVariant(value)) {
            n = value.toLongLong();
        } else {
            bool ok = false;
            n = value.toString().trimmed().toLongLong(&ok);
            if (!ok)
                badValue("ett heltal", "an integer");
        }
        // A plan holding an integer beyond its column is refused when it is
        // opened: such a value is never stored.
        if (const IntegerRange range = IntegerRangeOf(field.type_); !range.Holds(n))
            throw DbError(
                TextInLanguage("Värdet %1 i fältet %2 ryms inte i kolumnen (%3..%4)",
                               "The value %1 in field %2 does not fit the column (%3..%4)")
                    .arg(n)
                    .arg(field.name_)
                    .arg(range.low)
                    .arg(range.high));
        c.type = detail::CellInt;
        c.v.i = n;
        break;
    }
    case FieldType::Float: {
        double d = 0;
        if (isNumberVariant(value)) {
            d = value.toDouble();
        } else {
            bool ok = false;
            QString t = value.toString().trimmed();
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            d = t.toDouble(&ok);
            if (!ok)
                badValue("ett tal", "a number");
        }
        c.type = detail::CellReal;
        c.v.d = d;
        break;
    }
    case FieldType::Boolean: {
        bool b = false;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1"))
                b = true;
            else if (t == QLatin1String("false") || t == QLatin1String("0"))
                b = false;
            else
                badValue("sant eller falskt", "true or false");
        } else {
            b = value.toDouble() != 0.0;
        }
        c.type = detail::CellInt;
        c.v.i = b ? 1 : 0;
        break;
    }
    case FieldType::String: {
        QString s = rightTrimmed(value.toString());
        if (field.size_ > 0 && s.size() > field.size_)
            s = rightTrimmed(s.left(field.size_));
        if (IsEmptyPeriodEntry(s, field.TextRule()))
            s.clear();
        // A text a plan could not be opened with is never stored.
        if (field.kind_ == FieldKind::Data && StoredTextFault(s, field.TextRule()))
            throw DbError(StoredTextProblem(s, field.TextRule(), field.Label()));
        storeText(s);
        break;
    }
    case FieldType::Memo: {
        const QString s = value.toString();
        if (field.kind_ == FieldKind::Data && StoredTextFault(s, field.TextRule()))
            throw DbError(StoredTextProblem(s, field.TextRule(), field.Label()));
        storeText(s);
        break;
    }
    case FieldType::Blob: {
        const QByteArray bytes = value.toByteArray();
        row.setText(c, bytes.constData(), static_cast<std::size_t>(bytes.size()), detail::CellBlob);
        break;
    }
    case FieldType::Unknown:
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            c.type = detail::CellReal;
            c.v.d = value.toDouble();
        } else if (isNumberVariant(value)) {
            c.type = detail::CellInt;
            c.v.i = value.toLongLong();
        } else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            row.setText(c, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                        detail::CellBlob);
        } else {
            storeText(value.toString());
        }
        break;
    }
}

QVariant Dataset::fieldValue(const Field &field) const
{
    if (&field.DataSet() != this || field.index_ < 0)
        throw DbError(
            QStringLiteral("Field '%1' is not part of the open dataset").arg(field.name_));
    const Row *row = activeRow();
    if (!row)
        return QVariant();
    return cellValue(*row, field);
}

detail::StoredValue Dataset::storedFieldValue(const Field &field) const
{
    if (&field.DataSet() != this || field.index_ < 0)
        throw DbError(
            QStringLiteral("Field '%1' is not part of the open dataset").arg(field.name_));
    const Row *row = activeRow();
    if (!row)
        return {};
    return storedValue(*row, field);
}

QVariant Dataset::oldFieldValue(const Field &field) const
{
    if (field.index_ < 0)
        return QVariant();
    if (cur_ < 0 || cur_ >= static_cast<int>(view_.size()))
        return QVariant();
    const Row *row = view_[static_cast<std::size_t>(cur_)];
    if (state_ == DatasetState::Insert && row == editBuf_.get())
        return QVariant();
    return cellValue(*row, field);
}

std::int64_t Dataset::wholeTextBytes(const Field &field) const
{
    const Row *row = activeRow();
    if (!row || field.kind_ != FieldKind::Data || field.column_ < 0
        || field.column_ >= static_cast<int>(row->size()))
        return -1;
    if (row->partial)
        readWholeRow(*row);
    const Cell c = row->cell(static_cast<std::size_t>(field.column_));
    return c.type == detail::CellTextHead ? row->wholeOfHead(c) : -1;
}

void Dataset::setFieldValue(Field &field, const QVariant &value)
{
    if (field.index_ < 0)
        throw DbError(
            QStringLiteral("Field '%1' is not part of the open dataset").arg(field.name_));
    if (field.kind_ == FieldKind::Lookup)
        throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(field.name_));
    if (field.kind_ == FieldKind::Calculated) {
        if (state_ != DatasetState::CalcFields || !calcRow_)
            throw DbError(QStringLiteral("Calculated field '%1' is set only while calculating")
                              .arg(field.name_));
        setCellValue(*calcRow_, field, value);
        return;
    }
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw DbError(QStringLiteral("Dataset%1 is not in edit or insert mode")
                          .arg(Name.isEmpty() ? QString() : QStringLiteral(" ") + Name));
    // A value given to a new row once its own insert events are over is the
    // grower's (or a rule's answer to it): the row holds something typed.
    if (state_ == DatasetState::Insert && !newRowFilling_ && !newRowTyped_)
        newRowTyped_ = fieldValue(field) != value;
    Row &row = *editBuf_;
    const auto col = static_cast<std::size_t>(field.column_);
    if (row.types[col] == detail::CellTextHead)
        throw DbError(TextInLanguage("Texten i fältet %1 är %2 byte lång; bara dess början har "
                                     "lästs och den kan inte ändras här.",
                                     "The text in field %1 is %2 bytes long; only its start has "
                                     "been read and it cannot be changed here.")
                          .arg(field.name_)
                          .arg(row.wholeOfHead(row.cell(col))));
    const std::uint8_t savedType = row.types[col];
    const detail::CellValue savedValue = row.vals[col];
    setCellValue(row, field, value);
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            row.types[col] = savedType;
            row.vals[col] = savedValue;
            throw;
        }
    }
    modified_ = true;
    contentChanged();
    if (field.OnChange)
        field.OnChange(field);
    calcRow(row);
    fireRecord(&field);
}

// --- Calculated and lookup fields ---------------------------------------------

void Dataset::calcRow(Row &row) const
{
    row.calcGeneration = contentGeneration;
    if (!hasCalcFields_)
        return;
    for (std::size_t i = static_cast<std::size_t>(dataColumns_); i < row.size(); ++i)
        row.cell(i).clear();
    if (!OnCalcFields)
        return;
    auto *self = const_cast<Dataset *>(this);
    Restore<Row *> rowGuard(calcRow_, &row);
    Restore<DatasetState> stateGuard(self->state_, DatasetState::CalcFields);
    self->OnCalcFields(*self);
}

void Dataset::calcCurrent()
{
    if (Row *row = activeRow()) {
        Restore<int> posGuard(calcPos_, cur_);
        calcRow(*row);
    }
}

void Dataset::calcMovedTo()
{
    if (const Row *row = activeRow(); row && row->calcGeneration != contentGeneration)
        calcCurrent();
}

int Dataset::calcPosition() const
{
    if (!calcRow_)
        return -1;
    if (calcRow_ == editBuf_.get())
        return cur_;
    const int size = static_cast<int>(view_.size());
    if (calcPos_ >= 0 && calcPos_ < size && view_[static_cast<std::size_t>(calcPos_)] == calcRow_)
        return calcPos_;
    // A row read when asked for is mostly the current one.
    if (cur_ >= 0 && cur_ < size && view_[static_cast<std::size_t>(cur_)] == calcRow_)
        return cur_;
    const auto it = std::find(view_.begin(), view_.end(), calcRow_);
    return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

void Dataset::RecalculateFields()
{
    contentChanged();
    if (!Active())
        return;
    calcCurrent();
    fireDataSetChanged();
}

QVariant Dataset::lookupValue(const Row &row, const Field &field) const
{
    Dataset *target = field.LookupDataSet;
    if (!target || !target->Active())
        return QVariant();
    std::vector<QVariant> values;
    for (const QString &k : splitNames(field.KeyFields)) {
        const Field *kf = FindField(k);
        if (!kf)
            return QVariant();
        values.push_back(cellValue(row, *kf));
    }
    std::vector<Field *> keyFields;
    for (const QString &k : splitNames(field.LookupKeyFields)) {
        Field *kf = target->FindField(k);
        if (!kf)
            return QVariant();
        keyFields.push_back(kf);
    }
    const Field *result = target->FindField(field.LookupResultField);
    if (!result || keyFields.size() != values.size())
        return QVariant();
    const Row *found = target->findInSnapshot(keyFields, values);
    return found ? target->cellValue(*found, *result) : QVariant();
}

const Row *Dataset::findInSnapshot(const std::vector<Field *> &fields,
                                   const std::vector<QVariant> &values) const
{
    // An index of the stored rows by those fields, kept until the rows
    // change: grids read lookup fields for every row they show.
    auto keyOf = [&](auto &&valueAt) { return indexValuesKey(valueAt, fields.size()); };
    SnapshotIndex &index = snapshotIndexes_[indexFieldsKey(fields)];
    if (index.version != rowsVersion_) {
        index.first.clear();
        index.first.reserve(rows_.size());
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
            const Row &row = **it;
            index.first.insert_or_assign(
                keyOf([&](std::size_t k) { return cellValue(row, *fields[k]); }), &row);
        }
        index.version = rowsVersion_;
    }
    const auto it = index.first.find(keyOf([&](std::size_t k) { return values[k]; }));
    if (it == index.first.end())
        return nullptr;
    if (rowMatches(*it->second, fields, values, LocateDefault))
        return it->second;
    // The index is coarser than the comparison (keys that share a hash, a
    // number against a text): confirm, or find by a scan.
    for (const auto &row : rows_) {
        if (rowMatches(*row, fields, values, LocateDefault))
            return row.get();
    }
    return nullptr;
}

int Dataset::findRow(const std::vector<Field *> &fields, const std::vector<QVariant> &values,
                     unsigned options) const
{
    // Whole-value searches go through an index of the visible rows by those
    // fields, kept until the rows change: readers locate rows by key in loops
    // over thousands of rows. Other searches, searches by calculated values
    // and a set holding a new row whose values are still being typed scan.
    const bool computed =
        std::any_of(fields.begin(), fields.end(), [](const Field *f) { return f->IsCalculated(); });
    if (options != LocateDefault || state_ == DatasetState::Insert || computed) {
        for (std::size_t i = 0; i < view_.size(); ++i) {
            if (rowMatches(*view_[i], fields, values, options))
                return static_cast<int>(i);
        }
        return -1;
    }
    const auto keyOf = [](auto &&valueAt, std::size_t count) {
        return indexValuesKey(valueAt, count);
    };
    KeyIndex &index = keyIndexes_[indexFieldsKey(fields)];
    if (index.version != version_) {
        index.first.clear();
        index.first.reserve(view_.size());
        for (std::size_t i = view_.size(); i-- > 0;) {
            const Row &row = *view_[i];
            index.first.insert_or_assign(
                keyOf([&](std::size_t k) { return cellValue(row, *fields[k]); }, fields.size()),
                static_cast<int>(i));
        }
        index.version = version_;
        index.fields = fields;
    }
    const auto it =
        index.first.find(keyOf([&](std::size_t k) { return values[k]; }, values.size()));
    if (it == index.first.end())
        return -1;
    // The index is coarser than the comparison (keys that share a hash, a
    // number against a text); confirm, and fall back to a scan when it
    // disagrees.
    if (rowMatches(*view_[static_cast<std::size_t>(it->second)], fields, values, options))
        return it->second;
    for (std::size_t i = 0; i < view_.size(); ++i) {
        if (rowMatches(*view_[i], fields, values, options))
            return static_cast<int>(i);
    }
    return -1;
}

// --- Opening and closing -------------------------------------------------------

void Dataset::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void Dataset::bindFields(Statement &stmt)
{
    Statement::ColumnsStamp stamp = stmt.columnsStamp();
    if (stamp == bound_.stamp && ownedFields_.size() == bound_.ownedFields
        && TableName() == bound_.table) {
        // The same columns as last bound: only what a read changes after
        // binding (types taken from values, memos read by their start)
        // is put back.
        inTable_ = bound_.inTable;
        originNames_ = bound_.originNames;
        for (int i = 0; i < dataColumns_; ++i) {
            const auto at = static_cast<std::size_t>(i);
            Field *field = fields_[at];
            field->type_ = bound_.declared[at].first;
            field->size_ = bound_.declared[at].second;
            if (i == recnumColumn_)
                field->ReadOnly = true;
        }
        return;
    }
    const int columns = stmt.columnCount();
    // Field objects of an earlier open are bound again by name, so that
    // references to them stay valid.
    for (auto &f : ownedFields_) {
        f->index_ = -1;
        f->column_ = -1;
    }
    fields_.clear();
    fieldsByName_.clear();
    fieldLists_.clear();
    hasRecnum_ = false;
    recnumColumn_ = -1;

    // Which result columns are columns of the table that posts go to, and
    // under which name: from the statement's column origins.
    tableName_ = TableName();
    inTable_.assign(static_cast<std::size_t>(columns), false);
    originNames_.assign(static_cast<std::size_t>(columns), QString());
    for (int i = 0; i < columns; ++i) {
        const QString table = stmt.tableName(i);
        const QString origin = stmt.originName(i);
        if (!tableName_.isEmpty() && !origin.isEmpty()
            && table.compare(tableName_, Qt::CaseInsensitive) == 0) {
            inTable_[static_cast<std::size_t>(i)] = true;
            originNames_[static_cast<std::size_t>(i)] = origin;
        }
    }

    for (int i = 0; i < columns; ++i) {
        QString name = stmt.columnName(i);
        // Repeated names (joins) get a suffix, as "Recnum_1".
        QString unique = name;
        auto taken = [this](const QString &n) {
            return std::any_of(fields_.begin(), fields_.end(), [&](const Field *f) {
                return f->name_.compare(n, Qt::CaseInsensitive) == 0;
            });
        };
        for (int n = 1; taken(unique); ++n)
            unique = name + QStringLiteral("_%1").arg(n);
        const QString decl = stmt.declaredType(i);
        int size = 0;
        FieldType type = FieldTypeFromDeclaration(decl, &size);
        const bool isRecnum = inTable_[static_cast<std::size_t>(i)] && recnumColumn_ < 0
                              && originNames_[static_cast<std::size_t>(i)].compare(
                                     QLatin1String("Recnum"), Qt::CaseInsensitive)
                                     == 0
                              && IsIntegerType(type);
        if (isRecnum)
            type = FieldType::AutoInc;
        Field *field = nullptr;
        for (auto &f : ownedFields_) {
            if (f->kind_ == FieldKind::Data && f->index_ < 0
                && f->name_.compare(unique, Qt::CaseInsensitive) == 0) {
                field = f.get();
                break;
            }
        }
        if (!field) {
            ownedFields_.push_back(
                std::unique_ptr<Field>(new Field(*this, unique, type, size, FieldKind::Data)));
            field = ownedFields_.back().get();
        }
        field->type_ = type;
        field->size_ = size;
        // The column's own name tells its period texts, whatever the
        // statement calls it.
        const QString origin = stmt.originName(i);
        field->form_ = type == FieldType::String
                           ? TextColumnRuleOf(origin.isEmpty() ? name : origin, size).Form
                           : TextForm::Plain;
        field->index_ = i;
        field->column_ = i;
        if (isRecnum) {
            field->ReadOnly = true;
            hasRecnum_ = true;
            recnumColumn_ = i;
        }
        fields_.push_back(field);
    }
    dataColumns_ = columns;
    int cell = columns;
    hasCalcFields_ = false;
    for (auto &f : ownedFields_) {
        if (f->kind_ == FieldKind::Data)
            continue;
        f->index_ = static_cast<int>(fields_.size());
        if (f->kind_ == FieldKind::Calculated) {
            f->column_ = cell++;
            hasCalcFields_ = true;
        }
        fields_.push_back(f.get());
    }
    cellCount_ = cell;
    indexFieldNames();

    bound_ = {std::move(stamp), tableName_, ownedFields_.size(), {}, inTable_, originNames_};
    bound_.declared.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        const Field *field = fields_[static_cast<std::size_t>(i)];
        bound_.declared.emplace_back(field->type_, field->size_);
    }
}

void Dataset::loadRow(Statement &stmt, Row &row)
{
    sqlite3_stmt *s = stmt.handle();
    row.resize(static_cast<std::size_t>(cellCount_));
    // First the values and the size of all texts, so that the row's bytes
    // take one allocation. One call into the statement per column; the rest
    // reads the value object.
    values_.resize(static_cast<std::size_t>(dataColumns_));
    std::size_t total = 0;
    for (int i = 0; i < dataColumns_; ++i) {
        sqlite3_value *value = sqlite3_column_value(s, i);
        values_[static_cast<std::size_t>(i)] = value;
        Cell c = row.cell(static_cast<std::size_t>(i));
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            c.type = detail::CellInt;
            c.v.i = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            c.type = detail::CellReal;
            c.v.d = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT:
            if (!headColumns_.empty() && headColumns_[static_cast<std::size_t>(i)]) {
                // The kind of a long text, its start read after the row.
                c.type = detail::CellTextHead;
                c.v.i = 0;
                break;
            }
            sqlite3_value_text(value);
            c.type = detail::CellText;
            c.v.s.len = static_cast<std::uint32_t>(sqlite3_value_bytes(value));
            total += c.v.s.len;
            break;
        case SQLITE_BLOB:
            sqlite3_value_blob(value);
            c.type = detail::CellBlob;
            c.v.s.len = static_cast<std::uint32_t>(sqlite3_value_bytes(value));
            total += c.v.s.len;
            break;
        default:
            break;
        }
    }
    if (total > 0) {
        row.bytes.reserve(total);
        for (int i = 0; i < dataColumns_; ++i) {
            Cell c = row.cell(static_cast<std::size_t>(i));
            sqlite3_value *value = values_[static_cast<std::size_t>(i)];
            if (c.type == detail::CellText) {
                c.v.s.off = static_cast<std::uint32_t>(row.bytes.size());
                row.bytes.append(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 c.v.s.len);
            } else if (c.type == detail::CellBlob) {
                c.v.s.off = static_cast<std::uint32_t>(row.bytes.size());
                row.bytes.append(static_cast<const char *>(sqlite3_value_blob(value)), c.v.s.len);
            }
        }
    }
    if (recnumColumn_ >= 0)
        row.recnum = row.vals[static_cast<std::size_t>(recnumColumn_)].i;
    if (!headReaders_.empty())
        readMemoHeads(row);
}

void Dataset::readMemoHeads(Row &row)
{
    std::string head;
    for (auto &[column, reader] : headReaders_) {
        Cell c = row.cell(static_cast<std::size_t>(column));
        if (c.type != detail::CellTextHead)
            continue;
        std::int64_t whole = 0;
        reader.Read(row.recnum, head, whole);
        if (static_cast<std::int64_t>(head.size()) == whole)
            row.setText(c, head.data(), head.size(), detail::CellText);
        else
            row.setHead(c, head.data(), head.size(), whole);
    }
}

// The memo columns of Heads are read by their start by loadRow while this
// lives; the readers hold the table open only so long.
class Dataset::MemoHeadsLoading {
public:
    MemoHeadsLoading(Dataset &Ds, const detail::MemoHeadPlan &Heads) : ds_(Ds)
    {
        ds_.headColumns_.clear();
        ds_.headReaders_.clear();
        if (Heads.sql.isEmpty() || ds_.recnumColumn_ < 0)
            return;
        ds_.headColumns_.assign(static_cast<std::size_t>(ds_.dataColumns_), 0);
        for (std::size_t k = 0; k < Heads.columns.size(); ++k) {
            ds_.headColumns_[static_cast<std::size_t>(Heads.columns[k])] = 1;
            ds_.headReaders_.emplace_back(
                Heads.columns[k], detail::MemoHeadReader(ds_.conn_->handle(), Heads.database,
                                                         Heads.table, Heads.names[k]));
        }
    }
    ~MemoHeadsLoading()
    {
        ds_.headColumns_.clear();
        ds_.headReaders_.clear();
    }
    MemoHeadsLoading(const MemoHeadsLoading &) = delete;
    MemoHeadsLoading &operator=(const MemoHeadsLoading &) = delete;

private:
    Dataset &ds_;
};

void Dataset::SetColumnsReadWithEveryRow(const QStringList &Columns)
{
    Close();
    columnsOfEveryRow_ = Columns;
}

std::vector<int> Dataset::columnsReadWithEveryRow() const
{
    // Only a statement of every column of the table posts go to, with its
    // counter: the rest of a row is read by the counter.
    static const QRegularExpression selectAll(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (columnsOfEveryRow_.isEmpty() || recnumColumn_ < 0 || !selectAll.match(sql_).hasMatch()
        || std::find(inTable_.begin(), inTable_.end(), false) != inTable_.end())
        return {};
    std::vector<int> listed{recnumColumn_};
    for (const QString &name : columnsOfEveryRow_) {
        const Field *field = FindField(name);
        const int column = field && field->kind_ == FieldKind::Data ? field->column_ : -1;
        if (column < 0 || column >= dataColumns_
            || (!headColumns_.empty() && headColumns_[static_cast<std::size_t>(column)]))
            throw DbError(QStringLiteral("Column '%1' of %2 cannot be read with every row")
                              .arg(name, Name),
                          sql_);
        listed.push_back(column);
    }
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    return listed;
}

void Dataset::loadColumns(Statement &stmt, Row &row, const std::vector<int> &Columns)
{
    sqlite3_stmt *s = stmt.handle();
    row.resize(static_cast<std::size_t>(cellCount_));
    row.partial = true;
    std::size_t total = 0;
    for (std::size_t k = 0; k < Columns.size(); ++k) {
        const int type = sqlite3_column_type(s, static_cast<int>(k));
        if (type == SQLITE_TEXT || type == SQLITE_BLOB)
            total += static_cast<std::size_t>(sqlite3_column_bytes(s, static_cast<int>(k)));
    }
    row.bytes.reserve(total);
    for (std::size_t k = 0; k < Columns.size(); ++k) {
        const int at = static_cast<int>(k);
        Cell c = row.cell(static_cast<std::size_t>(Columns[k]));
        switch (sqlite3_column_type(s, at)) {
        case SQLITE_INTEGER:
            c.type = detail::CellInt;
            c.v.i = sqlite3_column_int64(s, at);
            break;
        case SQLITE_FLOAT:
            c.type = detail::CellReal;
            c.v.d = sqlite3_column_double(s, at);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_column_type(s, at) == SQLITE_TEXT;
            const char *data = text ? reinterpret_cast<const char *>(sqlite3_column_text(s, at))
                                    : static_cast<const char *>(sqlite3_column_blob(s, at));
            c.type = text ? detail::CellText : detail::CellBlob;
            c.v.s.len = static_cast<std::uint32_t>(sqlite3_column_bytes(s, at));
            c.v.s.off = static_cast<std::uint32_t>(row.bytes.size());
            row.bytes.append(data ? data : "", c.v.s.len);
            break;
        }
        default:
            break;
        }
    }
    row.recnum = row.vals[static_cast<std::size_t>(recnumColumn_)].i;
}

Statement Dataset::prepareRowByRecnum(detail::MemoHeadPlan &Heads) const
{
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE Recnum=?").arg(quoteIdent(tableName_));
    Heads = detail::PlanMemoHeads(*conn_, sql, tableName_);
    return conn_->prepare(Heads.sql.isEmpty() ? sql : Heads.sql);
}

void Dataset::readWholeRow(const Row &row) const
{
    if (!row.partial)
        return;
    auto &target = const_cast<Row &>(row);
    auto *self = const_cast<Dataset *>(this);
    detail::MemoHeadPlan heads;
    Statement stmt = prepareRowByRecnum(heads);
    if (stmt.columnCount() != dataColumns_)
        throw DbError(QStringLiteral("The columns of %1 changed since %2 was read")
                          .arg(tableName_, Name),
                      stmt.sql());
    stmt.bindInt(1, row.recnum);
    Row whole;
    if (stmt.step()) {
        const MemoHeadsLoading loading(*self, heads);
        self->loadRow(stmt, whole);
    } else {
        // Gone from the table since: its other columns are empty.
        whole.resize(static_cast<std::size_t>(cellCount_));
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(dataColumns_); ++i) {
        if (!readLater_[i])
            continue;
        const Cell from = whole.cell(i);
        Cell to = target.cell(i);
        to.type = from.type;
        to.v = from.v;
        if (from.type == detail::CellText || from.type == detail::CellBlob) {
            to.v.s.off = static_cast<std::uint32_t>(target.bytes.size());
            target.bytes.append(whole.bytes.data() + from.v.s.off, from.v.s.len);
        } else if (from.type == detail::CellTextHead) {
            // The whole's size stands in the bytes before the start.
            const std::size_t prefix = sizeof(std::int64_t);
            to.v.s.off = static_cast<std::uint32_t>(target.bytes.size() + prefix);
            target.bytes.append(whole.bytes.data() + from.v.s.off - prefix,
                                prefix + from.v.s.len);
        }
    }
    target.partial = false;
}

void Dataset::loadRows()
{
    if (!conn_)
        throw DbError(QStringLiteral("No database connection"), sql_);
    // The schema's version asked for the plan, the rows and the starts of
    // their memos are read under one taking of the database's lock (a
    // detail reads again at every move of its master).
    const ReadPass pass(*conn_);
    // Memo columns of the table are read by their start (memohead.h).
    const detail::MemoHeadPlan heads = detail::PlanMemoHeads(*conn_, sql_, TableName());
    const QString &sql = heads.sql.isEmpty() ? sql_ : heads.sql;
    SqlParams params = params_;
    Statement stmt =
        conn_->prepare(readsMasterRowsOnly_ && master_ ? masterRowsSql(sql, params) : sql);
    stmt.bind(params);
    bool first = stmt.step();
    bindFields(stmt);
    if (!heads.sql.isEmpty() && recnumColumn_ >= 0) {
        for (std::size_t k = 0; k < heads.columns.size(); ++k) {
            const auto at = static_cast<std::size_t>(heads.columns[k]);
            Field *f = fields_[at];
            f->type_ = FieldType::Memo;
            f->size_ = 0;
            inTable_[at] = true;
            originNames_[at] = heads.names[k];
        }
    }
    const MemoHeadsLoading loading(*this, heads);
    // A query read again mostly has as many rows as before.
    std::vector<detail::RowPtr> rows;
    rows.reserve(rows_.size());
    auto arena = std::make_unique<detail::RowArena>();
    const std::vector<int> listed = columnsReadWithEveryRow();
    readLater_.assign(static_cast<std::size_t>(dataColumns_), listed.empty() ? 0 : 1);
    for (const int column : listed)
        readLater_[static_cast<std::size_t>(column)] = 0;
    if (!listed.empty()) {
        // The listed columns alone, in the statement's own order and rows.
        QStringList names;
        for (const int column : listed)
            names << quoteIdent(originNames_[static_cast<std::size_t>(column)]);
        const QString narrow = QStringLiteral("SELECT ") + names.join(QLatin1Char(','))
                               + sql_.mid(sql_.indexOf(QRegularExpression(
                                   QStringLiteral("\\bFROM\\b"),
                                   QRegularExpression::CaseInsensitiveOption)) - 1);
        SqlParams narrowParams = params_;
        Statement rowsStmt = conn_->prepare(
            readsMasterRowsOnly_ && master_ ? masterRowsSql(narrow, narrowParams) : narrow);
        rowsStmt.bind(narrowParams);
        while (rowsStmt.step()) {
            Row *row = new (arena->allocate(sizeof(Row), alignof(Row))) Row(arena.get());
            rows.emplace_back(row, detail::RowDeleter{true});
            loadColumns(rowsStmt, *row, listed);
        }
        first = false;
    }
    while (first) {
        Row *row = new (arena->allocate(sizeof(Row), alignof(Row))) Row(arena.get());
        rows.emplace_back(row, detail::RowDeleter{true});
        loadRow(stmt, *row);
        first = stmt.step();
    }
    // Columns without a declared type take their type from the first value.
    if (!rows.empty()) {
        for (int i = 0; i < dataColumns_; ++i) {
            Field *f = fields_[static_cast<std::size_t>(i)];
            if (f->type_ != FieldType::Unknown)
                continue;
            switch (rows.front()->types[static_cast<std::size_t>(i)]) {
            case detail::CellInt:
                f->type_ = FieldType::Integer;
                break;
            case detail::CellReal:
                f->type_ = FieldType::Float;
                break;
            case detail::CellText:
            case detail::CellTextHead:
                f->type_ = FieldType::Memo;
                break;
            default:
                break;
            }
        }
    }
    rows_ = std::move(rows);
    arena_ = std::move(arena); // after the old rows are gone
    ++rowsVersion_;
    ++version_;
    contentChanged();
}

void Dataset::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    loadRows();
    editBuf_.reset();
    appending_ = false;
    modified_ = false;
    state_ = DatasetState::Browse;
    rebuildView();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    calcCurrent();
    for (DataSource *src : sources_)
        src->notifyState();
    fireActive();
    if (AfterOpen)
        AfterOpen(*this);
    if (!view_.empty() && AfterScroll)
        AfterScroll(*this);
}

void Dataset::Close()
{
    if (!Active())
        return;
    const std::exception_ptr error = cancelForClose();
    if (BeforeClose)
        BeforeClose(*this);
    editBuf_.reset();
    appending_ = false;
    modified_ = false;
    // The snapshot goes whole: its rows, the lists and indexes over them
    // (a closed dataset keeps nothing of its table).
    std::vector<detail::RowPtr>().swap(rows_);
    arena_.reset();
    std::vector<detail::Row *>().swap(view_);
    std::unordered_map<QString, std::vector<detail::Row *>>().swap(detailIndex_);
    detailIndexVersion_ = ~0ULL;
    keyIndexes_.clear();
    snapshotIndexes_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    state_ = DatasetState::Inactive;
    ++version_;
    for (auto &f : ownedFields_) {
        f->index_ = -1;
    }
    for (DataSource *src : sources_)
        src->notifyState();
    fireActive();
    for (auto &f : ownedFields_) {
        // Fields stay reachable by name for the next Open.
        (void)f;
    }
    fields_.clear();
    fieldsByName_.clear();
    fieldLists_.clear();
    bound_ = {};
    contentChanged();
    if (AfterClose)
        AfterClose(*this);
    if (error)
        std::rethrow_exception(error);
}

void Dataset::GiveBackClosedSnapshots()
{
    detail::chunkPool().release();
}

void Dataset::ExecSQL()
{
    if (!conn_)
        throw DbError(QStringLiteral("No database connection"), sql_);
    Close();
    conn_->execute(sql_, params_);
}

void Dataset::Requery()
{
    checkActive();
    refill(true);
}

void Dataset::Refresh()
{
    checkActive();
    CheckBrowseMode();
    reread();
}

void Dataset::reread()
{
    const Bookmark mark = GetBookmark();
    const int pos = cur_;
    loadRows();
    rebuildView();
    const int size = static_cast<int>(view_.size());
    auto it = mark == 0 ? view_.end() : std::find_if(view_.begin(), view_.end(), [&](const Row *r) {
        return r->recnum == mark;
    });
    const int row = it != view_.end() ? static_cast<int>(it - view_.begin())
                                      : (size == 0 ? -1 : std::clamp(pos, 0, size - 1));
    bof_ = size == 0 || (bof_ && row == 0);
    eof_ = size == 0 || (eof_ && row == size - 1);
    cur_ = row;
    calcCurrent();
    fireDataSetChanged();
}

bool Dataset::RefreshRow(Bookmark Recnum)
{
    checkActive();
    if (Recnum == 0 || recnumColumn_ < 0 || !conn_ || state_ == DatasetState::Insert)
        return false;
    const auto held = std::find_if(rows_.begin(), rows_.end(),
                                   [&](const detail::RowPtr &r) { return r->recnum == Recnum; });
    if (held == rows_.end())
        return false;
    Row *old = held->get();
    const auto shown = std::find(view_.begin(), view_.end(), old);
    if (state_ == DatasetState::Edit && shown != view_.end() && shown - view_.begin() == cur_)
        return false;

    // Read by the counter, in the column order of the snapshot.
    detail::MemoHeadPlan heads;
    Statement stmt = prepareRowByRecnum(heads);
    if (stmt.columnCount() != dataColumns_)
        return false;
    for (int i = 0; i < dataColumns_; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A memo column read by its start is an expression of the column.
        const auto head = std::find(heads.columns.begin(), heads.columns.end(), i);
        const QString origin =
            head != heads.columns.end()
                ? heads.names[static_cast<std::size_t>(head - heads.columns.begin())]
                : stmt.originName(i);
        if (!inTable_[at] || origin.compare(originNames_[at], Qt::CaseInsensitive) != 0)
            return false;
    }
    stmt.bindInt(1, Recnum);
    detail::RowPtr fresh;
    if (stmt.step()) {
        const MemoHeadsLoading loading(*this, heads);
        fresh.reset(new Row);
        loadRow(stmt, *fresh);
    }

    // Whether the row may now stand elsewhere in the view, or outside it.
    const std::vector<Field *> detailFields =
        master_ ? fieldList(master_->detailFields) : std::vector<Field *>();
    std::vector<Field *> keys = fieldList(indexFields_);
    keys.insert(keys.end(), detailFields.begin(), detailFields.end());
    const bool moves =
        !fresh || filter_ || std::any_of(keys.begin(), keys.end(), [&](const Field *f) {
            return compareValues(cellValue(*old, *f), cellValue(*fresh, *f)) != 0;
        });
    if (moves && state_ == DatasetState::Edit)
        return false;

    // A row that stays where it is keeps the searches of the view by keys
    // it kept, and its master's rows as they were found: a lane of
    // thousands of rows is not indexed again for one row.
    std::vector<KeyIndex *> keptIndexes;
    if (!moves) {
        if (shown != view_.end())
            keptIndexes = keyIndexesKeptBy(*old, *fresh);
        else
            for (auto &[fieldsKey, index] : keyIndexes_)
                if (index.version == version_)
                    keptIndexes.push_back(&index);
    }
    const bool detailIndexKept =
        !moves && !detailFields.empty() && detailIndexVersion_ == rowsVersion_;
    if (detailIndexKept) {
        std::vector<Row *> &sameKey = detailIndex_[detailKey(*old, detailFields)];
        std::replace(sameKey.begin(), sameKey.end(), old, fresh.get());
    }

    const Bookmark mark = GetBookmark();
    const int pos = cur_;
    if (fresh) {
        if (shown != view_.end())
            *shown = fresh.get();
        *held = std::move(fresh);
    } else {
        if (shown != view_.end())
            view_.erase(shown);
        rows_.erase(held);
    }
    ++rowsVersion_;
    ++version_;
    if (detailIndexKept)
        detailIndexVersion_ = rowsVersion_;
    for (KeyIndex *index : keptIndexes)
        index->version = version_;
    contentChanged();
    if (moves) {
        rebuildView();
        const int size = static_cast<int>(view_.size());
        const auto it = std::find_if(view_.begin(), view_.end(),
                                     [&](const Row *r) { return r->recnum == mark; });
        cur_ = it != view_.end() ? static_cast<int>(it - view_.begin())
                                 : (size == 0 ? -1 : std::clamp(pos, 0, size - 1));
        bof_ = size == 0 || (bof_ && cur_ == 0);
        eof_ = size == 0 || (eof_ && cur_ == size - 1);
    }
    calcCurrent();
    fireDataSetChanged();
    return true;
}

// --- Changes that wait for the post -------------------------------------------

std::vector<Dataset *> Dataset::Holding()
{
    return holdingSets();
}

void Dataset::HoldChangesUntilPost()
{
    checkActive();
    if (held_)
        return;
    const bool pending = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    if (!pending && !startingRow_)
        throw DbError(
            QStringLiteral("Changes are held for a pending row only, from its before-insert "
                           "or before-edit rule on"));
    if (!conn_)
        throw DbError(QStringLiteral("No database connection"), sql_);
    held_ = std::make_unique<Transaction>(*conn_);
    heldDepth_ = conn_->transactionDepth();
    heldByRow_ = pending;
    holdingSets().push_back(this);
}

void Dataset::endHeldChanges(bool commit)
{
    if (!held_)
        return;
    std::unique_ptr<Transaction> held = std::move(held_);
    heldByRow_ = false;
    std::erase(holdingSets(), this);
    if (commit) {
        held->commit();
        return;
    }
    held->rollback();
    // The rows as they were before the rule changed them.
    if (Active())
        reread();
}

std::exception_ptr Dataset::cancelForClose()
{
    // A pending row ends as a cancelled one, with its events, so that nothing
    // a rule began for it outlives it. Closing cannot be refused: a refusal
    // by a cancel event still drops the row, and another error is passed on
    // once the dataset is closed. The pending rows of the details end first,
    // in the same way: closing the master takes their rows out of view, and
    // a detail row must not be posted (or refuse its post) on its way out.
    std::exception_ptr error;
    const auto sources = sources_;
    for (DataSource *src : sources) {
        const auto links = src->Links();
        for (DataLink *link : links) {
            if (auto *ml = dynamic_cast<detail::MasterLink *>(link); ml && ml->detail_.Active()) {
                if (std::exception_ptr detailError = ml->detail_.cancelForClose();
                    detailError && !error)
                    error = detailError;
            }
        }
    }
    // A new record being edited stays stored: closing is no giving up.
    newRowStored_ = 0;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        try {
            cancelRow(false);
        } catch (const SilentAbort &) {
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    dropPendingRow();
    return error;
}

void Dataset::dropPendingRow()
{
    // What is left when the cancel events could not run to the end.
    if (state_ == DatasetState::Insert) {
        discardInsert();
        appending_ = false;
    } else if (state_ == DatasetState::Edit) {
        editBuf_.reset();
        modified_ = false;
        setState(DatasetState::Browse);
    }
    try {
        endHeldChanges(false);
    } catch (...) {
        // Closing goes on; the connection reports its state on its next use.
    }
}

void Dataset::refill(bool reload)
{
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    if (reload)
        loadRows();
    rebuildView();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    calcCurrent();
    fireDataSetChanged();
    if (AfterScroll)
        AfterScroll(*this);
}

// --- The visible rows ----------------------------------------------------------

bool Dataset::masterKey(std::vector<QVariant> &values) const
{
    values.clear();
    if (!master_)
        return true;
    Dataset *m = master_->DataSet();
    if (!m || !m->Active())
        return false;
    const Row *row = m->activeRow();
    if (!row)
        return false;
    for (const Field *f : m->findFields(master_->masterFields)) {
        if (!f)
            return false;
        values.push_back(m->cellValue(*row, *f));
    }
    return true;
}

void Dataset::rebuildView()
{
    view_.clear();
    std::vector<Field *> detailFields;
    bool masterOk = masterKey(masterKey_);
    masterValid_ = masterOk;
    if (master_ && masterOk) {
        detailFields = findFields(master_->detailFields);
        if (std::find(detailFields.begin(), detailFields.end(), nullptr) != detailFields.end())
            for (const QString &n : splitNames(master_->detailFields))
                if (!FindField(n))
                    throw DbError(QStringLiteral("Detail field '%1' not found").arg(n));
        if (detailFields.size() != masterKey_.size())
            throw DbError(QStringLiteral("Master and detail fields do not pair up"));
    }
    if (master_ && !masterOk)
        return;
    auto accept = [this](Row *r) {
        if (filter_) {
            Restore<Row *> rowGuard(calcRow_, r);
            Restore<DatasetState> stateGuard(state_, DatasetState::Filter);
            if (!filter_(*this))
                return;
        }
        view_.push_back(r);
    };
    if (detailFields.empty()) {
        view_.reserve(rows_.size());
        for (auto &r : rows_)
            accept(r.get());
    } else {
        // The detail rows of each master key, kept until the rows change, so
        // that following the master costs the detail rows, not the table.
        if (detailIndexVersion_ != rowsVersion_) {
            detailIndex_.clear();
            for (auto &r : rows_)
                detailIndex_[detailKey(*r, detailFields)].push_back(r.get());
            detailIndexVersion_ = rowsVersion_;
        }
        QString key;
        for (const QVariant &v : masterKey_) {
            key += lookupKeyPart(v);
            key += QChar(0x1f);
        }
        auto it = detailIndex_.find(key);
        if (it != detailIndex_.end()) {
            for (Row *r : it->second)
                accept(r);
        }
    }
    applyOrder();
    ++version_;
    contentChanged();
}

QString Dataset::detailKey(const Row &row, const std::vector<Field *> &detailFields) const
{
    QString key;
    for (const Field *f : detailFields) {
        key += lookupKeyPart(cellValue(row, *f));
        key += QChar(0x1f);
    }
    return key;
}

void Dataset::applyOrder()
{
    if (indexFields_.isEmpty())
        return;
    const std::vector<Field *> fields = fieldList(indexFields_);
    std::stable_sort(view_.begin(), view_.end(), [&](const Row *a, const Row *b) {
        for (const Field *f : fields) {
            const int c = compareValues(cellValue(*a, *f), cellValue(*b, *f));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

bool Dataset::rowMatches(const Row &row, const std::vector<Field *> &fields,
                         const std::vector<QVariant> &values, unsigned options) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QVariant have = cellValue(row, *fields[i]);
        const QVariant &want = values[i];
        const bool hn = isNullVariant(have), wn = isNullVariant(want);
        if (hn || wn) {
            if (hn != wn)
                return false;
            continue;
        }
        if (isNumberVariant(have) && isNumberVariant(want)) {
            if (have.toDouble() != want.toDouble())
                return false;
            continue;
        }
        const QString h = have.toString().trimmed();
        const QString w = want.toString().trimmed();
        const Qt::CaseSensitivity cs =
            (options & LocateCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (options & LocatePartialKey) {
            if (!h.startsWith(w, cs))
                return false;
        } else if (h.compare(w, cs) != 0) {
            return false;
        }
    }
    return true;
}

void Dataset::masterChanged(bool force)
{
    if (!Active() || !master_)
        return;
    std::vector<QVariant> key;
    const bool ok = masterKey(key);
    const auto sameKey = [&](bool Valid, const std::vector<QVariant> &Other) {
        if (ok != Valid || key.size() != Other.size())
            return false;
        for (std::size_t i = 0; i < key.size(); ++i)
            if (compareValues(key[i], Other[i]) != 0
                || isNullVariant(key[i]) != isNullVariant(Other[i]))
                return false;
        return true;
    };
    // A detail that holds one master row's rows reads those of the new key.
    if (readsMasterRowsOnly_ && (force || !sameKey(readKeyValid_, readKey_))) {
        refill(true);
        return;
    }
    if (!force && sameKey(masterValid_, masterKey_))
        return;
    refill(false);
}

void Dataset::SetReadsMasterRowsOnly(bool on)
{
    if (on == readsMasterRowsOnly_)
        return;
    readsMasterRowsOnly_ = on;
    if (Active())
        masterChanged(true);
}

QString Dataset::masterRowsSql(const QString &Sql, SqlParams &Params)
{
    readKeyValid_ = masterKey(readKey_);
    // Without a master row there are no detail rows; the statement still
    // names the columns.
    if (!readKeyValid_)
        return QStringLiteral("SELECT * FROM (%1) WHERE 0").arg(Sql);
    QStringList conditions;
    const QStringList names = splitNames(master_->detailFields);
    for (std::size_t i = 0; i < readKey_.size() && i < std::size_t(names.size()); ++i) {
        conditions << QuotedIdentifier(names[qsizetype(i)]) + QStringLiteral(" IS ?");
        // Texts are compared as the snapshot compares them: trimmed (the
        // text columns ignore case).
        const QVariant &value = readKey_[i];
        Params.emplace_back(
            value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value);
    }
    return QStringLiteral("SELECT * FROM (%1) WHERE %2")
        .arg(Sql, conditions.join(QStringLiteral(" AND ")));
}

void Dataset::SetMasterSource(DataSource *master, const QString &masterFields,
                              const QString &detailFields)
{
    master_.reset();
    detailIndexVersion_ = ~0ULL;
    if (master) {
        master_ = std::make_unique<detail::MasterLink>(*this, masterFields, detailFields);
        master_->SetDataSource(master);
    }
    // A detail that read one master row's rows reads anew: those of the
    // new master's row, or every row without a master.
    if (Active() && readsMasterRowsOnly_)
        refill(true);
    else if (Active())
        masterChanged(true);
}

DataSource *Dataset::MasterSource() const
{
    return master_ ? master_->GetDataSource() : nullptr;
}

void Dataset::FollowMaster()
{
    checkActive();
    masterChanged(false);
}

void Dataset::SetFilter(std::function<bool(Dataset &)> predicate)
{
    filter_ = std::move(predicate);
    if (!Active())
        return;
    refill(false);
}

void Dataset::ClearFilter()
{
    SetFilter(nullptr);
}

void Dataset::SetIndexFieldNames(const QString &fields)
{
    if (Active())
        fieldList(fields); // an unknown name is refused before anything changes
    indexFields_ = fields.trimmed();
    if (!Active())
        return;
    CheckBrowseMode();
    const Row *current = activeRow();
    rebuildView();
    auto it = std::find(view_.begin(), view_.end(), current);
    cur_ = it != view_.end() ? static_cast<int>(it - view_.begin()) : (view_.empty() ? -1 : 0);
    bof_ = view_.empty() || it == view_.end();
    eof_ = view_.empty();
    calcCurrent();
    fireDataSetChanged();
}

// --- Navigation ----------------------------------------------------------------

int Dataset::RecordCount() const
{
    if (!Active())
        return 0;
    return static_cast<int>(view_.size());
}

int Dataset::RecNo() const
{
    if (state_ == DatasetState::CalcFields)
        return calcPosition() + 1;
    return (Active() && cur_ >= 0) ? cur_ + 1 : 0;
}

bool Dataset::Bof() const
{
    if (state_ == DatasetState::CalcFields)
        return calcPosition() == 0;
    return bof_;
}

bool Dataset::Eof() const
{
    if (state_ == DatasetState::CalcFields)
        return calcPosition() == static_cast<int>(view_.size()) - 1;
    return eof_;
}

void Dataset::SetRecNo(int recNo)
{
    checkActive();
    if (recNo < 1 || view_.empty())
        return;
    MoveBy(std::min(recNo, static_cast<int>(view_.size())) - RecNo());
}

void Dataset::moveTo(int row, bool atStart, bool atEnd)
{
    checkActive();
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    const bool moved = row != cur_;
    if (moved)
        newRowStored_ = 0;
    cur_ = view_.empty() ? -1 : row;
    bof_ = view_.empty() || atStart;
    eof_ = view_.empty() || atEnd;
    if (moved) {
        // The details follow first: the row's calculation may read them,
        // and their new rows would make one made before them out of date.
        fireScrolled();
        calcMovedTo();
    }
    if (AfterScroll)
        AfterScroll(*this);
}

void Dataset::First()
{
    moveTo(0, true, false);
}

void Dataset::Last()
{
    moveTo(static_cast<int>(view_.size()) - 1, false, true);
}

void Dataset::Next()
{
    MoveBy(1);
}

void Dataset::Prior()
{
    MoveBy(-1);
}

int Dataset::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    if (distance == 0 || view_.empty() || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    const int last = static_cast<int>(view_.size()) - 1;
    int target = cur_ + distance;
    bof_ = eof_ = false;
    if (target > last) {
        target = last;
        eof_ = true;
    } else if (target < 0) {
        target = 0;
        bof_ = true;
    }
    const int moved = target - cur_;
    cur_ = target;
    if (moved != 0) {
        // As in moveTo: the details first.
        fireScrolled();
        calcMovedTo();
    }
    if (AfterScroll)
        AfterScroll(*this);
    return moved;
}

// --- Search and bookmarks ------------------------------------------------------

bool Dataset::Locate(const QString &fields, const std::vector<QVariant> &values, unsigned options)
{
    checkActive();
    CheckBrowseMode();
    const std::vector<Field *> list = fieldList(fields);
    if (list.size() != values.size())
        throw DbError(QStringLiteral("Locate needs one value for each field"));
    const int pos = findRow(list, values, options);
    if (pos < 0)
        return false;
    moveTo(pos, false, false);
    return true;
}

QVariant Dataset::Lookup(const QString &fields, const std::vector<QVariant> &values,
                         const QString &resultFields) const
{
    checkActive();
    const std::vector<Field *> list = fieldList(fields);
    if (list.size() != values.size())
        throw DbError(QStringLiteral("Lookup needs one value for each field"));
    const std::vector<Field *> results = fieldList(resultFields);
    const int pos = findRow(list, values, LocateDefault);
    if (pos < 0)
        return QVariant();
    const Row *row = view_[static_cast<std::size_t>(pos)];
    if (results.size() == 1)
        return cellValue(*row, *results.front());
    QVariantList out;
    for (const Field *f : results)
        out.push_back(cellValue(*row, *f));
    return out;
}

Bookmark Dataset::GetBookmark() const
{
    const Row *row = activeRow();
    return row ? row->recnum : 0;
}

bool Dataset::BookmarkValid(Bookmark bookmark) const
{
    return bookmark != 0 && std::any_of(view_.begin(), view_.end(), [&](const Row *r) {
               return r->recnum == bookmark;
           });
}

bool Dataset::GotoBookmark(Bookmark bookmark)
{
    checkActive();
    CheckBrowseMode();
    for (std::size_t i = 0; i < view_.size(); ++i) {
        if (view_[i]->recnum == bookmark && bookmark != 0) {
            moveTo(static_cast<int>(i), false, false);
            return true;
        }
    }
    return false;
}

// --- Grid access ---------------------------------------------------------------

QVariant Dataset::RowValue(int row, const Field &field) const
{
    if (row < 0 || row >= static_cast<int>(view_.size()) || field.index_ < 0)
        return QVariant();
    const Row *r = view_[static_cast<std::size_t>(row)];
    if (row == cur_ && editBuf_ && (state_ == DatasetState::Edit || state_ == DatasetState::Insert))
        r = editBuf_.get();
    Restore<int> posGuard(calcPos_, row);
    return cellValue(*r, field);
}

QString Dataset::RowDisplayText(int row, const Field &field) const
{
    if (row < 0 || row >= static_cast<int>(view_.size()) || field.index_ < 0)
        return QString();
    Row *r = view_[static_cast<std::size_t>(row)];
    if (row == cur_ && editBuf_ && (state_ == DatasetState::Edit || state_ == DatasetState::Insert))
        r = editBuf_.get();
    Restore<Row *> rowGuard(calcRow_, r);
    Restore<int> posGuard(calcPos_, row);
    return field.DisplayText();
}

// --- Editing -------------------------------------------------------------------

void Dataset::setState(DatasetState state)
{
    if (state_ == state)
        return;
    const bool wasEditing = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    state_ = state;
    const bool editing = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    for (DataSource *src : sources_)
        src->notifyState();
    if (wasEditing != editing)
        fireEditing();
}

void Dataset::CheckBrowseMode()
{
    checkActive();
    // Detail rows are settled before the master moves: a detail row that
    // refuses its post stops the master where it is.
    const auto sources = sources_;
    for (DataSource *src : sources) {
        const auto links = src->Links();
        for (DataLink *link : links) {
            if (auto *ml = dynamic_cast<detail::MasterLink *>(link); ml && ml->detail_.Active())
                ml->detail_.CheckBrowseMode();
        }
    }
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    updateRecord();
    if (modified_)
        Post();
    else
        cancelRow(false);
}

void Dataset::updateRecord()
{
    if (disableCount_ > 0)
        return;
    for (DataSource *src : sources_)
        src->notifyUpdateData();
}

bool Dataset::NewRowTyped()
{
    if (state_ != DatasetState::Insert)
        return false;
    updateRecord();
    return newRowTyped_;
}

void Dataset::checkCanModify() const
{
    if (!CanModify())
        throw DbError(QStringLiteral("Cannot modify a read-only dataset%1")
                          .arg(Name.isEmpty() ? QString() : QStringLiteral(" (") + Name + ')'));
}

void Dataset::Edit()
{
    checkActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    if (view_.empty()) {
        Insert();
        if (state_ == DatasetState::Browse && !view_.empty())
            Edit();
        return;
    }
    checkCanModify();
    if (BeforeEdit) {
        try {
            Restore<bool> starting(startingRow_, true);
            BeforeEdit(*this);
        } catch (...) {
            if (!heldByRow_)
                endHeldChanges(false);
            throw;
        }
    }
    readWholeRow(*view_[static_cast<std::size_t>(cur_)]);
    editBuf_ = view_[static_cast<std::size_t>(cur_)]->compacted();
    modified_ = false;
    heldByRow_ = held_ && !startingRow_; // not a row a rule edits while it prepares another
    setState(DatasetState::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void Dataset::Insert()
{
    beginInsert(false);
}

void Dataset::Append()
{
    beginInsert(true);
}

void Dataset::beginInsert(bool append)
{
    checkActive();
    const bool pending = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    try {
        CheckBrowseMode();
    } catch (const SilentAbort &) {
        // A pending row its rules drop as they refuse it (a new price line
        // left without its period) is out of the way: the new row asked for
        // comes all the same. Else the cursor would be back on a stored row,
        // and what the grower types for the new row would change that one.
        if (!pending || state_ != DatasetState::Browse)
            throw;
    }
    checkCanModify();
    newRowStored_ = insertPosted_ = 0;
    insertSavedRow_ = cur_;
    insertSavedBof_ = bof_;
    insertSavedEof_ = eof_;
    appending_ = append;
    if (append)
        eof_ = true;
    try {
        Restore<bool> starting(startingRow_, true);
        if (BeforeInsert)
            BeforeInsert(*this);
        if (BeforeScroll)
            BeforeScroll(*this);
        // A before-event may have moved the cursor and posted other rows (a
        // rule that opens a gap and returns to a row); the new row goes where
        // the cursor is now, after any row the rule left open is settled.
        CheckBrowseMode();
    } catch (...) {
        if (state_ == DatasetState::Browse) {
            bof_ = insertSavedBof_;
            eof_ = insertSavedEof_;
        }
        appending_ = false;
        if (!heldByRow_)
            endHeldChanges(false);
        throw;
    }
    appending_ = append;
    detail::RowPtr buf(new Row);
    buf->resize(static_cast<std::size_t>(cellCount_));
    const int pos = append ? static_cast<int>(view_.size()) : std::max(cur_, 0);
    insertSavedRow_ = cur_;
    if (!append) {
        insertSavedBof_ = bof_;
        insertSavedEof_ = eof_;
    }
    view_.insert(view_.begin() + pos, buf.get());
    ++version_;
    editBuf_ = std::move(buf);
    cur_ = pos;
    if (append) {
        bof_ = false;
        eof_ = true;
    }
    modified_ = false;
    newRowTyped_ = false;
    contentChanged();
    heldByRow_ = held_ && !startingRow_; // not a row a rule edits while it prepares another
    setState(DatasetState::Insert);
    Restore<bool> filling(newRowFilling_, true);
    try {
        // A new detail row belongs to the master's current row.
        if (master_ && masterValid_) {
            const QStringList names = splitNames(master_->detailFields);
            for (int i = 0; i < names.size() && i < static_cast<int>(masterKey_.size()); ++i) {
                Field *f = FindField(names[i]);
                if (f && f->kind_ == FieldKind::Data)
                    setCellValue(*editBuf_, *f, masterKey_[static_cast<std::size_t>(i)]);
            }
        }
        if (OnNewRecord)
            OnNewRecord(*this);
    } catch (...) {
        discardInsert();
        appending_ = false;
        endHeldChanges(false);
        throw;
    }
    calcRow(*editBuf_);
    fireDataSetChanged();
    if (AfterInsert)
        AfterInsert(*this);
    if (AfterScroll)
        AfterScroll(*this);
    // The insert's own events may have stored the row: it stays new until
    // an edit of it is stored.
    newRowStored_ =
        state_ == DatasetState::Browse && insertPosted_ != 0 && GetBookmark() == insertPosted_
            ? insertPosted_
            : 0;
    writesAtNewRow_ = conn_->totalChanges();
}

void Dataset::discardInsert()
{
    auto it = std::find(view_.begin(), view_.end(), editBuf_.get());
    if (it != view_.end())
        view_.erase(it);
    ++version_;
    editBuf_.reset();
    const int size = static_cast<int>(view_.size());
    cur_ = size == 0 ? -1 : std::clamp(insertSavedRow_, 0, size - 1);
    bof_ = size == 0 || insertSavedBof_;
    eof_ = size == 0 || insertSavedEof_;
    modified_ = false;
    contentChanged();
    setState(DatasetState::Browse);
    calcCurrent();
    fireDataSetChanged();
}

void Dataset::Post()
{
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    updateRecord();
    if (BeforePost)
        BeforePost(*this);
    // The rule may have cancelled the row without refusing.
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    const bool inserting = state_ == DatasetState::Insert;
    // An edit stored where it stands leaves the search indexes by fields
    // whose key it kept as they are: rules and runs post rows one after
    // another and look each up by its key.
    const std::vector<KeyIndex *> keptIndexes =
        inserting ? std::vector<KeyIndex *>() : keyIndexesKeptBy(*editBuf_);
    if (heldByRow_ && conn_->transactionDepth() != heldDepth_)
        throw DbError(
            QStringLiteral("A pending row%1 is posted inside a transaction begun after it")
                .arg(Name.isEmpty() ? QString() : QStringLiteral(" of ") + Name));
    const auto write = [this, inserting] {
        if (inserting)
            writeInsert();
        else
            writeUpdate();
    };
    if (PostWrite)
        PostWrite(*this, write);
    else
        write();
    newRowStored_ = 0;
    if (inserting)
        insertPosted_ = editBuf_->recnum;
    if (heldByRow_)
        endHeldChanges(true);
    // Stored: the edit buffer becomes the row.
    detail::RowPtr stored = editBuf_->compacted();
    Row *storedPtr = stored.get();
    if (state_ == DatasetState::Insert) {
        // Keep the snapshot order: before the row that follows in the view.
        Row *next = cur_ + 1 < static_cast<int>(view_.size())
                        ? view_[static_cast<std::size_t>(cur_ + 1)]
                        : nullptr;
        auto at = next ? std::find_if(rows_.begin(), rows_.end(),
                                      [&](const detail::RowPtr &r) { return r.get() == next; })
                       : rows_.end();
        rows_.insert(at, std::move(stored));
    } else {
        Row *old = view_[static_cast<std::size_t>(cur_)];
        auto at = std::find_if(rows_.begin(), rows_.end(),
                               [&](const detail::RowPtr &r) { return r.get() == old; });
        *at = std::move(stored);
    }
    view_[static_cast<std::size_t>(cur_)] = storedPtr;
    editBuf_.reset();
    modified_ = false;
    bof_ = false;
    eof_ = false;
    ++rowsVersion_;
    ++version_;
    for (KeyIndex *index : keptIndexes)
        index->version = version_;
    contentChanged();
    setState(DatasetState::Browse);
    calcCurrent();
    fireDataSetChanged();
    if (AfterPost)
        AfterPost(*this);
    if (inserting)
        appending_ = false;
}

std::vector<Dataset::KeyIndex *> Dataset::keyIndexesKeptBy(const Row &Edited) const
{
    if (cur_ < 0 || cur_ >= static_cast<int>(view_.size()))
        return {};
    return keyIndexesKeptBy(*view_[static_cast<std::size_t>(cur_)], Edited);
}

std::vector<Dataset::KeyIndex *> Dataset::keyIndexesKeptBy(const Row &Stored,
                                                           const Row &Edited) const
{
    std::vector<KeyIndex *> kept;
    for (auto &entry : keyIndexes_) {
        KeyIndex &index = entry.second;
        if (index.version != version_)
            continue;
        const auto keyOf = [&](const Row &row) {
            return indexValuesKey([&](std::size_t k) { return cellValue(row, *index.fields[k]); },
                                  index.fields.size());
        };
        if (keyOf(Edited) == keyOf(Stored))
            kept.push_back(&index);
    }
    return kept;
}

void Dataset::writeInsert()
{
    Row &row = *editBuf_;
    QStringList columns;
    QStringList marks;
    std::vector<int> cols;
    for (int i = 0; i < dataColumns_; ++i) {
        if (!inTable_[static_cast<std::size_t>(i)])
            continue;
        if (row.types[static_cast<std::size_t>(i)] == detail::CellNull)
            continue;
        columns << quoteIdent(originNames_[static_cast<std::size_t>(i)]);
        marks << QStringLiteral("?");
        cols.push_back(i);
    }
    const QString table = quoteIdent(tableName_);
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    {
        Statement stmt = conn_->prepare(sql);
        int index = 1;
        for (int i : cols)
            bindCell(stmt, index++, row, i);
        stmt.run();
    }
    const std::int64_t recnum = conn_->lastInsertRowId();
    // Read the stored row back: defaults and the counter come from the table.
    QStringList names;
    std::vector<int> back;
    for (int i = 0; i < dataColumns_; ++i) {
        if (inTable_[static_cast<std::size_t>(i)]) {
            names << quoteIdent(originNames_[static_cast<std::size_t>(i)]);
            back.push_back(i);
        }
    }
    Statement read = conn_->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Recnum=?")
                                        .arg(names.join(QLatin1Char(',')), table));
    read.bindInt(1, recnum);
    if (read.step()) {
        for (std::size_t k = 0; k < back.size(); ++k) {
            const QVariant v = read.columnValue(static_cast<int>(k));
            const Field &f = *fields_[static_cast<std::size_t>(back[k])];
            Cell c = row.cell(static_cast<std::size_t>(back[k]));
            if (isNullVariant(v)) {
                c.clear();
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray utf8 = v.toString().toUtf8();
                row.setText(c, utf8.constData(), static_cast<std::size_t>(utf8.size()),
                            detail::CellText);
            } else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                row.setText(c, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                            detail::CellBlob);
            } else if (v.typeId() == QMetaType::Double) {
                c.type = detail::CellReal;
                c.v.d = v.toDouble();
            } else {
                c.type = detail::CellInt;
                c.v.i = v.toLongLong();
            }
            (void)f;
        }
    }
    row.recnum = recnum;
}

void Dataset::bindCell(Statement &stmt, int index, const Row &row, int column) const
{
    Cell c = row.cell(static_cast<std::size_t>(column));
    switch (c.type) {
    case detail::CellNull:
        stmt.bindNull(index);
        break;
    case detail::CellInt:
        stmt.bindInt(index, c.v.i);
        break;
    case detail::CellReal:
        stmt.bindDouble(index, c.v.d);
        break;
    case detail::CellText:
        stmt.bindUtf8(index, row.bytes.data() + c.v.s.off, static_cast<int>(c.v.s.len));
        break;
    case detail::CellBlob:
        stmt.bindValue(index, QVariant(QByteArray(row.bytes.data() + c.v.s.off,
                                                  static_cast<qsizetype>(c.v.s.len))));
        break;
    case detail::CellTextHead:
        // Only the start was read: storing it would cut the text.
        throw DbError(QStringLiteral("The start of a long text is never stored"), stmt.sql());
    }
}

namespace {
bool sameCell(const Row &a, const Row &b, std::size_t i)
{
    const Cell x = a.cell(i);
    const Cell y = b.cell(i);
    if (x.type != y.type)
        return false;
    switch (x.type) {
    case detail::CellNull:
        return true;
    case detail::CellInt:
        return x.v.i == y.v.i;
    case detail::CellReal:
        return x.v.d == y.v.d;
    default:
        return x.v.s.len == y.v.s.len
               && std::memcmp(a.bytes.data() + x.v.s.off, b.bytes.data() + y.v.s.off, x.v.s.len)
                      == 0;
    }
}
} // namespace

void Dataset::writeUpdate()
{
    const Row &row = *editBuf_;
    const Row &old = *view_[static_cast<std::size_t>(cur_)];
    QStringList sets;
    std::vector<int> cols;
    for (int i = 0; i < dataColumns_; ++i) {
        if (!inTable_[static_cast<std::size_t>(i)]
            || sameCell(row, old, static_cast<std::size_t>(i)))
            continue;
        sets << quoteIdent(originNames_[static_cast<std::size_t>(i)]) + QStringLiteral("=?");
        cols.push_back(i);
    }
    if (cols.empty())
        return;
    Statement stmt = conn_->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Recnum=?")
                                        .arg(quoteIdent(tableName_), sets.join(QLatin1Char(','))));
    int index = 1;
    for (int i : cols)
        bindCell(stmt, index++, row, i);
    stmt.bindInt(index, old.recnum);
    stmt.run();
    if (conn_->changes() == 0)
        throw DbError(
            QStringLiteral("The row to update no longer exists (Recnum %1)").arg(old.recnum),
            stmt.sql());
    if (recnumColumn_ >= 0)
        editBuf_->recnum = editBuf_->vals[static_cast<std::size_t>(recnumColumn_)].i;
}

bool Dataset::EditingNewRow() const
{
    return state_ == DatasetState::Insert
           || (state_ == DatasetState::Edit && DropsGivenUpNewRow && newRowStored_ != 0
               && GetBookmark() == newRowStored_
               && conn_->totalChanges() == writesAtNewRow_);
}

void Dataset::Cancel()
{
    cancelRow(true);
}

void Dataset::cancelRow(bool givingUp)
{
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    // The edit of a new record its insert stored: cancelled, the record
    // goes too.
    const bool dropsNewRow = givingUp && state_ == DatasetState::Edit && EditingNewRow();
    if (BeforeCancel)
        BeforeCancel(*this);
    const bool inserting = state_ == DatasetState::Insert;
    if (inserting) {
        discardInsert();
    } else {
        editBuf_.reset();
        modified_ = false;
        contentChanged();
        setState(DatasetState::Browse);
        calcCurrent();
        fireRecord(nullptr);
    }
    if (heldByRow_)
        endHeldChanges(false);
    if (AfterCancel)
        AfterCancel(*this);
    if (inserting)
        appending_ = false;
    if (dropsNewRow && state_ == DatasetState::Browse && GetBookmark() == newRowStored_) {
        newRowStored_ = 0;
        try {
            Delete();
        } catch (const SilentAbort &) {
            // The delete rules kept the record (a question answered No).
        }
    }
}

void Dataset::Delete()
{
    checkActive();
    if (state_ == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (view_.empty())
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkCanModify();
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    Row *row = view_[static_cast<std::size_t>(cur_)];
    Statement stmt =
        conn_->prepare(QStringLiteral("DELETE FROM %1 WHERE Recnum=?").arg(quoteIdent(tableName_)));
    stmt.bindInt(1, row->recnum);
    stmt.run();
    view_.erase(view_.begin() + cur_);
    rows_.erase(std::find_if(rows_.begin(), rows_.end(),
                             [&](const detail::RowPtr &r) { return r.get() == row; }));
    newRowStored_ = 0;
    editBuf_.reset();
    modified_ = false;
    const int size = static_cast<int>(view_.size());
    cur_ = size == 0 ? -1 : std::min(cur_, size - 1);
    bof_ = eof_ = size == 0;
    ++rowsVersion_;
    ++version_;
    contentChanged();
    setState(DatasetState::Browse);
    calcCurrent();
    fireDataSetChanged();
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// --- Notifications -------------------------------------------------------------

void Dataset::DisableControls()
{
    ++disableCount_;
}

void Dataset::EnableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0)
        fireDataSetChanged();
}

void Dataset::notifySources(void (DataSource::*notify)())
{
    if (disableCount_ > 0)
        return;
    // A source may be detached while being told; work on a copy.
    const auto sources = sources_;
    for (DataSource *src : sources)
        (src->*notify)();
}

void Dataset::fireDataSetChanged()
{
    notifySources(&DataSource::notifyDataSet);
}

void Dataset::fireScrolled()
{
    notifySources(&DataSource::notifyScrolled);
}

void Dataset::fireRecord(Field *field)
{
    if (disableCount_ > 0)
        return;
    const auto sources = sources_;
    for (DataSource *src : sources)
        src->notifyRecord(field);
}

void Dataset::fireEditing()
{
    notifySources(&DataSource::notifyEditing);
}

void Dataset::fireActive()
{
    notifySources(&DataSource::notifyActive);
}

} // namespace brumeo
