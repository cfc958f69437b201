// The rows that tie LP batches together through products: the sales limits
// of each product per period, and the balance of cuttings from mother
// plants with the storage of the one product whose cuttings keep.

#include "core/messages.h"
#include "core/model/missingprices.h"
#include "core/rules/productrules.h"
#include "lp/model/lpnumbers.h"
#include "lp/model/lpscript.h"
#include "lp/model/scriptout.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"

#include <QHash>

#include <map>

namespace brumeo {

namespace {

// One sales row's terms: the batches selling in the period, three a line.
// A maximum row (HoldsDown) holds the batches' quantities down.
bool WriteSalesTerms(LpRowState &S, const LpTerms &Terms, bool HoldsDown)
{
    S.First = true;
    S.k = 0;
    for (const auto &[j, v] : Terms) {
        if (!(v > 0))
            continue;
        S.BreakAbove(2);
        if (!S.First)
            S.Out << " + ";
        S.Out << LpPlainText(v, 3) << " "
              << LpVariableName(S.Model.Batches[static_cast<std::size_t>(j)]);
        if (HoldsDown)
            S.HeldDown[static_cast<std::size_t>(j)] = 1;
        S.First = false;
        ++S.k;
    }
    return !S.First;
}

// The sales rows of one product, whose batches are Listed (their indices
// in the model, in order).
void WriteProductSalesRows(LpRowState &S, const LpProduct &Product, const std::vector<int> &Listed)
{
    const LpModel &m = S.Model;
    if (Listed.empty())
        return;
    const std::vector<LpTerms> v = FillSalesVectors(m, Listed);
    const int rows = static_cast<int>(Product.Prices.size());
    const auto row = [&](int c) -> const LpPriceRow & {
        return Product.Prices[static_cast<std::size_t>(c - 1)];
    };
    // The lead of the rows' comment lines in the script's bytes.
    const QByteArray lead = ToCp1252(QStringLiteral(" !förs ") + Product.Code + QLatin1Char(' '));
    int c = 0;
    for (int p = 1; p <= m.N; ++p) {
        const LpTerms &terms = v[static_cast<std::size_t>(p - 1)];
        double sum = 0;
        for (const auto &term : terms)
            sum += term.second;
        if (!(sum > 0))
            continue;
        const QString period = m.PeriodText(p - 1);
        const CodedPeriod coded(period);
        ++c;
        while (c < rows && row(c).TmSPeriod < coded)
            ++c;
        if (c > rows || row(c).TmSPeriod > coded) {
            --c;
            ShowInfo(18, PriceMissingLead(m.PeriodsPerYear, EnglishTexts()) + period + QStringLiteral("  ")
                             + Product.Code);
            continue;
        }
        if (row(c).TmSPeriod < coded)
            continue;
        const LpPriceRow &price = row(c);
        const auto closeRow = [&](std::string_view Sense, const std::string &Rhs) {
            ++S.r;
            S.Out << Sense << Rhs;
            S.Out.EndLine();
            S.Out << std::string_view(lead.constData(), static_cast<std::size_t>(lead.size()))
                  << period << "  r" << S.r;
            S.Out.EndLine();
        };
        if (price.MinSale > 0 && WriteSalesTerms(S, terms, false))
            closeRow(" >= ", LpGeneral(price.MinSale));
        if (SalesMaximumBinds(price.MaxSale) && WriteSalesTerms(S, terms, true))
            closeRow(" <= ", LpPlain(price.MaxSale, 0));
    }
}

// The rows of one mother-material code. Storage: its cuttings keep
// StorageTime periods (0: the code's cuttings are not stored).
void WriteCodeRows(LpRowState &S, const LpMotherCode &Code, bool Storage)
{
    const LpModel &m = S.Model;
    const int n = m.N;
    // The listed batches with their coefficient per model period.
    std::vector<std::pair<int, std::map<int, double>>> listed;
    // Model periods in which a consumer of the code starts.
    std::vector<char> consumerStarts(static_cast<std::size_t>(n + 2), 0);
    int producer = -1; // index into listed
    for (int j = 0; j < static_cast<int>(m.Batches.size()); ++j) {
        const LpBatch &b = m.Batches[static_cast<std::size_t>(j)];
        const bool consumer = b.ModerMat == Code.Code;
        const bool produces = b.IDP == Code.Code;
        if (!consumer && !produces)
            continue;
        listed.emplace_back(j, std::map<int, double>{});
        std::map<int, double> &v = listed.back().second;
        if (consumer) {
            const int q = b.StartIndex - m.Base + 1;
            if (b.StartIndex > 0 && q >= 1 && q <= n) {
                v[q] = -1000.0 * b.AntalSticklingar;
                if (Storage)
                    consumerStarts[static_cast<std::size_t>(q)] = 1;
            }
        }
        if (produces) {
            producer = static_cast<int>(listed.size()) - 1;
            for (int k = 0; k < static_cast<int>(b.Sales.Values.size()); ++k) {
                const int q = b.Sales.First + k - m.Base + 1;
                if (q >= 1 && q <= n)
                    v[q] = b.Sales.Values[static_cast<std::size_t>(k)];
            }
        }
    }
    if (listed.empty())
        return;
    const auto valueAt = [](const std::map<int, double> &v, int q) {
        const auto it = v.find(q);
        return it == v.end() ? 0.0 : it->second;
    };
    const auto startsAt = [&](int q) {
        return q >= 1 && q <= n && consumerStarts[static_cast<std::size_t>(q)] != 0;
    };
    const QString code = Code.Code;

    for (int p = 1; p <= n; ++p) {
        bool any = startsAt(p) || startsAt(p - 1);
        for (const auto &entry : listed)
            any = any || valueAt(entry.second, p) != 0;
        if (!any)
            continue;
        S.First = true;
        S.k = 0;
        for (const auto &[j, v] : listed) {
            const double value = valueAt(v, p);
            if (value == 0)
                continue;
            S.BreakAbove(2);
            if (!S.First)
                S.Out << (value >= 0 ? " + " : " ");
            S.Out << LpPlainText(value, 5) << " "
                  << LpVariableName(m.Batches[static_cast<std::size_t>(j)]);
            // The balance is a ">=" row: it holds its consumers down.
            if (value < 0)
                S.HeldDown[static_cast<std::size_t>(j)] = 1;
            S.First = false;
            ++S.k;
        }
        // Storage of the period before comes in, this period's goes out.
        for (int q : {p - 1, p}) {
            if (!startsAt(q))
                continue;
            S.BreakAbove(2);
            if (q == p - 1) {
                if (!S.First)
                    S.Out << " +";
                S.Out << " 1 STBv" << q;
            } else {
                S.Out << " - 1 STBv" << q;
            }
            S.First = false;
            ++S.k;
        }
        ++S.r;
        S.Out << " >=0 ";
        S.Out.EndLine();
        S.Out << QStringLiteral(" ! ") + m.PeriodText(p - 1) + QStringLiteral(" st") + code
                     + QStringLiteral("  r%1").arg(S.r);
        S.Out.EndLine();
    }

    if (!Storage)
        return;
    const std::map<int, double> none;
    const std::map<int, double> &supplyOf =
        producer >= 0 ? listed[static_cast<std::size_t>(producer)].second : none;
    for (int q = 1; q <= n; ++q) {
        if (!startsAt(q))
            continue;
        const int x = n + q + 2;
        S.Out << " 1 STBv" << q;
        ++S.r;
        double supply = 0;
        for (int y = x - Code.StickLagerTid + 1; y <= x; ++y)
            if (y - n - 2 >= 1)
                supply += valueAt(supplyOf, y - n - 2);
        S.Out << " <=" << LpPlain(supply, 1);
        S.Out.EndLine();
        S.Out << QStringLiteral("   ! ") + m.PeriodText(x - 1) + QStringLiteral(" stl") + code
                     + QStringLiteral("  r%1").arg(S.r);
        S.Out.EndLine();
    }
}

} // namespace

void WriteSalesRows(LpRowState &State, const LpProgress &Progress)
{
    Progress(QStringLiteral("Skriver försäljningsrestriktioner"), true);
    // Each product's batches, found in one pass over the batches.
    const LpModel &m = State.Model;
    QHash<QString, std::vector<int>> byProduct;
    for (int j = 0; j < static_cast<int>(m.Batches.size()); ++j)
        byProduct[m.Batches[static_cast<std::size_t>(j)].IDP].push_back(j);
    for (const LpProduct &product : m.Products)
        WriteProductSalesRows(State, product, byProduct.value(product.Code));
}

void WriteCuttingsRows(LpRowState &State)
{
    // Only one product's cuttings are stored: the first storable code.
    bool storageTaken = false;
    for (const LpMotherCode &code : State.Model.MotherCodes) {
        const bool storage = !storageTaken && code.StickLagerTid > 0;
        storageTaken = storageTaken || storage;
        WriteCodeRows(State, code, storage);
    }
}

} // namespace brumeo
