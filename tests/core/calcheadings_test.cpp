#include "core/planfile/calcheadings.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/text/codepage.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

class KalkRubTest : public ::testing::Test {
protected:
    void SetUp() override { Gnd = GndType{}; }
    void TearDown() override
    {
        Gnd = savedGnd_;
        GlobSettings = savedSettings_;
    }
    void Write(const QString &name, const QByteArray &content)
    {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    test::TempDir dir;
    test::ScriptedMessages messages;

private:
    GndType savedGnd_ = Gnd;
    GlobSettingsType savedSettings_ = GlobSettings;
};

TEST_F(KalkRubTest, InstalledHeadingsInBothLanguages)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        GlobSettings.EngelskText = english;
        ReadKalkRub(test::sourceDataDir());
        EXPECT_EQ(Gnd.KalkRubRad[1].str(),
                  english ? QStringLiteral("Revenue") : QStringLiteral("Intäkter"));
        EXPECT_EQ(Gnd.KalkRubKonto[1].str(), QStringLiteral("3010"));
        EXPECT_TRUE(Gnd.KalkRubAlltid[1]);
        EXPECT_FALSE(Gnd.KalkRubOmFinns[1]);
        for (int i = 1; i <= 31; ++i)
            EXPECT_FALSE(Gnd.KalkRubRad[i].empty()) << "heading " << i;
    }
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(KalkRubTest, FieldsFlagsAndShortLines)
{
    Write(QStringLiteral("Kalkrub.csv"),
          ToCp1252(QStringLiteral("1;Gödsel;Gödselmedel;4010;Del ett;Del två;J ;J;  J  \r\n"
                                  "2;En rubrik som är längre än tjugoåtta tecken;N;12345678901;"
                                  "abcdefghijkl;x;N;N;N\r\n"
                                  "3;Bara rad\r\n")));
    Gnd.KalkRubRad[4] = QStringLiteral("gammal");
    Gnd.KalkRubRad[32] = QStringLiteral("orörd");
    ReadKalkRub(dir.path());
    EXPECT_EQ(Gnd.KalkRubRad[1].str(), QStringLiteral("Gödsel"));
    EXPECT_EQ(Gnd.KalkRubNamn[1].str(), QStringLiteral("Gödselmedel"));
    EXPECT_EQ(Gnd.KalkRubDel2[1].str(), QStringLiteral("Del två"));
    EXPECT_FALSE(Gnd.KalkRubAlltid[1]); // "J " with a blank is not "J"
    EXPECT_TRUE(Gnd.KalkRubOmFinns[1]);
    EXPECT_TRUE(Gnd.KalkRubISumma[1]); // the last field is trimmed
    EXPECT_EQ(Gnd.KalkRubRad[2].str(), QStringLiteral("En rubrik som är längre än t"));
    EXPECT_EQ(Gnd.KalkRubKonto[2].str(), QStringLiteral("12345678"));
    EXPECT_EQ(Gnd.KalkRubDel1[2].str(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(Gnd.KalkRubRad[3].str(), QStringLiteral("Bara rad"));
    EXPECT_TRUE(Gnd.KalkRubNamn[3].empty());
    EXPECT_TRUE(Gnd.KalkRubRad[4].empty()); // past the end of the file: empty
    EXPECT_EQ(Gnd.KalkRubRad[32].str(), QStringLiteral("orörd"));
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(KalkRubTest, MissingFileLeavesTheHeadingsAndSaysSo)
{
    Gnd.KalkRubRad[1] = QStringLiteral("kvar");
    GlobSettings.EngelskText = true;
    Write(QStringLiteral("Kalkrub.csv"), "1;svensk;;;;;J;J;J\r\n"); // only the Swedish file
    ReadKalkRub(dir.path());
    EXPECT_EQ(Gnd.KalkRubRad[1].str(), QStringLiteral("kvar"));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Planeringsprogrammet är felaktigt installerat!!"));
}

} // namespace
} // namespace brumeo
