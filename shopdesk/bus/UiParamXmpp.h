#pragma once

#include "bus/UiParam.h"

class Message;

// A chat message, borrowed from the sender's own copy: use it inside `Update` only.
class UiParamXmpp : public UiParam
{
public:
    UiParamXmpp(int target, int command, Message* message) : UiParam(target, command), message_(message) {}

    Message* GetMessage() const { return message_; }

private:
    Message* message_;
};
