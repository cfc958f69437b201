#include "lp/solver/solverscript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace brumeo {

ScriptError::ScriptError(int line, const std::string &message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line),
      reason_(message)
{}

namespace {

enum class TokenKind { Sign, Number, Name, Relation };

struct Token {
    TokenKind kind;
    std::string_view text;
    double value = 0.0; // Sign: +1 or -1; Number: the number
    RowSense relation = RowSense::LessEqual;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

// Names and keywords are made of ASCII letters, digits and '_' only.
char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = UpperAscii(c);
    return out;
}

bool SameWord(std::string_view a, std::string_view keyword)
{
    if (a.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != keyword[i])
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Printable(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
        return std::string("'") + c + "'";
    static const char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

double ParseNumber(std::string_view text, int line)
{
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The solver stops on numbers near its own infinity (1e30 for bounds,
    // less for coefficients); no quantity of a plan comes near the limit.
    if (ec == std::errc::result_out_of_range
        || (ec == std::errc() && !(std::fabs(value) <= kMaxScriptNumber)))
        throw ScriptError(line, "number '" + std::string(text) + "' is out of range");
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw ScriptError(line, "'" + std::string(text) + "' is not a number");
    return value;
}

// Splits the part of a line before its comment into tokens (tokens is
// reused from line to line, so that its room is kept).
const std::vector<Token> &Tokenize(std::string_view s, int line, std::vector<Token> &tokens)
{
    tokens.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (c == '+' || c == '-') {
            tokens.push_back({TokenKind::Sign, s.substr(i, 1), c == '+' ? 1.0 : -1.0});
            ++i;
        } else if (c == '<' || c == '>' || c == '=') {
            Token t{TokenKind::Relation, {}};
            ++i;
            if (c == '=') {
                t.relation = RowSense::Equal;
                if (i < s.size() && (s[i] == '<' || s[i] == '>')) {
                    t.relation = s[i] == '<' ? RowSense::LessEqual : RowSense::GreaterEqual;
                    ++i;
                }
            } else {
                t.relation = c == '<' ? RowSense::LessEqual : RowSense::GreaterEqual;
                if (i < s.size() && s[i] == '=')
                    ++i;
            }
            t.text = s.substr(start, i - start);
            tokens.push_back(t);
        } else if (IsDigit(c) || c == '.') {
            while (i < s.size() && (IsDigit(s[i]) || s[i] == '.'))
                ++i;
            // An exponent belongs to the number only when digits follow it.
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-'))
                    ++j;
                if (j < s.size() && IsDigit(s[j])) {
                    while (j < s.size() && IsDigit(s[j]))
                        ++j;
                    i = j;
                }
            }
            const std::string_view text = s.substr(start, i - start);
            tokens.push_back({TokenKind::Number, text, ParseNumber(text, line)});
        } else if (IsNameStart(c)) {
            while (i < s.size() && IsNameChar(s[i]))
                ++i;
            tokens.push_back({TokenKind::Name, s.substr(start, i - start)});
        } else {
            throw ScriptError(line, "unexpected character " + Printable(c));
        }
    }
    return tokens;
}

// Command words that may not stand inside the model.
bool IsCommandWord(std::string_view w)
{
    for (const char *k : {"SLB", "SUB", "QCP", "GO", "DIVERT", "RVRT", "PAGE", "MAX", "MIN"}) {
        if (SameWord(w, k))
            return true;
    }
    return false;
}

class Parser {
public:
    SolverScript Run(std::string_view text);

private:
    enum class Section { Preamble, Objective, Rows, AfterEnd };

    void CommandLine(std::string_view content, const std::vector<Token> &tokens, int line);
    void ModelLine(const std::vector<Token> &tokens, int line);
    void FeedTerms(const std::vector<Token> &tokens, std::size_t from, int line);
    void CloseRow(const std::vector<Token> &tokens, std::size_t relationAt, int line);
    void EndObjective(int line);
    void AddTerm(std::vector<ScriptTerm> &terms, int variable, double coefficient);
    int Variable(std::string_view name, int line);
    int ExistingVariable(std::string_view name) const;
    bool TermPending() const { return haveSign_ || haveNumber_; }
    bool RowPending() const { return TermPending() || rowStarted_; }
    void ResetRow();
    void NoChangeAfterGo(int line) const;

    SolverScript script_;
    Section section_ = Section::Preamble;
    // Looked up by a view of the name in upper case, made without a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>()(s);
        }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>>
        names_; // upper-case name -> index

    // The row being read (the objective while in Section::Objective).
    std::vector<ScriptTerm> rowTerms_;
    // By variable: 1 + the position of its term in rowTerms_, 0 for none
    // (only the entries of rowTerms_ are ever set).
    std::vector<std::size_t> rowPositions_;
    // The row's terms, handed over; the positions of their variables cleared.
    std::vector<ScriptTerm> TakeRowTerms();
    void ClearRowTerms();
    bool rowStarted_ = false;
    int rowLine_ = 0;
    std::vector<Token> tokens_; // the current line's
    bool haveSign_ = false;
    double sign_ = 1.0;
    bool haveNumber_ = false;
    double number_ = 0.0;
    std::string numberText_; // as written, for messages
    bool needSign_ = false;  // a term was completed; the next needs + or -
};

SolverScript Parser::Run(std::string_view text)
{
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view content = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        const std::size_t bang = content.find('!');
        if (bang != std::string_view::npos)
            content = content.substr(0, bang);
        content = Trim(content);
        if (section_ == Section::Objective || section_ == Section::Rows) {
            ModelLine(Tokenize(content, line, tokens_), line);
        } else if (!content.empty()) {
            // A command's first word decides how the rest is read: the file
            // name after DIVERT is taken as it stands.
            std::size_t w = 0;
            while (w < content.size() && !IsBlank(content[w]))
                ++w;
            if (SameWord(content.substr(0, w), "DIVERT")) {
                const std::string_view file = Trim(content.substr(w));
                if (file.empty())
                    throw ScriptError(line, "DIVERT needs a file name");
                script_.divertFile = std::string(file);
                continue;
            }
            CommandLine(content, Tokenize(content, line, tokens_), line);
        }
    }

