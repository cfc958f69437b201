/*
 * Reads the solver's report text into an LpReport, throwing LpReportError with the line it stopped
 * at when any line breaks the layout. ParseLpReport takes the first line as the banner. Only when
 * the banner reports an optimum does it read six head lines for the VARIABLES count, then the
 * variable table up to its closing blank line. Batch variables, named OMG with a running number or
 * OMGR with a row, must lead the table. Every value goes through DecimalText, which keeps the
 * number's decimal digits beside its double, so the cut to thousandths and the round-off test work
 * on the written text rather than on binary fractions.
 */
#include "lp/import/lpreport.h"

#include "core/planfile/globsettings.h"
#include "platform/text/rounding.h"
#include "platform/text/textlines.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_set>

namespace brumeo {

namespace {

constexpr int kMaxWholeDigits = 18; // every 18-digit number fits 64 bits
// Quoted fields in messages are cut to this many characters and marked with "...".
constexpr std::size_t kQuotedChars = 20;

// A carriage return counts as blank, so a line ending in one trims and splits as if it were not
// there.
bool IsReportBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimReportBlanks(std::string_view text)
{
    while (!text.empty() && IsReportBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsReportBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The start of a field for a message: a bad field may be long or hold
// anything.
QString QuotedReportField(std::string_view field)
{
    // fromLatin1 is enough here: nextLine has already refused any byte outside printable ASCII,
    // tab and carriage return on every line read.
    QString text = QString::fromLatin1(field.data(), qsizetype(std::min(field.size(), kQuotedChars)));
    if (field.size() > kQuotedChars)
        text += QStringLiteral("...");
    return u'"' + text + u'"';
}

// The first byte of a line that is not report text (printable ASCII,
// blanks, tabs), or npos: a report in another encoding (UTF-16 has a zero
// byte beside every letter) or a file of other bytes is no report.
std::size_t FirstNonText(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 || c > 0x7e) && c != '\t' && c != '\r')
            return i;
    }
    return std::string_view::npos;
}

// The running number of a batch variable: digits only, 1 or more.
std::optional<std::int64_t> BatchNumber(std::string_view digits)
{
    // The leading-digit test keeps out a minus sign, which from_chars would accept for a signed
    // type. The whole text must be consumed, an overflow fails with from_chars's range error, and
    // zero is refused. "007" reads as 7.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    std::int64_t rnum = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), rnum);
    if (ec != std::errc() || end != digits.data() + digits.size() || rnum < 1)
        return std::nullopt;
    return rnum;
}

// A negative value that is a solver's round-off of zero: at most 0.000001
// below it, read from its decimal text.
bool RoundOffOfZero(const DecimalText &value)
{
    // ScaledWhole works on the digits alone, so the sign plays no part. -0.0000005 gives 0
    // millionths and -0.000001 exactly 1, both round-off. -0.0000011 gives 1 but not exactly, so
    // it stays a negative quantity.
    bool exact = false;
    const std::optional<std::int64_t> millionths = value.ScaledWhole(6, &exact);
    return millionths && (*millionths == 0 || (*millionths == 1 && exact));
}

std::vector<std::string_view> SplitReportFields(std::string_view text)
{
    // Fields are runs of non-blank bytes; leading, trailing and repeated blanks make no empty
    // fields, so "  1.5\t 0 " gives two.
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsReportBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsReportBlank(text[i]))
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

} // namespace

// The reason goes to runtime_error as UTF-8 for what(), and is also kept as a QString beside the
// line.
LpReportError::LpReportError(int Line, const QString &Reason)
    : std::runtime_error(Reason.toStdString()), line_(Line), reason_(Reason)
{}

