#include "platform/ui/proposedtext.h"

#include "platform/ui/newrecordfocus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace brumeo {

namespace {

// Until the grower types into the edit (or clicks into it, to place the
// cursor), a proposed text still standing there is typed over: the first
// typed character selects it first. The selection alone would not do: the
// edit may load its text again (a refreshed record, the window activated
// again after a box) and lose it before the keys come.
class TypedOver : public QObject {
public:
    TypedOver(QLineEdit &edit, QString proposed) : QObject(&edit), proposed_(std::move(proposed))
    {
        edit.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            deleteLater();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.front().isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                if (edit->text() == proposed_)
                    edit->selectAll();
                edit->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QString proposed_;
};

} // namespace

void FocusProposedText(QLineEdit &Edit)
{
    if (!NewRecordTakesFocus())
        return;
    Edit.setFocus(Qt::OtherFocusReason);
    Edit.selectAll();
    new TypedOver(Edit, Edit.text());
}

} // namespace brumeo
