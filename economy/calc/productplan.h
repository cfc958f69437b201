#pragma once

// Planned production and labour per product: from the batches of one
// product, the harvest of first and second quality and the labour of every
// kind per period, written into the planned columns of the product's rows
// of table Utfall (general edition) or table Pris (line production).
//
// SkrivGrp computes a list of batches of one product and replaces the
// planned values of each period it has something for; the caller resets the
// planned columns first. RecomputeProduct and RecomputeAll are the whole
// recomputations of the product windows' buttons: they put the current
// house group aside ("0", all houses) while they work, reset the planned
// columns, compute, and put the group back, also when an error ends them.
//
// No widgets: status texts go to OnStatus (or the installed UserNotices),
// the busy cursor through a BusySpell.
// Every code and period reaches the database as a bound value.

#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace brumeo {

class Connection;
class TDataModule2;
class TDataModule3;
struct CalcState;

// Where the planned values of a product go.
enum class ProductPlanTable {
    Utfall, // general edition: table Utfall, from the plan start on
    Pris,   // line production: table Pris, every period
};

class TProductPlan {
public:
    // On the open plan: MastData's loader and connection.
    explicit TProductPlan(CalcState &State);
    TProductPlan(CalcState &State, TDataModule3 &Loader, Connection &Conn);
    ~TProductPlan();
    TProductPlan(const TProductPlan &) = delete;
    TProductPlan &operator=(const TProductPlan &) = delete;

    // ---- The computation ----
    // The BatchList indices of the batches of each product (by its trimmed
    // code), in list order, with house group "0" loaded (BatchList holds
    // every batch of the plan).
    static std::unordered_map<QString, std::vector<int>> BatchesByProduct();

    // Planned production and labour of the batches KGOmg (BatchList
    // indices, each batch read as its own row: two lanes may number their
    // batches alike; all of one product, at least one) into Table. Preconditions: house
    // group "0" is current and the plan and its name lists are loaded
    // (LoadOmgNames), and the product's price rows are loaded (LoadPri).
    // Rows of the periods the batches touch are inserted when missing
    // (Utfall: only from the plan start on); each period with a positive
    // sum gets its planned columns replaced; other periods keep theirs.
    // With Table Pris, PriceRows holds the computed planned columns
    // afterwards. One transaction (a savepoint inside the caller's): a
    // database error leaves the tables as they were and passes on.
    void SkrivGrp(ProductPlanTable Table, const std::vector<int> &KGOmg);

    // ---- The product windows' buttons ----
    // "Beräkna <product>": resets the product's planned columns (Utfall:
    // from the plan start on, Pris: every period) and computes its
    // batches. "Beräkna alla": resets the planned columns of every product
    // and computes each product of ProductList. (The line-production
    // window asks its question before calling RecomputeAll.)
    //
    // Both put the current house group aside ("0", header written, plan
    // and name lists reloaded, with the status texts "Bana sätts till 0 -
    // Vänta ...") and bring it back afterwards the same way; the database
    // work is one transaction. On any error the transaction is rolled back
    // (the previous planned values stay), the house group is restored and
    // the error passes on to the caller. The window requeries its rows and
    // locates its remembered period afterwards.
    void RecomputeProduct(ProductPlanTable Table, const QString &ProduktKod);
    void RecomputeAll(ProductPlanTable Table);

    // Where the status texts go (the product window's own status line);
    // unset: the main window's, through UserNotices.
    std::function<void(const QString &)> OnStatus;

private:
    void Status(const QString &Text) const;
    // The common frame of both buttons: Reset resets the planned columns
    // inside the transaction and names the products to compute.
    void Recompute(ProductPlanTable Table, const std::function<std::vector<QString>()> &Reset);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace brumeo
