#include "tests/support/scriptedmessages.h"

#include <QDebug>
#include <algorithm>
#include <gtest/gtest.h>

namespace brumeo::test {

namespace {

bool offers(const MessageRequest &request, ModalResult result)
{
    return std::find(request.buttons.begin(), request.buttons.end(), result)
           != request.buttons.end();
}

ModalResult safestAnswer(const MessageRequest &request)
{
    for (ModalResult result : {ModalResult::Cancel, ModalResult::No})
        if (offers(request, result))
            return result;
    return request.buttons.empty() ? ModalResult::Cancel : request.buttons.back();
}

} // namespace

ModalResult AnswerQuietly(const MessageRequest &request)
{
    qWarning().noquote() << "message box [" + request.caption + "]:" << request.text;
    return safestAnswer(request);
}

ScriptedMessages::ScriptedMessages()
{
    previous_ =
        SetMessageHandler([this](const MessageRequest &request) { return Handle(request); });
}

ScriptedMessages::~ScriptedMessages()
{
    SetMessageHandler(std::move(previous_));
}

ScriptedMessages &ScriptedMessages::Answer(ModalResult result)
{
    answers_.push_back(result);
    return *this;
}

const MessageRequest &ScriptedMessages::Last() const
{
    static const MessageRequest none;
    return shown_.empty() ? none : shown_.back();
}

ModalResult ScriptedMessages::Handle(const MessageRequest &request)
{
    shown_.push_back(request);
    if (request.buttons.size() == 1 && request.buttons.front() == ModalResult::Ok)
        return ModalResult::Ok;
    if (!answers_.empty()) {
        const ModalResult answer = answers_.front();
        answers_.pop_front();
        EXPECT_TRUE(offers(request, answer))
            << "scripted answer not offered by box: " << request.text.toStdString();
        return answer;
    }
    ADD_FAILURE() << "unscripted question [" << request.caption.toStdString()
                  << "]: " << request.text.toStdString();
    return safestAnswer(request);
}

} // namespace brumeo::test
