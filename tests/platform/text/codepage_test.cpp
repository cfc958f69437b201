#include "platform/text/codepage.h"

#include <QSet>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

QByteArray AllBytes()
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    const QByteArray all = AllBytes();
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(ToOem850(FromOem850(all)), all);
}

TEST(CodePage, EveryByteIsItsOwnCharacter)
{
    // No two bytes may share a character, or the round trip above would only
    // hold by luck of the reverse table's order.
    for (auto decode : {&FromCp1252, &FromOem850}) {
        const QString text = decode(AllBytes());
        ASSERT_EQ(text.size(), 256);
        QSet<char16_t> seen;
        for (QChar ch : text)
            seen.insert(ch.unicode());
        EXPECT_EQ(seen.size(), 256);
    }
}

struct CharCase {
    unsigned char byte;
    char16_t ch;
};

TEST(CodePage, Windows1252Characters)
{
    const CharCase cases[] = {
        {'A', u'A'},    {0x80, u'€'},   {0x8A, u'Š'},   {0x96, u'–'},   {0x99, u'™'},
        {0xA0, 0x00A0}, {0xB0, u'°'},   {0xC5, u'Å'},   {0xC4, u'Ä'},   {0xD6, u'Ö'},
        {0xE5, u'å'},   {0xE4, u'ä'},   {0xF6, u'ö'},   {0xB7, u'·'},   {0x81, 0x0081},
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Cp1252ToChar(c.byte).unicode(), c.ch);
        EXPECT_EQ(static_cast<unsigned char>(CharToCp1252(QChar(c.ch))), c.byte);
    }
}

TEST(CodePage, Oem850Characters)
{
    const CharCase cases[] = {
        {0x86, u'å'}, {0x84, u'ä'},   {0x94, u'ö'}, {0x8F, u'Å'}, {0x8E, u'Ä'},
        {0x99, u'Ö'}, {0x82, u'é'},   {0xC4, u'─'}, {0xB3, u'│'}, {0xDB, u'█'},
        {0xD5, u'ı'}, {0xFF, 0x00A0}, {0x9C, u'£'}, {0xF8, u'°'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.byte);
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(FromOem850(byte), QString(QChar(c.ch)));
        EXPECT_EQ(ToOem850(QString(QChar(c.ch))), byte);
    }
}

TEST(CodePage, SwedishTextBetweenThePages)
{
    const QString text = QStringLiteral("Växthus Åby, Öland");
    EXPECT_EQ(ToCp1252(text), QByteArray("V\xE4xthus \xC5"
                                         "by, \xD6land"));
    EXPECT_EQ(ToOem850(text), QByteArray("V\x84xthus \x8F"
                                         "by, \x99land"));
    EXPECT_EQ(FromOem850(ToOem850(text)), text);
    EXPECT_EQ(FromCp1252(ToCp1252(text)), text);
}

TEST(CodePage, CharactersWithoutACodeBecomeQuestionMarks)
{
    // "€" has no OEM 850 code, the box-drawing line none in Windows-1252, and
    // a character beyond the BMP (two QChars) is one unknown character.
    EXPECT_EQ(ToOem850(QStringLiteral("5 €")), QByteArray("5 ?"));
    EXPECT_EQ(ToCp1252(QStringLiteral("a─b")), QByteArray("a?b"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("x\xF0\x9F\x8C\xB1y")), QByteArray("x?y"));
    EXPECT_EQ(ToCp1252(QString(QChar(0xD800))), QByteArray("?"));
    EXPECT_EQ(ToCp1252(QString()), QByteArray());
}

TEST(CodePage, ControlCodesAndNulPassThrough)
{
    const QByteArray bytes("a\0b\r\n\x1A", 6);
    EXPECT_EQ(FromCp1252(bytes).size(), 6);
    EXPECT_EQ(ToCp1252(FromCp1252(bytes)), bytes);
    EXPECT_EQ(ToOem850(FromOem850(bytes)), bytes);
}

} // namespace
} // namespace brumeo