// Accepts an optional sign, digits with an optional point and fraction (at least one digit in
// all), and an optional exponent with at least one digit. Nothing else is allowed, so blanks,
// "inf" and "nan" are refused.
std::optional<DecimalText> DecimalText::Parse(std::string_view Text)
{
    DecimalText d;
    std::size_t i = 0;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
        d.negative_ = Text[i++] == '-';
    const std::size_t numberStart = i;
    std::string whole, fraction;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9')
        whole += Text[i++];
    if (i < Text.size() && Text[i] == '.') {
        ++i;
        while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9')
            fraction += Text[i++];
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    long exponent = 0;
    if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
            negativeExponent = Text[i++] == '-';
        const std::size_t exponentStart = i;
        while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') {
            if (exponent < 100000) // far beyond any double; saturates
                exponent = exponent * 10 + (Text[i] - '0');
            ++i;
        }
        if (i == exponentStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != Text.size())
        return std::nullopt;

    // The double is read from the text after the sign and negated afterwards. A value outside
    // double's range, such as 1e400, is refused here even though its digits alone would parse.
    const std::string_view number = Text.substr(numberStart);
    const auto [end, ec] =
        std::from_chars(number.data(), number.data() + number.size(), d.value_);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(d.value_))
        return std::nullopt;
    if (d.negative_)
        d.value_ = -d.value_;

    // digits_ and point_ hold the magnitude as 0.digits_ times 10 to point_, without leading or
    // trailing zeros. "12.50" gives 125 and 2; "0.003e2" gives 3 and 0, that is 0.3; any zero
    // gives empty digits.
    d.digits_ = whole + fraction;
    d.point_ = long(whole.size()) + exponent;
    std::size_t leading = 0;
    while (leading < d.digits_.size() && d.digits_[leading] == '0')
        ++leading;
    d.digits_.erase(0, leading);
    d.point_ -= long(leading);
    while (!d.digits_.empty() && d.digits_.back() == '0')
        d.digits_.pop_back();
    return d;
}

// Returns the magnitude times 10 to Shift, cut toward zero: the first point_+Shift digits, padded
// with zeros. "12.5" at Shift 3 gives 12500 exactly; at Shift 0 it gives 12, not exact. More than
// 18 whole digits gives nullopt, and a count of zero or less gives 0.
std::optional<std::int64_t> DecimalText::ScaledWhole(int Shift, bool *Exact) const
{
    if (digits_.empty()) {
        if (Exact)
            *Exact = true;
        return 0;
    }
    const long wholeDigits = point_ + Shift;
    if (wholeDigits > kMaxWholeDigits)
        return std::nullopt;
    std::int64_t whole = 0;
    for (long k = 0; k < wholeDigits; ++k)
        whole = whole * 10 + (std::size_t(k) < digits_.size() ? digits_[std::size_t(k)] - '0' : 0);
    // digits_ ends in a non-zero digit: something is cut exactly when it
    // reaches past the whole part.
    if (Exact)
        *Exact = wholeDigits >= long(digits_.size());
    return whole;
}

// Values up to exactly 0.0005, and negatives, keep their double and get no Thousandths. Larger
// ones are cut, not rounded, to three decimals and keep the thousandths as a whole number, so
// 12.3456 gives 12.345 and 12345. A value too large at four places skips the small-value test and
// is still cut at three if that fits.
std::optional<LpQuantity> CutToWholePlants(const DecimalText &Value)
{
    if (Value.Negative())
        return LpQuantity{Value.Value(), std::nullopt};
    bool exact = false;
    const std::optional<std::int64_t> tenThousandths = Value.ScaledWhole(4, &exact);
    if (tenThousandths && (*tenThousandths < 5 || (*tenThousandths == 5 && exact)))
        return LpQuantity{Value.Value(), std::nullopt};
    const std::optional<std::int64_t> thousandths = Value.ScaledWhole(3);
    if (!thousandths)
        return std::nullopt;
    return LpQuantity{double(*thousandths) / 1000.0, thousandths};
}

// A quantity without Thousandths, or a PerTray that is not positive (NaN included), is returned
// unchanged. Otherwise the tray count is Round of the thousandths over PerTray plus 0.3, and the
// quantity becomes that many trays times PerTray, divided by 1000; Thousandths keeps the cut
// value. With 12345 thousandths and 100 per tray, Round gets 123.75.
LpQuantity RoundToTrays(const LpQuantity &Quantity, double PerTray)
{
    if (!Quantity.Thousandths || !(PerTray > 0))
        return Quantity;
    const std::int64_t trays = Round(double(*Quantity.Thousandths) / PerTray + 0.3);
    return LpQuantity{PerTray * double(trays) / 1000.0, Quantity.Thousandths};
}

// Only the first VARIABLES followed by a field counts. Its next field must be a non-negative whole
// number in any decimal form, such as "12" or "1.2e1". "12.5", "-3" or a word give nullopt at
// once, and no later VARIABLES is looked for.
std::optional<std::int64_t> HeadVariableCount(std::string_view Line)
{
    const std::vector<std::string_view> fields = SplitReportFields(Line);
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        if (fields[i] != "VARIABLES")
            continue;
        const std::optional<DecimalText> count = DecimalText::Parse(fields[i + 1]);
        bool exact = false;
        const std::optional<std::int64_t> whole =
            count && !count->Negative() ? count->ScaledWhole(0, &exact) : std::nullopt;
        return whole && exact ? whole : std::nullopt;
    }
    return std::nullopt;
}

