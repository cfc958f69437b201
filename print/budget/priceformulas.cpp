/*
 * Computes the break-even sales prices of one batch or of a group of batches, with no shared
 * state. PricesOfBatch first derives the sold quantities. For type 7 it builds a for-sale and an
 * own-use price set from the batch's stored sales costs. For other types it builds a cost C, a
 * sales-cost factor g and a first-quality weight w, and passes them to AreaPrices for the two
 * area-based prices. PricesOfGroup calls PricesOfBatch only for each batch's quantities, sums the
 * batch figures weighted by the planted amount, and applies the same formulas to the sums.
 */
#include "print/budget/priceformulas.h"

#include <cmath>

namespace brumeo {

namespace {

// Threshold below which a net area-time or a summed first quantity counts as zero.
constexpr double kPriceTiny = 0.000001;

// A zero divisor gives no value, and so does a quotient that is infinite or NaN (an overflow or a
// NaN operand), so callers never format inf or NaN.
Price PriceQuotient(double a, double b)
{
    if (b == 0 || !std::isfinite(a / b))
        return std::nullopt;
    return a / b;
}

// 1 / (1 - S / 100): revenue before the sales cost in per cent of it.
Price SalesCostFactor(double S)
{
    // S = 20 gives 1 / 0.8 = 1.25; S = 100 makes the divisor 0, so the factor and every price
    // built on it has no value.
    return PriceQuotient(1, 1 - S / 100);
}

// The fixed-rate and required-margin prices of the types other than 7 for
// a cost C of an amount A on areas AreaB and AreaN, first quantity Q1.
PriceSet AreaPrices(int KT, double C, double A, double AreaB, double AreaN, double Q1,
                    const Price &g, const Price &w, const PriceRates &r)
{
    // A missing numerator, factor or weight gives no value, and so does a Q1 of 0 through
    // PriceQuotient.
    const auto price = [&](const Price &numerator) {
        if (!numerator || !g || !w)
            return Price();
        return PriceQuotient(*numerator * *g * *w, Q1);
    };
    // The cost plus the fixed-cost share of the given rate, by type. For example, KT 1 with rate
    // 2, AreaB 50, CD 1 and C 300 gives 2 × 50 / 1 + 300 = 400. A CD of 0 drops only the area
    // part, to 0. Types 4 and 6 blank on a net area of 0, types 5 and 6 on an amount of 0, and any
    // other type (7 included) never gets a value.
    const auto perArea = [&](double rate) -> Price {
        switch (KT) {
        case 1:
        case 2:
        case 3:
            return PriceQuotient(rate * AreaB, r.CD).value_or(0) + C;
        case 4: {
            const Price share = PriceQuotient(rate * AreaB, AreaN);
            return share ? Price(*share + C) : std::nullopt;
        }
        case 5: {
            const Price unit = PriceQuotient(C, A);
            return unit ? Price(*unit + rate) : std::nullopt;
        }
        case 6: {
            const Price unit = PriceQuotient(C, A);
            const Price share = PriceQuotient(rate * AreaB, AreaN);
            return unit && share ? Price(*unit + *share) : std::nullopt;
        }
        default:
            return std::nullopt;
        }
    };
    // Type 2 computes its fixed-rate price with the area rate.
    const double fixed = KT == 2 ? r.areaRate : FixedCostFigure(KT, r);
    // The first two prices are left empty here: both callers compute arb0 and tb0 themselves and
    // take only the last two.
    return {std::nullopt, std::nullopt, price(perArea(fixed)),
            price(perArea(RequiredMargin(KT, r)))};
}

} // namespace

// Any type outside 1..7 also gets 1.
double TypeUnitDivisor(int KT)
{
    switch (KT) {
    case 1:
    case 5:
        return 100;
    case 4:
        return 1000;
    default:
        return 1;
    }
}

// Types 1, 3, 7 and any other value fall back to the area rate.
double FixedCostFigure(int KT, const PriceRates &r)
{
    switch (KT) {
    case 2:
    case 4:
    case 5:
    case 6:
        return r.typeRate[KT];
    default:
        return r.areaRate;
    }
}

// The margins are not indexed by type: 2 takes K2, 4 takes K1, 5 takes K3, 6 takes K4, and the
// rest take K0.
double RequiredMargin(int KT, const PriceRates &r)
{
    switch (KT) {
    case 2:
        return r.K[2];
    case 4:
        return r.K[1];
    case 5:
        return r.K[3];
    case 6:
        return r.K[4];
    default:
        return r.K[0];
    }
}

BatchPrices PricesOfBatch(const PriceBatch &b, const PriceRates &r)
{
    BatchPrices out;
    const double T = TypeUnitDivisor(b.KT);
    // The sold units of each quality, in the unit the forecast prices are
    // given for (plants, kg, pieces): NST counts them per 1000 of A.
    out.Q1 = b.A * b.NST * b.f * b.P / 100;
    // The second quality is the rest of the share: A 2, NST 500, f 1 and P 80 give Q1 = 800 and Q2
    // = 200.
    out.Q2 = b.A * b.NST * b.f * (100 - b.P) / 100;
    // For A 2, Y 3, f 1 and T 100 this gives 2 × 3 × 1000 / 100 = 60.
    out.Total = b.A * b.Y * b.f * 1000 / T;
    const double AreaB = b.A * b.AB;
    const double AreaN = b.A * b.AN;

    if (b.KT == 7) {
        // The per-1000 cost left once the stored margin and every stored sales cost are taken off
        // the input.
        const double P7 = b.In - b.TB - b.Fs - b.Emb - b.Pas - b.Etikett - b.Frakt - b.Divfors
                          - b.Omgfors;
        const double S7 = b.Y / T * b.cropSalesAmounts + P7;
        const Price g = SalesCostFactor(b.S);
        // The type-7 divisor is the yield per 1000 planted, not multiplied by A, so these prices
        // are per planted thousand.
        const double Yc = b.Y * b.f / T * 1000;
        // The gross-to-net ratio is 0 when the net area-time is near zero, which makes the area
        // part 0.
        const double r7 = b.AN > kPriceTiny ? b.AB / b.AN : 0;
        const double areaPart = b.AN * r7 / r.CD;
        const auto sale = [&](double numerator) {
            return g ? PriceQuotient(numerator * *g, Yc) : std::nullopt;
        };
        // In order: arb0, tb0, fixedRate and required. The fixed-rate price alone is not
        // multiplied by the sales-cost factor.
        out.forSale = {sale(S7 - b.Arb), sale(S7), PriceQuotient(r.areaRate * areaPart + S7, Yc),
                       sale(r.K[0] * areaPart + S7)};
        // Own use leaves out the crop's sales amounts.
        out.ownUse = {PriceQuotient(P7 - b.Arb, Yc), PriceQuotient(P7, Yc),
                      PriceQuotient(r.areaRate * areaPart + P7, Yc), sale(r.K[0] * areaPart + P7)};
        return out;
    }

    // The batch's cost left after its margin and Fs, for the whole planted amount.
    const double C = (b.In - b.TB - b.Fs) * b.A;
    // An internal sale carries no sales cost, so its factor is 1 even when S is 100.
    const Price g = b.IntSell ? Price(1) : SalesCostFactor(b.S);
    const double R1 = b.A * b.NST * b.P / 100 * b.Pr1;
    // w is first-quality revenue over the batch's input; it is 1 when the input is not positive,
    // so the cost stays unweighted.
    const Price w = b.A * b.In > 0 ? PriceQuotient(R1, b.A * b.In) : Price(1);
    // A positive Q1 with no g or w gives blank prices. A Q1 of 0 or below gives 0.
    if (out.Q1 > 0 && g && w) {
        out.forSale.arb0 = (C - b.A * b.Arb) * *g * *w / out.Q1;
        out.forSale.tb0 = C * *g * *w / out.Q1;
    } else if (out.Q1 > 0) {
        out.forSale.arb0 = out.forSale.tb0 = std::nullopt;
    } else {
        out.forSale.arb0 = out.forSale.tb0 = 0.0;
    }
    // A negative Q1 still goes to AreaPrices; only exactly 0 gives zeros.
    if (out.Q1 != 0) {
        const PriceSet area = AreaPrices(b.KT, C, b.A, AreaB, AreaN, out.Q1, g, w, r);
        out.forSale.fixedRate = area.fixedRate;
        out.forSale.required = area.required;
    } else {
        out.forSale.fixedRate = out.forSale.required = 0.0;
    }
    return out;
}

GroupPrices PricesOfGroup(const std::vector<PriceBatch> &batches, int KT, double S,
                          const PriceRates &r)
{
    GroupPrices out;
    // These sums stay local; each is weighted by the batch's planted amount.
    double SIn = 0, SP = 0, STB = 0, SArb = 0, SFs = 0, SAN = 0, SAB = 0;
    bool internal = false;
    for (const PriceBatch &b : batches) {
        const BatchPrices p = PricesOfBatch(b, r);
        const double T = TypeUnitDivisor(b.KT);
        out.SA += b.A;
        out.SQ += b.A * b.f * b.NST / 10 / T;
        out.SQ1 += p.Q1;
        out.SQ2 += p.Q2;
        out.SNSI += b.A * b.NSI;
        out.SNST += b.A * b.NST;
        SIn += b.A * b.In;
        SP += b.A * b.P;
        out.SR1 += b.A * b.NST * b.P / 100 * b.Pr1;
        out.SR2 += b.A * b.NST * (100 - b.P) / 100 * b.Pr2;
        STB += b.A * b.TB;
        SArb += b.A * b.Arb;
        SFs += b.A * b.Fs;
        SAN += b.A * b.AN;
        SAB += b.A * b.AB;
        // A single internal batch makes the whole group use the internal factor.
        internal = internal || b.IntSell;
    }
    // The A-weighted mean first-quality share, or 0 when the summed amount is 0.
    out.meanShare = PriceQuotient(SP, out.SA).value_or(0);
    // For example, types 1–3 and 7 with STB 600 and SAB 200 give 3. A zero divisor gives 0, not a
    // blank.
    switch (KT) {
    case 1:
    case 2:
    case 3:
    case 7:
        out.marginPerArea = SAB != 0 ? PriceQuotient(STB, SAB) : Price(0);
        break;
    case 4:
    case 6:
        out.marginPerArea = out.SA != 0 ? PriceQuotient(STB * SAN, out.SA * SAB) : Price(0);
        break;
    default:
        out.marginPerArea = out.SA != 0 ? PriceQuotient(STB, out.SA) : Price(0);
        break;
    }
    // A zero sold quantity gives zeros for all four prices; the margin per area is already set.
    if (out.SQ == 0) {
        out.prices = {0.0, 0.0, 0.0, 0.0};
        return out;
    }
    const double Cost = SIn - STB - SFs;
    // 1 + SFs / (SIn − SFs) equals SIn / (SIn − SFs): SIn 1000 and SFs 200 give 1.25.
    const Price g = internal || KT == 7 ? Price(SIn - SFs != 0 ? 1 + SFs / (SIn - SFs) : 1)
                                        : SalesCostFactor(S);
    // Unlike a batch, a group with non-positive input gets a weight of 0, not 1.
    const Price w = SIn > 0 ? Price(out.SR1 / SIn) : Price(0);
    // Only a non-internal group whose S is 100 gets here; all four prices are then blank.
    if (!g) {
        out.prices = {};
        return out;
    }
    // Type 7 divides by both qualities together and applies no weight.
    if (KT == 7) {
        const double Q = out.SQ1 + out.SQ2;
        out.prices.arb0 = Q > 0 ? PriceQuotient((Cost - SArb) * *g, Q) : Price(0);
        out.prices.tb0 = Q > 0 ? PriceQuotient(Cost * *g, Q) : Price(0);
    } else if (std::abs(out.SQ1) < kPriceTiny) {
        out.prices.arb0 = out.prices.tb0 = 0.0;
    } else {
        out.prices.arb0 = (Cost - SArb) * *g * *w / out.SQ1;
        out.prices.tb0 = Cost * *g * *w / out.SQ1;
    }
    if (std::abs(out.SQ1) < kPriceTiny) {
        out.prices.fixedRate = out.prices.required = 0.0;
    } else if (KT == 7) {
        const double Q = out.SQ1 + out.SQ2;
        // The type-7 area part is the gross area-time sum over CD, scaled by g.
        const auto price = [&](double rate) {
            return PriceQuotient((rate * SAB / r.CD + Cost) * *g, Q);
        };
        out.prices.fixedRate = price(r.areaRate);
        out.prices.required = price(r.K[0]);
    } else {
        const PriceSet area = AreaPrices(KT, Cost, out.SA, SAB, SAN, out.SQ1, g, w, r);
        out.prices.fixedRate = area.fixedRate;
        out.prices.required = area.required;
    }
    return out;
}

} // namespace brumeo
