/*
 * Works out two mends of the plan header on opening, each behind the OpeningMend calls Find, Write
 * and Told, and each made by one of the two factory functions at the end. Find decides whether
 * there is anything to mend and keeps what it found in the mend's own fields. Write then copies
 * that into Gnd, so it depends on Find having run first. Told gives the grower's text, worded by
 * whether the mend was written. BudgetStartMend works on Gnd and puts it back, while
 * WholeMonthsMend only reads Gnd until Write.
 */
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
        // The stored budget start is kept for Told's text when the mend cannot be written.
        before_ = Gnd.BudStart;
        told_ = BudgetStartFollowsAxis();
        mended_ = Gnd;
        Gnd = stored;
        // An empty text from BudgetStartFollowsAxis counts as nothing found.
        return !told_.isEmpty();
    }
    // The whole header as Find left it is copied back, so every field BudgetStartFollowsAxis
    // changed goes in with BudStart.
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

class WholeMonthsMend : public OpeningMend {
public:
    bool Find(Connection &) override
    {
        const int start = PeriodCodeToIndex(Gnd.PlanStart);
        // A plan start whose period index is 0, or a plan with no last slot, lies off the axis, so
        // nothing is found.
        if (start == 0 || LastPlanSlot(start, Gnd.PlanLength) == 0)
            return false;
        whole_ = PlanIsWholeMonths();
        // Only a mark that differs from what the periods give is a mend.
        return whole_ != Gnd.WholeMonths;
    }
    void Write(Connection &) override { Gnd.WholeMonths = whole_; }
    QString Told(bool Written) const override
    {
        const QString head =
            whole_ ? TextInLanguage("Planen består av hela månader men var märkt som om den inte "
                                    "gjorde det, så att nyckeltalen och budgetutskrifterna inte "
                                    "skrev ut budgeten.",
                                    "The plan consists of whole months but was marked as if it "
                                    "did not, so that the key figures and the budget printouts "
                                    "did not print the budget.")
                   : TextInLanguage("Planen består inte av hela månader men var märkt som om den "
                                    "gjorde det.",
                                    "The plan does not consist of whole months but was marked "
                                    "as if it did.");
        return head + QLatin1Char(' ')
               + (Written ? TextInLanguage("Märket har rättats.", "The mark has been mended.")
                          : TextInLanguage("Planen kan inte skrivas, och märket står kvar som "
                                           "det är.",
                                           "The plan cannot be written, and the mark stays as "
                                           "it is."));
    }

private:
    bool whole_ = false;
};

} // namespace

std::unique_ptr<OpeningMend> BudgetStartOntoAxisMend()
{
    return std::make_unique<BudgetStartMend>();
}

std::unique_ptr<OpeningMend> WholeMonthsMarkMend()
{
    return std::make_unique<WholeMonthsMend>();
}

} // namespace brumeo
