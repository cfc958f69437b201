#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace brumeo {

// The program's application object. Every event handler runs inside
// notify, which is the top-level error handler: a SilentAbort ends the
// handler quietly, any other exception is shown in an error box and the
// program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an exception as the top-level handler does (nothing for a
// SilentAbort). For code that runs outside an event handler.
void ReportException(std::exception_ptr error);
// Runs an action of a control; an exception is reported as the top-level
// handler does (nothing for a SilentAbort) and false returned. Controls use
// it so that no exception has to travel through the toolkit's own frames.
bool RunReported(const std::function<void()> &action);

// Asks the program to end once control is back in the main event loop:
// the caller and the handler it runs in finish their work first. Library
// code never ends the process itself.
void RequestProgramEnd();
bool ProgramEndRequested();
// Replaces what a request does (by default: quit the event loop once it
// runs again). Tests install a handler that only records. Returns the
// previous handler.
std::function<void()> SetProgramEndHandler(std::function<void()> handler);

} // namespace brumeo
