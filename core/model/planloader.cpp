#include "core/model/planloader.h"

#include "core/db/recordcolumns.h"
#include "core/db/schemamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/plancaption.h"
#include "core/model/sharedtexts.h"
#include "core/planfile/planheader.h"
#include "core/time/axismargins.h"
#include "core/time/budgetperiods.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "core/time/timeclass.h"
#include "platform/db/forwardrows.h"
#include "platform/db/statementrows.h"
#include "platform/db/writestamp.h"
#include "platform/memory/fillahead.h"
#include "platform/notify/commandscope.h"
#include "platform/notify/usernotices.h"
#include "platform/text/characterhash.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace brumeo {

TDataModule3 *DataModule3 = nullptr;

namespace {

const QString kOdlCaption = QStringLiteral("Odlingsmall kan ej användas");
// The order of the batch rows: by batch and row number, written as the
// table's unique index (the rows of a batch share its group and crop
// through the relation to the batch).
const QString kBatchRowOrder = QStringLiteral("OmgRnum, HGrupp, IDK, RadNr");
// The shared texts kept between loads: a plan at the model's limits has some
// twenty thousand (periods, crop and product codes).
constexpr std::size_t kMostSharedTexts = 100000;
// The columns of the batch rows that the loader reads (the walk by batch and
// row number, and the batch-row record): the other columns of the table are
// not held in memory for every row of the plan.
const QString kBatchRowSelect =
    QStringLiteral("SELECT OmgRnum, RadNr, RefRad, OmgNr, TmSTPkt, USkord FROM OmgRad");

// The batch rows that Where (empty, or a condition on OmgRad) selects, in
// the order of the batch-row query.
QString BatchRowSql(const QString &Where)
{
    return kBatchRowSelect + Where + QStringLiteral(" ORDER BY ") + kBatchRowOrder;
}

// The member of a column-table entry, of the type its kind reads.
template <class T, class Record> T Record::*MemberOf(const ColumnMember<Record> &c)
{
    return *std::get_if<T Record::*>(&c.member);
}

// The rows a counting statement counts.
int CountRows(Connection &Conn, const QString &Sql, const SqlParams &Params)
{
    Statement stmt = Conn.prepare(Sql);
    stmt.bind(Params);
    return stmt.step() ? static_cast<int>(stmt.columnInt(0)) : 0;
}

// The readers of one column of a record, for a dataset's field as for a
// column of a plain statement's row (they read a value the same way).

// A number of the range 0..max, or ModelError naming the column.
template <class T, class Column> T RangedValue(const Column &f, std::int64_t max)
{
    const std::int64_t v = f.AsLargeInt();
    if (v < 0 || v > max)
        throw ModelError(QStringLiteral("Värdet %1 i kolumnen %2 ryms inte (0..%3)")
                             .arg(v)
                             .arg(f.FieldName())
                             .arg(max));
    return static_cast<T>(v);
}

// Null stays a null value; any other value reads as an integer.
template <class Column> QVariant NullableIntValue(const Column &f)
{
    if (f.IsNull())
        return QVariant();
    return QVariant(f.AsInteger());
}

// A time point from column f, as a Text column of its capacity reads it;
// the stored bytes of a plain period text are read as they stand.
template <class Column> void ReadPeriod(CodedPeriod &To, const Column &f, int Capacity)
{
    if constexpr (std::is_same_v<Column, StatementColumn>)
        if (const std::optional<QByteArrayView> stored = f.StoredUtf8();
            stored && To.AssignPlain(*stored))
            return;
    To = CutText(f.AsString(), Capacity);
}

// Fills To, the member of a column of kind Kind (a text's longest kept
// Capacity), from column f.
template <ColumnKind Kind, class T, class Column>
void ReadValueInto(T &To, const Column &f, int Capacity)
{
    if constexpr (Kind == ColumnKind::Period) {
        ReadPeriod(To, f, Capacity);
    } else if constexpr (Kind == ColumnKind::Text || Kind == ColumnKind::TrimmedText) {
        // A statement's text is written over the member's own characters
        // where it can be (no new text for each record read).
        if constexpr (std::is_same_v<Column, StatementColumn>)
            f.AssignString(To, Capacity, Kind == ColumnKind::TrimmedText);
        else if constexpr (Kind == ColumnKind::Text)
            To = CutText(f.AsString(), Capacity);
        else
            To = CutText(f.AsString().trimmed(), Capacity);
    } else if constexpr (Kind == ColumnKind::Real) {
        To = f.AsFloat();
    } else if constexpr (Kind == ColumnKind::Single) {
        To = static_cast<float>(f.AsFloat());
    } else if constexpr (Kind == ColumnKind::Int) {
        To = f.AsInteger();
    } else if constexpr (Kind == ColumnKind::Word) {
        To = RangedValue<std::uint16_t>(f, 65535);
    } else if constexpr (Kind == ColumnKind::Byte) {
        To = RangedValue<std::uint8_t>(f, 255);
    } else if constexpr (Kind == ColumnKind::Bool) {
        To = f.AsBoolean();
    } else {
        static_assert(Kind == ColumnKind::NullableInt);
        To = NullableIntValue(f);
    }
}

// Fills the member of Record that c names from column f.
template <class Record, class Column>
void ReadColumnInto(Record &record, const ColumnMember<Record> &c, const Column &f)
{
    switch (c.kind) {
    case ColumnKind::Period:
        ReadValueInto<ColumnKind::Period>(record.*MemberOf<CodedPeriod>(c), f, c.capacity);
        break;
    case ColumnKind::Text:
        ReadValueInto<ColumnKind::Text>(record.*MemberOf<QString>(c), f, c.capacity);
        break;
    case ColumnKind::TrimmedText:
        ReadValueInto<ColumnKind::TrimmedText>(record.*MemberOf<QString>(c), f, c.capacity);
        break;
    case ColumnKind::Real:
        ReadValueInto<ColumnKind::Real>(record.*MemberOf<double>(c), f, c.capacity);
        break;
    case ColumnKind::Single:
        ReadValueInto<ColumnKind::Single>(record.*MemberOf<float>(c), f, c.capacity);
        break;
    case ColumnKind::Int:
        ReadValueInto<ColumnKind::Int>(record.*MemberOf<std::int32_t>(c), f, c.capacity);
        break;
    case ColumnKind::Word:
        ReadValueInto<ColumnKind::Word>(record.*MemberOf<std::uint16_t>(c), f, c.capacity);
        break;
    case ColumnKind::Byte:
        ReadValueInto<ColumnKind::Byte>(record.*MemberOf<std::uint8_t>(c), f, c.capacity);
        break;
    case ColumnKind::Bool:
        ReadValueInto<ColumnKind::Bool>(record.*MemberOf<bool>(c), f, c.capacity);
        break;
    case ColumnKind::NullableInt:
        ReadValueInto<ColumnKind::NullableInt>(record.*MemberOf<QVariant>(c), f, c.capacity);
        break;
    }
}

// The columns of Rows that Table names, in the table's order.
template <class Record, std::size_t N>
std::vector<StatementColumn> StatementColumnsOf(const StatementRows &Rows,
                                                const ColumnMember<Record> (&Table)[N])
{
    std::vector<StatementColumn> columns;
    columns.reserve(N);
    for (const ColumnMember<Record> &c : Table)
        columns.push_back(
            Rows.Column(QString::fromLatin1(c.column.data(), qsizetype(c.column.size()))));
    return columns;
}

// Fills the members of Record that Table names from Columns (found by
// StatementColumnsOf).
template <class Record, std::size_t N>
void ReadColumns(Record &record, const ColumnMember<Record> (&Table)[N],
                 const std::vector<StatementColumn> &Columns)
{
    for (std::size_t i = 0; i < N; ++i)
        ReadColumnInto(record, Table[i], Columns[i]);
}

// Fills the members of Record that Table names from Columns (found by
// StatementColumnsOf), its texts (plain Text columns) through Texts.
template <class Record, std::size_t N>
void ReadSharingTexts(Record &record, const ColumnMember<Record> (&Table)[N],
                      const std::vector<StatementColumn> &Columns, SharedTexts &Texts)
{
    for (std::size_t i = 0; i < N; ++i) {
        const ColumnMember<Record> &c = Table[i];
        if (c.kind == ColumnKind::Text)
            AssignShared(record.*MemberOf<QString>(c), Texts(Columns[i], c.capacity));
        else
            ReadColumnInto(record, c, Columns[i]);
    }
}

// The columns of Table by name, in the table's order, for a statement that
// selects them.
template <class Record, std::size_t N> QString ColumnNames(const ColumnMember<Record> (&Table)[N])
{
    QStringList names;
    for (const ColumnMember<Record> &c : Table)
        names << QString::fromLatin1(c.column.data(), qsizetype(c.column.size()));
    return names.join(u',');
}

// Fills the members of Record that Table names from the current row of a
// statement that selects ColumnNames(Table).
template <class Record, std::size_t N>
void ReadRecord(const StatementRows &Rows, Record &record, const ColumnMember<Record> (&Table)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        ReadColumnInto(record, Table[i], Rows.At(static_cast<int>(i)));
}

// The texts of at most this many characters that a pass over the batches
// reads again and again: period texts and codes, the same for many batches
// and rows. Longer texts (names, house choices, notes) are mostly a
// batch's own.
constexpr int kRepeatedTextCapacity = 8;

// Column I of Table from column First + I of Rows into its member of
// Record, its short plain texts (kRepeatedTextCapacity) through Texts: the
// column's kind and member are known when compiled, so a record read
// thousands of times in a pass looks up neither for each cell.
template <const auto &Table, std::size_t I, class Record>
void ReadColumnAt(const StatementRows &Rows, int First, Record &record, SharedTexts &Texts)
{
    constexpr const auto &c = Table[I];
    constexpr auto member = std::get<c.member.index()>(c.member);
    const StatementColumn column = Rows.At(First + static_cast<int>(I));
    if constexpr (c.kind == ColumnKind::Text && c.capacity <= kRepeatedTextCapacity)
        AssignShared(record.*member, Texts(column, c.capacity));
    else
        ReadValueInto<c.kind>(record.*member, column, c.capacity);
}

template <const auto &Table, class Record, std::size_t... I>
void ReadColumnsAt(const StatementRows &Rows, int First, Record &record, SharedTexts &Texts,
                   std::index_sequence<I...>)
{
    (ReadColumnAt<Table, I>(Rows, First, record, Texts), ...);
}

// ReadRecord from the columns of Rows from First on, its short plain texts
// (kRepeatedTextCapacity) through Texts: a batch read thousands of times in
// a pass makes no new text where its member already holds the same one.
template <const auto &Table, class Record>
void ReadRecordSharingTexts(const StatementRows &Rows, int First, Record &record,
                            SharedTexts &Texts)
{
    ReadColumnsAt<Table>(Rows, First, record, Texts, std::make_index_sequence<std::size(Table)>());
}

} // namespace

// Field lookups by name, cached for the life of the loader: the readers read
// many columns of many rows, over and over. A field stays the same object
// when its dataset opens again (it is only bound anew), so an entry holds
// until its field is no longer bound; a column table's fields are found
// once and kept in the table's order.
class FieldCache {
public:
    explicit FieldCache(Dataset &ds) : ds_(ds) {}

    Dataset &ds() { return ds_; }

    Field &operator()(std::string_view name)
    {
        auto it = fields_.find(name);
        if (it != fields_.end() && it->second->Index() >= 0)
            return *it->second;
        Field &f = ds_.FieldByName(QString::fromLatin1(name.data(), qsizetype(name.size())));
        fields_[name] = &f;
        return f;
    }

    QString Text(std::string_view name, int capacity)
    {
        return CutText((*this)(name).AsString(), capacity);
    }
    double Real(std::string_view name) { return (*this)(name).AsFloat(); }
    float Single(std::string_view name) { return static_cast<float>((*this)(name).AsFloat()); }
    std::int32_t Int(std::string_view name) { return (*this)(name).AsInteger(); }
    std::uint16_t Word(std::string_view name) { return Ranged<std::uint16_t>(name, 65535); }
    std::uint8_t Byte(std::string_view name) { return Ranged<std::uint8_t>(name, 255); }

