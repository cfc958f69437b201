#include "platform/ui/textwidth.h"

#include "platform/db/dberror.h"
#include "platform/db/storedtext.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/validateonexit.h"

#include <QLineEdit>
#include <QVariant>

namespace brumeo {

namespace {

constexpr char kTextWidth[] = "brumeoTextWidth";

// Why the edit's text cannot stand in its field; empty when it can.
QString WidthProblem(const QLineEdit &edit)
{
    const int width = edit.property(kTextWidth).toInt();
    if (width <= 0)
        return {};
    const TextColumnRule rule{width};
    if (!StoredTextFault(edit.text(), rule))
        return {};
    QString caption = ControlCaption(edit);
    if (caption.isEmpty())
        caption = edit.accessibleName();
    if (caption.isEmpty())
        caption = TextInLanguage("Texten", "The text");
    return StoredTextProblem(edit.text(), rule, caption);
}

// Tells the problem as a refused entry of a data-bound control is told.
bool Kept(const QLineEdit &edit)
{
    return RunReported([&edit] {
        if (const QString problem = WidthProblem(edit); !problem.isEmpty())
            throw DbError(problem);
    });
}

} // namespace

void LimitTextWidth(QLineEdit &Edit, int Width)
{
    Edit.setMaxLength(32767);
    const bool attached = Edit.property(kTextWidth).isValid();
    Edit.setProperty(kTextWidth, Width);
    if (!attached)
        ExitValidator::Attach(&Edit, [edit = &Edit] { return Kept(*edit); });
}

bool TextWidthKept(QLineEdit &Edit)
{
    if (Kept(Edit))
        return true;
    Edit.setFocus(Qt::OtherFocusReason);
    Edit.selectAll();
    return false;
}

} // namespace brumeo
