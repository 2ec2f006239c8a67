#pragma once

#include <wx/event.h>
#include <wx/string.h>

// An emoji was picked in the emoji picker; the event object is the picker.
class EmojiListBoxEvent : public wxEvent
{
public:
    explicit EmojiListBoxEvent(const wxString& cellId);
    EmojiListBoxEvent(const EmojiListBoxEvent&) = default;
    EmojiListBoxEvent& operator=(const EmojiListBoxEvent&) = default;
    ~EmojiListBoxEvent() override = default;

    wxEvent* Clone() const override;
    wxString GetCellId() const { return cellId; }

private:
    wxString cellId;
};

wxDECLARE_EVENT(EMOJI_LIST_BOX_CELL_SELECTED, EmojiListBoxEvent);