    // Fills the members of Record that Table names from the current row,
    // in the table's order.
    template <class Record, std::size_t N>
    void Read(Record &record, const ColumnMember<Record> (&Table)[N])
    {
        std::vector<Field *> &fields = tables_[Table];
        if (fields.size() != N || std::any_of(fields.begin(), fields.end(), [](const Field *f) {
                return f->Index() < 0;
            })) {
            fields.clear();
            for (const ColumnMember<Record> &c : Table)
                fields.push_back(&(*this)(c.column));
        }
        for (std::size_t i = 0; i < N; ++i)
            ReadColumnInto(record, Table[i], *fields[i]);
    }

private:
    template <class T> T Ranged(std::string_view name, std::int64_t max)
    {
        return RangedValue<T>((*this)(name), max);
    }

    Dataset &ds_;
    std::unordered_map<std::string_view, Field *> fields_;
    std::unordered_map<const void *, std::vector<Field *>> tables_; // by column table
};

namespace {

// A row number of 1..MaxRowNumber, or ModelError.
int RowNumber(int r)
{
    if (r < 1 || r > MaxRowNumber)
        throw ModelError(
            QStringLiteral("Radnummer %1 ligger utanför 1..%2").arg(r).arg(MaxRowNumber));
    return r;
}

int RowNumber(const Field &radNr)
{
    return RowNumber(radNr.AsInteger());
}

int RowNumber(FieldCache &f, std::string_view name = "RadNr")
{
    return RowNumber(f(name));
}

bool SameKey(const QString &a, const QString &b)
{
    // The same characters are the same key, without folding either.
    return a == b || ComparedKeyText(a) == ComparedKeyText(b);
}

// The same parameters, by name and value.
bool SameParams(const SqlParams &A, const SqlParams &B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const SqlParam &a, const SqlParam &b) {
                          return a.name == b.name && a.value == b.value;
                      });
}

void EnsureOpen(Dataset &Q)
{
    if (!Q.Active())
        ReopenQuery(Q);
}

// Locate on a loader query, opened first when it is closed. The dataset
// keeps an index of its rows by the fields, so this costs no scan.
bool LocateIn(Dataset &Q, const QString &fields, const std::vector<QVariant> &key)
{
    EnsureOpen(Q);
    return Q.Locate(fields, key);
}

void SetCounter(int entry, int n)
{
    Gnd.GN[entry].N = static_cast<std::uint16_t>(std::clamp(n, 0, 65535));
}

// Statement text and bound values of a query over one table, filtered by
// the current house group unless it is "0".
struct GroupSql {
    QString sql;
    SqlParams params;
};

GroupSql GroupFiltered(const QString &select, const QString &column, const QString &order)
{
    const QString g = CurrentHouseGroup();
    if (g == u"0")
        return {select + QStringLiteral(" ORDER BY ") + order, {}};
    return {select + QStringLiteral(" WHERE ") + column + QStringLiteral("=? ORDER BY ") + order,
            {g}};
}

} // namespace

// ---- Helpers of the current house group ----------------------------------------------

QString CurrentHouseGroup()
{
    const QString g = Gnd.AktHusGrupp.str().trimmed();
    return g.isEmpty() ? QStringLiteral("0") : g;
}

bool InCurrentGroup(const BatchListType &Entry)
{
    const QString g = CurrentHouseGroup();
    return g == u"0" || SameKey(Entry.HGrupp, g);
}

QString CropKeyText(const QString &HGrupp, const QString &IDK)
{
    return ComparedKeyText(HGrupp) + QChar(0x1f) + ComparedKeyText(IDK);
}

std::vector<int> CurrentGroupBatches()
{
    std::vector<int> out;
    const int n = std::clamp(BatchCount, 0, MaxBatchEntries);
    for (int i = 1; i <= n; ++i)
        if (InCurrentGroup(BatchList[i]))
            out.push_back(i);
    return out;
}

// ---- TDataModule3 ------------------------------------------------------------------------

TDataModule3::TDataModule3(Connection &Conn)
    : ADOQuery1(&Conn), ADOQuery2(&Conn), QueryOmg(&Conn), QueryOmgRad(&Conn), QueryKlt(&Conn),
      QueryArbRad(&Conn), QueryBelysn(&Conn), QueryPris(&Conn), QueryProd(&Conn),
      QueryMatRad(&Conn), QueryMatPris(&Conn), QueryOdl(&Conn),
      readCache_(std::make_unique<ReadCache>())
{
    struct Named {
        Dataset *ds;
        const char *name;
        const char *sql;
    };
    const Named queries[] = {
        {&ADOQuery1, "ADOQuery1", ""},
        {&ADOQuery2, "ADOQuery2", ""},
        {&QueryOmg, "QueryOmg", "SELECT * FROM Omg ORDER BY Omg.Rnum"},
        {&QueryOmgRad, "QueryOmgRad",
         "SELECT OmgRnum, RadNr, RefRad, OmgNr, TmSTPkt, USkord FROM OmgRad ORDER BY OmgRnum, "
         "HGrupp, IDK, RadNr"},
        {&QueryKlt, "QueryKlt", "SELECT * FROM Klt ORDER BY Klt.Rnum"},
        {&QueryArbRad, "QueryArbRad", "SELECT * FROM ArbRad ORDER BY ArbRad.IDK, ArbRad.RadNr"},
        {&QueryBelysn, "QueryBelysn", "SELECT * FROM Belysn ORDER BY Belysn.IDK, Belysn.Vecka"},
        {&QueryPris, "QueryPris", "SELECT * FROM Pris ORDER BY ProduktKod, TmSPeriod"},
        {&QueryProd, "QueryProd", "SELECT * FROM Produkter ORDER BY ProduktKod"},
        {&QueryMatRad, "QueryMatRad", "SELECT * FROM MaterialRad ORDER BY SatsKod, Recnum"},
        {&QueryMatPris, "QueryMatPris", "SELECT * FROM MaterialPris ORDER BY MatKod, TmSTPkt"},
        {&QueryOdl, "QueryOdl", "SELECT * FROM Odl ORDER BY Odl.IDK, Odl.Recnum"},
    };
    for (const Named &q : queries) {
        q.ds->Name = QString::fromLatin1(q.name);
        q.ds->ReadOnly = true;
        if (*q.sql)
            q.ds->SetSQL(QString::fromLatin1(q.sql));
    }
    texts_ = std::make_unique<SharedTexts>();
}

TDataModule3::~TDataModule3()
{
    // The price rows handed over are taken before the rows they come from go.
    PriceRows.Settle();
    if (DataModule3 == this)
        DataModule3 = nullptr;
}

namespace {

// A product's price rows as the read cache keeps them: runs of rows, each
// run's rows holding the same numbers in periods that follow one another
// (a price that holds from week to week), the run's first period, which of
// its numbers are not 0, and where those numbers stand in one block of
// them, so that a plan of many products with long price lists (most of a
// row's numbers 0, the same from row to row) keeps a fraction of the rows'
// full size; a run whose numbers are those of the run before it (after a
// gap of periods) shares that run's numbers. A row unpacked is the row as
// read: every member the table's columns fill, the numbers bit for bit.
// The product last read hands its rows over to PriceRows, which takes each
// when it is first used.
class PackedPriceRows final : public PriceRowTable::Source {
public:
    void Add(const PriceRowType &Row)
    {
        const auto first = static_cast<std::uint32_t>(values_.size());
        Run run{Row.TmSPeriod, count_++, 0, first};
        for (std::size_t n = 0; n < kReals.size(); ++n)
            if (const double v = Row.*kReals[n]; std::bit_cast<std::uint64_t>(v) != 0) {
                run.held |= 1u << n;
                values_.push_back(v);
            }
        if (!runs_.empty()) {
            const Run &before = runs_.back();
            const std::size_t count = values_.size() - first;
            const auto bits = [this](std::size_t i) {
                return std::bit_cast<std::uint64_t>(values_[i]);
            };
            bool same = before.held == run.held;
            for (std::size_t i = 0; same && i < count; ++i)
                same = bits(before.first + i) == bits(first + i);
            if (same) {
                values_.resize(first);
                run.first = before.first;
                // Period codes of one year follow one another.
                const int code = before.period.Code();
                if (code > 0
                    && Row.TmSPeriod.Code()
                           == code + static_cast<int>(run.firstRow - before.firstRow))
                    return;
            }
        }
        runs_.push_back(run);
    }
    int Size() const { return static_cast<int>(count_); }
    // Row K (from 1).
    void Unpack(int K, PriceRowType &Row) const override
    {
        const auto row = static_cast<std::uint32_t>(K - 1);
        const Run &run = *std::prev(
            std::upper_bound(runs_.begin(), runs_.end(), row,
                             [](std::uint32_t r, const Run &each) { return r < each.firstRow; }));
        const auto after = static_cast<int>(row - run.firstRow);
        Row.TmSPeriod = after == 0 ? run.period : CodedPeriod::OfCode(run.period.Code() + after);
        for (double PriceRowType::*real : kReals)
            Row.*real = 0.0;
        const double *value = values_.data() + run.first;
        for (std::uint32_t held = run.held; held != 0; held &= held - 1)
            Row.*kReals[static_cast<std::size_t>(std::countr_zero(held))] = *value++;
    }
    void ShrinkToFit()
    {
        runs_.shrink_to_fit();
        values_.shrink_to_fit();
    }

private:
    // The number members the table's columns fill, in the columns' order.
    static constexpr std::size_t kRealCount = std::count_if(
        std::begin(PriceColumns), std::end(PriceColumns),
        [](const ColumnMember<PriceRowType> &c) { return c.kind == ColumnKind::Real; });
    static_assert(kRealCount + 1 == std::size(PriceColumns) && kRealCount <= 32,
                  "a price row is its period and at most 32 numbers");
    static constexpr std::array<double PriceRowType::*, kRealCount> kReals = [] {
        std::array<double PriceRowType::*, kRealCount> reals{};
        std::size_t n = 0;
        for (const ColumnMember<PriceRowType> &c : PriceColumns)
            if (c.kind == ColumnKind::Real)
                reals[n++] = std::get<double PriceRowType::*>(c.member);
        return reals;
    }();
    struct Run {
        CodedPeriod period;     // of its first row
        std::uint32_t firstRow; // its first row (from 0)
        std::uint32_t held;     // bit n: the n-th number is not 0
        std::uint32_t first;    // its first number in values_
    };
    std::vector<Run> runs_; // by first row
    std::vector<double> values_;
    std::uint32_t count_ = 0; // rows
};

// A lighting row as a record made anew holds it (no text, every number 0,
// bit for bit). The numbers' bits are joined and tested once: a crop
// restored at almost every batch of a pass tests all its empty rows.
bool EmptyLightingRow(const LightingRowType &Row)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const std::uint64_t numbers = bits(Row.tim1) | bits(Row.tim2) | bits(Row.tim3)
                                  | bits(Row.CO2tim1) | bits(Row.CO2tim2) | bits(Row.CO2tim3)
                                  | Row.vecka | Row.ppm1 | Row.ppm2 | Row.ppm3;
    return numbers == 0 && Row.HGrupp.isNull() && Row.IDK.isNull();
}

// To made equal to From: where To holds its characters alone and has room
// (Capacity, the most its member holds, is reserved), they are written
// over, so that a record restored again and again touches no count of a
// text's holders.
void CopyText(QString &To, QStringView From, int Capacity)
{
    const qsizetype n = From.size();
    if (To.size() == n && To.isNull() == From.isNull()
        && std::equal(From.begin(), From.end(), To.constBegin()))
        return;
    if (n == 0) {
        if (From.isNull() || To.isNull() || !To.isDetached())
            To = From.toString();
        else
            To.resize(0);
        return;
    }
    if (!To.isDetached() || To.capacity() < n) {
        QString own;
        own.reserve(std::max<qsizetype>(n, Capacity));
        To = std::move(own);
    }
    To.resize(n);
    std::copy(From.begin(), From.end(), To.data());
}

// A crop with its lighting and work rows as the read cache keeps them: the
// numbers of their columns in one block of bytes and their texts in another
// (each text after its length in two halves, kNullText for a null text), in
// the order the columns name them. A crop restored from it at almost every
// batch of a pass over many crops reads two blocks, not a text of its own
// for each of some hundred members spread over memory, and keeps no room
// for the lighting rows it does not have. The columns of each table are
// every member of its record but those kept beside them (Lista; a lighting
// row's group and crop; a work row's number).
class PackedCrop {
public:
    PackedCrop(const KltType &Crop, const std::vector<std::pair<int, WorkRowType>> &WorkRows)
    {
        lightingRows_ = MaxLightingRows;
        while (lightingRows_ > 0 && EmptyLightingRow(Crop.Belysning[lightingRows_]))
            --lightingRows_;
        PackColumns<CropColumns>(Crop);
        PackText(Crop.Lista);
        for (int i = 1; i <= lightingRows_; ++i) {
            const LightingRowType &row = Crop.Belysning[i];
            PackColumns<LightingColumns>(row);
            PackText(row.HGrupp);
            PackText(row.IDK);
        }
        workRows_ = static_cast<int>(WorkRows.size());
        for (const auto &[r, row] : WorkRows) {
            PackNumber(r);
            PackNumber(row.RadNr);
            PackColumns<WorkRowColumns>(row);
            rowNumbers_.push_back(r);
        }
        rowNumbers_.shrink_to_fit();
        texts_.shrink_to_fit();
        numbers_.shrink_to_fit();
    }

