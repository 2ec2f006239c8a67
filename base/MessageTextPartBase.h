/*
 * Passes a text part to RenderTextPart on the renderer that the factory gives; what the text is,
 * subclasses decide.
 */
#pragma once

#include "MessagePartBase.h"
#include "MessagePartRendererBase.h"
#include "MessagePartRendererFactoryBase.h"

class MessageTextPartBase : public MessagePartBase
{
public:
    MessageTextPartBase() = default;
    MessageTextPartBase(const MessageTextPartBase&) = default;
    MessageTextPartBase& operator=(const MessageTextPartBase&) = default;
    ~MessageTextPartBase() override = default;

    void RenderWith(MessagePartRendererFactoryBase* factory) const override
    {
        /* Without a factory or a renderer the call does nothing. */
        if (MessagePartRendererBase* renderer = factory ? factory->GetPartRenderer() : nullptr)
            renderer->RenderTextPart(this);
    }

    virtual wxString GetText() const = 0;
};
