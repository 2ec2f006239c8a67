#pragma once

#include <wx/string.h>

class MessagePartRendererFactoryBase;

// Common base of all message parts. A part's kind is told by a checked conversion to one
// of the five kind bases.
class MessagePartBase
{
public:
    MessagePartBase() = default;
    MessagePartBase(const MessagePartBase&) = default;
    MessagePartBase& operator=(const MessagePartBase&) = default;
    virtual ~MessagePartBase() = default;

    // Hands the part to the operation of its own kind on the factory's part renderer.
    virtual void RenderWith(MessagePartRendererFactoryBase* factory) const = 0;
    virtual wxString ToString() const = 0;
    virtual wxString ToDisplayString() const = 0;
};