    // The row numbers of the work rows held.
    const std::vector<int> &WorkRowNumbers() const { return rowNumbers_; }

    // The crop into To (its lighting rows past those held emptied) and its
    // work rows into WorkRows.
    void Restore(KltType &To, IndexedArray<WorkRowType, 1, MaxRowNumber> &WorkRows) const
    {
        const unsigned char *number = numbers_.data();
        const char16_t *text = texts_.data();
        RestoreColumns<CropColumns>(To, number, text);
        Unpack(To.Lista, 8, text);
        for (int i = 1; i <= MaxLightingRows; ++i) {
            LightingRowType &row = To.Belysning[i];
            if (i <= lightingRows_) {
                RestoreColumns<LightingColumns>(row, number, text);
                Unpack(row.HGrupp, 4, text);
                Unpack(row.IDK, 16, text);
            } else if (!EmptyLightingRow(row)) {
                row = {};
            }
        }
        for (int w = 0; w < workRows_; ++w) {
            WorkRowType &to = WorkRows[Unpacked<int>(number)];
            to.RadNr = Unpacked<std::uint16_t>(number);
            RestoreColumns<WorkRowColumns>(to, number, text);
        }
    }

private:
    static constexpr std::uint32_t kNullText = 0xFFFFFFFF;

    template <class T> void PackNumber(const T &Value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto *bytes = reinterpret_cast<const unsigned char *>(&Value);
        numbers_.insert(numbers_.end(), bytes, bytes + sizeof(T));
    }
    template <class T> static T Unpacked(const unsigned char *&At)
    {
        T value;
        std::memcpy(&value, At, sizeof(T));
        At += sizeof(T);
        return value;
    }
    void PackText(const QString &Text)
    {
        const auto size = static_cast<std::uint32_t>(Text.isNull() ? kNullText : Text.size());
        texts_.push_back(static_cast<char16_t>(size & 0xFFFF));
        texts_.push_back(static_cast<char16_t>(size >> 16));
        texts_.append(QStringView(Text).utf16(), static_cast<std::size_t>(Text.size()));
    }
    // The next text of the block into To.
    static void Unpack(QString &To, int Capacity, const char16_t *&At)
    {
        const std::uint32_t n = At[0] | std::uint32_t(At[1]) << 16;
        At += 2;
        if (n == kNullText) {
            CopyText(To, QStringView(), Capacity);
            return;
        }
        CopyText(To, QStringView(At, n), Capacity);
        At += n;
    }
    // From's members that Table names into the blocks, each by its own
    // code (no look-up of its kind at run time).
    template <const auto &Table, std::size_t I, class Record> void PackColumn(const Record &From)
    {
        constexpr const auto &c = Table[I];
        constexpr auto member = std::get<c.member.index()>(c.member);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(From.*member)>, QString>)
            PackText(From.*member);
        else
            PackNumber(From.*member);
    }
    template <const auto &Table, class Record, std::size_t... I>
    void PackColumns(const Record &From, std::index_sequence<I...>)
    {
        (PackColumn<Table, I>(From), ...);
    }
    template <const auto &Table, class Record> void PackColumns(const Record &From)
    {
        PackColumns<Table>(From, std::make_index_sequence<std::size(Table)>());
    }
    // To's members that Table names from the blocks.
    template <const auto &Table, std::size_t I, class Record>
    static void RestoreColumn(Record &To, const unsigned char *&Number, const char16_t *&Text)
    {
        constexpr const auto &c = Table[I];
        constexpr auto member = std::get<c.member.index()>(c.member);
        using Member = std::remove_cvref_t<decltype(To.*member)>;
        if constexpr (std::is_same_v<Member, QString>)
            Unpack(To.*member, c.capacity, Text);
        else
            To.*member = Unpacked<Member>(Number);
    }
    template <const auto &Table, class Record, std::size_t... I>
    static void RestoreColumns(Record &To, const unsigned char *&Number, const char16_t *&Text,
                               std::index_sequence<I...>)
    {
        (RestoreColumn<Table, I>(To, Number, Text), ...);
    }
    template <const auto &Table, class Record>
    static void RestoreColumns(Record &To, const unsigned char *&Number, const char16_t *&Text)
    {
        RestoreColumns<Table>(To, Number, Text, std::make_index_sequence<std::size(Table)>());
    }

    std::u16string texts_;
    std::vector<unsigned char> numbers_;
    std::vector<int> rowNumbers_;
    int lightingRows_ = 0;
    int workRows_ = 0;
};

} // namespace

namespace {

// The batches from a key on, in the table's order, of all groups or of one
// (its condition kept from the table's index by HGrupp, so that the rows
// come in the order of their key, unsorted).
const KeptStatement &BatchesFrom(bool InGroup)
{
    static const QString select = QStringLiteral("SELECT ") + ColumnNames(BatchColumns)
                                  + QStringLiteral(" FROM Omg WHERE Recnum>=?");
    static const KeptStatement all(select + QStringLiteral(" ORDER BY Recnum"));
    static const KeptStatement inGroup(select + QStringLiteral(" AND +HGrupp=? ORDER BY Recnum"));
    return InGroup ? inGroup : all;
}

// The rows of the batches from a key on, in the order of the table's
// index: RadNr, the record's columns and the batch's key.
const KeptStatement &BatchRowsFrom(bool InGroup)
{
    static const QString select = QStringLiteral("SELECT RadNr, ") + ColumnNames(BatchRowColumns)
                                  + QStringLiteral(", OmgRnum FROM OmgRad WHERE OmgRnum>=?");
    static const QString order = QStringLiteral(" ORDER BY ") + kBatchRowOrder;
    static const KeptStatement all(select + order);
    static const KeptStatement inGroup(select + QStringLiteral(" AND +HGrupp=?") + order);
    return InGroup ? inGroup : all;
}

// The key of a batch and of its rows, in their statements above.
static_assert(BatchColumns[0].column == "Recnum" && BatchColumns[1].column == "Rnum");
constexpr int kBatchRowKeyColumn = 1 + static_cast<int>(std::size(BatchRowColumns));
// The house choice in the batch statement.
constexpr int kBatchHouseChoiceColumn = [] {
    int i = 0;
    while (BatchColumns[i].column != "HVal")
        ++i;
    return i;
}();

// Batch.HVal from the house choice of the batch statement's row, Batch read
// from it: the form the program stores is read from the stored bytes where
// they fit the member whole, any other text (a longer one cut) as the member
// holds it. A batch without a house choice has no houses (never those of the
// batch read before).
void ReadBatchHouses(const StatementRows &Rows, OmgType &Batch)
{
    Batch.HVal = {};
    if (const std::optional<QByteArrayView> stored =
            Rows.At(kBatchHouseChoiceColumn).StoredUtf8();
        stored && stored->size() <= BatchColumns[kBatchHouseChoiceColumn].capacity
        && ReadPlainHouseChoice(*stored, Batch.HVal))
        return;
    // Read as text, every slot is written (a text of blanks alone, which
    // the plain form cannot have begun to write, leaves the slots empty).
    ReadHouseChoiceText(Batch.HValStr, Batch.HVal);
}

} // namespace

struct TDataModule3::ReadCache {
    // The batches and their rows read forward, of all groups and of one.
    ForwardRows batches{BatchesFrom(false), 0};
    ForwardRows groupBatches{BatchesFrom(true), 0};
    ForwardRows batchRows{BatchRowsFrom(false), kBatchRowKeyColumn};
    ForwardRows groupBatchRows{BatchRowsFrom(true), kBatchRowKeyColumn};

    // What ReadKltByCode leaves behind: the crop with its lighting rows, the
    // work rows it wrote and their count, and KltCacheKey.
    struct Crop {
        PackedCrop crop; // with its lighting and work rows
        int workRowCount = 0;
        QString cacheKey;
    };
    // Where the crops come from: the versions of QueryKlt, QueryArbRad and
    // QueryBelysn and the state of their tables.
    struct CropSources {
        std::array<std::uint64_t, 3> queries{};
        WriteStamp tables;
        bool operator==(const CropSources &) const = default;
    };
    CropSources cropVersions;
    TablesWatch cropTables{u"Klt", u"ArbRad", u"Belysn"};
    QString cropStamp; // KltCacheKey as the readers left it
    // A crop's key hashed by its characters alone: a pass in time order
    // looks a crop up at almost every batch, by a key of a dozen characters.
    using Crops = std::unordered_map<QString, std::unique_ptr<Crop>, CharacterHasher>;
    // By group and crop code; each entry on its own, so that a look-up
    // walks small nodes.
    Crops crops;
    QString cropKey;       // the key last looked for
    Crop *shown = nullptr; // the crop last restored or read

    // Where each batch of QueryOmg's house group stands in table Omg: its
    // Recnum (the table's key) by its Rnum, the first of an Rnum that
    // repeats; the group and the state of the table it was read under.
    struct BatchKeys {
        struct Key {
            int rnum = 0;
            std::int64_t recnum = 0;
            auto operator<=>(const Key &) const = default;
        };
        SqlParams group;
        WriteStamp stamp;
        std::vector<Key> recnums; // by Rnum, one each
    };
    std::optional<BatchKeys> batchKeys;
    // The used slots' text of the batch read last, and its slots.
    QString tillText;
    UsedHousesTyp till{};

    // What ReadPrisRows read from table Pris: each product's price rows, and
    // the state of the table they were read in. They are the table's rows
    // while the table's state is that one, whoever cleared PriceCacheKey
    // since: any write to the table moves it, and so does a rollback of
    // rows written anywhere.
    WriteStamp priceStamp;
    TablesWatch priceTable{u"Pris"};
    std::unordered_map<QString, PackedPriceRows> prices; // by product code

    // Empties the price rows kept unless the table is as they were read.
    void KeepPrices(Connection &Conn)
    {
        const WriteStamp &now = priceTable.Stamp(Conn);
        if (now == priceStamp)
            return;
        PriceRows.Settle();
        prices.clear();
        priceStamp = now;
    }

    // What each loader query showed when it was last read: the state of
    // its table then and the query's version after the read.
    struct QueryRead {
        WriteStamp stamp;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Dataset *, QueryRead> queryReads;

    // True when Q shows the rows of Sql with Params as Table holds them now:
    // no row of Table has been written since Q read them, and nobody has
    // opened or changed Q since.
    bool QueryCurrent(Dataset &Q, const QString &Sql, const SqlParams &Params,
                      QStringView Table) const
    {
        const auto read = queryReads.find(&Q);
        if (read == queryReads.end() || !Q.Active() || Q.ContentVersion() != read->second.version
            || Q.SQL() != Sql)
            return false;
        return SameParams(Params, Q.Params())
               && read->second.stamp == TablesWriteStamp(*Q.GetConnection(), {Table});
    }
    // Q shows Sql with Params when it is next used: it is closed, to be
    // read when first used, unless it already shows what Table holds.
    void Prepare(Dataset &Q, const QString &Sql, const SqlParams &Params, QStringView Table)
    {
        Watch(Q, Table);
        if (QueryCurrent(Q, Sql, Params, Table))
            return;
        Q.Close();
        Q.SetSQL(Sql, Params);
    }
    // Whenever Q opens (on first use, or by anyone who reopens it), what
    // Table held then is noted, so that a later Prepare keeps what it read.
    void Watch(Dataset &Q, QStringView Table)
    {
        Watched &w = watched[&Q];
        w.table = Table.toString();
        if (w.hooked)
            return;
        w.hooked = true;
        Q.BeforeOpen = [this](Dataset &d) {
            Watched &o = watched[&d];
            o.opening = TablesWriteStamp(*d.GetConnection(), {o.table});
        };
        Q.AfterOpen = [this](Dataset &d) {
            queryReads[&d] = {watched[&d].opening, d.ContentVersion()};
        };
    }
    struct Watched {
        QString table;
        WriteStamp opening; // the table's state as the query began to read it
        bool hooked = false;
    };
    std::unordered_map<const Dataset *, Watched> watched;

