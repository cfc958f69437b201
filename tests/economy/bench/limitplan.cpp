/*
 * Builds, caches and frees the shared benchmark plan at the model's limits, and its budget
 * variant, in file-level globals. LimitPlan fills a fixture database once and sets the global plan
 * settings. LimitCalc and LimitBudgetPlan build on that plan lazily; LimitBudgetPlan also adds
 * accounts and runs the gross-margin and budget calculations once. SetLimitBatches and
 * SetLimitOrder free a cached plan whose batch count or order differs, so the next LimitPlan call
 * rebuilds it. LimitOrderRounds takes its own options out of the arguments and returns a runner
 * that repeats a benchmark body once per chosen order, freeing the plan after each round.
 */
#include "tests/economy/bench/limitplan.h"

#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetcalc.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"
#include "tests/support/bench/openableplan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace brumeo::test {

namespace {

constexpr int kPeriods = kLimitPeriods;
constexpr int kPlanStart = 400;
constexpr int kHouses = kLimitHouses;
constexpr int kCrops = 480;

// The built plan and its calculation state; both are null until first use and after FreeLimitPlan.
std::unique_ptr<FixturePlan> gPlan;
std::unique_ptr<CalcState> gCalc;
// Marks that LimitBudgetPlan has already added its accounts and budget to the current gPlan.
bool gBudgetReady = false;
LimitOrder gOrder = LimitOrder::Grouped;
// Batch count for the next build; it changes only through SetLimitBatches or --limit-batches.
int gBatches = kLimitPlanBatches;

// Joins a prefix and a number into a code, e.g. ("K", 12) gives "K12".
QString Code(const char *prefix, int n)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
}

} // namespace

