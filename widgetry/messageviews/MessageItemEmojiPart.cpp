/*
 * An image part that asks EmojiProvider for its picture by code and uses it as both shown and full
 * bitmap. It reports its own hit kind and gives its code back as bracketed text: `smile` becomes
 * `[emo:smile]`.
 */
#include "MessageItemEmojiPart.h"

#include "EmojiProvider.h"

MessageItemEmojiPart::MessageItemEmojiPart(const wxString& code)
    : MessageItemBitmapPart(wxString(), EmojiProvider::Instance()->GetEmojiBitmap(code, true),
                            EmojiProvider::Instance()->GetEmojiBitmap(code, true)),
      code(code)
{
}

bool MessageItemEmojiPart::HitTest(const wxPoint& p, int* kind)
{
    if (!drawRect.Contains(p))
        return false;
    if (kind)
        *kind = PartHitEmoji;
    return true;
}

wxBitmap MessageItemEmojiPart::ShownForScale(double scale) const
{
    // Without a valid picture for this scale, the one loaded at construction is used.
    const wxBitmap picture = EmojiProvider::Instance()->GetEmojiBitmapForScale(code, scale);
    return picture.IsOk() ? picture : shownBitmap;
}

wxString MessageItemEmojiPart::GetText() const
{
    return "[emo:" + code + "]";
}

wxString MessageItemEmojiPart::GetSource() const
{
    return wxString();
}
