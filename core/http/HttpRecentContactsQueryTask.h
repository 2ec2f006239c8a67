#pragma once

#include <wx/string.h>

#include "HttpUserTaskBase.h"

// The merchant's recent contacts of the last days from "im/recentContacts".
class HttpRecentContactsQueryTask : public HttpUserTaskBase
{
public:
    // `latestUpdateTime` is passed to the server as given.
    HttpRecentContactsQueryTask(int beforeDays, const wxString& latestUpdateTime);
    ~HttpRecentContactsQueryTask() override;

    void Run() override;

protected:
    std::unique_ptr<HttpUserTaskResultBase> CreateResult() override;

private:
    wxString BuildAddress() const;

    int beforeDays_;
    wxString latestUpdateTime_;
};
