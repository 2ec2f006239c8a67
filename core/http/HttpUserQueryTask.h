#pragma once

#include <vector>

#include <wx/string.h>

#include "HttpUserTaskBase.h"

// The details of users from the IM server: one jid asks "im/user/userInfo", any other
// number asks "im/user/batchUserInfo" with the jids joined by ",".
class HttpUserQueryTask : public HttpUserTaskBase
{
public:
    explicit HttpUserQueryTask(std::vector<wxString> userJids);
    ~HttpUserQueryTask() override;

    void Run() override;

    void AddUserJid(const wxString& jid) { userJids_.push_back(jid); }
    size_t GetUserCount() const { return userJids_.size(); }

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;

private:
    wxString BuildAddress() const;
    // Joined by "," with none at the end.
    wxString JoinedJids() const;

    std::vector<wxString> userJids_;
};
