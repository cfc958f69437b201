#pragma once

// Solver scripts written line for line as the LP export writes them, with
// optima worked out by hand in the comments.

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace brumeo::test {

// A test-case name made of a description: letters and digits kept, the
// rest turned into underscores.
inline std::string CaseName(std::string_view what)
{
    std::string name;
    for (const char c : what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Joins lines with CR LF after each, as the export writes its files.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// A linear model of five batches over two periods: labour, total-area,
// spill-limit, sales and cuttings rows, bounds and the trailer. The first
// batch is a running one fixed at 1 by equal bounds, the fifth is held at
// 0 by its upper bound, and the storage variable by its storage row.
// With a = OMG2, b = OMG3, c = OMG4 the model is
//   max 100a + 80b + 60c - 1.5 Pa1 - 1.5 Pa2 - 12.5
//   area p1: 10(1 + a + b + c) - Pa1 <= 500, Pa1 <= 50; sales a + b <= 30.
// Area is worth 60 per unit for c, and spill area buys 0.1 unit for 1.5,
// so Pa1 = 50, a fills its sales limit (a = 30, b = 0), c = 54 - 30 = 24.
// Objective: -12.5 + 3000 + 1440 - 75 = 4352.5. Duals: area 6 per m²
// (c is basic), sales 100 - 60 = 40; reduced costs: b 80 - 60 - 40 = -20,
// OMG1 -12.5 - 60 = -72.5, Pa2 -1.5, each reported as the cost of a unit
// increase (20, 72.5, 1.5).
inline std::string ExportedLinearScript()
{
    return CrLfLines({
        "PAGE 0      !Turns off terminal paging",
        "",
        "MAX     -     12.50 OMG1 +    100.00 OMG2",
        " +     80.00 OMG3 +     60.00 OMG4",
        " -      0.00 OMG5",
        " -     1.50 Pa1 -     1.50 Pa2",
        "",
        "SUBJECT TO",
        "2.00000 OMG1 + 3.00000 OMG2 + 1.00000 OMG3",
        " + 4.00000 OMG4 <= 400",
        "  ! arbete  2011-001  r2",
        "1.00000 OMG2 + 2.00000 OMG5 <= 300",
        "  ! arbete  2011-002  r3",
        "10.00000 OMG1 + 10.00000 OMG2 + 10.00000 OMG3",
        " + 10.00000 OMG4 - 1 Pa1 <= 500",
        "  ! tot.yta  2011-001  r4",
        "10.00000 OMG3 + 10.00000 OMG4 + 5.00000 OMG5 - 1 Pa2 <= 500",
        "  ! tot.yta  2011-002  r5",
        " 1 Pa1 <= 50",
        " !  2011-001  r6",
        " 1 Pa2 <= 50",
        " !  2011-002  r7",
        "1.000 OMG2 + 1.000 OMG3 >= 12.4",
        " !f\xF6rs P1 2011-001  r8",
        "1.000 OMG2 + 1.000 OMG3 <= 30",
        " !f\xF6rs P1 2011-001  r9",
        "1000.00000 OMG4 -2000.00000 OMG5 - 1 STBv1 >=0 ",
        " ! 2011-001 stM1  r10",
        " 1 STBv1 >=0 ",
        " ! 2011-002 stM1  r11",
        " 1 STBv1 <=0.0",
        "   ! 2011-005 stlM1  r12",
        "END",
        "SLB  OMG1  1.000",
        "SUB  OMG1  1.000",
        "SLB  OMG2  2.000",
        "SUB  OMG3  5.000",
        "SUB  OMG5  0.000",
        "",
        " DIVERT WINLINDO.OUT     ! Specify output file",
        " GO                      ! Solve the problem",
        " RVRT                    ! Close output file",
    });
}

// The quadratic script of a model with three batches and one spill
// variable, built as the export builds it from the entry values
//   OMG1: A = 1, B = 0.125, C = 1  -> own term 0.25, right-hand side 1.25
//   OMG2: A = 1, B = 0.5,   C = 2  -> own term 1.00, right-hand side 3
//   OMG3: A = 1, B = 0.25,  C = 3  -> own term 0.50, right-hand side 2.5
//   Pa1:  A = -1.5 / 1000          -> right-hand side -0.0015
// and the collected rows r2 (total area) and r3 (spill limit). OMG3 stands
// in no row. The programme it states:
//   max 1.25 x1 - 0.125 x1² + 3 x2 - 0.5 x2² + 2.5 x3 - 0.25 x3² - 0.0015 p
//   10 x1 + 10 x2 - p <= 30,  p <= 5,  x2 <= 1.5.
// x3 = 2.5 / 0.5 = 5 on its own. Area binds: p = 5, x2 at its bound 1.5,
// x1 = 3.5 - 1.5 = 2 with area dual (1.25 - 0.25 * 2) / 10 = 0.075, which
// leaves x2 a gradient 3 - 1.5 - 0.75 = 0.75 (reduced cost -0.75).
// Objective: 2.5 - 0.5 + 4.5 - 1.125 + 12.5 - 6.25 - 0.0075 = 11.6175.
inline std::string ExportedQuadraticScript()
{
    return CrLfLines({
        "PAGE 0      !Turns off terminal paging",
        "",
        "MIN   OMG1 +  OMG2 +  OMG3 + Pa1 + R2  ",
        " + R3",
        "",
        "SUBJECT TO",
        " 0.25 OMG1 + 10.00000 R2 > 1.2500",
        " 1.00 OMG2 + 10.00000 R2 > 3.0000",
        " 0.50 OMG3 > 2.5000",
        " - 1 R2 + 1 R3 > -0.0015",
        "",
        "10.00000 OMG1 + 10.00000 OMG2 - 1 Pa1 <= 30",
        "  ! tot.yta  2011-001  r2",
        " 1 Pa1 <= 5",
        " !  2011-001  r3",
        "END",
        "SUB  OMG2  1.500",
        "",
        "",
        " QCP 6                    ! First normal constraint row",
        " DIVERT WINLINDO.OUT     ! Specify output file",
        " GO                      ! Solve the problem",
        " RVRT                    ! Close output file",
    });
}

} // namespace brumeo::test
