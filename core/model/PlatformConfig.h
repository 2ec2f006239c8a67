#pragma once

#include <string>

#include <wx/string.h>

// Values of the platform that no other file carries: its two link domains, the hosts of
// product links and the XMPP extension namespace. Read once, on first use, from
// "platform.cfg" beside "im.cfg" (the working directory).
class PlatformConfig
{
public:
    static const PlatformConfig& Instance();

    explicit PlatformConfig(const std::string& path);

    bool IsValid() const { return error_.empty(); }
    const std::string& GetError() const { return error_; }

    // Lower case, as configured.
    const wxString& GetPlatformDomain() const { return platformDomain_; }
    const wxString& GetSisterDomain() const { return sisterDomain_; }
    const wxString& GetShopHost() const { return shopHost_; }
    const wxString& GetTouchHost() const { return touchHost_; }
    const wxString& GetJumpHost() const { return jumpHost_; }
    const wxString& GetMobileHost() const { return mobileHost_; }
    // "http://" and the IM host; the notice namespace adds "/notice".
    const wxString& GetXmppExtensionNamespace() const { return xmppExtensionNamespace_; }
    wxString GetXmppNoticeNamespace() const { return xmppExtensionNamespace_ + "/notice"; }
    // Where the phrase import's spreadsheet template is downloaded: a web address, or a path
    // on the file server of "im.cfg"; empty when the file names none.
    const wxString& GetPhraseTemplateAddress() const { return phraseTemplateAddress_; }

private:
    void Load(const std::string& path);

    wxString platformDomain_;
    wxString sisterDomain_;
    wxString shopHost_;
    wxString touchHost_;
    wxString jumpHost_;
    wxString mobileHost_;
    wxString xmppExtensionNamespace_;
    wxString phraseTemplateAddress_;
    std::string error_;
};