FixturePlan &LimitPlan()
{
    // Returns the cached plan as built; order or batch settings changed since then apply only
    // after FreeLimitPlan.
    if (gPlan)
        return *gPlan;
    constexpr int kProducts = kLimitProducts;
    gPlan = std::make_unique<FixturePlan>();
    FixturePlan &p = *gPlan;
    p.AddTimeAxis(2000, 1, kPeriods, 53, kPlanStart);
    Transaction tx(p.Conn());
    for (int h = 1; h <= kHouses; ++h)
        // House codes are three characters at most, as the column holds.
        p.AddHouse({.ID = QString::number(h), .YtaN = 2000, .YtaB = 2400});
    for (int k = 1; k <= kProducts; ++k) {
        p.AddProduct(Code("P", k));
        // Gives 601 price rows per product, for periods 300 to 900, which covers every batch
        // period (370 to 789).
        for (int t = kPlanStart - 100; t <= kPlanStart + 500; ++t)
            p.AddPrice(Code("P", k), TimeAxis[t].TmSW, 10 + k);
    }
    // Adds thirty cost rows, at periods 1, 51, ..., 1451.
    for (int r = 0; r < 30; ++r)
        p.Insert(QStringLiteral("EAPris"), {{"TmSPeriod", TimeAxis[1 + 50 * r].TmSW},
                                            {"Karbete", 150.0 + r},
                                            {"SkArbete", 120.0},
                                            {"El", 0.8},
                                            {"CO2Pris", 1.5},
                                            {"Bransle", 400.0}});
    for (int c = 1; c <= kCrops; ++c) {
        p.AddCrop({.IDK = Code("K", c), .KulturTyp = 1 + c % 8});
        for (int r = 1; r <= 3; ++r)
            p.Insert(QStringLiteral("ArbRad"), {{"HGrupp", "0"},
                                                {"IDK", Code("K", c)},
                                                {"RadNr", r},
                                                {"Passning", 0.5},
                                                {"Timmar", 2.0},
                                                {"Yta", 40.0 + r},
                                                {"Svinn", 2.0},
                                                {"NatTemp", 16.0},
                                                {"DagTemp", 20.0},
                                                {"SkPrest", 30.0},
                                                {"Skord", r == 3 ? 100.0 : 0.0},
                                                {"Ettor", 80.0}});
    }
    // The same batches in either order: numbered as each crop's follow
    // each other, or put in time order (by start, then by that number).
    std::vector<int> order(static_cast<std::size_t>(gBatches));
    for (int b = 1; b <= gBatches; ++b)
        order[static_cast<std::size_t>(b - 1)] = b;
    // Starts repeat every 400 batches: b = 1 starts at 371, b = 400 at 370, and b = 401 at 371
    // again, so time order puts 400, 800, ... first.
    const auto startOf = [](int b) { return kPlanStart - 30 + b % 400; };
    if (gOrder == LimitOrder::Time)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return startOf(a) < startOf(b); });
    for (const int b : order) {
        // Spreads batches evenly over crops: with 12000 batches, b = 1..25 get crop 1 and b = 26
        // gets crop 2; with 480 batches each crop has one.
        const int crop = 1 + (b - 1) * kCrops / gBatches;
        const int start = startOf(b);
        ValWeekNY hval{};
        // Each of the eight slots gets a house in 1..kHouses; for b = 1, slot 0 is house 2 and
        // slot 1 is house 15.
        for (int s = 0; s < 8; ++s)
            hval[s] = static_cast<std::uint16_t>(1 + (b + 13 * s) % kHouses);
        p.AddBatch({.IDK = Code("K", crop),
                    .IDP = Code("P", 1 + crop % kProducts),
                    .TmSStart = TimeAxis[start].TmSW,
                    .TmSSlut = TimeAxis[start + 20].TmSW,
                    .TmSDel1 = TimeAxis[start + 8].TmSW,
                    .HVal = HouseChoiceText(hval),
                    .Till = QStringLiteral("0 1 2 3 4 5 6 7"),
                    .Antal = 0.5,
                    .RowTimes = {TimeAxis[start].TmSW, TimeAxis[start + 8].TmSW,
                                 TimeAxis[start + 16].TmSW}});
    }
    tx.commit();
    // Global settings are set after the commit and before CalcBudgetPeriods and the checks that
    // follow.
    Gnd.Ranta = 6;
    Gnd.BruttoNettoKvot = 1.2;
    Gnd.NormBelaggning = 365;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    // What a plan the program makes holds from its start: the empty areas'
    // fuel from the plan start, the budget periods around the plan.
    Gnd.TomYtaFrom = Gnd.PlanStart;
    CalcBudgetPeriods(false);
    SetCalcFlag(kAreaPlanDone);
    RequireOpenablePlan(p, "at the limits");
    DataModule3->ReadAccessData();
    // The calculation state is made last, after ReadAccessData has loaded the committed plan.
    gCalc = std::make_unique<CalcState>();
    return p;
}

void SetLimitBatches(int Batches)
{
    // Frees the plan only when the count changes, so repeating the current value keeps a built
    // plan.
    if (Batches != gBatches)
        FreeLimitPlan();
    gBatches = Batches;
}

int LimitBatches()
{
    return gBatches;
}

void SetLimitOrder(LimitOrder Order)
{
    if (Order != gOrder)
        FreeLimitPlan();
    gOrder = Order;
}

LimitOrder CurrentLimitOrder()
{
    return gOrder;
}

std::string LimitFigure(const std::string &Name)
{
    return LimitFigure(Name, gOrder);
}

std::string LimitFigure(const std::string &Name, LimitOrder Order)
{
    return Order == LimitOrder::Time ? Name + " (time order)" : Name;
}

