/*
 * Keeps an emoji as its bare code and adds the "[emo:" wrapping only when message text is asked
 * for.
 */
#include "MessageEmojiPart.h"

MessageEmojiPart::MessageEmojiPart(const wxString& code)
    : code_(code)
{
}

wxString MessageEmojiPart::ToString() const
{
    return "[emo:" + code_ + "]";
}

wxString MessageEmojiPart::ToDisplayString() const
{
    // The same label stands for every code.
    return wxString::FromUTF8("[表情]");
}

wxString MessageEmojiPart::GetText() const
{
    return code_;
}

void MessageEmojiPart::SetText(const wxString& code)
{
    code_ = code;
}