// The trimmed banner's first three characters are passed over. Under 16 characters (three plus
// "OPTIMUM FOUND") the banner is NoSolution, and this length test also comes before the INFEASIBLE
// and UNBOUNDED checks.
LpOutcome BannerOutcome(std::string_view Banner)
{
    const std::string_view banner = TrimReportBlanks(Banner);
    if (banner.size() < 16)
        return LpOutcome::NoSolution;
    const std::string_view said = banner.substr(3);
    if (said.substr(0, 13) == "OPTIMUM FOUND")
        return LpOutcome::Optimum;
    if (said.starts_with("INFEASIBLE"))
        return LpOutcome::Infeasible;
    if (said.starts_with("UNBOUNDED"))
        return LpOutcome::Unbounded;
    return LpOutcome::NoSolution;
}

LpReport ParseLpReport(std::string_view Text, std::size_t MaxBatches)
{
    LpReport report;
    ByteLines lines(Text);
    int lineNo = 0;
    // Every line passes through nextLine, which records its number for errors and refuses a line
    // with a byte outside report text, naming that byte in hex and its column counted from 1.
    const auto nextLine = [&](std::string_view &line) {
        if (!lines.Next(line))
            return false;
        lineNo = lines.Number();
        if (const std::size_t bad = FirstNonText(line); bad != std::string_view::npos)
            throw LpReportError(lineNo, ProgramText("raden är inte text (tecknet 0x%1 i kolumn %2)",
                                                    "the line is not text (byte 0x%1 in column %2)")
                                            .arg(uint(static_cast<unsigned char>(line[bad])), 2, 16,
                                                 QLatin1Char('0'))
                                            .arg(bad + 1));
        return true;
    };

    // A cut report is refused at its last line, where it stops.
    const auto cut = [&] {
        return LpReportError(lineNo,
                             ProgramText("rapporten slutar här, före sin variabeltabells slut",
                                         "the report ends here, before the end of its variable "
                                         "table"));
    };
    std::string_view line;
    // An empty text gives the report as constructed. A banner without an optimum gives a report
    // with its outcome and no batches.
    if (!nextLine(line))
        return report;
    report.Outcome = BannerOutcome(line);
    if (!report.Optimum())
        return report;
    // The head names how many variables the table lists: a report cut at
    // a line's end is told from a whole one by that number.
    std::optional<std::int64_t> variables;
    // The head is exactly six lines after the banner. The count comes from the first of them that
    // gives one, and a text ending within them is refused as cut.
    for (int head = 0; head < 6; ++head) {
        if (!nextLine(line))
            throw cut();
        if (!variables)
            variables = HeadVariableCount(line);
    }
    // When no head line gives the count, the error names the sixth head line.
    if (!variables)
        throw LpReportError(lineNo, ProgramText("rapportens huvud anger inte antalet variabler "
                                                "(VARIABLES)",
                                                "the report's head does not give the number of "
                                                "variables (VARIABLES)"));

    std::unordered_set<std::int64_t> named, namedRows;
    std::int64_t listed = 0;
    bool ended = false;
    // Each nonblank table line counts toward listed, batch or not. A blank line ends the table; a
    // text that stops before one is refused as cut after the loop.
    while (nextLine(line)) {
        if (TrimReportBlanks(line).empty()) {
            ended = true;
            break;
        }
        ++listed;
        // The name column is the first ten characters. Batch variables must come first, since
        // after the first other name any later OMG line is only counted.
        const std::string_view name = TrimReportBlanks(line.substr(0, 10));
        if (name.size() < 3 || name.substr(0, 3) != "OMG") {
            // The batch variables are over; the others are only counted.
            while (nextLine(line) && !(ended = TrimReportBlanks(line).empty()))
                ++listed;
            break;
        }
        // A name that fills its ten characters and goes on is longer than
        // the table's column: cut there, its rest would read as the value.
        if (line.size() > 10 && !IsReportBlank(line[9]) && !IsReportBlank(line[10]))
            throw LpReportError(lineNo,
                                ProgramText("variabelnamnet %1 är längre än 10 tecken",
                                            "the variable name %1 is longer than 10 characters")
                                    .arg(QuotedReportField(SplitReportFields(line).front())));
        // More batch lines than MaxBatches refuses the report at the first one too many.
        if (report.Batches.size() >= MaxBatches)
            throw LpReportError(lineNo, ProgramText("modellen har bara %1 omgångsvariabler",
                                                    "the model has only %1 batch variables")
                                            .arg(MaxBatches));
        LpReportBatch batch;
        batch.Line = lineNo;
        // "OMGR" and a row: a batch the model named by its row.
        const bool byRow = name.size() > 3 && name[3] == 'R';
        // OMG7 sets Rnum 7 and OMGR7 sets Recnum 7. Names such as OMGX or OMG-1 have no number and
        // are refused.
        const std::optional<std::int64_t> number = BatchNumber(name.substr(byRow ? 4 : 3));
        if (!number)
            throw LpReportError(lineNo, ProgramText("variabeln %1 har inget omgångsnummer "
                                                    "(ett heltal från 1)",
                                                    "variable %1 has no batch number "
                                                    "(a whole number from 1)")
                                            .arg(QuotedReportField(name)));
        (byRow ? batch.Recnum : batch.Rnum) = *number;
        // Only the text after the ten-character name column holds fields; a line no longer than
        // ten has none and is refused as missing both.
        const std::vector<std::string_view> fields =
            SplitReportFields(line.size() > 10 ? line.substr(10) : std::string_view());
        if (fields.size() < 2)
            throw LpReportError(lineNo, ProgramText("värde och reducerad kostnad saknas",
                                                    "value and reduced cost missing"));
        // The table has three columns: more on the line is no report the
        // solver wrote (two lines run together, say), not a line to read
        // in part.
        if (fields.size() > 2)
            throw LpReportError(lineNo, ProgramText("efter den reducerade kostnaden står %1",
                                                    "after the reduced cost stands %1")
                                            .arg(QuotedReportField(fields[2])));
        const std::optional<DecimalText> value = DecimalText::Parse(fields[0]);
        const std::optional<DecimalText> cost = DecimalText::Parse(fields[1]);
        // When both fields fail to parse, the first one is quoted.
        if (!value || !cost)
            throw LpReportError(lineNo, ProgramText("%1 är inget tal", "%1 is not a number")
                                            .arg(QuotedReportField(value ? fields[1] : fields[0])));
        // A solver's round-off below zero is a zero; any other negative
        // quantity is no plan.
        const bool roundOff = value->Negative() && RoundOffOfZero(*value);
        if (value->Negative() && !roundOff)
            throw LpReportError(lineNo, ProgramText("antalet %1 är negativt",
                                                    "the quantity %1 is negative")
                                            .arg(QuotedReportField(fields[0])));
        // Duplicates are checked per kind, so OMG5 and OMGR5 may both stand. The check comes
        // before the value's size, so a repeated name is refused as such even with an oversized
        // value.
        if (!(byRow ? namedRows : named).insert(*number).second)
            throw LpReportError(lineNo, ProgramText("variabeln %1 står redan på en tidigare rad",
                                                    "variable %1 stands on an earlier line already")
                                            .arg(QuotedReportField(name)));
        // A round-off is stored as a default LpQuantity, not cut. Any other value goes through
        // CutToWholePlants, whose nullopt means more whole digits than ScaledWhole takes.
        const std::optional<LpQuantity> quantity =
            roundOff ? std::optional<LpQuantity>(LpQuantity{}) : CutToWholePlants(*value);
        if (!quantity)
            throw LpReportError(lineNo, ProgramText("värdet %1 är för stort", "value %1 is too large")
                                            .arg(QuotedReportField(fields[0])));
        batch.Quantity = *quantity;
        // The reduced cost is kept as its double, of whatever sign was read.
        batch.ReducedCost = cost->Value();
        report.Batches.push_back(batch);
    }
    if (!ended)
        throw cut();
    // listed counts every table line, other variables too, so a table with more or fewer lines
    // than the head's VARIABLES is refused at the blank line that closed it.
    if (listed != *variables)
        throw LpReportError(lineNo, ProgramText("variabeltabellen har %1 rader, rapportens huvud "
                                                "anger %2 variabler",
                                                "the variable table has %1 lines, the report's "
                                                "head gives %2 variables")
                                        .arg(listed)
                                        .arg(*variables));
    return report;
}

} // namespace brumeo
