/*
 * Holds the plain text that stands between the tokens and links of a message. The string may be
 * replaced after construction, and all three getters return it.
 */
#pragma once

#include "MessageTextPartBase.h"

// A run of plain message text.
class MessageTextPart : public MessageTextPartBase
{
public:
    explicit MessageTextPart(const wxString& text = wxString());
    MessageTextPart(const MessageTextPart&) = default;
    MessageTextPart& operator=(const MessageTextPart&) = default;
    ~MessageTextPart() override = default;

    wxString ToString() const override;
    wxString ToDisplayString() const override;
    wxString GetText() const override;

    void SetText(const wxString& text);

private:
    wxString text_;
};
