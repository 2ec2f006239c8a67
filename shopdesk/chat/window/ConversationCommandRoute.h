#pragma once

#include <wx/string.h>

class UiParam;

// Which open conversation a bus command from the engine is for, read where its sender put the
// buyer's jid. A send state or a file answer that names nobody leaves each conversation to
// recognise its own message or transfer; a command no conversation takes goes to none. What
// the window itself learns about a buyer goes to that buyer's conversation directly.
class ConversationCommandRoute
{
public:
    enum class Reach
    {
        None,
        One,
        Every
    };

    static ConversationCommandRoute For(const UiParam& param);

    Reach reach = Reach::None;
    wxString jid;

private:
    static ConversationCommandRoute ToJidOrEvery(const wxString& jid);
};
