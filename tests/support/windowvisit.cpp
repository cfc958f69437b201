#include "tests/support/windowvisit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace brumeo::test {

void ComeBack(QWidget &Window)
{
    QEvent leave(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
    QApplication::sendEvent(&Window, &leave);
    QApplication::sendEvent(&Window, &back);
}

} // namespace brumeo::test
