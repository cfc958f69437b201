#pragma once

#include "platform/ui/modalresult.h"

#include <QString>
#include <functional>
#include <vector>

namespace brumeo {

// Kind of a message box: decides the icon and, for the typed dialogs, the
// standard caption.
enum class MsgDlgType { None, Information, Warning, Error, Confirmation };

// Everything a handler needs to show one box and answer it.
struct MessageRequest {
    MsgDlgType type = MsgDlgType::None;
    QString caption;
    QString text;
    std::vector<ModalResult> buttons;
};

// Shows the box and returns the chosen button (Cancel when it is closed
// without one). All boxes of the program go through the one installed
// handler, so tests can answer them without a window.
using MessageHandler = std::function<ModalResult(const MessageRequest &)>;

// Installs a handler and returns the previous one. An empty handler
// restores the default, which shows a real modal box.
MessageHandler SetMessageHandler(MessageHandler handler);

// The default handler: a modal message box on screen.
ModalResult ShowMessageOnScreen(const MessageRequest &request);

// Standard caption of a typed dialog and the text of a button, in the
// program's language ("Varning", "Ja", "Nej", "Avbryt" in Swedish).
QString StandardCaption(MsgDlgType type);
QString ButtonText(ModalResult result);

// A typed message dialog with the standard caption of its type.
ModalResult MessageDlg(const QString &text, MsgDlgType type, std::vector<ModalResult> buttons);

// The plain system box with a caption of the caller's choice.
ModalResult SystemMessageBox(const QString &text, const QString &caption,
                             std::vector<ModalResult> buttons = {ModalResult::Ok},
                             MsgDlgType type = MsgDlgType::None);

// A field that closing its window cannot take: Text says why and which
// field, and the box lets the grower mend it (OK: the window stays open) or
// close the window without what the field holds (Avbryt). True when the
// window may close.
bool CloseWithoutRefusedField(const QString &Text, const QString &Caption);

// How many boxes have been asked so far, by whatever handler answered
// them: a step compares the count before and after to know whether a box
// said something while it ran.
int MessageBoxesAsked();

} // namespace brumeo
