#pragma once

// What the LP commands announce to the windows that show the batches: a
// window connects to the signal it needs; the commands know no window.

#include <QObject>

namespace brumeo {

class LpEvents : public QObject {
    Q_OBJECT
signals:
    // An LP solution was read into the batches (LPAntal; read as the
    // current plan also Antal and OrgAntal), from the main menu or from a
    // planning window.
    void SolutionRead();
    // The LP export recomputed the margins of the LP batches and stored
    // them (Optimering from the main menu or "Kör LP" of a planning
    // window), before the solver runs.
    void BatchesRecomputed();
};

// The one instance, there from the start.
LpEvents &LpCommandEvents();

} // namespace brumeo