    // The list of every batch (BatchList with BatchRowList) as last built:
    // the state of the tables it reads and of the plan window it classifies
    // by, and the batch count it ended with. Empty while another list
    // holds BatchRowList.
    struct BatchListBuilt {
        WriteStamp stamp;
        PlanWindow window{};
        int axisRows = -1;
        int total = -1; // batches in the table
        int count = -1; // BatchCount
    };
    std::optional<BatchListBuilt> batchList;

    static WriteStamp BatchListStamp(Connection &Conn)
    {
        return TablesWriteStamp(Conn, {u"Omg", u"OmgRad", u"TidAxel"});
    }
    BatchListBuilt BatchListNow(Connection &Conn) const
    {
        return {BatchListStamp(Conn), CurrentPlanWindow(), Gnd.GN[kGNTimeAxis].N, -1, BatchCount};
    }
    bool BatchListCurrent(Connection &Conn) const
    {
        if (!batchList)
            return false;
        const BatchListBuilt now = BatchListNow(Conn);
        const PlanWindow &a = now.window, &b = batchList->window;
        return now.stamp == batchList->stamp && a.PlanStart == b.PlanStart
               && a.PlanLength == b.PlanLength && a.ScreenPeriods == b.ScreenPeriods
               && now.axisRows == batchList->axisRows && now.count == batchList->count;
    }

    // Empties the crops kept unless the versions of their queries and the
    // cache key of the plan model are those they were read under.
    void KeepCrops(const CropSources &now, const QString &key)
    {
        if (cropVersions != now || cropStamp != key) {
            crops.clear();
            shown = nullptr;
            cropVersions = now;
            cropStamp = key;
        }
    }
};

void TDataModule3::ForgetKeptRows()
{
    ReadCache &cache = *readCache_;
    ReadCache::Crops().swap(cache.crops);
    cache.shown = nullptr;
    PriceRows.Settle();
    std::unordered_map<QString, PackedPriceRows>().swap(cache.prices);
    cache.priceStamp = WriteStamp{};
    // The crop queries a pass opened hold every crop of the group with its
    // rows; they read the table again when next used.
    for (Dataset *q : {&QueryKlt, &QueryArbRad, &QueryBelysn})
        q->Close();
}

void TDataModule3::ReadCropAfresh()
{
    // The kept crops stay as long as their tables and queries are as they
    // were read (ReadKltByCode checks); only the crop in memory is read anew.
    KltCacheKey = readCache_->cropStamp = QStringLiteral("+-");
}

void TDataModule3::ForgetPlan()
{
    ForgetKeptRows();
    readCache_->batchKeys.reset();
    readCache_->batchList.reset();
    ForgetNameLists(std::max({rowBlockEntries_, BatchCount, LaneBatchCount}));
    rowBlock_.reset();
    rowBlockEntries_ = 0;
    CurrentBatch = {};
    CurrentCrop = {};
    CurrentTemplate = {};
    KltCacheKey.clear();
    OdlCacheKey.clear();
    PriceCacheKey.clear();
    texts_ = std::make_unique<SharedTexts>();
}

FieldCache &TDataModule3::Fields(Dataset &Q)
{
    std::unique_ptr<FieldCache> &cache = fieldCaches_[&Q];
    if (!cache)
        cache = std::make_unique<FieldCache>(Q);
    return *cache;
}

// ---- Record readers ---------------------------------------------------------------------

void TDataModule3::ReadTidRows(StatementRows &Rows)
{
    // None are due for an axis left unread.
    SunTimesDue(0, 0, 0);
    if (!Rows.Next())
        return;
    const std::vector<StatementColumn> columns = StatementColumnsOf(Rows, TimeAxisColumns);
    Gnd.AxisFirst = Rows.Column(QStringLiteral("W")).AsInteger();
    // The axis is filled from its start: the system backs it ahead.
    FillAhead ahead(&TimeAxis[1], TimeAxis.data() + TimeAxis.size());
    int i = 0;
    do {
        if (++i > MaxTimeAxisPeriods)
            throw ModelError(
                QStringLiteral("Tidsaxeln har fler än %1 perioder").arg(MaxTimeAxisPeriods));
        TimeAxisType &t = TimeAxis[i];
        ahead.Reach(&t + 1);
        // Each period's own text is read over its entry's; a month's text
        // repeats for its weeks, so a period starts from the month text of
        // the period before it and reads one of its own only where its
        // month's differs (a text that every period holds once would only
        // fill a lookup table).
        if (i > 1)
            AssignShared(t.TmSM, TimeAxis[i - 1].TmSM);
        ReadColumns(t, TimeAxisColumns, columns);
        Gnd.AxisLast = t.W;
    } while (Rows.Next());
    const int rows = i;
    SetTimeAxisCount(rows);
    SunTimesDue(rows, Gnd.Longitud - 15, Gnd.Latitud);
    PlanStartIndex = PeriodCodeToIndex(Gnd.PlanStart);
    // The margins after the plan are lengths of time: as many months or
    // days as cover them on a plan of months or days.
    switch (TimeAxisReach(rows, PlanStartIndex + Gnd.PlanLength, Gnd.PeriodsPerYear)) {
    case AxisReach::MustExtend:
        ShowWarning(
            TextInLanguage("Tidsaxeln MÅSTE förlängas!", "The time axis MUST be extended!"));
        break;
    case AxisReach::ShouldExtend:
        ShowWarning(
            TextInLanguage("Tidsaxeln bör förlängas!", "The time axis should be extended!"));
        break;
    case AxisReach::Enough:
        break;
    }
}

void TDataModule3::ReadEAPrisRows(StatementRows &Rows)
{
    const std::vector<StatementColumn> columns = StatementColumnsOf(Rows, EAPrisColumns);
    int i = 0;
    while (Rows.Next()) {
        if (++i > MaxEAPrisRows)
            throw ModelError(
                QStringLiteral("Fler än %1 prisrader för arbete och energi").arg(MaxEAPrisRows));
        ReadColumns(EAPrisRows[i], EAPrisColumns, columns);
    }
    SetCounter(kGNEAPrisRows, i + 1);
}

void TDataModule3::ReadProcPrisRows(StatementRows &Rows)
{
    const std::vector<StatementColumn> columns = StatementColumnsOf(Rows, ProcPrisColumns);
    int i = 0;
    while (Rows.Next()) {
        if (++i > MaxProcPrisRows)
            throw ModelError(QStringLiteral("Fler än %1 prisrader för förbrukningsmaterial")
                                 .arg(MaxProcPrisRows));
        ReadColumns(ProcPrisRows[i], ProcPrisColumns, columns);
    }
    SetCounter(kGNProcPriceRows, i + 1);
}

bool TDataModule3::ReadHusRows(StatementRows &Rows)
{
    // Each house is read over its entry (what the table does not hold is
    // kept), and the entries change only when the plan's houses fit.
    const std::vector<StatementColumn> columns = StatementColumnsOf(Rows, HouseColumns);
    std::vector<HouseType> read;
    read.reserve(MaxHouses);
    while (Rows.Next()) {
        const std::size_t i = read.size() + 1;
        if (i > static_cast<std::size_t>(MaxHouses))
            return false;
        HouseType &h = read.emplace_back(Houses[i]);
        ReadColumns(h, HouseColumns, columns);
        h.GruppSkala = 0;
    }
    std::move(read.begin(), read.end(), &Houses[1]);
    const int n = static_cast<int>(read.size());
    SetCounter(kGNHouses, n);
    loadedHouses_ = n;
    return true;
}

bool TDataModule3::ReadOmgRecord(int Og, std::int64_t Recnum)
{
    // The batch is read by its key straight from the table, under the
    // batch query's house group condition, instead of from a snapshot of
    // every batch of the plan. The table has no index by Rnum: where each
    // Rnum stands is read in one pass and kept; it is read again when a
    // batch is not where it was and the table has changed since.
    Connection &conn = *QueryOmg.GetConnection();
    const SqlParams &group = QueryOmg.Params();
    std::optional<ReadCache::BatchKeys> &keys = readCache_->batchKeys;
    const auto readKeys = [&] {
        keys.emplace();
        keys->group = group;
        keys->stamp = TablesWriteStamp(conn, {u"Omg"});
        Statement stmt = conn.prepare(
            group.empty() ? QStringLiteral("SELECT Recnum, Rnum FROM Omg")
                          : QStringLiteral("SELECT Recnum, Rnum FROM Omg WHERE HGrupp=?"));
        stmt.bind(group);
        StatementRows rows(stmt);
        const StatementColumn recnum = rows.Column(QStringLiteral("Recnum"));
        const StatementColumn rnum = rows.Column(QStringLiteral("Rnum"));
        std::vector<ReadCache::BatchKeys::Key> &found = keys->recnums;
        while (rows.Next())
            found.push_back({rnum.AsInteger(), recnum.AsLargeInt()});
        // By Rnum, the least Recnum of an Rnum that repeats first (the
        // table's first row of it).
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end(),
                                [](const auto &a, const auto &b) { return a.rnum == b.rnum; }),
                    found.end());
        found.shrink_to_fit();
    };
    if (!keys || !SameParams(keys->group, group))
        readKeys();
    // A batch is read thousands of times in a run, mostly in the order of
    // the table: a pass reads them forward through one run of the
    // statement (ReadCache::batches), its columns named in the record's
    // order, none looked up by its name.
    ForwardRows &batches = group.empty() ? readCache_->batches : readCache_->groupBatches;
    const auto readRecord = [&]() -> bool {
        std::int64_t recnum = Recnum;
        if (recnum == 0) {
            const std::vector<ReadCache::BatchKeys::Key> &recnums = keys->recnums;
            const auto at = std::lower_bound(recnums.begin(), recnums.end(),
                                             ReadCache::BatchKeys::Key{Og, INT64_MIN});
            if (at == recnums.end() || at->rnum != Og)
                return false;
            recnum = at->recnum;
        }
        const ForwardRows::Request request(batches);
        const bool found = batches.Seek(conn, recnum, group) && batches.Key() == recnum
                           && batches.Rows().At(1).AsInteger() == Og;
        if (found) {
            ReadRecordSharingTexts<BatchColumns>(batches.Rows(), 0, CurrentBatch, *texts_);
            ReadBatchHouses(batches.Rows(), CurrentBatch);
        }
        return found;
    };
    if (!readRecord()) {
        if (keys->stamp == TablesWriteStamp(conn, {u"Omg"}))
            return false;
        readKeys();
        if (!readRecord())
            return false;
    }
    OmgType &b = CurrentBatch;
    // Batches mostly use the slots the batch before used: the text read
    // last is kept with its slots (a copy of its characters, so that the
    // batch's own text is written over again at the next read).
    ReadCache &cache = *readCache_;
    if (b.TillStr != cache.tillText) {
        CopyText(cache.tillText, b.TillStr, 64);
        cache.till = UsedSlotsFromText(b.TillStr);
    }
    b.Till = cache.till;
    ReadOmgRadRows();
    return true;
}

void TDataModule3::ReadOmgRadRows()
{
    // The batch's rows as the batch-row query shows them (under its house
    // group condition, when it has one), read by the batch's key straight
    // from the table: the table's index gives them in the query's order, so
    // no snapshot of every batch row of the plan is kept for the lookup.
    // A batch's rows are read thousands of times in a run, mostly batch
    // after batch in the order of the table: a pass reads them forward
    // through one run of the statement (ReadCache::batchRows), which names
    // RadNr, the record's columns in the record's order and the batch's
    // key.
    const SqlParams &group = QueryOmgRad.Params();
    ForwardRows &rows = group.empty() ? readCache_->batchRows : readCache_->groupBatchRows;
    const std::int64_t key = CurrentBatch.Recnum;
    // From the batch's row 1 on.
    const ForwardRows::Request request(rows);
    int last = 0;
    bool started = false;
    for (bool more = rows.Seek(*QueryOmgRad.GetConnection(), key, group) && rows.Key() == key; more;
         more = rows.Next() && rows.Key() == key) {
        const int number = rows.Rows().At(0).AsInteger();
        if (!started && number != 1)
            continue;
        started = true;
        const int r = RowNumber(number);
        BatchRowType &row = CurrentBatchRows[r];
        row.RadNr = static_cast<std::uint16_t>(r);
        ReadRecordSharingTexts<BatchRowColumns>(rows.Rows(), 1, row, *texts_);
        last = r;
    }
    SetCounter(kGNBatchRows, last);
}

