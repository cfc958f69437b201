// The floor of the start-up benchmark: a plain Qt window of the main
// window's size in the same style, in a program of its own, so that the
// floor pays nothing of the program's size or its own start.
//
//   bench_shell_bare [WIDTH HEIGHT]   (the main window's least size when not
//                                      given)
#include "tests/shell/bench/firstpaint.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 640, argc > 2 ? std::atoi(argv[2]) : 466);
    brumeo::test::FirstPaint first;
    window.installEventFilter(&first);
    window.show();
    return QApplication::exec();
}
