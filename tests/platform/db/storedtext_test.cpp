#include "platform/db/storedtext.h"

#include <gtest/gtest.h>

#include <string_view>

namespace brumeo {
namespace {

// The rule judges a text alike whether it has it as the database's UTF-8
// bytes (the check on opening) or as a QString (fields, writers): widths in
// characters, whatever their bytes; no control character (a tab, the codes
// 128..159 included) in a name, a memo's tabs and line breaks are its own,
// and a text stored before keeps its tab and codes 128..159; a period
// column takes blanks or its own form.
TEST(StoredTextTest, BothEncodingsJudgeAlike)
{
    using namespace std::string_view_literals;
    const TextColumnRule name = TextColumnRuleOf(u"Namn", 3);
    TextColumnRule stored = name;
    stored.StoredBefore = true;
    const struct Case {
        std::string_view text;
        TextColumnRule rule;
        TextFault::Kind fault;
        int code;
    } cases[] = {
        {"ÅÄÖ"sv, name, TextFault::None, 0},
        {"ÅÄÖÅ"sv, name, TextFault::TooWide, 0},
        {"\xF0\x9F\x8C\xB9"
         "ab"sv,
         name, TextFault::None, 0}, // a rose, beyond 16 bits, and two
        {"a\tb"sv, name, TextFault::ControlCharacter, 9},
        {"a\xC2\x85"sv, name, TextFault::ControlCharacter, 0x85},
        {"a\xC2\xA0"sv, name, TextFault::None, 0}, // a no-break space
        {"a\tb\nc"sv, MemoColumnRule(), TextFault::None, 0},
        {"a\x01"sv, MemoColumnRule(), TextFault::ControlCharacter, 1},
        {"a\t\xC2\x85"sv, stored, TextFault::None, 0},
        {"a\nb"sv, stored, TextFault::ControlCharacter, 10},
        {"a\nb"sv, name, TextFault::ControlCharacter, 10},
        {"a\0b"sv, name, TextFault::ControlCharacter, 0},
        {"ab\x7F"sv, name, TextFault::ControlCharacter, 127},
        {"a\rÅÄÖÅ"sv, name, TextFault::ControlCharacter, 13}, // the character before the width
        {"2026-366"sv, TextColumnRuleOf(u"TmSStart", 8), TextFault::None, 0},
        {"        "sv, TextColumnRuleOf(u"UTmSTPkt", 8), TextFault::None, 0},
        {"2026-367"sv, TextColumnRuleOf(u"TmSStart", 8), TextFault::NotOfItsForm, 0},
        {"2026-53"sv, TextColumnRuleOf(u"TmSTPkt", 7), TextFault::None, 0},
        {"2026-54"sv, TextColumnRuleOf(u"TmSTPkt", 7), TextFault::NotOfItsForm, 0},
        {"26053"sv, TextColumnRuleOf(u"TmSSdel1", 5), TextFault::None, 0},
        {"0"sv, TextColumnRuleOf(u"TmSDel1", 8), TextFault::NotOfItsForm, 0},
        {"0"sv, TextColumnRuleOf(u"Status", 8), TextFault::None, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const QByteArray utf8(c.text.data(), static_cast<qsizetype>(c.text.size()));
        const TextFault bytes =
            StoredTextFault(reinterpret_cast<const unsigned char *>(utf8.constData()),
                            static_cast<std::size_t>(utf8.size()), c.rule);
        const TextFault text = StoredTextFault(QString::fromUtf8(utf8), c.rule);
        EXPECT_EQ(bytes.kind, c.fault);
        EXPECT_EQ(text.kind, c.fault);
        EXPECT_EQ(bytes.Code, c.code);
        EXPECT_EQ(text.Code, c.code);
    }
}

// A period text as earlier versions stored it is the period they read:
// blanks around the text, then characters 1-4 and 6-8 each read as a whole
// number (blanks before it, a sign, "$" or "0x" hexadecimal), the fifth
// character not looked at. What they read as no period of any plan (a part
// that is no number, a number outside a year, a negative period, a year
// 0) and what is of the form already give nothing.
TEST(StoredTextTest, PeriodTextsAsOnceRead)
{
    const struct Case {
        const char16_t *stored;
        const char16_t *read; // empty: nothing to mend
    } cases[] = {
        {u"2011- 10", u"2011-010"},  {u"2011-+10", u"2011-010"}, {u"2011-  1", u"2011-001"},
        {u" 2011- 10 ", u"2011-010"}, {u"2011x010", u"2011-010"}, {u"2011 010", u"2011-010"},
        {u"+201-010", u"0201-010"},  {u"$7DB-010", u"2011-010"}, {u"2011-$0A", u"2011-010"},
        {u"2011-0xA", u"2011-010"},  {u"2011-\t10", u"2011-010"}, {u"2011-\n10", u"2011-010"},
        {u" 11- 10", u""},            {u"2011-010", u""},         {u"        ", u""},
        {u"", u""},                   {u"2011--10", u""},         {u"2011- 1a", u""},
        {u"2011-10 ", u""},           {u"2011-000", u""},         {u"2011-367", u""},
        {u"0000-010", u""},           {u"-011-010", u""},         {u"2011-10", u""},
        {u"2011- 10 x", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.stored).toStdString());
        EXPECT_EQ(PeriodTextOnceRead(QString::fromUtf16(c.stored)), QString::fromUtf16(c.read));
    }
}

} // namespace
} // namespace brumeo