namespace {

// The rows the block of every batch's rows reserves room for, Rows at least:
// room of kHugePageWorthFrom bytes or more is made whole huge pages (only
// reserved: what is not filled is never touched).
std::size_t RowBlockRoom(std::size_t Rows)
{
    const std::size_t bytes = Rows * sizeof(BatchRowType);
    if (bytes < kHugePageWorthFrom)
        return Rows;
    const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    // Rounded up: the room spans all of its last huge page.
    return (whole + sizeof(BatchRowType) - 1) / sizeof(BatchRowType);
}

} // namespace

void TDataModule3::ReadNameListRows(const IndexedArray<BatchListType, 0, MaxBatchEntries> &List,
                                    int Count, const QString &Where, const SqlParams &Params)
{
    // The entries by the batch's Recnum (one block, no node per entry).
    std::vector<std::pair<int, int>> listIndex;
    listIndex.reserve(static_cast<std::size_t>(Count));
    for (int i = 1; i <= Count; ++i)
        listIndex.emplace_back(List[i].Recnum, i);
    std::sort(listIndex.begin(), listIndex.end());
    // The statement gives each batch's rows together: as ReadOmgRadRows does
    // for one batch, a batch's rows are read from its row 1 on.
    Connection &conn = *QueryOmgRad.GetConnection();
    Statement stmt = conn.prepare(BatchRowSql(Where));
    stmt.bind(Params);
    StatementRows rows(stmt);
    const StatementColumn omgRnum = rows.Column(QStringLiteral("OmgRnum"));
    const StatementColumn radNr = rows.Column(QStringLiteral("RadNr"));
    const std::vector<StatementColumn> columns = StatementColumnsOf(rows, BatchRowColumns);
    SharedTexts &texts = *texts_;
    std::optional<int> batch;
    int index = 0;
    bool started = false;
    // The rows of every batch go into one block, each batch's rows a run of
    // it that its entry shares. A batch has at most MaxRowNumber rows, so the
    // room reserved is never outgrown (what of it is not used is never
    // touched); room of kHugePageWorthFrom or more is whole huge pages, so
    // that the huge page the rows end in is the block's own. The last
    // list's block is read into again when nothing holds it any more (its
    // memory is backed already): the entries of this list let go of it as
    // the list was built, those past it let go here.
    for (int i = Count + 1; i <= rowBlockEntries_; ++i)
        BatchRowList[i].Rows.clear();
    if (!rowBlock_ || rowBlock_.use_count() > 1)
        rowBlock_ = std::make_shared<BatchRowSlots::Block>();
    const std::shared_ptr<BatchRowSlots::Block> block = rowBlock_;
    rowBlockEntries_ = Count;
    block->clear();
    block->reserve(RowBlockRoom(static_cast<std::size_t>(Count) * MaxRowNumber));
    // Backed ahead as far as the rows counted reach (rows numbered with gaps
    // take a little more, backed as they are written). The rows are counted
    // from the table's index alone: counting the ordered statement's rows
    // would read every row of the table once more.
    const std::size_t expected = std::min<std::size_t>(
        block->capacity(),
        static_cast<std::size_t>(
            CountRows(conn, QStringLiteral("SELECT COUNT(*) FROM OmgRad") + Where, Params)));
    FillAhead ahead(block->data(), block->data() + expected, block->data() + block->capacity());
    std::size_t first = 0; // the current batch's run
    const auto share = [&block, &first, &index] {
        if (index != 0)
            BatchRowList[index].Rows.Share(block, first, static_cast<int>(block->size() - first));
    };
    while (rows.Next()) {
        const int o = omgRnum.AsInteger();
        if (batch != o) {
            share();
            batch = o;
            const auto it =
                std::lower_bound(listIndex.begin(), listIndex.end(), std::pair<int, int>(o, 0));
            index = it == listIndex.end() || it->first != o ? 0 : it->second;
            started = false;
            first = block->size();
        }
        if (index == 0)
            continue;
        const int number = radNr.AsInteger();
        if (!started && number != 1)
            continue;
        started = true;
        const int r = RowNumber(number);
        const std::size_t at = first + static_cast<std::size_t>(r - 1);
        if (at >= block->size()) {
            ahead.Reach(block->data() + at + 1);
            if (at == block->size())
                block->emplace_back();
            else
                block->resize(at + 1);
        }
        BatchRowType &row = (*block)[at];
        row.RadNr = static_cast<std::uint16_t>(r);
        ReadSharingTexts(row, BatchRowColumns, columns, texts);
    }
    share();
}

void TDataModule3::ReadKltRecord()
{
    FieldCache &f = Fields(QueryKlt);
    KltType &k = CurrentCrop;
    f.Read(k, CropColumns);
    KltCacheKey = readCache_->cropStamp = f("IDK").AsString();
}

QString TDataModule3::CropGroupFor(const QString &IDK) const
{
    if (!cropGroup_.isEmpty())
        return cropGroup_;
    const QString g = CurrentHouseGroup();
    if (g != u"0")
        return g;
    if (SameKey(CurrentCrop.ID, IDK) && !CurrentCrop.HGrupp.trimmed().isEmpty())
        return CurrentCrop.HGrupp.trimmed();
    return QString();
}

namespace {

// Walks the rows of crop IDK in a query ordered by crop code, taking only
// the rows of one house group (the first row's group when none is given),
// so that one crop code used in two groups never mixes their rows.
template <class RowFn>
bool WalkCropRows(FieldCache &f, const QString &IDK, QString group, RowFn rowFn)
{
    Dataset &Q = f.ds();
    if (!LocateIn(Q, QStringLiteral("IDK"), {QVariant(IDK.trimmed())}))
        return false;
    if (group.isEmpty())
        group = f("HGrupp").AsString();
    bool any = false;
    for (; !Q.Eof() && SameKey(f("IDK").AsString(), IDK); Q.Next()) {
        if (!SameKey(f("HGrupp").AsString(), group))
            continue;
        if (!rowFn(f))
            break;
        any = true;
    }
    return any;
}

} // namespace

namespace {

// Takes a crop's work rows as they come in row order: from row 1 on, each
// into CurrentWorkRows at its number, counted to the last number written.
class WorkRowsRead {
public:
    explicit WorkRowsRead(std::vector<std::pair<int, WorkRowType>> *Written) : written_(Written) {}
    template <class ReadFn> void Add(int RadNr, ReadFn Read)
    {
        if (!started_ && RadNr != 1)
            return;
        started_ = true;
        const int r = RowNumber(RadNr);
        WorkRowType &w = CurrentWorkRows[r];
        Read(w);
        w.RadNr = static_cast<std::uint16_t>(r);
        if (written_)
            written_->emplace_back(r, w);
        last_ = r;
    }
    void Finish() const { SetCounter(kGNWorkRows, last_); }

private:
    std::vector<std::pair<int, WorkRowType>> *written_;
    int last_ = 0;
    bool started_ = false;
};

// Takes a crop's lighting rows in week order into CurrentCrop, the rows
// after the last emptied.
class LightingRowsRead {
public:
    explicit LightingRowsRead(const QString &IDK) : crop_(IDK) {}
    template <class ReadFn> void Add(ReadFn Read)
    {
        if (i_ > MaxLightingRows)
            throw ModelError(QStringLiteral("Kulturen %1 har fler än %2 belysningsrader")
                                 .arg(crop_.trimmed())
                                 .arg(MaxLightingRows));
        Read(CurrentCrop.Belysning[i_]);
        ++i_;
    }
    void Finish()
    {
        for (; i_ <= MaxLightingRows; ++i_) {
            LightingRowType &l = CurrentCrop.Belysning[i_];
            l.vecka = 0;
            l.tim1 = l.tim2 = l.tim3 = 0;
            l.CO2tim1 = l.CO2tim2 = l.CO2tim3 = 0;
            l.ppm1 = l.ppm2 = l.ppm3 = 0;
        }
    }

private:
    const QString &crop_;
    int i_ = 1;
};

} // namespace

void TDataModule3::ReadArbRadRows(const QString &IDK,
                                  std::vector<std::pair<int, WorkRowType>> *Written)
{
    WorkRowsRead rows(Written);
    WalkCropRows(Fields(QueryArbRad), IDK, CropGroupFor(IDK), [&](FieldCache &f) {
        rows.Add(f.Int("RadNr"), [&](WorkRowType &w) { f.Read(w, WorkRowColumns); });
        return true;
    });
    rows.Finish();
}

void TDataModule3::ReadBelysnRows(const QString &IDK)
{
    LightingRowsRead rows(IDK);
    WalkCropRows(Fields(QueryBelysn), IDK, CropGroupFor(IDK), [&](FieldCache &f) {
        rows.Add([&](LightingRowType &l) { f.Read(l, LightingColumns); });
        return true;
    });
    rows.Finish();
}

bool TDataModule3::ReadCropByKey(const QString &IDK, const QString &Group,
                                 std::vector<std::pair<int, WorkRowType>> &WorkRows)
{
    // The crop of a group by its key straight from the table, and its work
    // and lighting rows by the same key, instead of from snapshots of every
    // crop of the group. The tables' indexes by group and code give them in
    // order; the code compares without regard to case, as the tables' text
    // columns do, and a code stored with blanks after it is the same crop,
    // as everywhere codes are compared trimmed: the codes that begin with
    // it are looked through, and those that differ beyond the blanks passed
    // over. A crop this does not find (no group known, another group than
    // the current one) is looked for in the crop queries.
    if (Group.isEmpty())
        return false;
    if (const QString current = CurrentHouseGroup(); current != u"0" && !SameKey(current, Group))
        return false;
    static const QString where = QStringLiteral(" WHERE HGrupp=? AND IDK>=? AND IDK<? ORDER BY ");
    static const QString crop = QStringLiteral("SELECT ") + ColumnNames(CropColumns)
                                + QStringLiteral(", IDK FROM Klt") + where
                                + QStringLiteral("HGrupp, IDK");
    static const QString workRows = QStringLiteral("SELECT ") + ColumnNames(WorkRowColumns)
                                    + QStringLiteral(", IDK, RadNr FROM ArbRad") + where
                                    + QStringLiteral("HGrupp, IDK, RadNr");
    static const QString lightingRows = QStringLiteral("SELECT ") + ColumnNames(LightingColumns)
                                        + QStringLiteral(", IDK FROM Belysn") + where
                                        + QStringLiteral("HGrupp, IDK, Vecka");
    Connection &conn = *ADOQuery1.GetConnection();
    const QString code = IDK.trimmed();
    const QString key = ComparedKeyText(code);
    // Steps the rows of Sql whose code (column CodeColumn) is the crop's.
    const auto rowsOf = [&](const QString &Sql, int CodeColumn, const auto &Take) {
        Statement stmt = conn.prepare(Sql);
        stmt.bind(SqlParams{Group, code, code + QChar(0xFFFF)});
        StatementRows rows(stmt);
        while (rows.Next())
            if (ComparedKeyText(rows.At(CodeColumn).AsString()) == key && !Take(rows))
                break;
    };
    bool found = false;
    rowsOf(crop, static_cast<int>(std::size(CropColumns)), [&](const StatementRows &Rows) {
        ReadRecord(Rows, CurrentCrop, CropColumns);
        KltCacheKey = readCache_->cropStamp =
            Rows.At(static_cast<int>(std::size(CropColumns))).AsString();
        found = true;
        return false;
    });
    if (!found)
        return false;
    WorkRowsRead work(&WorkRows);
    const int radNr = static_cast<int>(std::size(WorkRowColumns)) + 1;
    rowsOf(workRows, radNr - 1, [&](const StatementRows &Rows) {
        work.Add(Rows.At(radNr).AsInteger(),
                 [&](WorkRowType &w) { ReadRecord(Rows, w, WorkRowColumns); });
        return true;
    });
    work.Finish();
    LightingRowsRead lighting(IDK);
    rowsOf(lightingRows, static_cast<int>(std::size(LightingColumns)),
           [&](const StatementRows &Rows) {
               lighting.Add([&](LightingRowType &l) { ReadRecord(Rows, l, LightingColumns); });
               return true;
           });
    lighting.Finish();
    return true;
}

namespace {
bool CacheHolds(const QString &IDK, const QString &group)
{
    return KltCacheKey == IDK && (group.isEmpty() || SameKey(CurrentCrop.HGrupp, group));
}

} // namespace

