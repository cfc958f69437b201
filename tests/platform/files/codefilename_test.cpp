// A file named after a code stays a file in its folder whatever the code
// holds.
#include "platform/files/codefilename.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The code is trimmed. Separators, the drive colon, wildcard and quote characters, and control
// characters each become an underscore. A leading dot gets an underscore before it, and so does an
// empty code, so the result is never hidden, never ".." and never empty.
TEST(FileNameOfCodeTest, TheNameStaysAFileInItsFolder)
{
    const struct Case {
        const char *code;
        const char *name;
    } cases[] = {
        {" TOMAT-1S ", "TOMAT-1S.bel"},
        {"GRÖN", "GRÖN.bel"},
        {"A/B", "A_B.bel"},
        {"../x", "_.._x.bel"},
        {"..", "_...bel"},
        {"", "_.bel"},
        {"c:\\d", "c__d.bel"},
        {"a*b?\"<>|", "a_b_____.bel"},
        {"a\tb\x7f", "a_b_.bel"},
        {".dold", "_.dold.bel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString name = FileNameOfCode(QString::fromUtf8(c.code), QStringLiteral(".bel"));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        // Once the path is cleaned, the file must still sit directly in /prog.
        EXPECT_EQ(QFileInfo(QDir::cleanPath(QStringLiteral("/prog/") + name)).absolutePath(),
                  QStringLiteral("/prog"));
    }
}

} // namespace
} // namespace brumeo
