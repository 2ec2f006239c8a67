#pragma once

#include <wx/string.h>

// Where a long paragraph is cut into pieces that are shaped apart. Shaping is not linear in
// the length of what is shaped at once (the toolkit's sentence rules walk back over a
// paragraph for every "." that does not end a sentence), so no more than LongestPiece
// characters are shaped together; a key typed into a long line shapes again the two or three
// pieces around it, so the pieces are kept short. Cuts fall where no ligature, joined form or sequence can
// span them, chosen by the characters around them, so that the same text is cut the same way
// wherever it starts to be measured.
class TextPieceCuts
{
public:
    static constexpr size_t LongestPiece = 512;
    // A piece is decided by the characters up to this many after its start.
    static constexpr size_t DecidingLength = LongestPiece + 1;

    // Where the piece that starts at `first` ends.
    static size_t PieceEnd(const wxString& text, size_t first);
};
