#pragma once

#include "MessagePartBase.h"
#include "MessagePartRendererBase.h"
#include "MessagePartRendererFactoryBase.h"

// Orders, product links and file notices: a kind number with named attributes.
class MessageComplexPartBase : public MessagePartBase
{
public:
    MessageComplexPartBase() = default;
    ~MessageComplexPartBase() override = default;

    void RenderWith(MessagePartRendererFactoryBase* factory) const override
    {
        if (MessagePartRendererBase* renderer = factory ? factory->GetPartRenderer() : nullptr)
            renderer->RenderComplexPart(this);
    }

    virtual int GetKind() const = 0;
    virtual void SetAttribute(const wxString& key, const wxString& value) = 0;
    virtual wxString GetAttribute(const wxString& key) const = 0;
    // The text the part was recognised from.
    virtual wxString GetText() const = 0;

protected:
    MessageComplexPartBase(const MessageComplexPartBase&) = default;
    MessageComplexPartBase& operator=(const MessageComplexPartBase&) = default;
};
