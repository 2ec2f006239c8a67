#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <map>

// The built-in emoji: code, display name, grid position in the picker, and a normal and a
// large picture read from "images/emojis" below the working folder on the first Instance().
class EmojiProvider
{
public:
    static EmojiProvider* Instance();
    ~EmojiProvider();

    EmojiProvider(const EmojiProvider&) = delete;
    EmojiProvider& operator=(const EmojiProvider&) = delete;

    bool IsValidCell(const wxString& code) const;
    wxString GetEmojiName(const wxString& code) const;
    // The normal picture when `normal` is true, else the large one; invalid for an unknown code.
    wxBitmap GetEmojiBitmap(const wxString& code, bool normal) const;
    // The normal picture for a window drawn at `scale` device pixels per unit: at 2 and more
    // the one made at twice the pixels (read when first asked for), which measures as the
    // normal one in the window's units; else, or without it, the normal one.
    wxBitmap GetEmojiBitmapForScale(const wxString& code, double scale) const;
    // Exact, case-sensitive match of the display name; empty when none matches.
    wxString GetEmojiId(const wxString& name) const;
    // `positionKey` is the row then the column in decimal ("14" for row 1, column 4).
    wxString GetEmojiCodeByLoc(const wxString& positionKey) const;

private:
    struct Emoji
    {
        wxString name;
        wxBitmap normal;
        wxBitmap large;
        wxBitmap doubled;
        bool doubledRead = false;
    };

    EmojiProvider();
    static wxString PicturePath(const wxString& name, const wxString& suffix);
    static wxBitmap LoadPicture(const wxString& path);

    std::map<wxString, Emoji>* m_emojis;
    std::map<wxString, wxString> m_codesByPosition;
};