void TDataModule3::ReadKltByCode(const QString &IDK)
{
    const QString group = CropGroupFor(IDK);
    if (CacheHolds(IDK, group))
        return;
    ReadCache &cache = *readCache_;
    auto versions = [this, &cache] {
        return ReadCache::CropSources{
            {QueryKlt.ContentVersion(), QueryArbRad.ContentVersion(), QueryBelysn.ContentVersion()},
            cache.cropTables.Stamp(*ADOQuery1.GetConnection())};
    };
    cache.KeepCrops(versions(), KltCacheKey);
    // The key is made in one text kept for it, which nothing else holds: a
    // pass asks for a crop at every batch.
    QString &key = cache.cropKey;
    key.resize(group.size() + 1 + IDK.size());
    QChar *at = std::copy(group.begin(), group.end(), key.data());
    *at++ = QChar(0x1f);
    std::copy(IDK.begin(), IDK.end(), at);
    if (const auto it = cache.crops.find(key); it != cache.crops.end()) {
        ReadCache::Crop &c = *it->second;
        c.crop.Restore(CurrentCrop, CurrentWorkRows);
        SetCounter(kGNWorkRows, c.workRowCount);
        KltCacheKey = cache.cropStamp = c.cacheKey;
        cache.shown = &c;
        return;
    }
    std::vector<std::pair<int, WorkRowType>> workRows;
    if (!ReadCropByKey(IDK, group, workRows)) {
        const bool found =
            group.isEmpty() ? LocateIn(QueryKlt, QStringLiteral("IDK"), {QVariant(IDK.trimmed())})
                            : LocateIn(QueryKlt, QStringLiteral("HGrupp;IDK"),
                                       {QVariant(group), QVariant(IDK.trimmed())});
        if (!found)
            return;
        ReadKltRecord();
        ReadArbRadRows(IDK, &workRows);
        ReadBelysnRows(IDK);
    }
    // Reading may have opened a query: what was kept before came from
    // other rows.
    cache.KeepCrops(versions(), cache.cropStamp);
    auto &kept = cache.crops[key];
    kept = std::make_unique<ReadCache::Crop>(
        ReadCache::Crop{PackedCrop(CurrentCrop, workRows), Gnd.GN[kGNWorkRows].N, KltCacheKey});
    cache.shown = kept.get();
}

void TDataModule3::KeepCurrentWorkRows()
{
    ReadCache &cache = *readCache_;
    if (!cache.shown || cache.shown->cacheKey != KltCacheKey)
        return;
    ReadCache::Crop &kept = *cache.shown;
    std::vector<std::pair<int, WorkRowType>> workRows;
    for (const int r : kept.crop.WorkRowNumbers())
        workRows.emplace_back(r, CurrentWorkRows[r]);
    kept.crop = PackedCrop(CurrentCrop, workRows);
}

void TDataModule3::ReadKltIDK(const QString &KltKod)
{
    const QString group = CropGroupFor(KltKod);
    if (CacheHolds(KltKod, group))
        return;
    const bool found = group.isEmpty()
                           ? LocateIn(QueryKlt, QStringLiteral("IDK"), {QVariant(KltKod.trimmed())})
                           : LocateIn(QueryKlt, QStringLiteral("HGrupp;IDK"),
                                      {QVariant(group), QVariant(KltKod.trimmed())});
    if (!found)
        return;
    ReadKltRecord();
    ReadArbRadRows(KltKod);
}

bool TDataModule3::ReadKlt(int KG)
{
    if (!LocateIn(QueryKlt, QStringLiteral("Rnum"), {QVariant(KG)}))
        return false;
    ReadKltRecord();
    return true;
}

bool TDataModule3::ReadKltR(int K)
{
    if (!ReadKlt(K))
        return false;
    LoadArbRader(CurrentCrop.ID);
    return true;
}

void TDataModule3::ReadOdlRecord(const QString &IDK, const QString &HGrupp)
{
    // The template of the crop of the group given, else in the current
    // group. With all groups current it is the template of the crop's own
    // group: the group of the crop last read when that is the crop, else of
    // the first crop with this code in the crop order, never the template
    // of another group's crop.
    const QString group = HGrupp.trimmed().isEmpty() ? CropGroupFor(IDK) : HGrupp.trimmed();
    const QString code = IDK.trimmed();
    SqlParams params{code};
    QString sql = QStringLiteral("SELECT * FROM Odl WHERE IDK=? AND HGrupp=");
    if (group.isEmpty()) {
        sql += QStringLiteral("(SELECT HGrupp FROM Klt WHERE IDK=? ORDER BY Klt.Rnum LIMIT 1)");
        params.emplace_back(code);
    } else {
        sql += QStringLiteral("?");
        params.emplace_back(group);
    }
    sql += QStringLiteral(" ORDER BY Odl.Recnum");
    OpenSQL(ADOQuery1, sql, params);
    if (ADOQuery1.IsEmpty()) {
        OdlCacheKey.clear();
        return;
    }
    FieldCache &f = Fields(ADOQuery1);
    OdlType &t = CurrentTemplate;
    f.Read(t, TemplateColumns);
    t.HVal = {};
    ReadHouseChoiceText(t.HValStr, t.HVal);
    OdlCacheKey = f("IDK").AsString();
}

bool TDataModule3::TemplateIsOf(const QString &HGrupp, const QString &IDK)
{
    return !OdlCacheKey.isEmpty() && SameKey(OdlCacheKey, IDK)
           && SameKey(CurrentTemplate.HGrupp, HGrupp);
}

void TDataModule3::ReadOdlRadRows(int OdlRnum)
{
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM OdlRad WHERE OdlRnum=? ORDER BY OdlRad.RadNr"),
            {OdlRnum});
    FieldCache &f = Fields(ADOQuery1);
    // Column names of the season intervals, made once.
    static const std::vector<std::array<std::string, 3>> kSeason = [] {
        std::vector<std::array<std::string, 3>> names;
        for (int k = 1; k <= MaxSeasonIntervals; ++k)
            names.push_back(
                {"Frm" + std::to_string(k), "Tom" + std::to_string(k), "Vec" + std::to_string(k)});
        return names;
    }();
    int last = 0;
    for (ADOQuery1.First(); !ADOQuery1.Eof(); ADOQuery1.Next()) {
        const int r = RowNumber(f);
        TemplateRowType &row = CurrentTemplateRows[r];
        row.RadNr = static_cast<std::uint16_t>(r);
        row.RefRad = f.Word("RefRad");
        row.OmgNr = f.Word("OmgNr");
        for (int k = 1; k <= MaxSeasonIntervals; ++k) {
            row.Frm[k] = f.Word(kSeason[k - 1][0]);
            row.Tom[k] = f.Word(kSeason[k - 1][1]);
            row.Vec[k] = f.Word(kSeason[k - 1][2]);
        }
        last = r;
    }
    Gnd.GNOdlRad.N = static_cast<std::uint16_t>(last);
}

void TDataModule3::ReadPrisRows(const QString &IDP)
{
    const QString p = IDP.trimmed();
    if (p.isEmpty()) {
        // No product: no price rows, whatever the key said (a cleared key
        // must not leave another product's rows in place).
        PriceCacheKey.clear();
        SetCounter(kGNPriceRows, 0);
        return;
    }
    if (PriceCacheKey == p)
        return;
    ReadCache &cache = *readCache_;
    Connection &conn = *ADOQuery1.GetConnection();
    cache.KeepPrices(conn);
    if (const auto it = cache.prices.find(p); it != cache.prices.end()) {
        const PackedPriceRows &rows = it->second;
        PriceRows.HandOver(rows, rows.Size());
        PriceCacheKey = p;
        SetCounter(kGNPriceRows, rows.Size());
        return;
    }
    // The product's rows by its key straight from the table (its index by
    // product and period gives them in order; the code compares without
    // regard to case, as the table's text columns do), instead of from a
    // snapshot of every price row of the plan. A code stored with blanks
    // after it is the same product, as everywhere codes are compared
    // trimmed: when the key finds no row, the codes that begin with it are
    // looked through, and those that differ beyond the blanks passed over.
    static const QString select = QStringLiteral("SELECT ") + ColumnNames(PriceColumns)
                                  + QStringLiteral(", ProduktKod FROM Pris WHERE ");
    static const QString exact =
        select + QStringLiteral("ProduktKod=? ORDER BY ProduktKod, TmSPeriod");
    static const QString blanks =
        select + QStringLiteral("ProduktKod>? AND ProduktKod<? ORDER BY ProduktKod, TmSPeriod");
    const int codeColumn = static_cast<int>(std::size(PriceColumns));
    const QString key = ComparedKeyText(p);
    PriceRows.Forget(); // its rows are written here
    int i = 0;
    for (const bool byKey : {true, false}) {
        Statement stmt = conn.prepare(byKey ? exact : blanks);
        stmt.bind(byKey ? SqlParams{p} : SqlParams{p, p + QChar(0xFFFF)});
        StatementRows rows(stmt);
        while (rows.Next()) {
            if (!byKey && ComparedKeyText(rows.At(codeColumn).AsString()) != key)
                continue;
            if (++i > MaxPriceRows)
                throw ModelError(QStringLiteral("Produkten %1 har fler än %2 prisrader")
                                     .arg(p)
                                     .arg(MaxPriceRows));
            ReadRecord(rows, PriceRows[i], PriceColumns);
        }
        if (i > 0)
            break;
    }
    PriceCacheKey = p;
    SetCounter(kGNPriceRows, i);
    PackedPriceRows &kept = cache.prices[p];
    kept = {};
    for (int k = 1; k <= i; ++k)
        kept.Add(PriceRows[k]);
    kept.ShrinkToFit();
}

// ---- Loaders ------------------------------------------------------------------------------

void TDataModule3::LoadTid()
{
    // The axis is read once, straight into the model: no snapshot of it.
    Statement stmt = ADOQuery1.GetConnection()->prepare(
        QStringLiteral("SELECT * FROM TidAxel ORDER BY TidAxel.W"));
    StatementRows rows(stmt);
    ReadTidRows(rows);
}

// The price tables are read once, straight into the model, as the axis is.
void TDataModule3::LoadEAC()
{
    Statement stmt = ADOQuery1.GetConnection()->prepare(
        QStringLiteral("SELECT * FROM EAPris ORDER BY TmSPeriod"));
    StatementRows rows(stmt);
    ReadEAPrisRows(rows);
}

void TDataModule3::LoadProcP()
{
    Statement stmt = ADOQuery1.GetConnection()->prepare(
        QStringLiteral("SELECT * FROM ProcPris ORDER BY TmSPeriod"));
    StatementRows rows(stmt);
    ReadProcPrisRows(rows);
}

void TDataModule3::LoadHus()
{
    Statement stmt =
        ADOQuery1.GetConnection()->prepare(QStringLiteral("SELECT * FROM Hus ORDER BY Hus.Nr"));
    StatementRows rows(stmt);
    if (!ReadHusRows(rows)) {
        ShowWarning(TextInLanguage("För många odlingsytor. %1 är max!",
                                   "Too many houses. %1 is the maximum!")
                        .arg(MaxHouses));
        // The houses of the earlier load stay, and so does their count (the
        // header just read may hold another one).
        SetCounter(kGNHouses, loadedHouses_);
        return;
    }
    LoadAktHus();
}

void TDataModule3::LoadAktHus()
{
    const QString g = CurrentHouseGroup();
    const bool all = g == u"0";
    const int houses = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int i = 1; i <= houses; ++i) {
        Houses[i].GruppSkala = all ? Houses[i].Skala : 0;
        Houses[i].GruppYta = all ? Houses[i].YtaN : 0;
    }
    if (all)
        return;
    OpenSQL(ADOQuery1, QStringLiteral("SELECT * FROM HusGHus WHERE HusGID=? ORDER BY HusNr"), {g});
    if (ADOQuery1.IsEmpty()) {
        ShowInfo(0, QStringLiteral("Odlingsytor saknas i husgrupp ") + Gnd.AktHusGrupp.str());
        return;
    }
    FieldCache &f = Fields(ADOQuery1);
    for (ADOQuery1.First(); !ADOQuery1.Eof(); ADOQuery1.Next()) {
        const int n = f.Int("HusNr");
        if (n < 1 || n > houses)
            throw ModelError(
                QStringLiteral("Husgrupp %1 har hus nummer %2, som inte finns").arg(g).arg(n));
        Houses[n].GruppSkala = f.Word("Skala");
        Houses[n].GruppYta = Houses[n].YtaN;
    }
}

