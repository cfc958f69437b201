#include "economy/calc/productplan.h"

#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/model/calcstate.h"
#include "core/model/croptypes.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "economy/calc/productsums.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <span>

namespace brumeo {

namespace {

// The nine planned columns of Pris and the eleven of Utfall, in the order
// of their UPDATE statements.
const QString kPrisPlanned = QStringLiteral(
    "PlanKval1=0, PlanKval2=0, SkordeArb=0, PassArb=0, StartArb=0, KrukArb=0, GlesArb=0, "
    "ToppArb=0, AnnatArb=0");
const QString kUtfallPlanned =
    QStringLiteral("PlanPlant=0, PlanSlutOdl=0, PlanSalj=0, ") + kPrisPlanned;

// The computed columns of each table, in the order of their statements.
struct PlannedColumn {
    const char *name;
    double PeriodSums::*member;
};
constexpr PlannedColumn kPrisColumns[] = {
    {"PlanKval1", &PeriodSums::PlanKval1}, {"PlanKval2", &PeriodSums::PlanKval2},
    {"SkordeArb", &PeriodSums::SkordeArb}, {"PassArb", &PeriodSums::PassArb},
    {"StartArb", &PeriodSums::StartArb},   {"KrukArb", &PeriodSums::KrukArb},
    {"GlesArb", &PeriodSums::GlesArb},     {"ToppArb", &PeriodSums::ToppArb},
    {"AnnatArb", &PeriodSums::AnnatArb},
};
constexpr PlannedColumn kUtfallColumns[] = {
    {"PlanSlutOdl", &PeriodSums::PlanSlutOdl}, {"PlanSalj", &PeriodSums::PlanSalj},
    {"PlanKval1", &PeriodSums::PlanKval1},     {"PlanKval2", &PeriodSums::PlanKval2},
    {"SkordeArb", &PeriodSums::SkordeArb},     {"PassArb", &PeriodSums::PassArb},
    {"StartArb", &PeriodSums::StartArb},       {"KrukArb", &PeriodSums::KrukArb},
    {"GlesArb", &PeriodSums::GlesArb},         {"ToppArb", &PeriodSums::ToppArb},
    {"AnnatArb", &PeriodSums::AnnatArb},
};

QString PlanStartText()
{
    return PeriodCodeToText(Gnd.PlanStart).trimmed();
}

QString CurrentGroup()
{
    const QString g = Gnd.AktHusGrupp.str().trimmed();
    return g.isEmpty() ? QStringLiteral("0") : g;
}

// The time axis as the computation compares it: each slot's trimmed
// period text, whether it lies before the plan start, and the slots of
// each text (a text names every slot that carries it).
struct AxisTexts {
    std::vector<QString> text; // by slot, 1..count
    std::vector<QByteArray> utf8; // the same, as bound to statements
    std::vector<char> beforeStart;
    QHash<QString, std::vector<int>> slotsOfText;

    AxisTexts()
    {
        const int count = TimeAxisCount();
        const QString planStart = PlanStartText();
        text.resize(static_cast<std::size_t>(count) + 1);
        utf8.resize(text.size());
        beforeStart.resize(text.size());
        for (int i = 1; i <= count; ++i) {
            QString &t = text[static_cast<std::size_t>(i)];
            t = TimeAxis[i].TmSW.trimmed();
            utf8[static_cast<std::size_t>(i)] = t.toUtf8();
            beforeStart[static_cast<std::size_t>(i)] = t < planStart;
            slotsOfText[t].push_back(i);
        }
        unique = slotsOfText.size() == count;
    }

    // Calls Mark with each slot whose text is Text. Where every slot has a
    // text of its own, the slot of Text's period is the only one it can
    // be.
    template <class Fn>
    void ForSlotsOf(const QString &Text, Fn &&Mark) const
    {
        if (unique) {
            const int i = PeriodTextToIndex(Text);
            if (i > 0 && text[static_cast<std::size_t>(i)] == Text) {
                Mark(i);
                return;
            }
        }
        if (const auto same = slotsOfText.constFind(Text); same != slotsOfText.cend())
            for (const int i : *same)
                Mark(i);
    }

private:
    bool unique = false;
};

} // namespace

struct TProductPlan::Impl {
    Impl(CalcState &State, TDataModule3 &Loader, Connection &Conn)
        : state(State), loader(Loader), conn(Conn), schema(Conn)
    {}

    CalcState &state;
    TDataModule3 &loader;
    Connection &conn;
    TDataModule2 schema;

    // Held by a recomputation of every product, which does not change the
    // axis while it runs.
    std::optional<AxisTexts> axis;

    // The slots whose period (trimmed) has a row of the product in Table.
    std::vector<char> StoredSlots(ProductPlanTable Table, const QString &Product,
                                  const AxisTexts &Axis)
    {
        std::vector<char> stored(Axis.text.size());
        Statement q = conn.prepare(Table == ProductPlanTable::Utfall
                                       ? QStringLiteral("SELECT TmSPeriod FROM Utfall "
                                                        "WHERE ProduktKod = ?")
                                       : QStringLiteral("SELECT TmSPeriod FROM Pris "
                                                        "WHERE ProduktKod = ?"));
        q.bindText(1, Product);
        while (q.step())
            Axis.ForSlotsOf(q.columnText(0).trimmed(),
                            [&](int i) { stored[static_cast<std::size_t>(i)] = 1; });
        return stored;
    }

