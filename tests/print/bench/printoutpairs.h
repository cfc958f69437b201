#pragma once

// A printout of a benchmark timed in pairs with its floor.

#include "platform/printengine/recordingbackend.h"
#include "print/core/utskrifter.h"
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace brumeo::test {

// Start writes the printout on a recording backend. Its floor: the
// statements a run of it runs replayed raw on a copy of the plan
// (RunInReplayedPairs), then Floor(texts, document), given as many texts as
// the printout's last run wrote and the document it wrote (the first pair
// runs the printout first). Before each run of the printout, untimed, its
// last document is closed and Reset runs.
inline void PrintoutInPairs(benchmark::State &state, const char *Name, FixturePlan &Plan,
                            const std::function<void(TUtskrifter &)> &Start,
                            const std::function<void(int, const PrintDocument *)> &Floor,
                            const std::function<void()> &Reset = {})
{
    auto recorder = std::make_shared<RecordingBackend>();
    TUtskrifter form(Plan.Conn(), recorder);
    int texts = 0;
    RunInReplayedPairs(
        state, PairedFigures()[Name], Plan.Conn().handle(),
        [&] {
            Start(form);
            texts = recorder->Document() ? int(recorder->Texts().size()) : 0;
        },
        [&] { Floor(texts, recorder->Document()); },
        [&] {
            if (form.VPEngine1.IsOpen())
                form.VPEngine1.CloseDoc();
            if (Reset)
                Reset();
        });
    state.counters["pages"] = recorder->PageCount();
    state.counters["texts"] = texts;
}

} // namespace brumeo::test
