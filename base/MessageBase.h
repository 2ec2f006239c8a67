#pragma once

// Base of the chat message record; renderers receive messages through it.
class MessageBase
{
public:
    MessageBase() = default;
    MessageBase(const MessageBase&) = default;
    MessageBase& operator=(const MessageBase&) = default;
    virtual ~MessageBase() = default;
};
