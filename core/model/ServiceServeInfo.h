#pragma once

#include <wx/string.h>

// How and by whom a buyer was last served, as the chat window's customer page shows it.
class ServiceServeInfo
{
public:
    void SetOk(bool ok) { ok_ = ok; }
    bool IsOk() const { return ok_; }
    // The answer never arrived or could not be taken (too long, nested too deep): the page
    // says so instead of standing empty.
    void SetLoadFailed(bool failed) { loadFailed_ = failed; }
    bool LoadFailed() const { return loadFailed_; }

    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetUserJid() const { return userJid_; }

    // The kind of client the buyer used: "WEB", "WINDOWSDESKTOP", "ANDROID", "IPHONE" or
    // any other text the server sends.
    void SetClient(const wxString& client) { client_ = client; }
    wxString GetClient() const { return client_; }

    void SetPhoneNumber(const wxString& phoneNumber) { phoneNumber_ = phoneNumber; }
    wxString GetPhoneNumber() const { return phoneNumber_; }

    void SetLastServiceNickName(const wxString& nickName) { lastServiceNickName_ = nickName; }
    wxString GetLastServiceNickName() const { return lastServiceNickName_; }

    void SetServiceSource(const wxString& serviceSource) { serviceSource_ = serviceSource; }
    wxString GetServiceSource() const { return serviceSource_; }

    // True once the client kind was taken from a message of the buyer.
    void SetFromMessage(bool fromMessage) { fromMessage_ = fromMessage; }
    bool GetFromMessage() const { return fromMessage_; }

    void SetLastServiceTime(const wxString& lastServiceTime) { lastServiceTime_ = lastServiceTime; }
    wxString GetLastServiceTime() const { return lastServiceTime_; }

    // 1 asks the page to show the last service time in red.
    void SetIsRedLastServerTime(int isRed) { isRedLastServerTime_ = isRed; }
    int GetIsRedLastServerTime() const { return isRedLastServerTime_; }

    // Display text of the client kind, matched without regard to letter case.
    wxString GetClientDescription() const;
    // The work-order source text ("PC" or "客户端") of the client kind.
    wxString GetClientSourceForCrmWorkOrder() const;

private:
    bool ok_ = false;
    bool loadFailed_ = false;
    wxString userJid_;
    wxString client_;
    wxString phoneNumber_;
    wxString lastServiceNickName_;
    wxString serviceSource_;
    bool fromMessage_ = false;
    wxString lastServiceTime_;
    int isRedLastServerTime_ = 0;
};
