#include "platform/notify/commandscope.h"

#include <QSet>

namespace brumeo {

namespace {

struct Command {
    int depth = 0;
    QSet<QString> told;
};

Command &command()
{
    static Command state;
    return state;
}

} // namespace

CommandScope::CommandScope()
{
    if (command().depth++ == 0)
        command().told.clear();
}

CommandScope::~CommandScope()
{
    if (--command().depth == 0)
        command().told.clear();
}

void ShowOnceInCommand(NoticeKind Kind, const QString &Text)
{
    Command &state = command();
    if (state.depth > 0) {
        if (state.told.contains(Text))
            return;
        state.told.insert(Text);
    }
    Notices().Show(Kind, Text);
}

} // namespace brumeo
