#pragma once

#include <wx/string.h>

// A user as the e-commerce platform knows it.
class KorvexUserInfo
{
public:
    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetNickName() const { return nickName_; }
    void SetNickName(const wxString& nickName) { nickName_ = nickName; }

private:
    wxString userJid_;
    wxString nickName_;
};
