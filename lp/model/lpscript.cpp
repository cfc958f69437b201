/*
 * Writes the linear model script in the solver's command language through one LpRowState. The
 * script is written in this order: the header, the MAX objective over batches and spill variables,
 * "SUBJECT TO", the labour, area, spill-limit, sales and cuttings rows, "END", the bounds and the
 * closing commands. The writers share S.k (terms on the open line), S.First, the row counter S.r
 * and HeldDown, so they must run in the order WriteLpScript calls them. For a quadratic model each
 * labour, area and spill-limit row is also recorded in RowTexts for qpscript: its terms ending in
 * '<', then "<=", the right-hand side and the comment.
 */
#include "lp/model/lpscript.h"

#include "lp/model/lpnumbers.h"
#include "lp/model/scriptout.h"

#include <cmath>

namespace brumeo {

namespace {

std::string Num(int Value)
{
    return std::to_string(Value);
}

std::string Text(const QString &Value)
{
    return Value.toStdString();
}

// A text of the rows for the quadratic script, when it is to be written.
void Keep(std::vector<std::string> *RowTexts, std::string Text)
{
    if (RowTexts)
        RowTexts->push_back(std::move(Text));
}

// The batch terms of one row: the LP batches with a value above 0 in the
// period, a line end once k passes Above. RowTexts, when given (the
// quadratic script needs them), gets a text per term. Returns the number of
// terms written.
int WriteBatchTerms(LpRowState &S, const LpTerms &Terms, int Above,
                    std::vector<std::string> *RowTexts)
{
    // Each row starts a fresh line count and has no leading " + ", whatever the previous row left
    // behind.
    S.k = 0;
    S.First = true;
    int written = 0;
    for (const auto &[j, v] : Terms) {
        // Zero, negative and NaN values are all skipped, so only positive coefficients enter these
        // "<=" rows.
        if (!(v > 0))
            continue;
        // The break comes before the term is written: with Above 2 a line holds three terms, with
        // Above 1 two.
        S.BreakAbove(Above);
        if (!S.First)
            S.Out << " + ";
        const LpNumberText value = LpPlainText(v, 5);
        const std::string name = LpVariableName(S.Model.Batches[static_cast<std::size_t>(j)]);
        // WriteBounds reads this mark: a batch with a term in any of these rows is not reported as
        // free.
        S.HeldDown[static_cast<std::size_t>(j)] = 1; // every batch row is a "<=" row
        S.Out << value << " " << name;
        if (RowTexts)
            Keep(RowTexts, "+" + std::string(value.view()) + " " + name + "<");
        S.First = false;
        ++S.k;
        ++written;
    }
    return written;
}

// The sense, the right-hand side and the comment line that close a row.
void CloseRow(LpRowState &S, double Rhs, const std::string &CommentLead, const std::string &Comment,
              std::vector<std::string> *RowTexts)
{
    // r starts at 1 and is raised before use, so the first row's comment says r2, the same number
    // TermsByVariable gives that row.
    ++S.r;
    const std::string rhs = LpPlain(Rhs, 0);
    S.Out << " <= " << rhs;
    S.Out.EndLine();
    const std::string comment = Comment + "  r" + Num(S.r);
    S.Out << CommentLead << comment;
    S.Out.EndLine();
    Keep(RowTexts, "<=");
    Keep(RowTexts, rhs);
    // The comment text begins with '!', which is how TermsByVariable knows a row has ended.
    Keep(RowTexts, comment);
}

bool SpillOfType(const LpModel &M, int t)
{
    // Area type t has spill when the model's S text holds its digit; for example, t 3 looks for
    // '3'.
    return M.S.contains(QChar(u'0' + t));
}

void WriteObjective(LpRowState &S, LpScriptResult &Result)
{
    const LpModel &m = S.Model;
    const bool lineProduction = m.ExportForm == LpExportForm::LineProduction;
    for (const LpBatch &b : m.Batches) {
        // The objective holds two terms per line; the line is broken before the third.
        if (S.k >= 2) {
            S.Out.EndLine();
            S.k = 0;
        }
        // Only the sign is written here and the magnitude after it; the first term gets a sign
        // only when negative, and a later term with TB 0 is written with " - ".
        if (!S.First)
            S.Out << (b.TB > 0 ? " + " : " - ");
        else if (b.TB < 0)
            S.Out << " - ";
        S.First = false;
        S.Out << LpPadded(std::fabs(b.TB), 9, 2) << " " << LpVariableName(b);
        ++S.k;
        // Every batch becomes a quadratic entry with A 1 and its own B and C, named with a leading
        // blank except in the line-production form.
        Result.Entries.push_back(
            {(lineProduction ? "" : " ") + LpVariableName(b), 1.0, b.EntryB, b.EntryC});
    }
    // With k at 2 the line stays open; the spill objective or WriteLpScript ends it.
    if (S.k < 2)
        S.Out.EndLine();
}

void WriteSpillObjective(LpRowState &S, LpScriptResult &Result)
{
    const LpModel &m = S.Model;
    // LPVal[6] switches spill on; without it there are no spill terms, spill rows or spill
    // entries.
    if (!m.Options.LPVal[6])
        return;
    for (int t = 0; t <= 5; ++t) {
        if (!SpillOfType(m, t))
            continue;
        // The line handling runs for every type present in S, even one whose own LPVal switch then
        // skips it.
        if (S.k > 1)
            S.Out.EndLine();
        S.k = 1;
        if (!m.Options.LPVal[static_cast<std::size_t>(t)])
            continue;
        const double price = m.Options.Straffpris[static_cast<std::size_t>(t)];
        for (int p = 1; p <= m.N; ++p) {
            // For example, type 2 in period 7 gives "Pc7".
            const std::string name = std::string("P") + SpillLetter(t) + Num(p);
            // A zero price writes no objective term but still adds the entry, with A 0; a price of
            // 250 gives A -0.25.
            if (price != 0) {
                S.Out << " - " << LpPadded(price, 8, 2) << " " << name;
                S.BreakAbove(3);
                ++S.k;
            }
            Result.Entries.push_back({name, -price / 1000, 0.0, 0.0});
        }
    }
}

void WriteLabourRows(LpRowState &S, std::vector<std::string> *RowTexts, const LpProgress &Progress)
{
    const LpModel &m = S.Model;
    Progress(QStringLiteral("Skriver arbetsrestriktioner"), false);
    const std::vector<LpTerms> v = FillLpVectors(m, LpSeriesKind::Labour, 0);
    for (int p = 1; p <= m.N; ++p) {
        // A period without any positive batch term gets no row, so it uses no row number.
        if (WriteBatchTerms(S, v[static_cast<std::size_t>(p - 1)], 2, RowTexts) == 0)
            continue;
        CloseRow(S, m.LabourAvailable[static_cast<std::size_t>(p - 1)], "  ",
                 "! arbete  " + Text(m.PeriodText(p - 1)), RowTexts);
    }
}

void WriteTotalAreaRows(LpRowState &S, std::vector<std::string> *RowTexts,
                        const LpProgress &Progress)
{
    const LpModel &m = S.Model;
    Progress(QStringLiteral("Skriver ytrestriktioner för Total Yta"), true);
    const std::vector<LpTerms> v = FillLpVectors(m, LpSeriesKind::Area, 0);
    for (int p = 1; p <= m.N; ++p) {
        if (WriteBatchTerms(S, v[static_cast<std::size_t>(p - 1)], 2, RowTexts) == 0)
            continue;
        // The type-0 spill variable Pa p is subtracted from the total-area row only when spill is
        // on, type 0 has spill and LPVal[0] is set.
        if (m.Options.LPVal[6] && SpillOfType(m, 0)) {
            S.BreakAbove(3);
            if (m.Options.LPVal[0]) {
                S.Out << " - 1 Pa" << p;
                Keep(RowTexts, "-1 Pa" + Num(p) + "<");
                ++S.k;
            }
        }
        CloseRow(S, m.T[0], "  ", "! tot.yta  " + Text(m.PeriodText(p - 1)), RowTexts);
    }
}

void WriteAreaTypeRows(LpRowState &S, std::vector<std::string> *RowTexts,
                       const LpProgress &Progress)
{
    const LpModel &m = S.Model;
    for (int t = 1; t <= 5; ++t) {
        Progress(QStringLiteral("Skriver ytrestriktioner för Yta %1").arg(t), true);
        const std::vector<LpTerms> v = FillLpVectors(m, LpSeriesKind::Area, t);
        const std::string spill = std::string("P") + SpillLetter(t);
        for (int p = 1; p <= m.N; ++p) {
            // Above 1 keeps these rows to two batch terms per line.
            if (WriteBatchTerms(S, v[static_cast<std::size_t>(p - 1)], 1, RowTexts) == 0)
                continue;
            if (m.Options.LPVal[6] && SpillOfType(m, t)) {
                S.BreakAbove(3);
                if (m.Options.LPVal[static_cast<std::size_t>(t)]) {
                    // The spill term of a type row always goes on a line of its own.
                    S.Out.EndLine();
                    S.Out << " - 1 " << spill << p;
                    Keep(RowTexts, "-1 " + spill + Num(p) + "<");
                    ++S.k;
                }
            }
            CloseRow(S, m.T[static_cast<std::size_t>(t)], " ",
                     "! Yta " + Num(t) + "  " + Text(m.PeriodText(p - 1)), RowTexts);
        }
    }
}

void WriteSpillLimitRows(LpRowState &S, std::vector<std::string> *RowTexts)
{
    const LpModel &m = S.Model;
    if (!m.Options.LPVal[6])
        return;
    // One row per period bounds the type-0 spill variable by T[6] on its own.
    if (m.Options.LPVal[0] && SpillOfType(m, 0)) {
        for (int p = 1; p <= m.N; ++p) {
            S.Out << " 1 Pa" << p;
            Keep(RowTexts, "+1 Pa" + Num(p) + "<");
            CloseRow(S, m.T[6], " ", "!  " + Text(m.PeriodText(p - 1)), RowTexts);
        }
    }
    // For types 1 to 5, one row per period sums every enabled spill variable against T[6]; a
    // period with none of them gets no row.
    for (int p = 1; p <= m.N; ++p) {
        int written = 0;
        for (int t = 1; t <= 5; ++t) {
            if (!m.Options.LPVal[static_cast<std::size_t>(t)] || !SpillOfType(m, t))
                continue;
            const std::string name = std::string("P") + SpillLetter(t) + Num(p);
            if (written > 0)
                S.Out << " + ";
            S.Out << " 1 " << name;
            Keep(RowTexts, "+1 " + name + "<");
            ++written;
        }
        if (written > 0)
            CloseRow(S, m.T[6], " ", "!  " + Text(m.PeriodText(p - 1)), RowTexts);
    }
}

void WriteBounds(LpRowState &S, LpScriptResult &Result, bool WriteMinimums, int BatchListCount,
                 const LpProgress &Progress)
{
    const LpModel &m = S.Model;
    int j = 0;
    for (const LpBatch &b : m.Batches) {
        ++j;
        // Often passes this text on at most every tenth of a second, since it repeats once per
        // batch.
        Progress.Often(
            QStringLiteral("Skriver min- o maxgränser omg  %1 av %2").arg(j).arg(BatchListCount),
            false);
        const std::string var = "  " + LpVariableName(b) + "  ";
        // A fixed batch has equal lower and upper bounds at its Antal, and the continue keeps it
        // out of the free batches.
        if (b.Fixed) {
            const std::string size = LpPlain(b.Antal, 3);
            S.Out.Line("SLB" + var + size);
            S.Out.Line("SUB" + var + size);
            continue;
        }
        // The lower bound is BoundMin capped at MarknMax; for example, BoundMin 12 with MarknMax
        // 10 writes SLB 10. The starting size is MarknMin when minimum and maximum are equal,
        // otherwise the uncapped BoundMin.
        if (b.MarknMin > 0) {
            const double low = b.BoundMin;
            if (WriteMinimums)
                Result.StartSizes.emplace_back(b.Recnum,
                                               b.MarknMin == b.MarknMax ? b.MarknMin : low);
            S.Out.Line("SLB" + var + LpPlain(low >= b.MarknMax ? b.MarknMax : low, 3));
        }
        // With LPVal[7] any MarknMax below 999.99, zero or negative included, becomes an upper
        // bound; without it only a positive one does.
        const bool upper =
            m.Options.LPVal[7] ? b.MarknMax < 999.99 : b.MarknMax > 0 && b.MarknMax < 999.99;
        if (upper)
            S.Out.Line("SUB" + var + LpPlain(b.MarknMax, 3));
        // The objective's coefficient as written: a margin that rounds to
        // 0.00 gains nothing.
        else if (b.TB > 0 && LpPlain(b.TB, 2).find_first_of("123456789") != std::string::npos
                 && !S.HeldDown[static_cast<std::size_t>(j - 1)])
            Result.FreeBatches.push_back(b.Recnum);
    }
}

} // namespace

void LpRowState::BreakAbove(int Above)
{
    if (k > Above) {
        Out.EndLine();
        k = 0;
    }
}

char SpillLetter(int AreaType)
{
    // Area type 0 gives 'a' and 5 gives 'f'.
    return static_cast<char>('a' + AreaType);
}

LpScriptResult WriteLpScript(const LpModel &Model, QIODevice &Device, bool WriteMinimums,
                             int BatchListCount, const LpProgress &Progress)
{
    LpScriptResult result;
    ScriptOut out(Device);
    LpRowState s{out, Model};
    out.Line("PAGE 0      !Turns off terminal paging");
    out.EndLine();
    out << "MAX    ";
    WriteObjective(s, result);
    // Without batches the device holds only the header, an empty line and "MAX    " closed by a
    // line end.
    result.HasBatches = !Model.Batches.empty();
    if (!result.HasBatches) {
        out.Flush();
        return result;
    }
    WriteSpillObjective(s, result);
    if (s.k > 1)
        out.EndLine();
    out.EndLine();
    out.Line("SUBJECT TO");
    Progress(QStringLiteral("Skriver målfunktion"), true);

    // Row texts are collected only for a quadratic model; a null pointer makes every Keep call do
    // nothing.
    std::vector<std::string> *rows = Model.Options.Kvadratisk ? &result.RowTexts : nullptr;
    if (Model.Options.Arbete)
        WriteLabourRows(s, rows, Progress);
    WriteTotalAreaRows(s, rows, Progress);
    WriteAreaTypeRows(s, rows, Progress);
    WriteSpillLimitRows(s, rows);
    if (Model.Options.Forsaljning)
        WriteSalesRows(s, Progress);
    WriteCuttingsRows(s);
    out.Line("END");
    // TermsByVariable stops at this "END", so sales and cuttings rows never reach the quadratic
    // script's dual terms.
    Keep(rows, "END");

    WriteBounds(s, result, WriteMinimums, BatchListCount, Progress);
    // This empty line after the bounds is where CopyRowsAndBounds stops copying.
    out.EndLine();
    out.Line(" DIVERT WINLINDO.OUT     ! Specify output file");
    out.Line(" GO                      ! Solve the problem");
    out.Line(" RVRT                    ! Close output file");
    out.Flush();
    return result;
}

} // namespace brumeo
