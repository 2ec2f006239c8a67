#pragma once

#include <string>

// A contact's presence as the XMPP layer receives it: the status text (UTF-8, as on the
// wire) and the show value (0 none, 1 offline, 2 extended away, 3 away, 4 busy, 5 online,
// 6 free to chat).
class XmppPresenceInfo
{
public:
    const std::string& GetStatus() const { return status_; }
    void SetStatus(const std::string& status) { status_ = status; }
    int GetShow() const { return show_; }
    void SetShow(int show) { show_ = show; }

private:
    std::string status_;
    int show_ = 0;
};
