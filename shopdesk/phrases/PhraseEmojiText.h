#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

// A stored phrase as it goes into a message editor: plain text with emoji written as
// "[表情:" name "]". A token whose name is a known emoji becomes that emoji; an empty or unknown
// name and a token without its "]" stay literal text. Nothing is added after the phrase: a line
// break there would go out with the message the merchant sends next.
class PhraseEmojiText
{
public:
    // Either text or, when `emojiId` is set, one emoji.
    struct Piece
    {
        wxString text;
        wxString emojiId;
    };
    // The emoji id of a display name; empty for an unknown name.
    using NameLookup = std::function<wxString(const wxString& name)>;

    static const wxString TokenStart;

    // Adjacent text runs come as one piece; an empty phrase gives no piece.
    static std::vector<Piece> Split(const wxString& phrase, const NameLookup& lookup);
};