    // Reloads the house group's plan and the name lists the computation
    // reads (BatchList of every batch, the products, the crops).
    void Reload()
    {
        loader.ReadAccessData();
        loader.LoadPriNames(true);
        loader.LoadKltNames(true);
        loader.LoadOmgNames(true);
    }
};

TProductPlan::TProductPlan(CalcState &State)
    : TProductPlan(State, MastData->Loader(), MastData->ADOConn)
{}

TProductPlan::TProductPlan(CalcState &State, TDataModule3 &Loader, Connection &Conn)
    : d_(std::make_unique<Impl>(State, Loader, Conn))
{}

TProductPlan::~TProductPlan() = default;

void TProductPlan::Status(const QString &Text) const
{
    if (OnStatus)
        OnStatus(Text);
    else
        Notices().SetStatus(Text);
}

std::unordered_map<QString, std::vector<int>> TProductPlan::BatchesByProduct()
{
    std::unordered_map<QString, std::vector<int>> batches;
    for (int i = 1; i <= BatchCount; ++i)
        batches[BatchList[i].IDP.trimmed()].push_back(i);
    return batches;
}

// ---- The computation -------------------------------------------------------------------

void TProductPlan::SkrivGrp(ProductPlanTable Table, const std::vector<int> &KGOmg)
{
    Impl &d = *d_;
    const bool general = Table == ProductPlanTable::Utfall;
    const int p0 = PeriodCodeToIndex(Gnd.PlanStart);
    std::optional<AxisTexts> ownAxis;
    const AxisTexts &axis = d.axis ? *d.axis : ownAxis.emplace();

    Transaction tx(d.conn);
    TGMCalc1 calc(d.state, d.loader, d.conn);
    // Every batch below rereads its crop: the plants per work row are
    // recomputed from the crop as stored.
    d.loader.ReadCropAfresh();

    ProductSums sums(TimeAxisCount(), p0);
    QString product;
    std::vector<char> stored; // by slot: the product has a row of its period
    std::vector<QString> missing; // periods to insert, in the order found
    bool storedRead = false;

    for (const int listed : KGOmg) {
        if (!d.loader.ReadOmgR(BatchList[listed].Rnum, BatchList[listed].Recnum))
            continue; // no such batch: nothing of it to add
        if (!storedRead) {
            product = CurrentBatch.IDP.trimmed();
            stored = d.StoredSlots(Table, product, axis);
            storedRead = true;
        }
        const BatchSpan span = BatchSpanOfCurrent();
        if (span.first > 0 && !(general && span.last < p0)) {
            for (int i = span.first; i <= span.last; ++i) {
                const auto slot = static_cast<std::size_t>(i);
                const QString &period = axis.text[slot];
                if (period.isEmpty() || (general && axis.beforeStart[slot]) || stored[slot])
                    continue;
                axis.ForSlotsOf(period,
                                [&](int same) { stored[static_cast<std::size_t>(same)] = 1; });
                missing.push_back(period);
            }
        }
        calc.CalcAntIHus();
        sums.AddCurrentBatch(Table == ProductPlanTable::Pris);
    }
    if (!storedRead)
        return;

    // Rows of the periods touched that the product lacks.
    if (!missing.empty()) {
        if (general) {
            d.schema.CreateTableUtfall(false);
            for (const QString &period : missing)
                d.schema.WriteUtfallRec(product, period);
        } else {
            d.schema.CreateTablePris(false);
            for (const QString &period : missing) {
                Status(product + period);
                d.schema.WritePrisRec(product, period, 0, 0, 0, 0, 0, 999999);
            }
        }
    }

    // Each period with something planned gets its planned columns replaced.
    const std::span<const PlannedColumn> columns =
        general ? std::span<const PlannedColumn>(kUtfallColumns)
                : std::span<const PlannedColumn>(kPrisColumns);
    QStringList sets;
    for (std::size_t k = 0; k < columns.size(); ++k)
        sets << QStringLiteral("%1 = ?%2").arg(QLatin1String(columns[k].name)).arg(k + 1);
    const int keyAt = static_cast<int>(columns.size()) + 1;
    Statement update =
        d.conn.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE ProduktKod = ?%3 AND "
                                      "TmSPeriod = ?%4")
                           .arg(general ? QStringLiteral("Utfall") : QStringLiteral("Pris"),
                                sets.join(QStringLiteral(", ")))
                           .arg(keyAt)
                           .arg(keyAt + 1));
    update.bindText(keyAt, product); // kept by every run below
    for (int i = sums.First(); i <= sums.Last(); ++i) {
        const PeriodSums &sum = sums[i];
        const auto slot = static_cast<std::size_t>(i);
        if (!sum.AnyPlanned() || !stored[slot] || (general && axis.beforeStart[slot]))
            continue;
        for (std::size_t k = 0; k < columns.size(); ++k)
            update.bindDouble(static_cast<int>(k) + 1, sum.*columns[k].member);
        const QByteArray &period = axis.utf8[slot];
        update.bindUtf8(keyAt + 1, period.constData(), static_cast<int>(period.size()));
        update.run();
        update.reset();
    }
    tx.commit();

    if (!general) {
        // The product's price rows as now stored, the planned columns
        // holding what was computed; the next reader rereads the table.
        d.loader.QueryPris.Close();
        PriceCacheKey.clear();
        d.loader.LoadPri(product);
        for (int r = 1; r <= std::min<int>(Gnd.GN[kGNPriceRows].N, MaxPriceRows); ++r) {
            PriceRowType &row = PriceRows[r];
            const int i = PeriodTextToIndex(row.TmSPeriod);
            const PeriodSums s = i > 0 && i <= TimeAxisCount() ? sums[i] : PeriodSums{};
            row.PlanKval1 = s.PlanKval1;
            row.PlanKval2 = s.PlanKval2;
            row.SkordeArb = s.SkordeArb;
            row.PassArb = s.PassArb;
            row.StartArb = s.StartArb;
            row.KrukArb = s.KrukArb;
            row.GlesArb = s.GlesArb;
            row.ToppArb = s.ToppArb;
            row.AnnatArb = s.AnnatArb;
        }
        PriceCacheKey.clear();
    }
}

