#pragma once

#include <memory>

#include <wx/string.h>
#include <wx/timer.h>

class ChatDialog;

// A read-only look into the chat window for the end-to-end tests, which cannot read owner-drawn
// rows, badges or hidden editors from the screen. Made only when SHOPDESK_CHAT_PROBE names a file:
// whenever "<file>.ask" holds a new text, the window's state is written to "<file>" as JSON with
// that text as "ask" (through a temporary file and a rename, so a reader never sees half of it).
// Nothing of the window changes.
class ChatStateProbe
{
public:
    static constexpr const char* Variable = "SHOPDESK_CHAT_PROBE";

    // None while the variable is not set.
    static std::unique_ptr<ChatStateProbe> FromEnvironment(ChatDialog& window);

    ChatStateProbe(ChatDialog& window, const wxString& file);

private:
    void OnTimer(wxTimerEvent& event);
    std::string Describe(const wxString& ask) const;

    ChatDialog& window_;
    wxString file_;
    wxString answered_;
    wxTimer timer_;
};
