// The rows of datasets a window shows go when the window has closed and
// nothing else reads them, at the next wait for the user; so does the
// window system's picture of the hidden window, made again when it shows.
#include "platform/db/datasetuse.h"
#include "platform/memory/whenwaiting.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "tests/platform/ui/dbfixture.h"
#include "tests/support/heapinuse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brumeo {
namespace {

// A window that shows the fixture's dataset while it is shown.
class RowsForm : public Form {
public:
    RowsForm(Dataset &Ds, DataSource &Src) : ds_(Ds)
    {
        Grid = new DbGrid(this);
        Grid->SetDataSource(&Src);
        (new QVBoxLayout(this))->addWidget(Grid);
    }
    DbGrid *Grid;

protected:
    void FormShow() override
    {
        if (!ds_.Active())
            ds_.Open();
        ShowsDatasets({&ds_});
    }

private:
    Dataset &ds_;
};

using ShownRows = test::DbFixture;

double HeldMB()
{
    return static_cast<double>(test::HeapBytesInUse()) / (1 << 20);
}

TEST_F(ShownRows, GoAtTheWaitAfterTheLastReaderLetsGo)
{
    const struct {
        const char *name;
        // What happens after the first window was shown and before it is
        // hidden; a step to undo after the wait.
        std::function<std::function<void()>(ShownRows &, RowsForm &other)> between;
        bool openAfterWait;
    } cases[] = {
        {"nothing else reads them", [](ShownRows &, RowsForm &) { return [] {}; }, false},
        {"another window shows them",
         [](ShownRows &, RowsForm &other) {
             other.show();
             return [&other] { other.hide(); };
         },
         true},
        {"a job reads them",
         [](ShownRows &f, RowsForm &) {
             auto job = std::make_shared<DatasetsInUse>(std::vector<Dataset *>{&f.ds});
             return [job]() mutable { job.reset(); };
         },
         true},
        {"a row is being edited",
         [](ShownRows &f, RowsForm &) {
             f.ds.Edit();
             return [&f] { f.ds.Cancel(); };
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RowsForm first(ds, src), other(ds, src);
        first.show();
        const std::function<void()> undo = c.between(*this, other);
        first.hide();
        EXPECT_TRUE(ds.Active()) << "closed before the wait";
        DoWaitingWork();
        EXPECT_EQ(ds.Active(), c.openAfterWait);
        undo();
        DoWaitingWork();
        EXPECT_FALSE(ds.Active()) << "kept once nothing reads them";
        ds.Open();
    }
}

TEST_F(ShownRows, TheirMemoryGoesBackAtThatSameWait)
{
    // A snapshot of some 12 MB: well beyond its first blocks, in chunks
    // that a closed snapshot leaves for the next read of a command.
    conn.executeScript("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n"
                       " WHERE x < 8000) INSERT INTO T (Namn, Antal, Anm)"
                       " SELECT 'N', x, hex(zeroblob(750)) FROM n;");
    ds.Close();
    DoWaitingWork();
    const double before = HeldMB();
    {
        RowsForm form(ds, src);
        form.show();
        ASSERT_GT(HeldMB() - before, 10) << "the snapshot is smaller than meant";
        form.hide();
        DoWaitingWork();
        EXPECT_FALSE(ds.Active());
        EXPECT_LT(HeldMB() - before, 1) << "the snapshot's memory kept after the wait";
    }
}

TEST_F(ShownRows, AWindowShownAgainBeforeTheWaitKeepsThem)
{
    RowsForm form(ds, src);
    form.show();
    ds.Last();
    form.hide();
    form.show();
    DoWaitingWork();
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.FieldByName("Namn").AsString(), "C");
}

TEST_F(ShownRows, AWindowGivenBackShowsItsRowsAgain)
{
    RowsForm form(ds, src);
    form.show();
    form.hide();
    DoWaitingWork();
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(form.testAttribute(Qt::WA_WState_Created)) << "the hidden window kept";
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Grid->model()->rowCount(), 3);
    EXPECT_EQ(form.Grid->model()->index(1, 1).data().toString(), "B");
}

} // namespace
} // namespace brumeo
