/*
 * Passes an emoji part to RenderEmojiPart on the renderer that the factory gives, so that
 * subclasses supply only the texts.
 */
#pragma once

#include "MessagePartBase.h"
#include "MessagePartRendererBase.h"
#include "MessagePartRendererFactoryBase.h"

class MessageEmojiPartBase : public MessagePartBase
{
public:
    MessageEmojiPartBase() = default;
    MessageEmojiPartBase(const MessageEmojiPartBase&) = default;
    MessageEmojiPartBase& operator=(const MessageEmojiPartBase&) = default;
    ~MessageEmojiPartBase() override = default;

    void RenderWith(MessagePartRendererFactoryBase* factory) const override
    {
        // A null factory is accepted too and, like a null renderer, draws nothing.
        if (MessagePartRendererBase* renderer = factory ? factory->GetPartRenderer() : nullptr)
            renderer->RenderEmojiPart(this);
    }

    // The emoji code, without "[emo:" and "]".
    virtual wxString GetText() const = 0;
};
