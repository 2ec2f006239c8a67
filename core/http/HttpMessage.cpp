/*
 * Stores a request's parameters and packs them into a form body. Each parameter carries a send
 * flag: PackPostMsg leaves out those without it, yet GetParam still finds them. Switching the
 * proxy flag changes only how the body is written, so it has to be set before packing.
 */
#include "HttpMessage.h"

#include <cpprest/base_uri.h>

#include "Encryptor.h"
#include "IMsgResult.h"

namespace
{
wxString HttpMessageEncodeData(const wxString& value)
{
    // Escapes the separators of a form body too: "a&b=c" becomes "a%26b%3Dc".
    return wxString::FromUTF8(web::uri::encode_data_string(value.utf8_string()));
}
}

HttpMessage::HttpMessage(MSG_TYPE type)
    : type_(type)
{
}

HttpMessage::~HttpMessage()
{
    delete result_;
}

void HttpMessage::AddParam(const wxString& key, const wxString& value, bool send)
{
    params_.insert({key, PARAM_VALUE{value, send}});
}

bool HttpMessage::ReplaceParam(const wxString& key, const wxString& value, bool send)
{
    const auto found = params_.find(key);
    if (found == params_.end())
        return false;
    found->second = PARAM_VALUE{value, send};
    return true;
}

wxString HttpMessage::GetParam(const wxString& key)
{
    const auto found = params_.find(key);
    // An absent key and an empty value look the same to the caller.
    return found == params_.end() ? wxString() : found->second.value;
}

wxString HttpMessage::PackPostMsg()
{
    wxString body;
    for (const auto& [key, param] : params_)
    {
        if (!param.send)
            continue;
        if (useProxy_)
        {
            // The IM server's proxy route takes only encrypted values.
            const wxString encrypted = param.value.empty() ? wxString() : Encryptor::EncryptText(param.value);
            // Encrypted first and percent-encoded second, so the cipher text cannot break the pair
            // apart. An empty value stays empty.
            body << "params[" << key << "]=" << HttpMessageEncodeData(encrypted) << "&";
        }
        else
        {
            body << key << "=" << HttpMessageEncodeData(param.value) << "&";
        }
    }
    return body;
}
