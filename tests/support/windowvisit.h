#pragma once

// The grower leaving a window for another one and coming back to it.

class QWidget;

namespace brumeo::test {

// The window loses the activation to another window and gets it back, as
// a click on it does after a visit elsewhere.
void ComeBack(QWidget &Window);

} // namespace brumeo::test