    if (section_ == Section::Objective || section_ == Section::Rows) {
        if (RowPending() && section_ == Section::Rows)
            throw ScriptError(rowLine_, "row has no relation (<=, >= or =)");
        if (TermPending())
            throw ScriptError(line, "the objective ends with an incomplete term");
        // The export writes a bare "MAX" when no batch can be planned: such a
        // script holds nothing to solve and is not an error.
        if (!rowTerms_.empty() || !script_.rows.empty())
            throw ScriptError(line, "the model has no END line");
    }
    return std::move(script_);
}

void Parser::CommandLine(std::string_view content, const std::vector<Token> &tokens, int line)
{
    if (tokens.front().kind != TokenKind::Name)
        throw ScriptError(line, "expected a command, found '" + std::string(content) + "'");
    const std::string_view word = tokens.front().text;
    const std::size_t count = tokens.size();
    auto onlyWord = [&] {
        if (count != 1)
            throw ScriptError(line, Upper(word) + " takes no arguments");
    };

    if (SameWord(word, "MAX") || SameWord(word, "MIN")) {
        if (script_.hasModel)
            throw ScriptError(line, "the script holds a second model; only one is supported");
        script_.hasModel = true;
        script_.sense = SameWord(word, "MAX") ? ObjectiveSense::Maximize : ObjectiveSense::Minimize;
        section_ = Section::Objective;
        ResetRow();
        FeedTerms(tokens, 1, line);
    } else if (SameWord(word, "PAGE")) {
        if (count != 2 || tokens[1].kind != TokenKind::Number)
            throw ScriptError(line, "PAGE needs one number");
    } else if (SameWord(word, "SLB") || SameWord(word, "SUB")) {
        if (section_ != Section::AfterEnd)
            throw ScriptError(line, Upper(word) + " stands before the model is complete");
        NoChangeAfterGo(line);
        std::size_t i = 1;
        if (i >= count || tokens[i].kind != TokenKind::Name)
            throw ScriptError(line, Upper(word) + " needs a variable name and a number");
        const int variable = ExistingVariable(tokens[i].text);
        if (variable < 0)
            throw ScriptError(line, "bound for '" + std::string(tokens[i].text)
                                        + "', which the model does not have");
        ++i;
        double sign = 1.0;
        if (i < count && tokens[i].kind == TokenKind::Sign)
            sign = tokens[i++].value;
        if (i >= count || tokens[i].kind != TokenKind::Number)
            throw ScriptError(line, Upper(word) + " needs a number after the variable name");
        const double value = sign * tokens[i].value;
        if (i + 1 != count)
            throw ScriptError(line, "unexpected text after the bound");
        ScriptVariable &v = script_.variables[static_cast<std::size_t>(variable)];
        (SameWord(word, "SLB") ? v.lower : v.upper) = value;
    } else if (SameWord(word, "QCP")) {
        if (section_ != Section::AfterEnd)
            throw ScriptError(line, "QCP stands before the model is complete");
        NoChangeAfterGo(line);
        if (count != 2 || tokens[1].kind != TokenKind::Number)
            throw ScriptError(line, "QCP needs one row number");
        // Rows are numbered from 2 (the objective is row 1); a model without
        // constraint rows names the row just past its last one.
        const double n = tokens[1].value;
        const double pastLastRow = static_cast<double>(script_.rows.size()) + 2.0;
        if (n != std::floor(n) || n < 2.0 || n > pastLastRow)
            throw ScriptError(line, "QCP row " + std::string(tokens[1].text)
                                        + " is not a row of the model (2 to "
                                        + std::to_string(script_.rows.size() + 2) + ")");
        script_.qcpRow = static_cast<int>(n);
        script_.qcpLine = line;
    } else if (SameWord(word, "GO")) {
        onlyWord();
        if (!script_.hasModel)
            throw ScriptError(line, "GO without a model");
        script_.solveRequested = true;
    } else if (SameWord(word, "RVRT")) {
        onlyWord();
    } else {
        throw ScriptError(line, "unknown command '" + std::string(word) + "'");
    }
}

