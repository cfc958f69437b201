/*
 * Builds solver scripts as text for the LP tests and benchmarks. GeneratedLinearScript derives
 * every coefficient from the batch and period numbers alone, so the same arguments always give the
 * same script. QuadraticScriptFrom reads such a script back with ParseSolverScript, gathers each
 * variable's column, writes one optimality row per objective variable from it, and then copies the
 * linear script's rows and bounds after those rows. Every number in both scripts goes through
 * ExportNumber.
 */
#pragma once

// A linear solver script of export size, written in the export's layout:
// batches spread over the periods with labour and area per period, labour
// rows, total-area rows with a spill variable each, spill-limit rows and
// market bounds.

#include "lp/solver/solverscript.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace brumeo::test {

// Fixed-point text with d decimals, right-aligned in width characters.
inline std::string ExportNumber(double v, int decimals, std::size_t width = 0)
{
    char buffer[64];
    // to_chars with fixed format and no locale, so ExportNumber(50.0, 2, 9) gives "50.00", padded
    // on the left to "    50.00"; text longer than width is kept whole.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

inline std::string GeneratedLinearScript(int batches, int periods)
{
    // Batch j starts in a period from 1 to periods - 20, so periods must exceed 20; with 400
    // periods, batch 1 starts in period 8, lasts 11 periods and is active in periods 8 to 18.
    auto start = [&](int j) { return (j * 7) % (periods - 20) + 1; };
    auto length = [](int j) { return 10 + j % 30; };
    auto labour = [](int j, int p) { return 0.5 + ((j + p) % 7) * 0.1; };
    auto area = [](int j) { return 20.0 + j % 13; };
    auto active = [&](int j, int p) { return p >= start(j) && p < start(j) + length(j); };

    std::string s;
    s.reserve(static_cast<std::size_t>(batches) * 2 * 40 * 20);
    s += "PAGE 0      !Turns off terminal paging\r\n\r\nMAX    ";
    int k = 0;
    for (int j = 1; j <= batches; ++j) {
        // Every 17th batch has objective coefficient -25; the others have one from 50 to 249, such
        // as 87 for batch 1.
        const double tb = (j % 17 == 0) ? -25.0 : 50.0 + (j * 37) % 200;
        if (k >= 2) {
            s += "\r\n";
            k = 0;
        }
        // The sign is written apart from the magnitude, and the first term gets a sign only when
        // it is negative, as " - " before batch 17's "25.00" would be if it came first.
        if (j > 1 || tb < 0)
            s += tb > 0 ? " + " : " - ";
        s += ExportNumber(tb < 0 ? -tb : tb, 2, 9) + " OMG" + std::to_string(j);
        ++k;
    }
    s += "\r\n";
    // Starting at 1 puts four spill terms on each line.
    k = 1;
    for (int p = 1; p <= periods; ++p) {
        s += " - " + ExportNumber(1.5, 2, 8) + " Pa" + std::to_string(p);
        if (k > 3) {
            s += "\r\n";
            k = 0;
        }
        ++k;
    }
    s += "\r\n\r\nSUBJECT TO\r\n";

    // Rows are labelled from r2; QuadraticScriptFrom numbers the parsed rows i + 2 to match.
    int r = 1;
    // Writes three terms per line and returns whether any batch was active. It leaves k at the
    // count on the last line, which the area loop reads before adding its spill term.
    auto batchTerms = [&](int p, auto coefficient) {
        bool first = true;
        k = 0;
        for (int j = 1; j <= batches; ++j) {
            if (!active(j, p))
                continue;
            if (k > 2) {
                s += "\r\n";
                k = 0;
            }
            if (!first)
                s += " + ";
            first = false;
            s += ExportNumber(coefficient(j, p), 5) + " OMG" + std::to_string(j);
            ++k;
        }
        return !first;
    };
    const std::string year = "2011-";
    auto periodText = [&](int p) {
        return year + (p < 10 ? "00" : p < 100 ? "0" : "") + std::to_string(p);
    };
    for (int p = 1; p <= periods; ++p) {
        // A period with no active batch gets no labour row and uses no row number.
        if (batchTerms(p, labour)) {
            s += " <= 40\r\n  ! arbete  " + periodText(p) + "  r" + std::to_string(++r) + "\r\n";
        }
    }
    for (int p = 1; p <= periods; ++p) {
        if (batchTerms(p, [&](int j, int) { return area(j); })) {
            if (k > 3) {
                s += "\r\n";
                k = 0;
            }
            s += " - 1 Pa" + std::to_string(p);
            s += " <= 1000\r\n  ! tot.yta  " + periodText(p) + "  r" + std::to_string(++r) + "\r\n";
        }
    }
    for (int p = 1; p <= periods; ++p) {
        s += " 1 Pa" + std::to_string(p) + " <= 300\r\n !  " + periodText(p) + "  r"
             + std::to_string(++r) + "\r\n";
    }
    s += "END\r\n";
    // Every tenth batch gets a lower bound of 1; each batch gets an upper bound of 40 to 48.
    for (int j = 1; j <= batches; ++j) {
        if (j % 10 == 0)
            s += "SLB  OMG" + std::to_string(j) + "  " + ExportNumber(1.0, 3) + "\r\n";
        s += "SUB  OMG" + std::to_string(j) + "  " + ExportNumber(40.0 + j % 9, 3) + "\r\n";
    }
    s += "\r\n DIVERT WINLINDO.OUT     ! Specify output file\r\n"
         " GO                      ! Solve the problem\r\n"
         " RVRT                    ! Close output file\r\n";
    return s;
}

// The quadratic script the export writes next to a linear one: every
// variable of the linear objective gets an optimality row from its entry
// values (batches A = 1, B = b, C = c; spill variables A = -1.5 / 1000)
// and its coefficients in the linear model's rows, then the rows and
// bounds of the linear script follow unchanged, and the QCP line.
inline std::string QuadraticScriptFrom(const std::string &linear, double b, double c)
{
    const SolverScript lp = ParseSolverScript(linear);
    // For each variable, the rows it appears in and its coefficient there, in the order the rows
    // were parsed.
    std::vector<std::vector<std::pair<int, double>>> columns(lp.variables.size());
    for (std::size_t i = 0; i < lp.rows.size(); ++i) {
        for (const ScriptTerm &t : lp.rows[i].terms)
            columns[static_cast<std::size_t>(t.variable)].push_back(
                {static_cast<int>(i) + 2, t.coefficient});
    }
    auto isBatch = [&](int v) {
        return lp.variables[static_cast<std::size_t>(v)].name.rfind("OMG", 0) == 0;
    };

    std::string s = "PAGE 0      !Turns off terminal paging\r\n\r\nMIN  ";
    int k = 1;
    auto listName = [&](const std::string &name) {
        if (++k > 6) {
            s += "  \r\n";
            k = 0;
        }
        // Only the first name after "MIN  " goes without " + "; batch names carry an extra leading
        // space.
        s += (k == 2 && s.back() == ' ' ? "" : " + ") + name;
    };
    for (const ScriptTerm &t : lp.objective)
        listName((isBatch(t.variable) ? " " : "")
                 + lp.variables[static_cast<std::size_t>(t.variable)].name);
    for (std::size_t i = 0; i < lp.rows.size(); ++i)
        listName("R" + std::to_string(i + 2));
    s += "\r\n\r\nSUBJECT TO\r\n";

    for (const ScriptTerm &t : lp.objective) {
        const bool batch = isBatch(t.variable);
        // With b = 0.01 and c = 20, a batch row starts "0.02 OMGj" and ends "> 1.4000"; a spill
        // variable's row has no own term and a right-hand side of -0.0015.
        const double a = batch ? 1.0 : -1.5 / 1000, bb = batch ? b : 0.0, cc = batch ? c : 0.0;
        k = 0;
        if (batch) {
            s += " " + ExportNumber(2 * bb, 2) + " "
                 + lp.variables[static_cast<std::size_t>(t.variable)].name;
            ++k;
        }
        for (const auto &[row, coefficient] : columns[static_cast<std::size_t>(t.variable)]) {
            s += (coefficient < 0 ? " - " : " + ")
                 + ExportNumber(std::fabs(coefficient), batch ? 5 : 0) + " R" + std::to_string(row);
            if (++k > 3) {
                s += "\r\n ";
                k = 0;
            }
        }
        s += " > " + ExportNumber(2 * bb * cc + a, 4) + "\r\n";
    }
    s += "\r\n";

    // The rows, END and the bound lines up to their closing empty line.
    std::istringstream in(linear);
    std::string line;
    // getline keeps the '\r' of each CRLF line, so the markers are compared with it and lines are
    // re-ended with "\n" only.
    while (std::getline(in, line) && line != "SUBJECT TO\r") {}
    bool ended = false;
    while (std::getline(in, line)) {
        s += line + "\n";
        if (line == "END\r")
            ended = true;
        else if (ended && line == "\r")
            break;
    }
    // The optimality rows take rows 2 to objective size + 1, so the copied constraints start at
    // objective size + 2.
    s += "\r\n QCP " + std::to_string(lp.objective.size() + 2)
         + "                    ! First normal constraint row\r\n"
           " DIVERT WINLINDO.OUT     ! Specify output file\r\n"
           " GO                      ! Solve the problem\r\n"
           " RVRT                    ! Close output file\r\n";
    return s;
}

} // namespace brumeo::test
