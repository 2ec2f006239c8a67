#pragma once

#include <map>

#include "IQNoticeDataBase.h"

// A black-list or star-mark change: the new state per user JID. Also what the client sends
// when the user changes either.
class IQNoticeDataBlackList : public IQNoticeDataBase
{
public:
    IQNoticeDataBlackList() = default;
    IQNoticeDataBlackList(const IQNoticeDataBlackList&) = default;
    IQNoticeDataBlackList& operator=(const IQNoticeDataBlackList&) = default;
    ~IQNoticeDataBlackList() override = default;

    // An array of {"status", "userJid"} objects in JID order.
    wxString To() const override;
    // Stops at the first entry that lacks either member.
    void Parase(const web::json::value& value) override;

    // A JID already present keeps its first status.
    void Add(const wxString& userJid, wxString status);
    std::map<wxString, wxString> MapUsrJidStatus() const { return entries_; }

private:
    std::map<wxString, wxString> entries_;
};
