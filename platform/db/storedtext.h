#pragma once

// What a text column of the plan database can hold. One rule, asked where
// a text is typed or pasted (every Field of a text column), where code sets
// a field, by the writers that store texts without a window (files read
// in, rows written from installation files), and by the check of a plan's
// stored values when the plan is opened: what the check refuses is never
// stored.
//
// A text column ("CHAR (n)") holds at most its width in characters and no
// control character (IsControlCharacter: a tab, a line break, a NUL ...),
// the rule every text of the program is held to, the plan header's texts
// included (core/planfile/headerfieldrules.h). A tab is refused with the
// rest: a name, a code or a description is one line of words, shown in one
// grid cell, printed in one line, and codes are joined with a tab into the
// keys of the week production's lists. The columns named "TmS..." and
// "UTmS..." hold period texts: blank, or a period of the form the column's
// width gives: "YYYY-PPP" (8 characters, PPP 1..366), "YYYY-WW" (7, WW
// 1..53) or "YYPPP" (5, PPP 1..366). A memo ("TEXT") holds a text of any
// length and of any number of lines: line breaks and tabs, but no other
// control character (a pasted NUL).

#include <QString>
#include <QStringView>

#include <cstddef>

namespace brumeo {

enum class TextForm {
    Plain,
    Period, // "YYYY-PPP"
    Week,   // "YYYY-WW"
    Short,  // "YYPPP" (inside batch identifiers)
};

struct TextColumnRule {
    int Width = 0; // characters; 0: any length
    TextForm Form = TextForm::Plain;
    // A memo: a note of lines, taken as it is written or pasted, a table
    // from a spreadsheet with its columns too: line breaks and tabs are
    // part of the text. A note is shown and printed as a box of lines and
    // is never a key or a line of a file.
    bool Lines = false;
    // A text stored by earlier versions of the program, which took a tab
    // and the codes 128..159 in a text column: the check of a plan when it
    // is opened lets them stand, so that such a plan still opens; nothing
    // stores them again.
    bool StoredBefore = false;
};

// A control character: the codes below 32 (a tab, a line break, a NUL),
// 127 and 128..159.
constexpr bool IsControlCharacter(char32_t C)
{
    return C < 0x20 || (C >= 0x7f && C <= 0x9f);
}

// The rule of the text column Column of Width characters.
TextColumnRule TextColumnRuleOf(QStringView Column, int Width);
// The rule of a memo column.
constexpr TextColumnRule MemoColumnRule()
{
    return {0, TextForm::Plain, true};
}

// Whether Text, set into a period column, is its entry mask left empty
// ("    -   ": blanks and the dash alone), which stands for no period and
// is kept as an empty text.
bool IsEmptyPeriodEntry(QStringView Text, TextColumnRule Rule);

struct TextFault {
    enum Kind { None, ControlCharacter, TooWide, NotOfItsForm };
    Kind kind = None;
    int Code = 0; // of the first control character
    explicit operator bool() const { return kind != None; }
};

// What keeps a text (UTF-8 bytes, or a QString) from standing in a column
// of Rule as it stands, blanks included: the first control character (Code
// its code), else more characters than the column holds, else not the
// column's form.
TextFault StoredTextFault(const unsigned char *Utf8, std::size_t Bytes, TextColumnRule Rule);
TextFault StoredTextFault(QStringView Text, TextColumnRule Rule);

// The period text ("YYYY-PPP") that earlier versions of the program read
// from Text, a text of a "YYYY-PPP" column as such a version stored it
// (typed into the column's entry mask): Text without the blanks around it
// is 8 characters; characters 1-4 and 6-8 were each read as a whole number
// (blanks before it, a sign, digits or hexadecimal after "$" or "0x");
// character 5 was not looked at. "2011- 10", "2011-+10" and "2011x010"
// were read as 2011-010. Empty when Text is of the column's form already
// or was read as no period (a part that is no number, a year outside
// 1..9999 or a period number outside 1..366: "2011--10" was read as no
// period of any plan).
QString PeriodTextOnceRead(QStringView Text);

// The words saying why, to follow the value's subject in a sentence, in
// the program's language: "har ett styrtecken (radbrytning)", "har ett
// styrtecken (tabb)", "är längre
// än de 8 tecken som kolumnen rymmer", "är ingen period av formen
// ÅÅÅÅ-PPP". Empty for no fault.
QString TextFaultWords(TextFault Fault, TextColumnRule Rule);

// Why Text cannot stand in a column of Rule, naming the column by Caption
// ("Namn har ett styrtecken (radbrytning)", "Namn får vara högst 40 tecken
// lång"); empty when it can.
QString StoredTextProblem(QStringView Text, TextColumnRule Rule, const QString &Caption);

// The same for a text read from a file or written by code into the column
// named Column, quoting the text's start ("\"Ros röd\" i kolumnen Namn har
// ett styrtecken (radbrytning)", "\"...\" är längre än de 8 tecken som
// kolumnen Kod rymmer"); empty when it can stand there.
QString StoredTextValueProblem(QStringView Text, TextColumnRule Rule, const QString &Column);

} // namespace brumeo
