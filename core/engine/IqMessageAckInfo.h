#pragma once

#include "IqMessage.h"

// Tells the server, after each login and reconnection, that the client takes chat messages.
class IqMessageAckInfo : public IqMessage
{
public:
    IqMessageAckInfo() = default;
    IqMessageAckInfo(const IqMessageAckInfo&) = default;
    IqMessageAckInfo& operator=(const IqMessageAckInfo&) = default;

    void SetAckFlag(const wxString& ackFlag) { ackFlag_ = ackFlag; }
    wxString GetAckFlag() const { return ackFlag_; }
    void SetVersion(const wxString& version) { version_ = version; }
    wxString GetVersion() const { return version_; }
    void SetOS(const wxString& os) { os_ = os; }
    wxString GetOS() const { return os_; }

private:
    wxString ackFlag_ = "ackflag";
    wxString version_;
    // The server knows the desktop client by this text.
    wxString os_ = "windows";
};
