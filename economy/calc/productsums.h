#pragma once

// The sums of planned production and labour per period of one product,
// added up batch by batch from the batch in memory (CurrentBatch with its
// rows, CurrentCrop with its work rows and the product's PriceRows).

#include "economy/calc/batchsales.h"

#include <vector>

namespace brumeo {

// The planned values of one period.
struct PeriodSums {
    double PlanSlutOdl = 0, PlanSalj = 0, PlanKval1 = 0, PlanKval2 = 0;
    double SkordeArb = 0, PassArb = 0, StartArb = 0, KrukArb = 0, GlesArb = 0, ToppArb = 0,
           AnnatArb = 0;

    // True when a quantity or a labour sum is above 0 (then the period's
    // stored planned values are replaced).
    bool AnyPlanned() const;
};

class ProductSums {
public:
    // Slots 1..AxisCount; PlanStartSlot is the plan start's slot (0 when
    // it is not on the axis).
    ProductSums(int AxisCount, int PlanStartSlot);

    // Adds the batch in memory, whose work rows hold their plants alive
    // per 1000 planted (AktAntal), over every period it spans. One-off
    // labour is booked by kind of work step; LineProduction books kind 2 as
    // potting and kind 3 as spacing, the general edition the other way
    // round.
    void AddCurrentBatch(bool LineProduction);

    // The sums of slot Slot (1..AxisCount).
    const PeriodSums &operator[](int Slot) const { return sums_[static_cast<std::size_t>(Slot)]; }
    // The first and last slot anything was added to (First > Last when
    // nothing was); the slots outside hold nothing.
    int First() const { return first_; }
    int Last() const { return last_; }

private:
    PeriodSums *At(int Slot);
    void AddProduction();
    void AddLabour(double F, bool LineProduction);

    std::vector<PeriodSums> sums_;
    int p0_ = 0;
    int first_;
    int last_ = 0;
};

} // namespace brumeo
