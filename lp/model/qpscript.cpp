/*
 * Writes the quadratic script from what WriteLpScript handed back. It writes a MIN objective over
 * every entry name and one R variable per recorded row, and for each entry an optimality row built
 * from its values and the row terms TermsByVariable finds for it. The linear script's rows and
 * bounds follow, copied line by line, then QCP and the solver commands. LinearScript must be
 * readable and hold the whole linear script, since it is read from its start.
 */
#include "lp/model/qpscript.h"

#include "lp/model/lperrors.h"
#include "lp/model/lpnumbers.h"
#include "lp/model/scriptout.h"

#include <QIODevice>

#include <unordered_map>

namespace brumeo {

namespace {

// A term of a collected row, as the variable's optimality row takes it.
struct QpDual {
    // The row's solver number, the one its R variable carries.
    int Row = 0;
    std::string Coefficient; // with its sign character
    // '<' for terms recorded from "<=" rows.
    char Last = 0;           // the text's last character
};

std::string TrimmedName(const std::string &Name)
{
    const auto first = Name.find_first_not_of(' ');
    // A name of blanks only gives an empty name.
    if (first == std::string::npos)
        return {};
    const auto last = Name.find_last_not_of(' ');
    return Name.substr(first, last - first + 1);
}

// The terms of the collected rows by their variable, each with the row's
// solver number (2 for the first row).
std::unordered_map<std::string, std::vector<QpDual>>
TermsByVariable(const std::vector<std::string> &RowTexts, int &RowCount)
{
    std::unordered_map<std::string, std::vector<QpDual>> terms;
    // Rows are numbered from 2; each comment text starting with '!' closes the current row, so the
    // terms read before it belong to that number.
    int row = 2;
    RowCount = 0;
    for (const std::string &text : RowTexts) {
        if (text == "END")
            break;
        if (text.empty())
            continue;
        if (text.front() == '!') {
            ++row;
            ++RowCount;
            continue;
        }
        // The "<=" texts are skipped here; a right-hand side starting with '-' has no blank and is
        // skipped below.
        if (text.front() != '+' && text.front() != '-')
            continue;
        const auto blank = text.find(' ');
        if (blank == std::string::npos)
            continue;
        // For example, "+1 Pc7<" gives the variable "Pc7", the coefficient "+1" and the last
        // character '<'.
        std::string variable = text.substr(blank + 1);
        variable.pop_back();
        terms[variable].push_back({row, text.substr(0, blank), text.back()});
    }
    return terms;
}

// The lines of the linear script after "SUBJECT TO" up to "END", then the
// bound lines up to the first empty line, each as written.
void CopyRowsAndBounds(QIODevice &Linear, ScriptOut &Out)
{
    if (!Linear.seek(0))
        throw LpFileError(Linear.errorString());
    enum class Part { Head, Rows, Bounds } part = Part::Head;
    while (!Linear.atEnd()) {
        QByteArray line = Linear.readLine();
        // ScriptOut ends lines with CR LF and Out.Line adds its own, so both characters are
        // stripped.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const std::string_view text(line.constData(), static_cast<std::size_t>(line.size()));
        switch (part) {
        case Part::Head:
            // The header, the objective and "SUBJECT TO" itself are not copied.
            if (text == "SUBJECT TO")
                part = Part::Rows;
            break;
        case Part::Rows:
            Out.Line(text);
            if (text == "END")
                part = Part::Bounds;
            break;
        case Part::Bounds:
            Out.Line(text);
            // The empty line that ends the bounds is copied, then copying stops before the solver
            // commands.
            if (text.empty())
                return;
            break;
        }
    }
}

} // namespace

void WriteQpScript(const LpScriptResult &Linear, QIODevice &LinearScript, QIODevice &Device,
                   const LpProgress &Progress)
{
    int rowCount = 0;
    const auto duals = TermsByVariable(Linear.RowTexts, rowCount);
    ScriptOut out(Device);
    out.Line("PAGE 0      !Turns off terminal paging");
    out.EndLine();
    const std::vector<QpEntry> &entries = Linear.Entries;
    // k starts at 2, so the first line carries fewer terms; nextTerm breaks the line once k passes
    // 6.
    int k = 2;
    out << "MIN  ";
    if (!entries.empty())
        out << entries.front().Name;
    const auto nextTerm = [&] {
        ++k;
        if (k > 6) {
            out << "  ";
            out.EndLine();
            k = 0;
        }
    };
    for (std::size_t n = 1; n < entries.size(); ++n) {
        nextTerm();
        out << " + " << entries[n].Name;
    }
    // R2 up to R(rowCount + 1), one per recorded row, matching the numbers stored in QpDual.Row.
    for (int i = 2; i <= rowCount + 1; ++i) {
        nextTerm();
        out << " + R" << i;
    }
    out.EndLine();
    out.EndLine();
    out.Line("SUBJECT TO");

    int n = 0;
    for (const QpEntry &entry : entries) {
        ++n;
        Progress.Often(QStringLiteral("Kvadratisk modell konstrueras %1").arg(n), true);
        int terms = 0;
        const std::string name = TrimmedName(entry.Name);
        // Names starting with OMG get the quadratic term 2B; for example, B 0.75 writes "1.50
        // OMG...".
        if (name.rfind("OMG", 0) == 0) {
            out << " " << LpPlain(2 * entry.B, 2) << " " << name;
            ++terms;
        }
        if (const auto found = duals.find(name); found != duals.end()) {
            for (const QpDual &d : found->second) {
                const bool minus = d.Coefficient.front() == '-';
                // A term from a '<' row changes its sign: "+1" is written " - 1" and "-1" is
                // written " + 1".
                out << ((d.Last == '<') == minus ? " - " : " + ");
                out << std::string_view(d.Coefficient).substr(1) << " R" << d.Row;
                ++terms;
                // Counting includes the OMG term, so a line break follows every fourth term.
                if (terms > 3) {
                    out.EndLine();
                    out << " ";
                    terms = 0;
                }
            }
        }
        // The right side is 2·B·C + A; for example, A 1, B 0.5 and C 10 give 11.
        out << " > " << LpPlain(2 * entry.B * entry.C + entry.A, 4);
        out.EndLine();
    }

    out.EndLine();
    out.Flush();
    CopyRowsAndBounds(LinearScript, out);
    out.EndLine();
    // The optimality rows follow the objective, one per entry, so the first copied row has the
    // number entries + 2.
    out.Line(" QCP " + std::to_string(entries.size() + 2)
             + "                    ! First normal constraint row");
    out.Line(" DIVERT WINLINDO.OUT     ! Specify output file");
    out.Line(" GO                      ! Solve the problem");
    out.Line(" RVRT                    ! Close output file");
    out.Flush();
}

} // namespace brumeo
