/*
 * Builds a pick event that can travel up the parent windows until a handler takes it.
 */
#include "EmojiListBoxEvent.h"

#include <climits>

EmojiListBoxEvent::EmojiListBoxEvent(const wxString& cellId)
    : wxEvent(wxID_ANY, EMOJI_LIST_BOX_CELL_SELECTED), cellId(cellId)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* EmojiListBoxEvent::Clone() const
{
    return new EmojiListBoxEvent(*this);
}
