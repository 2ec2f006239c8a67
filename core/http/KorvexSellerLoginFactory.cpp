/*
 * Builds the path and the form body of the seller's login, both chosen by the same proxy flag. The
 * direct form carries the account's values under plain names; the proxy form names the platform's
 * login URL and wraps the encrypted values as "params[...]". The sender must pick the server by
 * the same flag, since the path returned here holds no host.
 */
#include "KorvexSellerLoginFactory.h"

#include <cpprest/uri.h>

#include "ClientConfig.h"
#include "Encryptor.h"

namespace
{
const char* const KorvexSellerLoginFactoryPhoneLoginAddress = "phone_login";
const char* const KorvexSellerLoginFactoryProxyRoute = "im/proxy/post";

wxString KorvexSellerLoginFactoryEncode(const wxString& value)
{
    return wxString::FromUTF8(web::uri::encode_data_string(value.utf8_string()));
}

// Encodes the value only, so the brackets of "params[captcha]" stay as written. A value "a&b"
// under "password" gives "password=a%26b&": without the encoding its "&" would start a new field.
// The closing "&" lets pairs be appended directly.
wxString Pair(const wxString& key, const wxString& value)
{
    return key + "=" + KorvexSellerLoginFactoryEncode(value) + "&";
}
}

wxString KorvexSellerLoginFactory::BuildPathQueryFragment(const LoginUserInfo&) const
{
    const ClientConfig& config = *ClientConfig::Instance();
    if (useProxy_)
        return config.GetIMHttpServer().GetBasePath() + KorvexSellerLoginFactoryProxyRoute;
    return config.GetKorvexHttpServer().GetBasePath() + KorvexSellerLoginFactoryPhoneLoginAddress;
}

wxString KorvexSellerLoginFactory::BuildBody(const LoginUserInfo& user) const
{
    return useProxy_ ? BuildProxyBody(user) : BuildDirectBody(user);
}

wxString KorvexSellerLoginFactory::BuildProxyBody(const LoginUserInfo& user) const
{
    const HttpServerConfig& platform = ClientConfig::Instance()->GetKorvexHttpServer();
    wxString body = Pair("proxyUrl", platform.GetFullServer() + platform.GetBasePath() + KorvexSellerLoginFactoryPhoneLoginAddress);
    // Encrypted first, percent-encoded second, so that the characters of the encrypted text cannot
    // break the form.
    body << Pair("params[phone_number]", Encryptor::EncryptText(user.GetUserNameW()));
    body << Pair("params[password]", Encryptor::EncryptText(user.GetPassword()));
    if (user.GetRequiresCaptcha())
    {
        body << Pair("params[captcha]", Encryptor::EncryptText(user.GetCaptcha()));
        body << Pair("params[captcha_keywords]", Encryptor::EncryptText(user.GetCaptcha_keywords()));
    }
    body << "api-version" << "=" << "2" << "&";
    return body;
}

wxString KorvexSellerLoginFactory::BuildDirectBody(const LoginUserInfo& user)
{
    wxString body = Pair("phone_number", user.GetUserNameW());
    body << Pair("password", user.GetPassword());
    if (user.GetRequiresCaptcha())
    {
        body << Pair("captcha", user.GetCaptcha());
        body << Pair("captcha_keywords", user.GetCaptcha_keywords());
    }
    body << "for_type" << "=" << "im&" << "device" << "=" << "win&" << "v" << "=" << "1&";
    return body;
}
