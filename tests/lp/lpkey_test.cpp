// The key of an LP model as a file: what the export writes comes back whole
// (a plan path or an identifier with a tab, a line end or letters beyond
// ASCII included), and a file that is not a whole key is refused at its
// line.
#include "lp/model/lpkey.h"

#include <gtest/gtest.h>

#include <string>

namespace brumeo {
namespace {

const QByteArray kModel(64, 'a');

std::string Key(const std::string &Batches, const std::string &Count = "2",
                const std::string &LastRow = "9")
{
    return "Brumeo LP key 1\nPLAN\t/p.mdb\nMODEL\t" + kModel.toStdString() + "\nLASTROW\t" + LastRow
           + "\nBATCHES\t" + Count + "\n" + Batches;
}

TEST(LpKeyFile, WhatIsWrittenIsReadBack)
{
    LpKey key;
    // The plan path holds a tab, a line end and a letter beyond ASCII, all of which must survive
    // the field and line layout of the file.
    key.Plan = QString::fromUtf8("/home/odlare/Växthus\t2026\n27.mdb");
    key.Model = kModel;
    key.LastRecnum = 345;
    // The fields are Variable, Recnum, HGrupp, IDK and ID, in the order the loop below compares
    // them. The second batch puts a trailing tab, a percent sign, a letter beyond ASCII and CR LF
    // into its text fields.
    key.Batches = {
        {"OMG12", 7, QStringLiteral("1"), QStringLiteral("ROS"), QString::fromUtf8("26335·27012")},
        {"OMGR345", 345, QStringLiteral("2 \t"), QString::fromUtf8("ÄRT%20"),
         QStringLiteral("x\r\ny")}};
    // The key is read back from its text form, so nothing but the written text carries the values
    // across.
    const LpKey read = ParseLpKey(LpKeyText(key).toStdString());
    EXPECT_EQ(read.Plan, key.Plan);
    EXPECT_EQ(read.Model, key.Model);
    EXPECT_EQ(read.LastRecnum, 345);
    ASSERT_EQ(read.Batches.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.Batches[i].Variable, key.Batches[i].Variable);
        EXPECT_EQ(read.Batches[i].Recnum, key.Batches[i].Recnum);
        EXPECT_EQ(read.Batches[i].HGrupp, key.Batches[i].HGrupp);
        EXPECT_EQ(read.Batches[i].IDK, key.Batches[i].IDK);
        EXPECT_EQ(read.Batches[i].ID, key.Batches[i].ID);
    }
}

TEST(LpKeyFile, AFileThatIsNoWholeKeyIsRefusedAtItsLine)
{
    const struct {
        const char *name;
        std::string text;
        int line;
    } cases[] = {
        {"an empty file", "", 1},
        {"another file", "MAX\r\n", 1},
        {"cut in its head", Key("").substr(0, 40), 3},
        {"cut in its batches", Key("OMG1\t3\t1\tROS\ta\n"), 6},
        {"more batches than it gives",
         Key("OMG1\t3\t1\tROS\ta\nOMG2\t4\t1\tROS\tb\nOMG3\t5\t1\tROS\tc\n"), 8},
        {"a variable twice", Key("OMG1\t3\t1\tROS\ta\nOMG1\t4\t1\tROS\tb\n"), 7},
        {"two variables of one row", Key("OMG1\t3\t1\tROS\ta\nOMG2\t3\t1\tROS\tb\n"), 7},
        {"a row made after the model", Key("OMG1\t3\t1\tROS\ta\nOMG2\t10\t1\tROS\tb\n"), 7},
        {"a variable that is no batch's", Key("OMG1\t3\t1\tROS\ta\nPa1\t4\t1\tROS\tb\n"), 7},
        {"a batch line of four fields", Key("OMG1\t3\t1\tROS\ta\nOMG2\t4\t1\tROS\n"), 7},
        {"no number of batches", Key("", "två"), 5},
    };
    // Each case must throw; a parse that returns is itself a failure, and a wrong line number is
    // reported together with the parser's reason.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseLpKey(c.text);
            ADD_FAILURE() << "read";
        } catch (const LpKeyError &e) {
            EXPECT_EQ(e.Line(), c.line) << e.Reason().toStdString();
        }
    }
}

} // namespace
} // namespace brumeo