std::function<void(const std::function<void()> &Run)> LimitOrderRounds(int &argc, char **argv)
{
    std::vector<LimitOrder> orders{LimitOrder::Grouped, LimitOrder::Time};
    // Index 0 is always kept; unrecognised arguments are moved down after it and argc shrinks,
    // leaving only them for later parsing.
    int kept = 1;
    // A --limit-batches value is read past its 16-character prefix and clamped to 480..12000, so a
    // non-number (atoi gives 0) yields 480; a later --limit-order replaces an earlier one.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--limit-order=grouped")
            orders = {LimitOrder::Grouped};
        else if (argument == "--limit-order=time")
            orders = {LimitOrder::Time};
        else if (argument.rfind("--limit-batches=", 0) == 0)
            gBatches = std::clamp(std::atoi(argument.c_str() + 16), kCrops, kLimitPlanBatches);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // The orders are copied into the runner, which sets each order, runs the body, and then frees
    // the plan so the next round starts without it.
    return [orders](const std::function<void()> &Run) {
        for (const LimitOrder order : orders) {
            SetLimitOrder(order);
            if (gBatches != kLimitPlanBatches)
                std::printf("\n(the plan holds %d batches, not the model's %d)", gBatches,
                            kLimitPlanBatches);
            std::printf("\n%s\n", order == LimitOrder::Grouped
                                      ? "limit plan, each crop's batches together:"
                                      : "limit plan in time order (the crop and the product change "
                                        "from batch to batch):");
            std::fflush(stdout);
            Run();
            FreeLimitPlan();
        }
    };
}

CalcState &LimitCalc()
{
    // Building the plan also makes a state; a state freed by FreeLimitCalc is remade on its own.
    if (!gPlan)
        LimitPlan();
    if (!gCalc)
        gCalc = std::make_unique<CalcState>();
    return *gCalc;
}

void FreeLimitCalc()
{
    gCalc.reset();
}

void FreeLimitPlan()
{
    gCalc.reset();
    gPlan.reset();
    // Clearing the flag makes LimitBudgetPlan add its accounts again to the next plan.
    gBudgetReady = false;
}

// Chart of accounts: the system accounts, one account per booked heading
// and further cost accounts up to 60 accounts; a budget over the plan's
// months.
FixturePlan &LimitBudgetPlan()
{
    FixturePlan &p = LimitPlan();
    if (gBudgetReady)
        return p;
    // The flag is set before building, so the accounts are added at most once per plan.
    gBudgetReady = true;
    Transaction tx(p.Conn());
    // Heading i gets account 3010 for i = 1 and 4010, 4020, ... for the rest, with heading 24
    // skipped: 29 accounts, up to 4290.
    int next = 4000;
    for (int i = 1; i <= 31; ++i) {
        if (i == 24)
            continue;
        const QString konto = i == 1 ? QStringLiteral("3010") : QString::number(next += 10);
        Gnd.KalkRubKonto[i] = konto;
        if (i != 1)
            p.Insert(QStringLiteral("Kontoplan"),
                     {{"Konto", konto}, {"MomsRegel", 25}, {"KreditTid", 1}});
    }
    p.Insert(QStringLiteral("Kontoplan"),
             {{"Konto", "3010"}, {"Inbetalning", true}, {"MomsRegel", 25}, {"KreditTid", 1}});
    for (const char *konto : {"1910", "2611", "2641", "2650", "7299", "7510", "8413"})
        p.Insert(QStringLiteral("Kontoplan"), {{"Konto", konto}});
    // Starting from an empty chart, the heading accounts, 3010 and the seven system accounts make
    // 37 rows, so this adds 23 more, 4300 to 4520.
    while (p.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Kontoplan")).toInt() < 60)
        p.Insert(QStringLiteral("Kontoplan"),
                 {{"Konto", QString::number(next += 10)}, {"MomsRegel", 25}});
    tx.commit();
    SetNewPlanSystemAccounts(Gnd);
    Gnd.MaxKulturLangd = 40;
    Gnd.BudPerioder = 12;
    Gnd.IngLikvida = 1e6;
    Gnd.RantaLikvida = 3;
    Gnd.RantaSkulder = 8;
    Gnd.SocialaKostnader = 30;
    Gnd.ASkattesats = 30;
    Gnd.RanteManader = 12;
    Gnd.RanteManad = 1;
    // Recomputed here because BudPerioder and the other budget settings were changed above.
    CalcBudgetPeriods(false);
    RequireOpenablePlan(p, "at the limits with its budget");
    DataModule3->ReadAccessData();
    // Gross margins are computed on the shared state before the budget calculation runs on it.
    TGMCalc1(LimitCalc()).InKalk(false);
    BudgetCalc(LimitCalc()).BudBer(); // makes the budget rows
    return p;
}

} // namespace brumeo::test
