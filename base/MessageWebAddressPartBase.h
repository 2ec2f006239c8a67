/*
 * Passes a web address part to RenderWebAddressPart on the renderer that the factory gives, while
 * subclasses supply the address and the link check.
 */
#pragma once

#include "MessagePartBase.h"
#include "MessagePartRendererBase.h"
#include "MessagePartRendererFactoryBase.h"

class MessageWebAddressPartBase : public MessagePartBase
{
public:
    MessageWebAddressPartBase() = default;
    MessageWebAddressPartBase(const MessageWebAddressPartBase&) = default;
    MessageWebAddressPartBase& operator=(const MessageWebAddressPartBase&) = default;
    ~MessageWebAddressPartBase() override = default;

    void RenderWith(MessagePartRendererFactoryBase* factory) const override
    {
        /* With a null factory or a null renderer the part is skipped silently. */
        if (MessagePartRendererBase* renderer = factory ? factory->GetPartRenderer() : nullptr)
            renderer->RenderWebAddressPart(this);
    }

    virtual wxString GetAddress() const = 0;
    virtual bool IsSafeLink() const = 0;
};
