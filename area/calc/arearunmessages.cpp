/*
 * Gathers run messages once each and shows them in one box of at most kShownLines lines;
 * TellTogether does the same for notices shown while a piece of work runs.
 */
#include "area/calc/arearunmessages.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "platform/notify/collectednotices.h"

#include <exception>

namespace brumeo {

void AreaRunMessages::Add(const QString &Text)
{
    // seen_ turns a repeated text into a no-op, so lines_ keeps first-met order without
    // duplicates.
    if (seen_.contains(Text))
        return;
    seen_.insert(Text);
    lines_.append(Text);
}

QString AreaRunMessages::Text() const
{
    return Text(lines_, lines_.size());
}

QString AreaRunMessages::Text(const QStringList &Lines, qsizetype Total)
{
    QStringList shown = Lines.mid(0, kShownLines);
    // With Total 30 and 25 lines shown, this appends "... and 5 more" (in Swedish unless
    // EngelskText).
    const qsizetype more = Total - shown.size();
    if (more > 0)
        shown.append(GlobSettings.EngelskText ? QStringLiteral("... and %1 more").arg(more)
                                              : QStringLiteral("... och %1 till").arg(more));
    return shown.join(QLatin1Char('\n'));
}

void AreaRunMessages::Show()
{
    if (lines_.isEmpty())
        return;
    ShowInfo(0, Text());
    Clear();
}

void AreaRunMessages::TellTogether(const std::function<void()> &Work)
{
    const auto join = [](const std::vector<QString> &Told) {
        AreaRunMessages box;
        for (const QString &text : Told)
            box.Add(text);
        return box.Text();
    };
    std::vector<QString> told;
    std::exception_ptr failure;
    {
        CollectedNotices held;
        held.ShowHeldBeforeQuestions(join);
        try {
            Work();
        } catch (...) {
            // Caught so the held notices are still taken and shown before the exception goes on.
            failure = std::current_exception();
        }
        told = held.Take();
    }
    if (!told.empty())
        ShowInfo(0, join(told));
    if (failure)
        std::rethrow_exception(failure);
}

void AreaRunMessages::Clear()
{
    lines_.clear();
    seen_.clear();
}

} // namespace brumeo
