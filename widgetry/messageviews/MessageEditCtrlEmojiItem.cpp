/*
 * Shows one emoji with the picture EmojiProvider has for its code, and copies it as that code.
 */
#include "MessageEditCtrlEmojiItem.h"

#include "EmojiProvider.h"
#include "MessageEditDataObject.h"

MessageEditCtrlEmojiItem::MessageEditCtrlEmojiItem(const wxString& code)
    : MessageEditCtrlBitmapItem(EmojiKind), code(code)
{
    const wxBitmap bitmap = EmojiProvider::Instance()->GetEmojiBitmap(code, true);
    // Without a picture the bitmaps and the size keep their defaults, but the code still gives the
    // message text.
    if (!bitmap.IsOk())
        return;
    displayBitmap = bitmap;
    fullBitmap = bitmap;
    displaySize = bitmap.GetSize();
}

wxBitmap MessageEditCtrlEmojiItem::DisplayedForScale(double scale) const
{
    const wxBitmap picture = EmojiProvider::Instance()->GetEmojiBitmapForScale(code, scale);
    return picture.IsOk() ? picture : displayBitmap;
}

wxString MessageEditCtrlEmojiItem::WriteToDataObject(MessageEditDataObject& obj) const
{
    if (selectState != NotSelected)
        obj.AppendString(code, MessageEditDataObject::EmojiRecord);
    // A selected emoji goes out as a record only and adds nothing to the plain text.
    return wxString();
}
