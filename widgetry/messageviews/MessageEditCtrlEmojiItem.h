#pragma once

#include "MessageEditCtrlBitmapItem.h"

// An emoji in the editor; it counts by the length of its message token.
class MessageEditCtrlEmojiItem : public MessageEditCtrlBitmapItem
{
public:
    explicit MessageEditCtrlEmojiItem(const wxString& code);

    wxString GetMessageText() const override { return "[emo:" + code + "]"; }
    unsigned int GetCharCount() const override { return static_cast<unsigned int>(code.length()) + 6; }
    bool IsBitmap() const override { return false; }
    bool Animate(const wxRect&) override { return false; }
    int GetHitKind() const override { return 3; }
    wxString WriteToDataObject(MessageEditDataObject& obj) const override;
    wxBitmap DisplayedForScale(double scale) const override;

    wxString code;
};
