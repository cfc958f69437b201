#include "tests/support/boxestakeactivation.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace brumeo::test {

BoxesTakeActivation::BoxesTakeActivation()
    : previous_(SetMessageHandler([this](const MessageRequest &request) {
          ++shown_;
          QDialog box;
          box.setModal(true);
          box.show();
          box.activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(&box, 2000));
          box.hide();
          return previous_(request);
      }))
{}

BoxesTakeActivation::~BoxesTakeActivation()
{
    SetMessageHandler(std::move(previous_));
}

void HandActivationBack(QWidget &window)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
}

} // namespace brumeo::test
