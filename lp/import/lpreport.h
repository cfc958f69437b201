#pragma once

// The reader of the solver's report (the file the LP model script diverts
// the solver's output to):
//   line 1     the banner: trimmed, its characters 4 to 16 read
//              "OPTIMUM FOUND" when the solver found an optimum (else
//              "INFEASIBLE" or "UNBOUNDED" begins there when the solver
//              found the model so; anything else is no solution either);
//   lines 2-7  the report head, of which only the number of variables is
//              read: "VARIABLES" and the number, as blank-separated words;
//   line 8 on  the variable table, batch variables first: the name in
//              characters 1 to 10 ("OMG" and the batch's running number,
//              or "OMGR" and the batch's row where the model names a batch
//              by its row),
//              then the value and the reduced cost, separated by blanks,
//              with a decimal point and perhaps an exponent, and nothing
//              after the second number but blanks. A name that reaches
//              character 10 ends there: character 11 is a blank. A batch
//              is named by its running number or its row (1 or more, digits
//              only), its
//              quantity is never negative (a round-off to -0.000001 is a
//              zero) and each batch stands there once.
// The batch variables end at the first line whose name is empty or does
// not begin with "OMG" (the blank line after the table, a spill variable);
// the table itself ends at its first blank line, and holds as many lines
// as the head gives variables: a report that ends before that blank line,
// or whose table holds another number of lines, is cut (or not the
// solver's) and refused. Every line read is plain text (printable
// characters and blanks): a report of another encoding or a file of other
// bytes is refused at its first line that is not.
//
// Numbers are read as decimal text: a value the solver prints as a whole
// thousandth ("8.149000") is cut to whole plants as exactly that thousandth,
// which a cut of the binary double would miss (8.149 * 1000 is a hair below
// 8149). An unreadable line throws LpReportError naming its number.

#include "core/model/planmodel.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brumeo {

// A refused report line: its number in the file (1-based) and why.
class LpReportError : public std::runtime_error {
public:
    LpReportError(int Line, const QString &Reason);
    int Line() const { return line_; }
    const QString &Reason() const { return reason_; }

private:
    int line_;
    QString reason_;
};

// A number as the report writes it: sign, digits and the place of the
// decimal point (an exponent moves the point).
class DecimalText {
public:
    // Nothing when Text is not a number: [+-]digits[.digits][(e|E)[+-]digits]
    // with at least one digit before the exponent.
    static std::optional<DecimalText> Parse(std::string_view Text);

    bool Negative() const { return negative_; }
    double Value() const { return value_; }
    // The whole part of |value| x 10^Shift (cut, not rounded); Exact tells
    // whether nothing was cut. Nothing when it does not fit 64 bits.
    std::optional<std::int64_t> ScaledWhole(int Shift, bool *Exact = nullptr) const;

private:
    bool negative_ = false;
    std::string digits_; // without leading zeros
    long point_ = 0;     // digits of digits_ before the decimal point
    double value_ = 0;
};

// A batch's LP quantity as the import stores it, in thousands of plants:
// Value itself when it is at most 0.0005 (zeros, tiny and negative values);
// else cut to whole plants, Thousandths = the whole part of value x 1000,
// and Value = Thousandths / 1000.
struct LpQuantity {
    double Value = 0;
    std::optional<std::int64_t> Thousandths;
};

// The cut of a report value to whole plants. Nothing when the value does
// not fit 64-bit thousandths.
std::optional<LpQuantity> CutToWholePlants(const DecimalText &Value);

// Under the quadratic model a cut quantity goes to whole trays of PerTray
// plants: n = the whole number nearest to thousandths / PerTray + 0.3 (an
// exact half to the even one), quantity = PerTray x n / 1000. A quantity
// that was not cut is left as it is.
LpQuantity RoundToTrays(const LpQuantity &Quantity, double PerTray);

// One batch variable of the table.
struct LpReportBatch {
    int Line = 0;          // line of the report
    std::int64_t Rnum = 0; // the batch's running number, 0 when named by its row
    std::int64_t Recnum = 0; // the batch's row when named by it ("OMGR"), else 0
    LpQuantity Quantity;
    double ReducedCost = 0;
};

// How the solver ended, as its banner says.
enum class LpOutcome { Optimum, Infeasible, Unbounded, NoSolution };

struct LpReport {
    LpOutcome Outcome = LpOutcome::NoSolution;
    bool Optimum() const { return Outcome == LpOutcome::Optimum; }
    std::vector<LpReportBatch> Batches;
};

// The outcome a banner line tells (NoSolution for any other line).
LpOutcome BannerOutcome(std::string_view Banner);

// The number of variables a line of the report head gives ("VARIABLES"
// and a whole number), nothing when it gives none.
std::optional<std::int64_t> HeadVariableCount(std::string_view Line);

// The largest report read: a model at the program's limits (12000 batches,
// spill and sales variables of 110 houses over 405 periods) writes a few
// tens of megabytes.
inline constexpr std::size_t kMaxLpReportBytes = std::size_t(256) << 20;

// Reads the banner and the batch variables of a report's text. Throws
// LpReportError for a line read that is not text, for an optimum's report
// cut before the end of its table or without its number of variables, for
// a table of another number of lines than that, for a table line whose
// name runs past character 10 or names no running number, whose numbers
// cannot be read or do not fit, that gives a batch a negative quantity,
// that names a batch a line before named already (a report lists each
// variable once), or that takes the table past MaxBatches batch variables
// (the model the report answers holds at most one a batch of the plan).
LpReport ParseLpReport(std::string_view Text, std::size_t MaxBatches = BatchLimit);

} // namespace brumeo
