#pragma once

#include <wx/event.h>
#include <wx/string.h>

// A transfer's result for the window that asked: the key it belongs to (a user's JID or a
// request key) and one further text.
class FileEventBase : public wxEvent
{
public:
    FileEventBase(int winid, wxEventType type) : wxEvent(winid, type) {}

    void SetUserJid(const wxString& key) { first_ = key; }
    const wxString& GetUserJid() const { return first_; }
    void SetSecondValue(const wxString& value) { second_ = value; }
    const wxString& GetSecondValue() const { return second_; }

private:
    wxString first_;
    wxString second_;
};
