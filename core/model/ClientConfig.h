#pragma once

#include <cpprest/json.h>
#include <wx/string.h>

#include "HttpServerConfig.h"

// The client's static configuration from "im.cfg", read once at start-up by the GUI program
// and only read afterwards.
class ClientConfig
{
public:
    static ClientConfig* Instance();

    ClientConfig(const ClientConfig&) = default;
    ClientConfig& operator=(const ClientConfig&) = default;

    // Applies the file over the current values. Never throws: a failure keeps what was
    // applied before it and is neither shown nor logged.
    void ParseFile(const wxString& path);
    // Whether the last ParseFile applied a whole file.
    bool IsLoaded() const { return loaded_; }

    void SetClientType(const wxString& clientType) { clientType_ = clientType; }
    wxString GetClientType() const { return clientType_; }

    const HttpServerConfig& GetKorvexHttpServer() const { return korvexServer_; }
    const HttpServerConfig& GetPalmoraImgServer() const { return palmoraImgServer_; }
    const HttpServerConfig& GetIMHttpServer() const { return imServer_; }
    const HttpServerConfig& GetFileHttpServer() const { return fileServer_; }

    wxString GetXmppHost() const { return xmppHost_; }
    wxString GetXmppServer() const { return xmppServer_; }
    int GetXmppPort() const { return xmppPort_; }
    void SetXmppServer(const wxString& server) { xmppServer_ = server; }
    void SetXmppPort(int port) { xmppPort_ = port; }

    int GetSendMsgTimerOut() const { return sendMsgTimeout_; }
    int GetSendMsgCheckTimeSpace() const { return sendMsgCheckTimeSpace_; }
    bool UseProxy() const { return useProxy_; }
    bool NeedPhoneVerify() const { return needPhoneVerify_; }

private:
    ClientConfig() = default;

    void Parse(const web::json::value& value);
    void Parse(const web::json::object& object);
    void ParseXmpp(const web::json::object& object);
    void ParseSendMsgCheck(const web::json::object& object);

    wxString clientType_;
    HttpServerConfig korvexServer_;
    HttpServerConfig palmoraImgServer_;
    HttpServerConfig imServer_;
    HttpServerConfig fileServer_;
    wxString xmppHost_;
    wxString xmppServer_;
    int xmppPort_ = 5222;
    int sendMsgTimeout_ = 30;
    int sendMsgCheckTimeSpace_ = 1;
    bool useProxy_ = false;
    bool needPhoneVerify_ = true;
    bool loaded_ = false;
};
