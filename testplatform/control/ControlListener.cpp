/*
 * Authenticates HTTP requests with a random bearer token, then turns each accepted POST into one
 * ControlCommands call and sends its JSON result back. Handle checks token and method before it
 * reads the body; the body arrives asynchronously and goes on to Run, which derives the command
 * name from the path. Errors become JSON replies with an "error" text: a bad body or bad arguments
 * surface as exceptions that Handle answers. The listener's callback holds the object's address,
 * so the object must stay in place while requests can arrive.
 */
#include "ControlListener.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace
{
using web::http::status_code;
using web::http::status_codes;
using web::json::value;

// Written as hex, two digits a byte, this gives a token of 64 characters.
const int ControlTokenBytes = 32;
const char* const BearerPrefix = "Bearer ";

void ReplyWith(web::http::http_request request, status_code status, const value& body)
{
    const std::string text = body.serialize();
    web::http::http_response response(status);
    response.set_body(std::vector<unsigned char>(text.begin(), text.end()));
    // Set after the body, because set_body labels a byte vector as application/octet-stream.
    response.headers().set_content_type("application/json");
    request.reply(response).then([](pplx::task<void> sent) {
        try
        {
            // Observes a failed send; pplx ends the process when a task's exception is dropped
            // unobserved.
            sent.get();
        }
        catch (const std::exception&)
        {
            // The test gave up on the call; nothing waits for this reply.
        }
    });
}

value ErrorText(const std::string& text)
{
    value body = value::object();
    body["error"] = value::string(text);
    return body;
}

// Compares in time that does not depend on where the texts differ.
bool SameSecret(const std::string& given, const std::string& expected)
{
    // The loop indexes both texts by one length, so unequal lengths must stop here.
    if (given.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}
}

ControlListener::ControlListener(TestPlatform& platform)
    : platform_(platform)
    , commands_(platform)
    , token_(NewToken())
    , listener_([this](web::http::http_request request) { Handle(std::move(request)); })
{
}

std::string ControlListener::NewToken()
{
    unsigned char bytes[ControlTokenBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for the control token");
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes)
    {
        // High half first: byte 0xa7 adds "a", then "7".
        token += digits[byte >> 4];
        token += digits[byte & 0x0f];
    }
    return token;
}

ControlFile ControlListener::Describe() const
{
    ControlFile file;
    file.controlAddress = GetAddress();
    file.token = token_;
    file.xmppDomain = TestPlatform::XmppDomain;
    // TestPlatformRemote looks ports up by fixed keys ("im", "korvex", "palmoraimg", "file",
    // "xmpp"), so the servers' names must match those.
    file.ports = {{platform_.GetIMServer().GetName(), platform_.GetIMServer().GetPort()},
                  {platform_.GetKorvexServer().GetName(), platform_.GetKorvexServer().GetPort()},
                  {platform_.GetImageServer().GetName(), platform_.GetImageServer().GetPort()},
                  {"file", platform_.GetFileServer().GetPort()},
                  {"xmpp", platform_.GetXmppPort()}};
    return file;
}

bool ControlListener::HasToken(const web::http::http_request& request) const
{
    const auto header = request.headers().find(web::http::header_names::authorization);
    // rfind from position 0 matches only a header that begins with the prefix.
    if (header == request.headers().end() || header->second.rfind(BearerPrefix, 0) != 0)
        return false;
    return SameSecret(header->second.substr(std::string(BearerPrefix).size()), token_);
}

void ControlListener::Handle(web::http::http_request request)
{
    if (!HasToken(request))
    {
        ReplyWith(std::move(request), status_codes::Unauthorized, ErrorText("a control request needs the token"));
        return;
    }
    if (request.method() != web::http::methods::POST)
    {
        ReplyWith(std::move(request), status_codes::MethodNotAllowed, ErrorText("control calls are POSTs"));
        return;
    }
    request.extract_string(true).then([this, request](pplx::task<std::string> body) {
        try
        {
            // get() stays inside the try, so a body that failed to arrive is answered as well.
            Run(request, body.get());
        }
        catch (const std::exception& error)
        {
            ReplyWith(request, status_codes::BadRequest, ErrorText(error.what()));
        }
    });
}

void ControlListener::Run(web::http::http_request request, const std::string& body) const
{
    std::string command = request.relative_uri().path();
    // "/im/Answer" becomes "im/Answer", the form the remote classes use.
    if (!command.empty() && command.front() == '/')
        command.erase(0, 1);
    // An empty body stands for no arguments; a parse error leaves Run and becomes Handle's 400.
    const value arguments = body.empty() ? value::object() : value::parse(body);
    try
    {
        ReplyWith(request, status_codes::OK, commands_.Run(command, arguments));
    }
    catch (const ControlCommands::Unknown& error)
    {
        ReplyWith(request, status_codes::NotFound, ErrorText(error.what()));
    }
}
