#pragma once

#include "MessagePartRendererFactoryBase.h"

class MessageBase;

// Draws whole messages: a message is begun, its parts are drawn through the part renderer
// this object gives, and the message is ended.
class MessageRendererBase : public MessagePartRendererFactoryBase
{
public:
    MessageRendererBase() = default;
    ~MessageRendererBase() override = default;

    MessagePartRendererBase* GetPartRenderer() override = 0;
    virtual void BeginMessage(const MessageBase* message, bool append) = 0;
    virtual void EndMessage(const MessageBase* message) = 0;
};
