#include "core/rules/areaplanmark.h"

#include "core/planfile/planheader.h"
#include "platform/db/changewatch.h"
#include "platform/db/connection.h"

#include <memory>
#include <stdexcept>

namespace brumeo {

namespace {

int MarkKept = 0; // AreaPlanMarkKept guards alive

// What the area planning goes by: the batches with their time points and
// houses, and the houses' net areas. A house added or deleted changes no
// batch's place by itself (the house choices that named a deleted one are
// changed with it), a larger net area fits every batch that fitted.
std::vector<WatchedTable> AreaPlanData()
{
    // The texts as the program reads them, trimmed: a house choice is
    // stored with its last blank by some windows and without it by others
    // (the area planning), and a move point left empty as empty or none.
    const auto text = [](const char *Column) { return WatchedColumn::Text(Column); };
    return {
        {QStringLiteral("Omg"),
         {text("HGrupp"), text("IDK"), {"Antal"}, {"Utfall"}, text("TmSStart"), text("TmSSlut"),
          text("TmSUtv0"), text("TmSUtv9"), text("TmSDel1"), text("TmSDel2"), text("TmSDel3"),
          text("TmSDel4"), text("TmSDel5"), text("HVal")}},
        {QStringLiteral("OmgRad"), {{"OmgRnum"}, {"RadNr"}, {"RefRad"}, text("TmSTPkt")}},
        {QStringLiteral("Hus"),
         {{"YtaN", "IFNULL(new.YtaN, 0) < IFNULL(old.YtaN, 0)"}},
         false},
    };
}

// The mark as memory held it before a change cleared it, set again unless
// the change committed: the transaction's work at its commit is dropped
// unrun, and this with it, when the transaction rolls back (also when the
// header could not be written beside), or the savepoint the change was
// made in inside a larger one.
struct MarkBack {
    explicit MarkBack(bool Set) : Set(Set) {}
    ~MarkBack()
    {
        if (Set && !Committed)
            SetCalcFlag(kAreaPlanDone);
    }
    MarkBack(const MarkBack &) = delete;
    MarkBack &operator=(const MarkBack &) = delete;
    bool Set;
    bool Committed = false;
};

class AreaPlanMark {
public:
    AreaPlanMark(Connection &Conn, std::function<void()> Unchecked)
        : conn_(Conn), unchecked_(std::move(Unchecked))
    {}

    void Changed()
    {
        if (MarkKept > 0)
            return;
        const std::optional<SetOf<15>> stored = StoredCalcFlags();
        if (!stored || !(IsCalcFlag(kAreaPlanDone) || stored->contains(kAreaPlanDone)))
            return;
        if (conn_.transactionDepth() == 0)
            throw std::logic_error("the plan's data changed outside a transaction");
        // Once while a change's clearing is due: the transaction's other rows
        // find the header due already. Dropped with a savepoint rolled back,
        // it is due again at the next change.
        if (!due_.expired())
            return;
        // A change rolled back has changed nothing: the mark in memory is
        // given back, as the header file still holds it.
        const auto back = std::make_shared<MarkBack>(IsCalcFlag(kAreaPlanDone));
        due_ = back;
        ClearCalcFlag(kAreaPlanDone);
        WritePlanHeader();
        conn_.atOuterCommit({}, [back, unchecked = unchecked_] {
            back->Committed = true;
            unchecked();
        });
    }

private:
    Connection &conn_;
    std::function<void()> unchecked_;
    // The clearing due at the commit, while it is.
    std::weak_ptr<MarkBack> due_;
};

} // namespace

AreaPlanMarkKept::AreaPlanMarkKept()
{
    ++MarkKept;
}

AreaPlanMarkKept::~AreaPlanMarkKept()
{
    --MarkKept;
}

std::unique_ptr<ChangeWatch> WatchAreaPlanMark(Connection &Conn, std::function<void()> Unchecked)
{
    auto mark = std::make_shared<AreaPlanMark>(Conn, std::move(Unchecked));
    return std::make_unique<ChangeWatch>(Conn, QStringLiteral("areaplanmark"), AreaPlanData(),
                                         [mark] { mark->Changed(); });
}

} // namespace brumeo