void Parser::ModelLine(const std::vector<Token> &tokens, int line)
{
    if (tokens.empty())
        return;
    const Token &first = tokens.front();
    if (first.kind == TokenKind::Name) {
        if (SameWord(first.text, "END")) {
            if (tokens.size() != 1)
                throw ScriptError(line, "unexpected text after END");
            if (section_ == Section::Objective) {
                EndObjective(line);
            } else if (RowPending()) {
                throw ScriptError(rowLine_, "row has no relation (<=, >= or =)");
            }
            section_ = Section::AfterEnd;
            return;
        }
        if (SameWord(first.text, "SUBJECT") && tokens.size() >= 2
            && tokens[1].kind == TokenKind::Name && SameWord(tokens[1].text, "TO")) {
            if (section_ != Section::Objective)
                throw ScriptError(line, "SUBJECT TO stands twice");
            EndObjective(line);
            section_ = Section::Rows;
            FeedTerms(tokens, 2, line);
            return;
        }
        if (!TermPending() && IsCommandWord(first.text))
            throw ScriptError(line, Upper(first.text) + " inside the model: END is missing");
    }
    FeedTerms(tokens, 0, line);
}

void Parser::FeedTerms(const std::vector<Token> &tokens, std::size_t from, int line)
{
    for (std::size_t i = from; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (!rowStarted_) {
            rowStarted_ = true;
            rowLine_ = line;
        }
        switch (t.kind) {
        case TokenKind::Sign:
            if (haveSign_)
                throw ScriptError(line, "two signs in a row");
            if (haveNumber_)
                throw ScriptError(line, "number " + numberText_ + " has no variable");
            haveSign_ = true;
            sign_ = t.value;
            needSign_ = false;
            break;
        case TokenKind::Number:
        case TokenKind::Name:
            if (needSign_) {
                std::string message = "+ or - missing before '" + std::string(t.text) + "'";
                if (i == from && section_ == Section::Rows)
                    message += " (does the row above lack its relation <=, >= or =?)";
                throw ScriptError(line, message);
            }
            if (t.kind == TokenKind::Number) {
                if (haveNumber_)
                    throw ScriptError(line, "two numbers in a row");
                haveNumber_ = true;
                number_ = t.value;
                numberText_ = std::string(t.text);
            } else {
                const double coefficient =
                    (haveSign_ ? sign_ : 1.0) * (haveNumber_ ? number_ : 1.0);
                AddTerm(rowTerms_, Variable(t.text, line), coefficient);
                haveSign_ = haveNumber_ = false;
                needSign_ = true;
            }
            break;
        case TokenKind::Relation:
            if (section_ == Section::Objective)
                throw ScriptError(line, "the objective cannot hold a relation");
            CloseRow(tokens, i, line);
            return;
        }
    }
}

