#pragma once

#include <map>

#include <wx/string.h>

#include "IAckNotice.h"

// Routes the server's ack ids to the sender waiting for them. The first character of an id
// names the sender: "0" presence, "1" chat message, "2" IQ notice.
class AckManager
{
public:
    enum SenderKey
    {
        PresenceSenderKey = 0,
        MessageSenderKey = 1,
        IqNoticeSenderKey = 2,
    };

    AckManager() = default;
    virtual ~AckManager() = default;

    // Only while the engine is being built; a key keeps its first sender.
    void Register(int key, IAckNotice* sender);
    // Runs on the XMPP thread; the map is never written after construction, so no lock.
    void OnAck(const wxString& id);

private:
    std::map<int, IAckNotice*> handlers_;
};
