/*
 * Checks whether a text may stand in a text column, and words why it may not. TextColumnRuleOf
 * derives a rule from the column's name and width. StoredTextFault, in a UTF-8 variant and a
 * UTF-16 variant, first scans for a control character as IsControl judges it under the rule's
 * flags, then counts characters against Width, then checks the period form through OfForm and
 * Digits. TextFaultWords turns a fault into words, which StoredTextProblem and
 * StoredTextValueProblem build into sentences. PeriodTextOnceRead reads a period text the older
 * way, and no state is kept between calls.
 */
#include "platform/db/storedtext.h"

#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/textexcerpt.h"

namespace brumeo {

namespace {

// The two flags add up. Under Lines a tab, a line feed and a carriage return pass. Under
// StoredBefore a tab and every code from 128 up pass, so only the other codes below 32 and 127
// still count as control.
bool IsControl(char32_t C, TextColumnRule Rule)
{
    if (Rule.Lines && (C == u'\t' || C == u'\n' || C == u'\r'))
        return false;
    if (Rule.StoredBefore && (C == u'\t' || C >= 0x80))
        return false;
    return IsControlCharacter(C);
}

// Count digits of Text from From as a number; false when one is no digit.
template <class Char> bool Digits(const Char *Text, int From, int Count, int &Value)
{
    Value = 0;
    for (int i = From; i < From + Count; ++i) {
        // Units are compared as they stand, so the same test serves UTF-8 bytes and UTF-16 units:
        // a unit beyond ASCII is never between '0' and '9'.
        if (Text[i] < '0' || Text[i] > '9')
            return false;
        Value = Value * 10 + static_cast<int>(Text[i] - '0');
    }
    return true;
}

// Whether the Length units of Text are blank or a period of Form. A
// character beyond ASCII takes more than one unit in UTF-8, but no unit of
// it is a digit, a dash or a blank, so both encodings judge alike.
template <class Char> bool OfForm(const Char *Text, std::size_t Length, TextForm Form)
{
    // An empty text (Length 0) counts as blank too, so it passes every form.
    bool blank = true;
    for (std::size_t i = 0; i < Length && blank; ++i)
        blank = Text[i] == ' ';
    if (blank || Form == TextForm::Plain)
        return true;
    int year = 0;
    int number = 0;
    switch (Form) {
    case TextForm::Plain:
        return true;
    case TextForm::Period:
        // Example: "2011-010" has Length 8, year 2011, a dash at index 4 and number 10, so it
        // passes. "2011-000" fails on number >= 1, and "0000-010" fails on year > 0.
        return Length == 8 && Digits(Text, 0, 4, year) && Text[4] == '-'
               && Digits(Text, 5, 3, number) && year > 0 && number >= 1 && number <= 366;
    case TextForm::Week:
        return Length == 7 && Digits(Text, 0, 4, year) && Text[4] == '-'
               && Digits(Text, 5, 2, number) && year > 0 && number >= 1 && number <= 53;
    case TextForm::Short:
        // Unlike the other forms, this one takes "00" as a year and looks for no dash: "00123"
        // passes, while "01367" fails on its period number.
        return Length == 5 && Digits(Text, 0, 2, year) && Digits(Text, 2, 3, number) && number >= 1
               && number <= 366;
    }
    return true;
}

TextFault Fault(TextFault::Kind Kind, int Code = 0)
{
    TextFault fault;
    fault.kind = Kind;
    fault.Code = Code;
    return fault;
}

} // namespace

TextColumnRule TextColumnRuleOf(QStringView Column, int Width)
{
    TextColumnRule rule;
    rule.Width = Width;
    // The start of the name is matched without case, so "tmsStart" and "UTMSEnd" take a form too.
    // A TmS column of another width, say 10, stays Plain and is held only to the width and control
    // rules.
    if (Column.startsWith(u"TmS", Qt::CaseInsensitive)
        || Column.startsWith(u"UTmS", Qt::CaseInsensitive))
        rule.Form = Width == 8   ? TextForm::Period
                    : Width == 7 ? TextForm::Week
                    : Width == 5 ? TextForm::Short
                                 : TextForm::Plain;
    return rule;
}

bool IsEmptyPeriodEntry(QStringView Text, TextColumnRule Rule)
{
    // Only a trimmed "-" counts: "    -   " and "-" are empty entries, but "--" and "2011-" are
    // not. A Plain column never has one.
    return Rule.Form != TextForm::Plain && Text.trimmed() == u"-";
}

TextFault StoredTextFault(const unsigned char *Utf8, std::size_t Bytes, TextColumnRule Rule)
{
    int characters = 0;
    for (std::size_t i = 0; i < Bytes; ++i) {
        const unsigned char c = Utf8[i];
        // The codes 128..159 are the two bytes 0xC2 0x80..0x9F.
        const char32_t code =
            c == 0xC2 && i + 1 < Bytes && Utf8[i + 1] >= 0x80 && Utf8[i + 1] <= 0x9F ? Utf8[i + 1]
            : c < 0x80                                                               ? c
                                                                                     : 0xA0;
        // Each byte is judged as one code. An ASCII byte is its own code, and the lead byte 0xC2
        // of a code 128..159 takes that code. Every other byte beyond ASCII is taken as 0xA0,
        // which no rule counts as control. So "é" (C3 A9) passes, while C2 85 faults with Code 133
        // unless the rule is StoredBefore.
        if (IsControl(code, Rule))
            return Fault(TextFault::ControlCharacter, static_cast<int>(code));
        // Example: "aé" is 3 bytes and counts as 2 characters.
        characters += (c & 0xC0) != 0x80; // the first byte of each character
    }
    // The scan reaches the end before the width is judged, so a control character anywhere in the
    // text is reported ahead of TooWide. Width 0 skips the count.
    if (Rule.Width > 0 && characters > Rule.Width)
        return Fault(TextFault::TooWide);
    // The form is judged on the untrimmed text, and only an all-blank text is exempt. So "2011-
    // 10", with a blank inside, fails.
    return OfForm(Utf8, Bytes, Rule.Form) ? TextFault() : Fault(TextFault::NotOfItsForm);
}

TextFault StoredTextFault(QStringView Text, TextColumnRule Rule)
{
    int characters = 0;
    for (const QChar c : Text) {
        // Each UTF-16 unit is judged alone. A surrogate half (0xD800..0xDFFF) is never a control,
        // so characters beyond the BMP pass.
        if (IsControl(c.unicode(), Rule))
            return Fault(TextFault::ControlCharacter, c.unicode());
        characters += !c.isLowSurrogate(); // a pair is one character
    }
    if (Rule.Width > 0 && characters > Rule.Width)
        return Fault(TextFault::TooWide);
    return OfForm(Text.utf16(), static_cast<std::size_t>(Text.size()), Rule.Form)
               ? TextFault()
               : Fault(TextFault::NotOfItsForm);
}

QString PeriodTextOnceRead(QStringView Text)
{
    // A text already of the form, or blank, yields empty here. A text with any fault goes on to be
    // read, including one with a control character or with more than 8 characters.
    if (!StoredTextFault(Text, TextColumnRule{8, TextForm::Period}))
        return {};
    const QStringView text = Text.trimmed();
    // The blanks around the text are dropped first. So " 2011-010", refused above as 9 characters,
    // is read here, while "2011-10" (7 characters) yields empty.
    if (text.size() != 8)
        return {};
    int year = 0;
    int number = 0;
    if (!TryStrToInt(text.left(4).toString(), year) || !TryStrToInt(text.mid(5, 3).toString(), number)
        || year < 1 || year > 9999 || number < 1 || number > 366)
        return {};
    // Example: "2011x010" is read as year 2011 and number 10. The year is padded to 4 digits and
    // the number to 3, giving "2011-010", which OfForm accepts.
    return QStringLiteral("%1-%2")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(number, 3, 10, QLatin1Char('0'));
}

QString TextFaultWords(TextFault Fault, TextColumnRule Rule)
{
    switch (Fault.kind) {
    case TextFault::None:
        break;
    // Code is the first control character's code. Any code other than a line break or a tab is
    // shown by its number, e.g. "code 0" for a NUL.
    case TextFault::ControlCharacter: {
        // A line break is what a pasted cell or mail line brings.
        const QString which =
            Fault.Code == '\n' || Fault.Code == '\r' ? TextInLanguage("radbrytning", "line break")
            : Fault.Code == '\t'                     ? TextInLanguage("tabb", "tab")
                                 : TextInLanguage("kod %1", "code %1").arg(Fault.Code);
        return TextInLanguage("har ett styrtecken (%1)", "holds a control character (%1)")
            .arg(which);
    }
    case TextFault::TooWide:
        return TextInLanguage("är längre än de %1 tecken som kolumnen rymmer",
                              "is longer than the %1 characters the column holds")
            .arg(Rule.Width);
    case TextFault::NotOfItsForm: {
        // Plain is never reported here, because OfForm passes every Plain text. Period's wording
        // covers every form that is not Week or Short.
        const QString form = Rule.Form == TextForm::Week ? TextInLanguage("ÅÅÅÅ-VV", "YYYY-WW")
                             : Rule.Form == TextForm::Short
                                 ? TextInLanguage("ÅÅPPP", "YYPPP")
                                 : TextInLanguage("ÅÅÅÅ-PPP", "YYYY-PPP");
        return TextInLanguage("är ingen period av formen %1", "is no period of the form %1")
            .arg(form);
    }
    }
    return {};
}

QString StoredTextProblem(QStringView Text, TextColumnRule Rule, const QString &Caption)
{
    const TextFault fault = StoredTextFault(Text, Rule);
    if (!fault)
        return {};
    // Only TooWide is worded as a sentence of its own with Caption inside it. Every other fault is
    // Caption, a blank, then TextFaultWords.
    if (fault.kind == TextFault::TooWide)
        return TextInLanguage("%1 får vara högst %2 tecken lång",
                              "%1 can be at most %2 characters long")
            .arg(Caption, QString::number(Rule.Width));
    return Caption + QLatin1Char(' ') + TextFaultWords(fault, Rule);
}

QString StoredTextValueProblem(QStringView Text, TextColumnRule Rule, const QString &Column)
{
    const TextFault fault = StoredTextFault(Text, Rule);
    if (!fault)
        return {};
    const QString text = Text.toString();
    // TooWide is left to TextTooWide, which gets the whole text, the width and Column.
    if (fault.kind == TextFault::TooWide)
        return TextTooWide(text, Rule.Width, Column);
    // The start shown as the check on opening shows it: a control
    // character as "?".
    QString shown = TextExcerpt(text);
    // Only the excerpt is cleaned, after it is cut. A control character beyond the excerpt never
    // shows, yet the fault words still name the first one.
    for (QChar &c : shown)
        if (IsControlCharacter(c.unicode()))
            c = QLatin1Char('?');
    return TextInLanguage("\"%1\" i kolumnen %2 %3", "\"%1\" in the column %2 %3")
        .arg(shown, Column, TextFaultWords(fault, Rule));
}

} // namespace brumeo
