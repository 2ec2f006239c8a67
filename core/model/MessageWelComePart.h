#pragma once

#include "MessageTextPartBase.h"

// Marks a message without body (a welcome); it shows and writes nothing.
class MessageWelComePart : public MessageTextPartBase
{
public:
    MessageWelComePart() = default;
    MessageWelComePart(const MessageWelComePart&) = default;
    MessageWelComePart& operator=(const MessageWelComePart&) = default;
    ~MessageWelComePart() override = default;

    wxString ToString() const override;
    wxString ToDisplayString() const override;
    wxString GetText() const override;
};
