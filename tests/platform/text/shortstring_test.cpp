#include "platform/text/shortstring.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brumeo {
namespace {

// Raw bytes of a short string, length byte first.
template <int N> QByteArray Raw(const ShortString<N> &s)
{
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
}

TEST(ShortString, AssignWritesLengthAndCharacters)
{
    ShortString<8> s{};
    s = QStringLiteral("Lund");
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.str(), QStringLiteral("Lund"));
    EXPECT_EQ(Raw(s), QByteArray("\x04Lund\0\0\0\0", 9));
}

TEST(ShortString, SwedishLettersAreStoredInWindows1252)
{
    ShortString<6> s{};
    s = QStringLiteral("år");
    EXPECT_EQ(Raw(s).left(3), QByteArray("\x02\xE5r"));
    EXPECT_EQ(s.str(), QStringLiteral("år"));
}

TEST(ShortString, AssignCutsAtCapacity)
{
    ShortString<4> s{};
    s = QStringLiteral("Växthus");
    EXPECT_EQ(s.str(), QStringLiteral("Växt"));
    EXPECT_EQ(s.length(), 4);

    ShortString<3> t{};
    t = QString::fromUtf8("\xF0\x9F\x8C\xB1"
                          "abc"); // one character beyond the BMP
    EXPECT_EQ(t.str(), QStringLiteral("?ab"));
}

TEST(ShortString, ShorterAssignKeepsTheUnusedBytes)
{
    ShortString<8> s;
    std::memset(&s, 0x55, sizeof s);
    s = QStringLiteral("abcdef");
    s = QStringLiteral("xy");
    EXPECT_EQ(Raw(s), QByteArray("\x02xycdef\x55\x55", 9));
    EXPECT_EQ(s.str(), QStringLiteral("xy"));
    s = QString();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(Raw(s), QByteArray("\x00xycdef\x55\x55", 9));
}

TEST(ShortString, DamagedLengthByteReadsNoFurtherThanCapacity)
{
    struct {
        ShortString<3> s;
        char after[4];
    } record;
    std::memcpy(&record,
                "\xFF"
                "abcXYZ!",
                8);
    EXPECT_EQ(record.s.str(), QStringLiteral("abc"));
    EXPECT_EQ(record.s.length(), 3);
}

TEST(ShortString, EqualityIgnoresTheUnusedTail)
{
    ShortString<6> a, b;
    std::memset(&a, 'a', sizeof a);
    std::memset(&b, 'b', sizeof b);
    a = QStringLiteral("3.20");
    b = QStringLiteral("3.20");
    EXPECT_TRUE(a == b);
    b = QStringLiteral("3.2");
    EXPECT_FALSE(a == b);
}

} // namespace
} // namespace brumeo
