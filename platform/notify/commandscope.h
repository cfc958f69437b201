#pragma once

// One user command: the run of the outermost handler the program runs for
// one input (a menu item, a button, a window's activation). A warning told
// once a command is shown at its first telling in the command and not
// again before the command ends, however many steps of the command tell it
// (a printout that lists the plan's batches twice warns of too many of
// them once). Outside every command each telling is shown.

#include "platform/notify/usernotices.h"

#include <QString>

namespace brumeo {

// A command for its lifetime; scopes nest, the outermost one is the
// command (a box's own event loop runs handlers inside it).
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope &) = delete;
    CommandScope &operator=(const CommandScope &) = delete;
};

// Shows Text as a message of Kind unless the running command has shown it
// already.
void ShowOnceInCommand(NoticeKind Kind, const QString &Text);

} // namespace brumeo