// ---- The product windows' buttons -------------------------------------------------------

void TProductPlan::RecomputeProduct(ProductPlanTable Table, const QString &ProduktKod)
{
    const QString code = ProduktKod.trimmed();
    Recompute(Table, [&] {
        Status(TextInLanguage("Beräknar planerad försäljning", "Computing the planned sales"));
        if (Table == ProductPlanTable::Utfall)
            d_->conn.execute(QStringLiteral("UPDATE Utfall SET ") + kUtfallPlanned
                                 + QStringLiteral(" WHERE ProduktKod = ? AND TmSPeriod >= ?"),
                             {code, PlanStartText()});
        else
            d_->conn.execute(QStringLiteral("UPDATE Pris SET ") + kPrisPlanned
                                 + QStringLiteral(" WHERE ProduktKod = ?"),
                             {code});
        return std::vector<QString>{code};
    });
}

void TProductPlan::RecomputeAll(ProductPlanTable Table)
{
    Recompute(Table, [&] {
        if (Table == ProductPlanTable::Utfall)
            d_->conn.execute(QStringLiteral("UPDATE Utfall SET ") + kUtfallPlanned
                                 + QStringLiteral(" WHERE TmSPeriod >= ?"),
                             {PlanStartText()});
        else
            d_->conn.execute(QStringLiteral("UPDATE Pris SET ") + kPrisPlanned);
        std::vector<QString> products;
        for (int i = 1; i <= std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts); ++i)
            products.push_back(ProductList[i].ProduktKod.trimmed());
        return products;
    });
}

void TProductPlan::Recompute(ProductPlanTable Table,
                             const std::function<std::vector<QString>()> &Reset)
{
    Impl &d = *d_;
    BusySpell busy;
    const QString remembered = CurrentGroup();
    auto switchTo = [&](const QString &group) {
        Status(TextInLanguage("Bana sätts till ", "Lane set to ") + group
               + TextInLanguage(" - Vänta ....................", " - Wait ...................."));
        Gnd.AktHusGrupp = group;
        WritePlanHeader();
        d.Reload();
    };
    try {
        if (remembered != QLatin1String("0"))
            switchTo(QStringLiteral("0"));
        else
            d.Reload();
        {
            Transaction tx(d.conn);
            const std::unordered_map<QString, std::vector<int>> byProduct = BatchesByProduct();
            d.axis.emplace();
            for (const QString &code : Reset()) {
                Status(TextInLanguage("Beräknar planerad försäljning för ",
                                      "Computing the planned sales for ")
                       + code + TextInLanguage("  VÄNTA.........", "  WAIT........."));
                PriceCacheKey.clear();
                d.loader.LoadPri(code);
                if (const auto batches = byProduct.find(code); batches != byProduct.end())
                    SkrivGrp(Table, batches->second);
            }
            tx.commit();
            d.axis.reset();
        }
    } catch (...) {
        // The transaction is rolled back; the price rows read inside it are
        // forgotten, the plan goes back to its group whatever failed, and
        // the error passes on.
        d.axis.reset();
        d.loader.QueryPris.Close();
        PriceCacheKey.clear();
        if (CurrentGroup() != remembered) {
            Gnd.AktHusGrupp = remembered;
            try {
                WritePlanHeader();
                d.Reload();
            } catch (...) {
                // The first error is the one to report; the group is back
                // in memory and is written with the next header write.
            }
        }
        Status(QString());
        throw;
    }
    if (remembered != QLatin1String("0"))
        switchTo(remembered);
    Status(QString());
}

} // namespace brumeo