void Parser::CloseRow(const std::vector<Token> &tokens, std::size_t relationAt, int line)
{
    if (TermPending())
        throw ScriptError(line, "the term before '" + std::string(tokens[relationAt].text)
                                    + "' has no variable");
    std::size_t i = relationAt + 1;
    double sign = 1.0;
    if (i < tokens.size() && tokens[i].kind == TokenKind::Sign)
        sign = tokens[i++].value;
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Number)
        throw ScriptError(line, "relation without a right-hand side number");
    if (i + 1 != tokens.size())
        throw ScriptError(line, "unexpected text after the right-hand side");

    ScriptRow row;
    row.line = rowLine_;
    row.terms = TakeRowTerms();
    row.sense = tokens[relationAt].relation;
    row.rhs = sign * tokens[i].value;
    script_.rows.push_back(std::move(row));
    ResetRow();
}

void Parser::EndObjective(int line)
{
    if (TermPending())
        throw ScriptError(line, "the objective ends with an incomplete term");
    script_.objective = TakeRowTerms();
    ResetRow();
}

void Parser::AddTerm(std::vector<ScriptTerm> &terms, int variable, double coefficient)
{
    const auto v = static_cast<std::size_t>(variable);
    if (v >= rowPositions_.size())
        rowPositions_.resize(std::max(v + 1, 2 * rowPositions_.size()), 0);
    std::size_t &position = rowPositions_[v];
    if (position == 0) {
        terms.push_back({variable, coefficient});
        position = terms.size();
    } else {
        terms[position - 1].coefficient += coefficient;
    }
}

std::vector<ScriptTerm> Parser::TakeRowTerms()
{
    // Copied out at their size: rowTerms_ keeps its room for the next row.
    std::vector<ScriptTerm> taken(rowTerms_.begin(), rowTerms_.end());
    ClearRowTerms();
    return taken;
}

void Parser::ClearRowTerms()
{
    for (const ScriptTerm &t : rowTerms_)
        rowPositions_[static_cast<std::size_t>(t.variable)] = 0;
    rowTerms_.clear();
}

// A name of up to kMaxVariableNameLength characters in upper case, in a
// buffer of the caller's.
std::string_view UpperName(std::string_view name, char (&buffer)[kMaxVariableNameLength])
{
    std::transform(name.begin(), name.end(), buffer, UpperAscii);
    return {buffer, name.size()};
}

int Parser::Variable(std::string_view name, int line)
{
    // A longer name is never among the variables.
    if (name.size() > kMaxVariableNameLength)
        throw ScriptError(line, "variable name '" + std::string(name) + "' is longer than "
                                    + std::to_string(kMaxVariableNameLength) + " characters");
    char buffer[kMaxVariableNameLength];
    const std::string_view key = UpperName(name, buffer);
    const auto it = names_.find(key);
    if (it != names_.end())
        return it->second;
    const int index = static_cast<int>(script_.variables.size());
    script_.variables.push_back({std::string(name)});
    names_.emplace(key, index);
    return index;
}

int Parser::ExistingVariable(std::string_view name) const
{
    if (name.size() > kMaxVariableNameLength)
        return -1;
    char buffer[kMaxVariableNameLength];
    const auto it = names_.find(UpperName(name, buffer));
    return it == names_.end() ? -1 : it->second;
}

void Parser::ResetRow()
{
    ClearRowTerms();
    rowStarted_ = haveSign_ = haveNumber_ = needSign_ = false;
}

void Parser::NoChangeAfterGo(int line) const
{
    if (script_.solveRequested)
        throw ScriptError(line, "the model cannot be changed after GO");
}

} // namespace

SolverScript ParseSolverScript(std::string_view text)
{
    return Parser().Run(text);
}

} // namespace brumeo
