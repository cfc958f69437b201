#include "core/rules/headermends.h"

#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/periods.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

class BudgetStartMend : public OpeningMend {
public:
    bool Find(Connection &) override
    {
        // Worked out on Gnd, which is then put back: the mend is written,
        // or not at all.
        const GndType stored = Gnd;
        before_ = Gnd.BudStart;
        told_ = BudgetStartFollowsAxis();
        mended_ = Gnd;
        Gnd = stored;
        return !told_.isEmpty();
    }
    void Write(Connection &) override { Gnd = mended_; }
    QString Told(bool Written) const override
    {
        if (Written)
            return told_;
        return TextInLanguage("Budgeten börjar %1, före tidsaxelns början. Planen kan inte "
                              "skrivas, och budgetens start står kvar som den är.",
                              "The budget starts at %1, before the beginning of the time axis. "
                              "The plan cannot be written, and the budget's start stays as it "
                              "is.")
            .arg(PeriodCodeToText(before_));
    }

private:
    std::int32_t before_ = 0;
    QString told_;
    GndType mended_{};
};

} // namespace

std::unique_ptr<OpeningMend> BudgetStartOntoAxisMend()
{
    return std::make_unique<BudgetStartMend>();
}

} // namespace brumeo
