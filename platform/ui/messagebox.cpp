/*
 * Every message of the program goes through SystemMessageBox, which counts it and hands it to an
 * installed handler or, with none, shows a QMessageBox whose buttons carry the program's own
 * texts. MessageDlg adds a caption taken from the message type. SetMessageHandler swaps the
 * handler and returns the previous one so it can be put back.
 */
#include "platform/ui/messagebox.h"

#include "platform/text/language.h"
#include "platform/ui/callingwindow.h"
#include "platform/ui/typeahead.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace brumeo {

namespace {

MessageHandler &installedHandler()
{
    static MessageHandler handler;
    return handler;
}

int boxesAsked = 0;

QMessageBox::Icon iconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Information:
        return QMessageBox::Information;
    case MsgDlgType::Warning:
        return QMessageBox::Warning;
    case MsgDlgType::Error:
        return QMessageBox::Critical;
    case MsgDlgType::Confirmation:
        return QMessageBox::Question;
    case MsgDlgType::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButtonOf(ModalResult result)
{
    switch (result) {
    case ModalResult::Ok:
        return QMessageBox::Ok;
    case ModalResult::Cancel:
        return QMessageBox::Cancel;
    case ModalResult::Abort:
        return QMessageBox::Abort;
    case ModalResult::Retry:
        return QMessageBox::Retry;
    case ModalResult::Ignore:
        return QMessageBox::Ignore;
    case ModalResult::Yes:
        return QMessageBox::Yes;
    case ModalResult::No:
        return QMessageBox::No;
    case ModalResult::None:
        break;
    }
    return QMessageBox::NoButton;
}

} // namespace

MessageHandler SetMessageHandler(MessageHandler handler)
{
    // Returning the old handler lets a caller install one for a while and restore the previous one
    // afterwards; an empty handler brings back the on-screen box.
    MessageHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

QString StandardCaption(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Information:
        return TextInLanguage("Information", "Information");
    case MsgDlgType::Warning:
        return TextInLanguage("Varning", "Warning");
    case MsgDlgType::Error:
        return TextInLanguage("Fel", "Error");
    case MsgDlgType::Confirmation:
        return TextInLanguage("Bekräfta", "Confirm");
    case MsgDlgType::None:
        break;
    }
    // A message without a type is captioned with the application's name.
    return QCoreApplication::applicationName();
}

QString ButtonText(ModalResult result)
{
    switch (result) {
    case ModalResult::Ok:
        return QStringLiteral("OK");
    case ModalResult::Cancel:
        return TextInLanguage("Avbryt", "Cancel");
    case ModalResult::Abort:
        // In Swedish, Cancel and Abort read the same, so only the button itself tells which result
        // was chosen.
        return TextInLanguage("Avbryt", "Abort");
    case ModalResult::Retry:
        return TextInLanguage("Försök igen", "Retry");
    case ModalResult::Ignore:
        return TextInLanguage("Ignorera", "Ignore");
    case ModalResult::Yes:
        return TextInLanguage("Ja", "Yes");
    case ModalResult::No:
        return TextInLanguage("Nej", "No");
    case ModalResult::None:
        break;
    }
    return QString();
}

ModalResult ShowMessageOnScreen(const MessageRequest &request)
{
    // Keys typed ahead for the window below are not the box's.
    const TypedAhead::BoxOpen typedAhead;
    // The box gets no standard buttons here; the requested ones are added below, in their order,
    // with their texts replaced by the program's language.
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    CallingWindow());
    std::vector<std::pair<QAbstractButton *, ModalResult>> map;
    for (ModalResult result : request.buttons) {
        QAbstractButton *button = box.addButton(standardButtonOf(result));
        button->setText(ButtonText(result));
        map.emplace_back(button, result);
    }
    box.exec();
    for (const auto &[button, result] : map)
        if (box.clickedButton() == button)
            return result;
    // When no mapped button was clicked, Cancel is returned, even if Cancel was not among the
    // buttons.
    return ModalResult::Cancel;
}

ModalResult MessageDlg(const QString &text, MsgDlgType type, std::vector<ModalResult> buttons)
{
    return SystemMessageBox(text, StandardCaption(type), std::move(buttons), type);
}

ModalResult SystemMessageBox(const QString &text, const QString &caption,
                             std::vector<ModalResult> buttons, MsgDlgType type)
{
    MessageRequest request{type, caption, text, std::move(buttons)};
    // The count rises before any handler runs, so MessageBoxesAsked also counts requests a handler
    // answers without a box on screen.
    ++boxesAsked;
    const MessageHandler &handler = installedHandler();
    return handler ? handler(request) : ShowMessageOnScreen(request);
}

bool CloseWithoutRefusedField(const QString &Text, const QString &Caption)
{
    const QString text =
        Text + QStringLiteral("\n\n")
        + TextInLanguage("Rätta fältet och stäng fönstret igen, eller välj Avbryt för att "
                         "stänga det utan det som står i fältet.",
                         "Mend the field and close the window again, or choose Cancel to "
                         "close it without what the field holds.");
    // True only for Cancel, the answer that closes the window without the field's content; OK, to
    // mend the field, gives false, and a box ended with no button clicked counts as Cancel.
    return SystemMessageBox(text, Caption, {ModalResult::Ok, ModalResult::Cancel})
           == ModalResult::Cancel;
}

int MessageBoxesAsked()
{
    return boxesAsked;
}

} // namespace brumeo
