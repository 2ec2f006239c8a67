#pragma once

#include "IqMessage.h"

// Tells the server, after each login and reconnection, that the client takes notices.
class IqNoticeMessageAckInfo : public IqMessage
{
public:
    IqNoticeMessageAckInfo() = default;
    IqNoticeMessageAckInfo(const IqNoticeMessageAckInfo&) = default;
    IqNoticeMessageAckInfo& operator=(const IqNoticeMessageAckInfo&) = default;

    void SetVersion(const wxString& version) { version_ = version; }
    wxString GetVersion() const { return version_; }

private:
    wxString version_;
};
