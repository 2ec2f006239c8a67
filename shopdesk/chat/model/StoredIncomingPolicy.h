#pragma once

#include "chat/model/IncomingMessagePolicy.h"

// The rules for arriving messages over the signed-in merchant's stored settings: the chat window
// and its conversations take them from here, so what one sends the other shows.
class StoredIncomingPolicy
{
public:
    static IncomingMessagePolicy Make();
};
