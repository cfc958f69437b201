#pragma once

// A plan with a time axis (weeks from 2011-001 unless asked otherwise), the
// printout settings rows of an installed plan and a print form whose
// documents go to a recorder.

#include "core/planfile/globsettings.h"
#include "print/core/utskrifter.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/printrecording.h"
#include "tests/support/tempdir.h"

#include <memory>
#include <set>

namespace brumeo::test {

// The plan's time axis and planning period.
struct PrintAxis {
    int year = 2011, first = 1, count = 200, perYear = 53;
    int planStartSlot = 10, planLength = 20;
};

class PrintFixture {
public:
    explicit PrintFixture(const PrintAxis &axis = {});
    ~PrintFixture();

    // Rows 0..7 and 9..18 as installed; SkrivUt set for the numbers given.
    void AddSettingsRows(const std::set<int> &marked = {});
    void SetLandscape(int Nr, bool on);

    FixturePlan plan;
    TempDir programFolder;
    std::unique_ptr<TUtskrifter> form;
    std::shared_ptr<RecordingBackend> recorder;

private:
    GlobSettingsType savedSettings_;
    TUtskrifter *previousForm_ = nullptr;
};

} // namespace brumeo::test