void TDataModule3::LoadPri(const QString &IDP)
{
    const QString p = IDP.trimmed();
    if (!p.isEmpty() && LocateIn(QueryProd, QStringLiteral("ProduktKod"), {QVariant(p)})) {
        FieldCache &f = Fields(QueryProd);
        PriceRowsProduct.ProduktKod = f.Text("ProduktKod", 8);
        PriceRowsProduct.ProduktNamn = f.Text("ProduktNamn", 40);
        PriceRowsProduct.Enhet = f.Text("Enhet", 8);
        PriceRowsProduct.SkEnhet = f.Text("SkEnhet", 8);
        PriceRowsProduct.MarketPenalty = f.Real("MarketPenalty");
        PriceRowsProduct.StickLagerTid = f.Int("StickLagerTid");
    } else {
        PriceRowsProduct = {};
    }
    ReadPrisRows(IDP);
}

void TDataModule3::LoadArbRader(const QString &IDK)
{
    EnsureOpen(QueryArbRad);
    ReadArbRadRows(IDK);
}

bool TDataModule3::ReadOmgR(int Og, std::int64_t Recnum)
{
    if (!ReadOmgRecord(Og, Recnum)) {
        CurrentBatch = {};
        SetCounter(kGNBatchRows, 0);
        return false;
    }
    OmgType &b = CurrentBatch;
    cropGroup_ = b.HGrupp.trimmed();
    try {
        ReadKltByCode(b.IDK);
    } catch (...) {
        cropGroup_.clear();
        throw;
    }
    cropGroup_.clear();
    ReadPrisRows(b.IDP);
    // First and last time point including the rows (text order is time
    // order for period texts). A batch without rows has only its own.
    const int rows = Gnd.GN[kGNBatchRows].N;
    b.TmSUtv0 = b.TmSStart;
    if (rows >= 1 && !CurrentBatchRows[1].TmSTPkt.trimmed().isEmpty()
        && CurrentBatchRows[1].TmSTPkt < b.TmSUtv0)
        b.TmSUtv0 = CurrentBatchRows[1].TmSTPkt;
    b.TmSUtv9 = b.TmSSlut;
    const int w = Gnd.GN[kGNWorkRows].N;
    if (w > 0 && w <= rows && CurrentBatchRows[w].TmSTPkt > b.TmSUtv9)
        b.TmSUtv9 = CurrentBatchRows[w].TmSTPkt;
    SetOmgStatus(b, CurrentPlanWindow());
    return true;
}

bool TDataModule3::LoadOdl(const QString &IDK, const QString &HGrupp)
{
    ReadOdlRecord(IDK, HGrupp);
    if (OdlCacheKey.isEmpty()) {
        // No template of this crop: it has no start phase either.
        Notices().ShowCaptioned(QStringLiteral("Startfas saknas i odlingsmall"), kOdlCaption);
        return false;
    }
    if (CurrentTemplate.Start == 0) {
        Notices().ShowCaptioned(QStringLiteral("Startfas saknas i odlingsmall"), kOdlCaption);
        return false;
    }
    if (CurrentTemplate.Slut == 0) {
        Notices().ShowCaptioned(QStringLiteral("Slutfas saknas i odlingsmall"), kOdlCaption);
        return false;
    }
    ReadOdlRadRows(CurrentTemplate.Recnum);
    const int n = Gnd.GNOdlRad.N;
    if (n == 0)
        throw ModelError(QStringLiteral("Odlingsmallen för %1 har inga rader").arg(IDK.trimmed()));
    if (!Gnd.Linjeproduktion)
        for (int r = 1; r <= n - 1; ++r)
            if (CurrentTemplateRows[r].Frm[1] == 0 || CurrentTemplateRows[r].Tom[1] == 0) {
                Notices().ShowCaptioned(QStringLiteral("Utvecklingstidsdata saknas i odlingsmall"),
                                        kOdlCaption);
                return false;
            }
    return true;
}

void TDataModule3::OverforAllaHus(UsedHousesTyp &Till, const ValWeekNY &HVal, const QString &,
                                  const QString &, const QString &, const QString &,
                                  const QString &) const
{
    Till = UsedSlots(HVal);
}

void TDataModule3::SetMainCaption()
{
    emit HouseGroupButtonShown(Gnd.PeriodsPerYear == 366);
    // The caption every window gives the open plan; with an empty axis it
    // is left as it was.
    if (Gnd.GN[kGNTimeAxis].N > 0)
        emit MainCaptionChanged(PlanCaption());
}

void TDataModule3::PrepareGroupQuery(Dataset &Q, const QString &Table, const QString &Order)
{
    const GroupSql s =
        GroupFiltered(QStringLiteral("SELECT * FROM ") + Table, QStringLiteral("HGrupp"), Order);
    readCache_->Prepare(Q, s.sql, s.params, Table);
}

void TDataModule3::PrepareTableQuery(Dataset &Q, const QString &Table)
{
    const QString sql = Q.SQL();
    const SqlParams params = Q.Params();
    readCache_->Prepare(Q, sql, params, Table);
}

void TDataModule3::CountGroupRows(const QString &Table, int Entry)
{
    QString sql =
        QStringLiteral("SELECT COUNT(*) AS RowCount, MAX(Rnum) AS LastRnum FROM ") + Table;
    SqlParams params;
    if (const QString g = CurrentHouseGroup(); g != u"0") {
        sql += QStringLiteral(" WHERE HGrupp=?");
        params.emplace_back(g);
    }
    Statement stmt = ADOQuery1.GetConnection()->prepare(sql);
    stmt.bind(params);
    StatementRows rows(stmt);
    const StatementColumn count = rows.Column(QStringLiteral("RowCount"));
    const StatementColumn last = rows.Column(QStringLiteral("LastRnum"));
    GNTyp &gn = Gnd.GN[Entry];
    gn.N = 0;
    gn.Last = 0;
    if (rows.Next() && !last.IsNull()) {
        SetCounter(Entry, static_cast<int>(count.AsLargeInt()));
        gn.Last = static_cast<std::uint16_t>(std::clamp<std::int64_t>(last.AsLargeInt(), 0, 65535));
    }
}

void TDataModule3::PrepareBatchQuery()
{
    // Nothing the load does reads the batches' own rows: the query opens
    // when a batch is first read (or stays open while its table is
    // unchanged), and the counters ask the table.
    const GroupSql s = GroupFiltered(QStringLiteral("SELECT * FROM Omg"), QStringLiteral("HGrupp"),
                                     QStringLiteral("Omg.Rnum"));
    readCache_->Prepare(QueryOmg, s.sql, s.params, u"Omg");
    CountGroupRows(QStringLiteral("Omg"), kGNBatches);
}

void TDataModule3::ReadAccessOmgData()
{
    SetMainCaption();
    PrepareBatchQuery();
}

void TDataModule3::ReadAccessData()
{
    ReadPlanHeader();
    // The header brings the row counters of the file back: the crop and
    // price rows held in memory no longer have theirs, so the next read
    // counts them again (from the read cache when nothing changed).
    ReadCropAfresh();
    PriceCacheKey.clear();
    // The texts stay from load to load (stored bytes read the same in any
    // plan), so a plan loaded again shares what its model held before; a
    // session that has read far more than a plan's worth starts anew.
    if (texts_->Count() > kMostSharedTexts)
        texts_ = std::make_unique<SharedTexts>();
    // A plan of an earlier version is brought up to date first (the user
    // is asked how; Cancel ends the load with SilentAbort).
    if (IsOlderPlan(Gnd)) {
        if (!DataModule2)
            throw std::logic_error("the schema module is not created");
        DataModule2->CheckNyaTab();
    }
    LoadTid();
    SetMainCaption();
    LoadEAC();
    LoadProcP();
    LoadHus();
    PrepareBatchQuery();
    // The crop, row and price queries open when first read (or stay open
    // while their tables are unchanged); the crop counters ask the table.
    PrepareGroupQuery(QueryKlt, QStringLiteral("Klt"), QStringLiteral("Klt.Rnum"));
    CountGroupRows(QStringLiteral("Klt"), kGNCrops);
    // The batch list, built next as a rule, reads the batch rows with a
    // statement of its own, and a batch read later its own rows under this
    // query's condition. The order is that of the table's index (a batch's
    // rows share its group and crop), so SQLite sorts nothing.
    const GroupSql batchRows =
        GroupFiltered(kBatchRowSelect, QStringLiteral("HGrupp"), kBatchRowOrder);
    readCache_->Prepare(QueryOmgRad, batchRows.sql, batchRows.params, u"OmgRad");
    PrepareGroupQuery(QueryArbRad, QStringLiteral("ArbRad"),
                      QStringLiteral("ArbRad.IDK, ArbRad.RadNr"));
    PrepareGroupQuery(QueryBelysn, QStringLiteral("Belysn"),
                      QStringLiteral("Belysn.IDK, Belysn.Vecka"));
    PrepareTableQuery(QueryPris, QStringLiteral("Pris"));
    PrepareTableQuery(QueryMatPris, QStringLiteral("MaterialPris"));
    PrepareTableQuery(QueryMatRad, QStringLiteral("MaterialRad"));
}

// ---- Name lists ---------------------------------------------------------------------------

namespace {

// Entries[0..Count) in the plan's batch order: by Rnum, an Rnum that repeats
// by Recnum. Each entry is moved once at most, along the cycles of the
// order (no second list is made).
void PutInBatchOrder(BatchListType *Entries, int Count)
{
    const auto before = [](const BatchListType &a, const BatchListType &b) {
        return std::tie(a.Rnum, a.Recnum) < std::tie(b.Rnum, b.Recnum);
    };
    if (std::is_sorted(Entries, Entries + Count, before))
        return;
    // The entry that goes to each place.
    std::vector<int> from(static_cast<std::size_t>(Count));
    std::iota(from.begin(), from.end(), 0);
    std::sort(from.begin(), from.end(),
              [&](int a, int b) { return before(Entries[a], Entries[b]); });
    for (int start = 0; start < Count; ++start) {
        if (from[static_cast<std::size_t>(start)] == start)
            continue;
        BatchListType held = std::move(Entries[start]);
        int at = start;
        for (;;) {
            const int next = from[static_cast<std::size_t>(at)];
            from[static_cast<std::size_t>(at)] = at;
            if (next == start) {
                Entries[at] = std::move(held);
                break;
            }
            Entries[at] = std::move(Entries[next]);
            at = next;
        }
    }
}

// The message of a plan with more batches than the list holds: once a
// command, however often the command has the list built.
void WarnOfTooManyBatches(int Total)
{
    ShowOnceInCommand(NoticeKind::Warning,
                      TextInLanguage("För många omgångar %1", "Too many batches %1").arg(Total));
}

} // namespace

