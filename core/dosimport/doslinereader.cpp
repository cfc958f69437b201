/*
 * Turns the bytes of a DOS plan file into typed values, one line at a time. A reader loads the
 * whole file when it is made and finds the end of the data once. Next then moves a byte offset and
 * a line counter forward. Every typed read goes through Next and Current, and every refusal goes
 * through Fail with the number of the line last read, so errors point at that line. ParseDosWhole
 * and ParseDosReal check the shape of the token by hand before handing it to Qt or strtod.
 */
#include "core/dosimport/doslinereader.h"

#include "platform/text/boundedfile.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"
#include "platform/text/textlines.h"

#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace brumeo {

namespace {

QString ErrorText(const QString &fileName, int line, const QString &problem)
{
    const QString name = QFileInfo(fileName).fileName();
    if (line <= 0)
        return name + QStringLiteral(": ") + problem;
    return TextInLanguage("%1, rad %2: %3", "%1, line %2: %3")
        .arg(name, QString::number(line), problem);
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// What QByteArray::trimmed() takes away: a line of these only is blank.
bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The token a number is read from: leading blanks skipped, up to the next
// blank.
QStringView NumberToken(QStringView line)
{
    // For example, "  12 kg" yields the token "12".
    qsizetype start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    qsizetype end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    return line.mid(start, end - start);
}

qsizetype SkipDigits(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    return i;
}

qsizetype SkipSign(QStringView s, qsizetype i)
{
    return i < s.size() && (s[i] == u'+' || s[i] == u'-') ? i + 1 : i;
}

} // namespace

DosFileError::DosFileError(const QString &fileName, int line, const QString &problem)
    : FileError(fileName, ErrorText(fileName, line, problem)), line_(line), problem_(problem)
{}

std::optional<qint64> ParseDosWhole(QStringView line)
{
    const QStringView token = NumberToken(line);
    // A sign alone or an empty token leaves digits equal to size and is refused. The digit scan
    // refuses "1.5" and "12a", and toLongLong then refuses values beyond 64 bits.
    const qsizetype digits = SkipSign(token, 0);
    if (digits == token.size() || SkipDigits(token, digits) != token.size())
        return std::nullopt;
    bool ok = false;
    const qint64 value = token.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> ParseDosReal(QStringView line)
{
    const QStringView token = NumberToken(line);
    qsizetype i = SkipSign(token, 0);
    const qsizetype intStart = i;
    i = SkipDigits(token, i);
    // Digits are counted on both sides of the point. "." and "-." have none and are refused, while
    // "5." and ".5" pass.
    qsizetype mantissaDigits = i - intStart;
    if (i < token.size() && token[i] == u'.') {
        const qsizetype fracStart = ++i;
        i = SkipDigits(token, i);
        mantissaDigits += i - fracStart;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < token.size() && (token[i] == u'E' || token[i] == u'e')) {
        const qsizetype expStart = SkipSign(token, i + 1);
        i = SkipDigits(token, expStart);
        // An exponent needs at least one digit, so "1E" and "1e+" are refused.
        if (i == expStart)
            return std::nullopt;
    }
    // Any other trailing character, as in "1,5" or "1.5x", is refused.
    if (i != token.size())
        return std::nullopt;
    const QByteArray latin = token.toLatin1();
    char *end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    // By now the token holds only ASCII digits, signs, "." and "E" or "e". isfinite refuses a
    // value such as "1E999" that overflows to infinity.
    if (end != latin.constData() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

DosLineReader::DosLineReader(const QString &path) : fileName_(path)
{
    QString problem;
    if (!ReadBoundedFile(path, kDosFileLimit, bytes_, problem))
        throw DosFileError(path, 0, problem);
    FindEnds();
}

DosLineReader::DosLineReader(const QString &fileName, const QByteArray &bytes)
    : fileName_(fileName), bytes_(bytes)
{
    FindEnds();
}

// The reader walks the bytes once, line by line, and keeps no table of
// lines: a file of millions of empty lines costs no more than its bytes.
void DosLineReader::FindEnds()
{
    // Bytes after the first 0x1A are never read.
    const qsizetype eof = bytes_.indexOf('\x1a');
    end_ = eof >= 0 ? eof : bytes_.size();
    const char *b = bytes_.constData();
    usedEnd_ = end_;
    // usedEnd_ backs off trailing whitespace, so AtEnd is true when only blank lines remain, while
    // Next can still read those lines up to end_.
    while (usedEnd_ > 0 && IsBlankByte(b[usedEnd_ - 1]))
        --usedEnd_;
}

bool DosLineReader::AtEnd() const
{
    // The lines left hold blanks and line ends only.
    return next_ >= usedEnd_;
}

QByteArray DosLineReader::Next()
{
    if (next_ >= end_)
        throw DosFileError(
            fileName_, lineNo_ + 1,
            TextInLanguage("filen slutar före denna rad", "the file ends before this line"));
    // Keeps the line counter from overflowing.
    if (lineNo_ == std::numeric_limits<int>::max())
        throw DosFileError(fileName_, 0,
                           TextInLanguage("filen är för stor", "the file is too large"));
    const char *b = bytes_.constData();
    qsizetype stop = next_;
    while (stop < end_ && b[stop] != '\r' && b[stop] != '\n')
        ++stop;
    // fromRawData makes no copy: current_ points into bytes_ and stays valid only as long as
    // bytes_ is unchanged.
    current_ = QByteArray::fromRawData(b + next_, stop - next_);
    // CR LF counts as one line end, and a lone CR or LF counts as one too. So "A\r\rB" gives three
    // lines: A, an empty line and B.
    if (stop < end_ && b[stop] == '\r' && stop + 1 < end_ && b[stop + 1] == '\n')
        ++stop;
    // A last line without an end leaves stop at end_, so next_ becomes end_ + 1 and the next read
    // throws.
    next_ = stop + 1;
    ++lineNo_;
    return current_;
}

QString DosLineReader::Line()
{
    Next();
    return Current();
}

QString DosLineReader::Text(int maxLength)
{
    return Line().left(maxLength);
}

QString DosLineReader::Current() const
{
    // A NUL or other control character is no text of a DOS plan (a damaged
    // file): the line is refused rather than read in part.
    QString text = FromOem850(current_);
    if (const QString problem = ControlCharacterProblem(text); !problem.isEmpty())
        Fail(problem);
    return text;
}

qint64 DosLineReader::ToWhole(QStringView text) const
{
    if (const auto value = ParseDosWhole(text))
        return *value;
    Fail(TextInLanguage("\"%1\" är inget heltal", "\"%1\" is not a whole number")
             .arg(TextExcerpt(text.toString())));
}

double DosLineReader::ToReal(QStringView text) const
{
    if (const auto value = ParseDosReal(text))
        return *value;
    Fail(TextInLanguage("\"%1\" är inget tal", "\"%1\" is not a number")
             .arg(TextExcerpt(text.toString())));
}

qint64 DosLineReader::Whole()
{
    Next();
    return ToWhole(Current());
}

qint64 DosLineReader::Whole(qint64 min, qint64 max)
{
    const qint64 value = Whole();
    // The check comes after parsing, so the message can quote the value together with both bounds.
    if (value < min || value > max)
        Fail(TextInLanguage("%1 ligger utanför %2..%3", "%1 is outside %2..%3")
                 .arg(QString::number(value), QString::number(min), QString::number(max)));
    return value;
}

double DosLineReader::Real()
{
    Next();
    return ToReal(Current());
}

bool DosLineReader::Flag()
{
    // The match is exact and case-sensitive, so "True" reads as false; Boolean accepts any case.
    return Line().trimmed() == QStringLiteral("true");
}

bool DosLineReader::Boolean()
{
    const QString text = Line().trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    // "1" is true, "0" is false and "-3" is true.
    if (const auto value = ParseDosWhole(text))
        return *value != 0;
    Fail(TextInLanguage("\"%1\" är varken true eller false", "\"%1\" is neither true nor false")
             .arg(TextExcerpt(text)));
}

void DosLineReader::Skip(int count)
{
    for (int i = 0; i < count; ++i)
        Next();
}

bool DosLineReader::StartRecord(int recordLines, SlotMark mark)
{
    const QString first = Line();
    bool empty = false;
    switch (mark) {
    case SlotMark::EmptyLine:
        empty = first.trimmed().isEmpty();
        break;
    case SlotMark::NotPositive:
        // A first line that is not a whole number throws here instead of counting as empty.
        empty = ToWhole(first) <= 0;
        break;
    case SlotMark::AtOrBelowZero:
        // This is a plain text comparison. "0", an empty line, "-5" and " 7" (a blank sorts below
        // '0') all mark empty slots, while "00" sorts above "0" and counts as used.
        empty = first <= QStringLiteral("0");
        break;
    }
    if (empty)
        Skip(recordLines - 1);
    return !empty;
}

void DosLineReader::Fail(const QString &problem) const
{
    // lineNo_ is the line last read, or 0 before any read.
    throw DosFileError(fileName_, lineNo_, problem);
}

void DosLineReader::FailAt(int line, const QString &problem) const
{
    throw DosFileError(fileName_, line, problem);
}

QString DosLineReader::NoteAt(int line, const QString &problem) const
{
    return ErrorText(fileName_, line, problem);
}

} // namespace brumeo
