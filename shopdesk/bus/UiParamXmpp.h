#pragma once

#include "bus/UiParam.h"

class Message;

// A chat message, borrowed from the sender's own copy: use it inside `Update` only.
class UiParamXmpp : public UiParam
{
public:
    UiParamXmpp(UiAddress address, Message* message) : UiParam(address), message_(message) {}

    Message* GetMessage() const { return message_; }

private:
    Message* message_;
};
