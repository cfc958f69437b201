#pragma once

#include <QApplication>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace brumeo {

// The program's application object. Qt does not let an exception travel
// through its event dispatch, so every handler of the program catches its
// own errors before control goes back into Qt (RunReported, Reported, and
// the handlers of Form and the controls). notify only stands last in line:
// an error that still reaches it is shown like the others and counted, as
// a fault of the handler it came from.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Errors that reached notify instead of being caught in their handler.
    static int EscapedErrors();
};

// Shows an exception as the top-level handler does (nothing for a
// SilentAbort). For code that runs outside an event handler.
void ReportException(std::exception_ptr error);
// Runs an action of a control; an exception is reported as the top-level
// handler does (nothing for a SilentAbort) and false returned. Controls use
// it so that no exception has to travel through the toolkit's own frames.
// An action that fails after a box said why (its own box, or the error's)
// was refused: the keys typed ahead of the box are not used
// (platform/ui/typeahead.h).
bool RunReported(const std::function<void()> &action);

// Runs Handler with Args, or with none when it takes none of them, as
// RunReported does. A function template of its own, so that the branch not
// taken is never compiled (clang compiles both when this choice sits in a
// lambda nested in the generic lambda below).
template <class Handler, class... Args> void RunHandlerReported(Handler &handler, Args &&...args)
{
    if constexpr (std::is_invocable_v<Handler &, Args...>)
        RunReported([&] { handler(std::forward<Args>(args)...); });
    else
        RunReported([&] { handler(); });
}

// A handler for a signal connection that reports its own errors as
// RunReported does. The handler takes the signal's arguments or none.
template <class Handler> auto Reported(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) mutable {
        RunHandlerReported(handler, std::forward<decltype(args)>(args)...);
    };
}

// Asks the program to end once control is back in the main event loop:
// the caller and the handler it runs in finish their work first. Library
// code never ends the process itself.
void RequestProgramEnd();
bool ProgramEndRequested();
// Drops the request: the close it led to was refused (the grower kept the
// program at the question about unsaved changes), and the program goes on
// as before it.
void CancelProgramEnd();
// Replaces what a request does (by default: quit the event loop once it
// runs again). Tests install a handler that only records. Returns the
// previous handler.
std::function<void()> SetProgramEndHandler(std::function<void()> handler);

} // namespace brumeo
