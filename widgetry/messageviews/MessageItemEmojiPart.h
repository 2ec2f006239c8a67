#pragma once

#include "IMessageItemEmojiPart.h"
#include "MessageItemBitmapPart.h"

// An emoji by its code; without an image for the code it is empty (0 x 0).
class MessageItemEmojiPart : public MessageItemBitmapPart, public IMessageItemEmojiPart
{
public:
    explicit MessageItemEmojiPart(const wxString& code);

    bool HitTest(const wxPoint& p, int* kind) override;
    wxString GetText() const override;
    wxString GetSource() const override;

protected:
    wxBitmap ShownForScale(double scale) const override;

private:
    wxString code;
};
