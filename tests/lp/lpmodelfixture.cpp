/*
 * Builds small LP models and batches by hand, runs the script writers on them in memory, and
 * compares the output with reference files. TinyLpModel and TinyLpBatch give the inputs that a
 * test then adjusts. WriteScripts writes the linear script into a buffer. The quadratic script is
 * written from that same linear buffer, and only when the model asks for it and has batches.
 * ExpectGolden either checks a text against its file under tests/lp/data/golden, or rewrites that
 * file when BRUMEO_UPDATE_GOLDEN is set. ScriptLines splits a script on CR LF so that tests can
 * look at single lines.
 */
#include "tests/lp/lpmodelfixture.h"

#include "lp/model/qpscript.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace brumeo::test {

LpModel TinyLpModel(int N)
{
    LpModel m;
    m.N = N;
    m.Base = 100;
    // This gives 2N+2 period texts, so the default N = 6 gives 14 texts: i = 0 becomes "2011-010"
    // and i = 13 becomes "2011-023".
    for (int i = 0; i <= 2 * N + 1; ++i)
        m.PeriodTexts.push_back(QStringLiteral("2011-%1").arg(10 + i, 3, 10, QLatin1Char('0')));
    // There is one labour limit for each model period: N entries of 40 hours.
    m.LabourAvailable.assign(static_cast<std::size_t>(N), 40.0);
    // T[0] and T[1] both get 1000 m². The other T entries keep whatever LpModel starts them with.
    m.T[0] = 1000;
    m.T[1] = 1000;
    m.Options.Linear = true;
    m.Options.PlanLength = N;
    return m;
}

LpBatch TinyLpBatch(int Rnum, double Tb, int First, int Last, double Area, double Hours)
{
    LpBatch b;
    b.Rnum = Rnum;
    b.Recnum = Rnum;
    b.TB = Tb;
    b.Antal = 1;
    b.IDP = QStringLiteral("P1");
    b.RowsFirst = First;
    b.RowsLast = Last;
    b.StartIndex = First;
    // Last and First are both included, so First 101 and Last 102 give a span of 2 values for each
    // series.
    const auto span = static_cast<std::size_t>(Last - First + 1);
    // Area and Labour each pair a start index with one value per row from First to Last.
    b.Area = {First, std::vector<double>(span, Area)};
    b.Labour = {First, std::vector<double>(span, Hours)};
    // Bit 1 of each row's mask marks area type 1.
    b.AreaTypes.assign(span, 1u << 1);
    return b;
}

WrittenScripts WriteScripts(const LpModel &Model, bool WriteMinimums)
{
    WrittenScripts w;
    QBuffer linear;
    linear.open(QIODevice::ReadWrite);
    // The batch count passed is the number of batches in the model, and the progress object does
    // nothing.
    w.Result = WriteLpScript(Model, linear, WriteMinimums, static_cast<int>(Model.Batches.size()),
                             LpProgress());
    w.Linear = linear.data().toStdString();
    // WriteQpScript reads the linear buffer back, which is why that buffer was opened for reading
    // as well as writing.
    if (Model.Options.Kvadratisk && w.Result.HasBatches) {
        QBuffer quadratic;
        quadratic.open(QIODevice::WriteOnly);
        WriteQpScript(w.Result, linear, quadratic, LpProgress());
        w.Quadratic = quadratic.data().toStdString();
    }
    return w;
}

void ExpectGolden(const std::string &Name, const std::string &Text)
{
    const QString path =
        QStringLiteral(BRUMEO_SOURCE_DIR "/tests/lp/data/golden/") + QString::fromStdString(Name);
    // In update mode the text is written as it stands and nothing is compared, so the test passes
    // whatever the text holds.
    if (qEnvironmentVariableIsSet("BRUMEO_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Text.data(), static_cast<qint64>(Text.size()));
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no reference file " << path.toStdString();
    const std::string expected = in.readAll().toStdString();
    EXPECT_EQ(Text, expected) << "differs from " << path.toStdString();
}

// A line without a closing CR LF at the end is still kept, but a trailing CR LF adds no empty
// line. So "a\r\n\r\nb" gives "a", "", "b", and an empty text gives no lines. A lone LF stays
// inside its line.
std::vector<std::string> ScriptLines(const std::string &Text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < Text.size()) {
        const auto end = Text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(Text.substr(from));
            break;
        }
        lines.push_back(Text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

} // namespace brumeo::test
