#pragma once

#include <memory>

#include "bus/ChatCommand.h"
#include "bus/UiModuleId.h"
#include "bus/VariantUiParam.h"

class UserInfo;

// A message for the chat window that may carry the user it is about.
class ChatUiParam : public VariantUiParam
{
public:
    explicit ChatUiParam(ChatCommand command, const wxVariant& value = wxVariant()) : VariantUiParam(command, value)
    {
    }
    // The chat window hosts a phrase panel too.
    explicit ChatUiParam(PhraseCommand command, const wxVariant& value = wxVariant())
        : VariantUiParam({UI_CHAT_WINDOW, command}, value)
    {
    }

    void SetUserInfo(const std::shared_ptr<UserInfo>& user) { user_ = user; }
    const std::shared_ptr<UserInfo>& GetUserInfo() const { return user_; }

private:
    std::shared_ptr<UserInfo> user_;
};
