#pragma once

#include "MessageEmojiPartBase.h"

// An emoji, written "[emo:" code "]" in message text.
class MessageEmojiPart : public MessageEmojiPartBase
{
public:
    explicit MessageEmojiPart(const wxString& code = wxString());
    MessageEmojiPart(const MessageEmojiPart&) = default;
    MessageEmojiPart& operator=(const MessageEmojiPart&) = default;
    ~MessageEmojiPart() override = default;

    wxString ToString() const override;
    wxString ToDisplayString() const override;
    // The emoji code.
    wxString GetText() const override;

    void SetText(const wxString& code);

private:
    wxString code_;
};
