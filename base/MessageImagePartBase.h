/*
 * Passes an image part to RenderImagePart on the renderer that the factory gives, leaving both
 * image names and the texts to subclasses.
 */
#pragma once

#include "MessagePartBase.h"
#include "MessagePartRendererBase.h"
#include "MessagePartRendererFactoryBase.h"

class MessageImagePartBase : public MessagePartBase
{
public:
    MessageImagePartBase() = default;
    MessageImagePartBase(const MessageImagePartBase&) = default;
    MessageImagePartBase& operator=(const MessageImagePartBase&) = default;
    ~MessageImagePartBase() override = default;

    void RenderWith(MessagePartRendererFactoryBase* factory) const override
    {
        // The factory is tested before it is asked, so a null one simply draws nothing.
        if (MessagePartRendererBase* renderer = factory ? factory->GetPartRenderer() : nullptr)
            renderer->RenderImagePart(this);
    }

    // The remote name: the text inside "[img:" and "]", the image store's key.
    virtual wxString GetRemote() const = 0;
    virtual wxString GetLocal() const = 0;
};
