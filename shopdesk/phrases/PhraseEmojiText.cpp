/*
 * Cuts a stored phrase into text and emoji in one scan from left to right. `pending` marks the
 * first character not yet handed out; each round moves it past a whole token or just past a
 * token's start, so the scan always ends.
 */
#include "phrases/PhraseEmojiText.h"

namespace
{
void AppendText(std::vector<PhraseEmojiText::Piece>& pieces, const wxString& text)
{
    if (text.empty())
        return;
    // An empty id marks a text piece. After an emoji, text has to open a piece of its own.
    if (!pieces.empty() && pieces.back().emojiId.empty())
        pieces.back().text += text;
    else
        pieces.push_back(PhraseEmojiText::Piece{text, wxString()});
}
} // namespace

const wxString PhraseEmojiText::TokenStart = wxString::FromUTF8("[表情:");

std::vector<PhraseEmojiText::Piece> PhraseEmojiText::Split(const wxString& phrase, const NameLookup& lookup)
{
    std::vector<Piece> pieces;
    size_t pending = 0;
    for (;;)
    {
        const size_t open = phrase.find(TokenStart, pending);
        const size_t nameStart = open == wxString::npos ? wxString::npos : open + TokenStart.length();
        const size_t close = nameStart == wxString::npos ? wxString::npos : phrase.find(']', nameStart);
        // A start without its "]" ends the scan too; the final append gives it out as text.
        if (close == wxString::npos)
            break;
        AppendText(pieces, phrase.substr(pending, open - pending));
        const wxString name = phrase.substr(nameStart, close - nameStart);
        const wxString id = name.empty() ? wxString() : lookup(name);
        if (name.empty())
        {
            AppendText(pieces, TokenStart + "]");
            pending = close + 1;
        }
        else if (!id.empty())
        {
            pieces.push_back(Piece{wxString(), id});
            pending = close + 1;
        }
        else
        {
            // The name may itself hold the start of a real token: look again right after
            // this token's start.
            AppendText(pieces, TokenStart);
            // In "[表情:[表情:x]" the first name is "[表情:x", which is unknown; the next round then
            // finds x.
            pending = nameStart;
        }
    }
    AppendText(pieces, phrase.substr(pending));
    return pieces;
}
