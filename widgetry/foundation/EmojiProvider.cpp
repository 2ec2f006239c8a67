/*
 * Loads the built-in emoji once and answers lookups by code, name or grid position. The
 * constructor reads the normal and large pictures of the whole table, so the first Instance() call
 * is the slow one, and wxWidgets' image handlers must be registered before it. Double-size
 * pictures are read later, on demand. Lookups that find nothing return an empty string or an
 * invalid bitmap.
 */
#include "EmojiProvider.h"

#include "EmojiTable.h"

#include <wx/image.h>
#include <wx/log.h>

EmojiProvider* EmojiProvider::Instance()
{
    static EmojiProvider instance;
    return &instance;
}

EmojiProvider::EmojiProvider() : m_emojis(new std::map<wxString, Emoji>)
{
    // A code listed twice keeps its first name, because emplace does not overwrite.
    std::map<wxString, wxString> namesByCode;
    for (const EmojiTableEntry& entry : EmojiTable::Entries())
        namesByCode.emplace(entry.code, wxString::FromUTF8(entry.name));
    for (const auto& [code, name] : namesByCode)
        m_emojis->emplace(code, Emoji{name, LoadPicture(PicturePath(name, "")),
                                      LoadPicture("images/emojis/big/" + name + ".png")});
    for (const EmojiTableEntry& entry : EmojiTable::Entries())
        m_codesByPosition.emplace(wxString::Format("%d%d", entry.row, entry.column), entry.code);
}

EmojiProvider::~EmojiProvider()
{
    delete m_emojis;
}

wxString EmojiProvider::PicturePath(const wxString& name, const wxString& suffix)
{
    return "images/emojis/" + name + suffix + ".png";
}

wxBitmap EmojiProvider::LoadPicture(const wxString& path)
{
    wxImage image;
    // A missing or unreadable file gives an invalid bitmap, so callers test IsOk.
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxBitmap();
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

bool EmojiProvider::IsValidCell(const wxString& code) const
{
    return m_emojis->count(code) != 0;
}

wxString EmojiProvider::GetEmojiName(const wxString& code) const
{
    const auto found = m_emojis->find(code);
    return found == m_emojis->end() ? wxString() : found->second.name;
}

wxBitmap EmojiProvider::GetEmojiBitmap(const wxString& code, bool normal) const
{
    const auto found = m_emojis->find(code);
    if (found == m_emojis->end())
        return wxBitmap();
    return normal ? found->second.normal : found->second.large;
}

wxBitmap EmojiProvider::GetEmojiBitmapForScale(const wxString& code, double scale) const
{
    const auto found = m_emojis->find(code);
    if (found == m_emojis->end())
        return wxBitmap();
    // The map sits behind a pointer, so this const method can still fill in the entry.
    Emoji& emoji = found->second;
    if (scale < 2)
        return emoji.normal;
    // The flag is set even when loading fails, so a missing picture costs one disk access, not one
    // per paint.
    if (!emoji.doubledRead)
    {
        wxLogNull missingIsNoError;
        emoji.doubled = LoadPicture(PicturePath(emoji.name, "@2x"));
        // A picture 48 pixels wide then measures 24 units, like a normal one of 24.
        if (emoji.doubled.IsOk())
            emoji.doubled.SetScaleFactor(2);
        emoji.doubledRead = true;
    }
    return emoji.doubled.IsOk() ? emoji.doubled : emoji.normal;
}

wxString EmojiProvider::GetEmojiId(const wxString& name) const
{
    for (const auto& [code, emoji] : *m_emojis)
        if (emoji.name == name)
            return code;
    return wxString();
}

wxString EmojiProvider::GetEmojiCodeByLoc(const wxString& positionKey) const
{
    const auto found = m_codesByPosition.find(positionKey);
    return found == m_codesByPosition.end() ? wxString() : found->second;
}