void TDataModule3::BuildBatchList(BatchListKind Kind)
{
    const bool lane = Kind != BatchListKind::All;
    NameList<BatchListType> &list = lane ? LaneBatchList : BatchList;
    int &count = lane ? LaneBatchCount : BatchCount;

    const QString g = CurrentHouseGroup();
    // The columns the list holds; its used houses come from the house choice.
    const QString select = QStringLiteral(
        "SELECT Recnum, Rnum, HGrupp, ID, IDK, IDP, Antal, Utfall, TmSUtv0, TmSUtv9, TmSStart, "
        "TmSSlut, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5, HVal FROM Omg");
    QString where;
    SqlParams params;
    QString rowWhere;
    SqlParams rowParams;
    if (Kind == BatchListKind::Group && g != u"0") {
        where = QStringLiteral(" WHERE HGrupp=?");
        params.emplace_back(g);
        rowWhere = where;
        rowParams.emplace_back(g);
    } else if (Kind == BatchListKind::Nursery && g != u"0") {
        where = QStringLiteral(" WHERE HusVal1 LIKE ?");
        params.emplace_back(QStringLiteral("1BK%"));
    }
    // The batch-row query takes the list's condition, which ReadOmgRadRows
    // reads a batch's rows under; the list reads the rows with a statement
    // of its own.
    ReadCache &cache = *readCache_;
    cache.Prepare(QueryOmgRad, BatchRowSql(rowWhere), rowParams, u"OmgRad");
    ShowStatus(QStringLiteral("Skapar sökfil"));

    // The list of every batch is built again only when what it shows may
    // have changed since it was last built.
    Connection &conn = *QueryOmgRad.GetConnection();
    if (!lane && rowsOf_ == BatchListKind::All && cache.BatchListCurrent(conn)) {
        if (cache.batchList->total >= BatchLimit)
            WarnOfTooManyBatches(cache.batchList->total);
        ShowStatus(QString());
        return;
    }
    cache.batchList.reset();
    rowsOf_.reset();
    if (lane)
        laneKind_ = Kind;
    ReadCache::BatchListBuilt built = cache.BatchListNow(conn);
    // The batch-row list's entries share the IDs of the list's: they let go
    // of them first, so that each ID read takes the room of the one it
    // replaces instead of a second set of IDs being held until the entries
    // are written again (its pages kept after).
    for (int b = 1; b <= count; ++b)
        BatchRowList[b].ID = QString();
    count = 0;
    // Both tables are filled from their start: the system backs them ahead
    // (from their first entry, which starts on a huge page) as far as the
    // batches counted reach, and the rest of the huge page they end in when
    // they fill enough of it to be worth one (the table's own memory: it is
    // given back whole when the list is forgotten).
    const int inTable = CountRows(conn, QStringLiteral("SELECT COUNT(*) FROM Omg") + where, params);
    const int expected = std::min(inTable, BatchLimit);
    // The table has no index by Rnum: the list is put in its order here
    // rather than by the statement, whose sort would hold every row read
    // at once (some megabytes at the model's limit), unless the list
    // takes only the first BatchLimit batches of that order.
    const bool sortByStatement = inTable > BatchLimit;
    Statement stmt = conn.prepare(
        select + where
        + (sortByStatement ? QStringLiteral(" ORDER BY Omg.Rnum, Omg.Recnum") : QString()));
    stmt.bind(params);
    StatementRows rows(stmt);
    // The list's columns, found once for all its rows.
    const auto column = [&rows](const char *name) {
        return rows.Column(QString::fromLatin1(name));
    };
    const StatementColumn recnum = column("Recnum"), rnum = column("Rnum"),
                          hGrupp = column("HGrupp"), id = column("ID"), idk = column("IDK"),
                          idp = column("IDP"), antal = column("Antal"), utfall = column("Utfall"),
                          utv0 = column("TmSUtv0"), utv9 = column("TmSUtv9"),
                          start = column("TmSStart"), slut = column("TmSSlut"),
                          del1 = column("TmSDel1"), del2 = column("TmSDel2"),
                          del3 = column("TmSDel3"), del4 = column("TmSDel4"),
                          del5 = column("TmSDel5"), hVal = column("HVal");
    const auto text = [](const StatementColumn &c, int capacity) {
        return CutText(c.AsString(), capacity);
    };
    // Codes repeat from batch to batch (a few hundred crops and products):
    // the list holds each once.
    SharedTexts &shared = *texts_;
    const bool classify = Gnd.GN[kGNTimeAxis].N > 0;
    const BatchTimeBounds bounds = TimeBoundsOf(CurrentPlanWindow());
    // The plan model holds at most BatchLimit batches: further batches are
    // only counted, for the message.
    int total = 0;
    int i = 0;
    FillAhead ahead(&list[0], &list[expected] + 1, list.end());
    FillAhead rowsAhead(&BatchRowList[0], &BatchRowList[expected] + 1, BatchRowList.end());
    while (rows.Next()) {
        if (++total > BatchLimit)
            continue;
        BatchListType &e = list.Fill(++i);
        ahead.Reach(&e + 1);
        e.Recnum = recnum.AsInteger();
        e.Rnum = rnum.AsInteger();
        AssignShared(e.HGrupp, shared(hGrupp, 4));
        e.ID = text(id, 12);
        AssignShared(e.IDK, shared(idk, 16));
        AssignShared(e.IDP, shared(idp, 8));
        e.Antal = antal.AsFloat();
        e.Utfall = utfall.AsFloat();
        ReadPeriod(e.TmSUtv0, utv0, 8);
        ReadPeriod(e.TmSUtv9, utv9, 8);
        ReadPeriod(e.TmSStart, start, 8);
        ReadPeriod(e.TmSSlut, slut, 8);
        ReadPeriod(e.TmSDel1, del1, 8);
        ReadPeriod(e.TmSDel2, del2, 8);
        ReadPeriod(e.TmSDel3, del3, 8);
        ReadPeriod(e.TmSDel4, del4, 8);
        ReadPeriod(e.TmSDel5, del5, 8);
        e.HVal = {};
        if (const std::optional<QByteArrayView> stored = hVal.StoredUtf8();
            !stored || !ReadPlainHouseChoice(*stored, e.HVal))
            ReadHouseChoiceText(hVal.AsString(), e.HVal);
        // The used slots of every phase, as OverforAllaHus gives them (the
        // move points take no part, so no text is made of them here).
        e.Till = UsedSlots(e.HVal);
        if (classify) {
            if (lane)
                SetLaneBatchRecStatus(e, bounds);
            else
                SetBatchRecStatus(e, bounds);
        }
    }
    count = i;
    PutInBatchOrder(&list[1], count);
    for (i = 1; i <= count; ++i) {
        BatchRowListType &batchRows = BatchRowList.Fill(i);
        rowsAhead.Reach(&batchRows + 1);
        batchRows.Rnum = list[i].Rnum;
        batchRows.ID = list[i].ID;
        batchRows.Rows.clear();
    }
    // One message from the BatchLimit-th batch on; the batches past it are
    // left out of the list.
    if (total >= BatchLimit)
        WarnOfTooManyBatches(total);
    ReadNameListRows(list, count, rowWhere, rowParams);
    rowsOf_ = Kind;
    if (!lane) {
        built.total = total;
        built.count = count;
        cache.batchList = built;
    }
    ShowStatus(QString());
}

std::optional<WriteStamp> TDataModule3::CurrentBatchListStamp()
{
    ReadCache &cache = *readCache_;
    if (!cache.BatchListCurrent(*QueryOmgRad.GetConnection()))
        return std::nullopt;
    return cache.batchList->stamp;
}

void TDataModule3::KeepBatchListThrough(const WriteStamp &Before, std::int64_t RowsWritten)
{
    std::optional<ReadCache::BatchListBuilt> &list = readCache_->batchList;
    if (!list || list->stamp != Before)
        return;
    // Each row the writer changed counts once among the tables' writes;
    // any other row written, put back or unreported leaves them otherwise.
    WriteStamp expected = Before;
    expected.Changes += RowsWritten;
    WriteStamp now = ReadCache::BatchListStamp(*QueryOmgRad.GetConnection());
    if (now == expected)
        list->stamp = std::move(now);
}

void TDataModule3::LoadOmgNames(bool)
{
    BuildBatchList(BatchListKind::All);
}

void TDataModule3::LoadMarvoOmgNames(bool)
{
    BuildBatchList(BatchListKind::Group);
}

void TDataModule3::Load1BKOmgNames(bool)
{
    BuildBatchList(BatchListKind::Nursery);
}

void TDataModule3::KeepBatchListRows()
{
    if (rowsOf_ != BatchListKind::All)
        BuildBatchList(BatchListKind::All);
}

void TDataModule3::KeepLaneBatchListRows()
{
    if (rowsOf_ != laneKind_)
        BuildBatchList(laneKind_);
}

void TDataModule3::LoadKltNames(bool)
{
    CropCount = 0;
    const GroupSql s =
        GroupFiltered(QStringLiteral("SELECT Rnum, HGrupp, IDK, Namn, OmgAnt, Vald FROM Klt"),
                      QStringLiteral("HGrupp"), QStringLiteral("Klt.Rnum"));
    Statement stmt = ADOQuery1.GetConnection()->prepare(s.sql);
    stmt.bind(s.params);
    StatementRows rows(stmt);
    ShowStatus(QStringLiteral("Skapar sökfil"));
    const StatementColumn rnum = rows.Column(QStringLiteral("Rnum")),
                          hGrupp = rows.Column(QStringLiteral("HGrupp")),
                          idk = rows.Column(QStringLiteral("IDK")),
                          namn = rows.Column(QStringLiteral("Namn")),
                          omgAnt = rows.Column(QStringLiteral("OmgAnt")),
                          vald = rows.Column(QStringLiteral("Vald"));
    // Backed ahead as far as the crops the load counted reach.
    FillAhead ahead(&CropList[1],
                    &CropList[std::clamp<int>(Gnd.GN[kGNCrops].N, 1, MaxBatchEntries)] + 1);
    // A crop's group and code are those its batches hold: the list shares
    // the batch list's texts of them.
    SharedTexts &shared = *texts_;
    int i = 0;
    while (rows.Next()) {
        // The count stays 0 when the plan has more crops than the list holds.
        if (i == MaxBatchEntries)
            throw ModelError(QStringLiteral("Fler än %1 kulturer").arg(MaxBatchEntries));
        CropListType &c = CropList.Fill(++i);
        ahead.Reach(&c + 1);
        c.Rnum = rnum.AsInteger();
        c.HGrupp = shared(hGrupp, 4).trimmed();
        AssignShared(c.IDK, shared(idk, 16));
        namn.AssignString(c.Namn, 40, false);
        c.ValdMark = vald.AsBoolean() ? u'X' : u' ';
        c.ListNr = static_cast<std::uint16_t>(i);
        c.OmgAnt = omgAnt.AsInteger();
    }
    CropCount = i;
    ShowStatus(QString());
}

void TDataModule3::LoadPriNames(bool)
{
    Statement stmt = ADOQuery1.GetConnection()->prepare(
        QStringLiteral("SELECT * FROM Produkter ORDER BY Produkter.ProduktKod"));
    StatementRows rows(stmt);
    const StatementColumn kod = rows.Column(QStringLiteral("ProduktKod")),
                          namn = rows.Column(QStringLiteral("ProduktNamn")),
                          vald = rows.Column(QStringLiteral("Vald"));
    // The list changes only when the plan's products fit in it. A
    // product's code is the one its batches hold: the list shares the batch
    // list's text of it.
    SharedTexts &shared = *texts_;
    std::vector<ProductListType> read;
    read.reserve(MaxProducts);
    while (rows.Next()) {
        if (read.size() == static_cast<std::size_t>(MaxProducts))
            throw ModelError(QStringLiteral("Fler än %1 produkter").arg(MaxProducts));
        ProductListType &p = read.emplace_back();
        p.ProduktKod = shared(kod, 8);
        p.ProduktNamn = CutText(namn.AsString(), 40);
        p.ValdMark = vald.AsBoolean() ? u'X' : u' ';
    }
    std::move(read.begin(), read.end(), &ProductList[1]);
    SetCounter(kGNProducts, static_cast<int>(read.size()));
}

void TDataModule3::FindKOmg(const QString &IDK)
{
    GNTyp &gn = Gnd.GN[kGNCropBatchIndex];
    gn = GNTyp{0, 0, 0, 0, 0};
    if (IDK.isEmpty())
        return;
    // One crop code may be used in several house groups: the batches of the
    // crop in CurrentCrop are those of its own group.
    const QString group = SameKey(CurrentCrop.ID, IDK) ? CurrentCrop.HGrupp.trimmed() : QString();
    int n = 0;
    const int count = std::clamp(BatchCount, 0, MaxBatchEntries);
    for (int i = 1; i <= count && n < MaxCropBatchIndex; ++i) {
        const BatchListType &e = BatchList[i];
        if (e.IDK == IDK && (group.isEmpty() || SameKey(e.HGrupp, group)))
            CropBatchIndex[++n] = static_cast<std::uint16_t>(i);
    }
    gn.N = static_cast<std::uint16_t>(n);
    if (CurrentCrop.LastL <= n)
        gn.L = CurrentCrop.LastL;
    if (CurrentCrop.OmgAnt != n)
        CurrentCrop.OmgAnt = n;
}

int TDataModule3::FindKlt(const QString &ID) const
{
    const int n = std::clamp(CropCount, 0, MaxBatchEntries);
    for (int i = 1; i <= n; ++i)
        if (CropList[i].IDK == ID)
            return CropList[i].Rnum;
    return 0;
}

void TDataModule3::SetBudStart()
{
    ReadPlanHeader();
    LoadTid();
    // A short axis still gives budget periods here: the budget end stops at
    // the axis's last period.
    if (CalcBudgetPeriods(false) == BudgetPeriodResult::StartNotOnAxis)
        throw ModelError(QStringLiteral("Planens startperiod %1 finns inte på tidsaxeln")
                             .arg(PeriodCodeToText(Gnd.PlanStart)));
    // The budget printouts read whether the planning period is whole months
    // from the header, as the plan settings store it.
    Gnd.WholeMonths = PlanIsWholeMonths();
    WritePlanHeader();
}

} // namespace brumeo
