#include "ClientConfig.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ReadJsonField.h"

namespace
{
// A required section: its absence ends the parse with the section's own text.
const web::json::value& RequiredSection(const web::json::object& object, const char* key, const char* missing)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw std::runtime_error(missing);
    return found->second;
}
}

ClientConfig* ClientConfig::Instance()
{
    static ClientConfig instance;
    return &instance;
}

void ClientConfig::ParseFile(const wxString& path)
{
    loaded_ = false;
    try
    {
        std::ifstream file(path.utf8_string(), std::ios::binary);
        if (!file)
            throw std::runtime_error("cannot open the configuration file");
        std::stringstream content;
        content << file.rdbuf();
        Parse(web::json::value::parse(content.str()));
        loaded_ = true;
    }
    catch (const std::exception&)
    {
        // The configuration keeps its defaults plus what was applied before the failure.
    }
}

void ClientConfig::Parse(const web::json::value& value)
{
    Parse(value.as_object());
}

void ClientConfig::Parse(const web::json::object& object)
{
    korvexServer_.Parse(RequiredSection(object, "korvexHttp", "Korvex HTTP server configuration not fount."));
    const auto palmora = object.find("palmoraimgHttp");
    if (palmora != object.end())
        palmoraImgServer_.Parse(palmora->second);
    imServer_.Parse(RequiredSection(object, "imHttp", "IM HTTP server configuration not found."));
    fileServer_.Parse(RequiredSection(object, "fileHttp", "File HTTP server configuration not found."));
    ParseXmpp(RequiredSection(object, "xmpp", "XMPP server configuration not found.").as_object());
    ParseSendMsgCheck(RequiredSection(object, "sendmsgcheck", "send msg check configuration not found").as_object());
    ReadJsonField(object, "useProxy", useProxy_);
    ReadJsonField(object, "loginVerifyPhoneNum+IMKORVEX", needPhoneVerify_);
}

void ClientConfig::ParseXmpp(const web::json::object& object)
{
    wxString host;
    if (!ReadJsonField(object, "host", host))
        throw std::runtime_error("XMPP server configuration is invalid.");
    xmppHost_ = host;
    ReadJsonField(object, "port", xmppPort_);
    if (!ReadJsonField(object, "server", xmppServer_))
        xmppServer_ = xmppHost_;
}

void ClientConfig::ParseSendMsgCheck(const web::json::object& object)
{
    ReadJsonField(object, "timeout", sendMsgTimeout_);
    ReadJsonField(object, "checktimespace", sendMsgCheckTimeSpace_);
}
