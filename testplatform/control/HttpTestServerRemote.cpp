/*
 * Scripts one named HTTP server over the control connection. The public calls build a JSON object
 * of arguments, and the private Call puts the server's name before the command, so one class
 * serves several servers. Recorded requests come back as JSON and are decoded here; nothing is
 * cached between calls.
 */
#include "HttpTestServerRemote.h"

#include "ControlJson.h"

namespace
{
using web::json::value;

value PathArguments(const std::string& path)
{
    value arguments = value::object();
    arguments["path"] = value::string(path);
    return arguments;
}

// Shared by Answer and AnswerOnce, whose arguments are alike; only the command name tells them
// apart.
value PathAndReply(const std::string& path, const CannedReply& reply)
{
    value arguments = PathArguments(path);
    arguments["reply"] = ControlJson::Encode(reply);
    return arguments;
}
}

HttpTestServerRemote::HttpTestServerRemote(ControlConnection connection, std::string name, int port)
    : connection_(std::move(connection))
    , name_(std::move(name))
    , port_(port)
{
}

std::string HttpTestServerRemote::GetAddress() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

value HttpTestServerRemote::Call(const std::string& call, const value& arguments, std::chrono::milliseconds wait) const
{
    // For the name "im" and the call "Answer" the command is "im/Answer".
    return connection_.Call(name_ + "/" + call, arguments, wait);
}

void HttpTestServerRemote::Answer(const std::string& path, const CannedReply& reply) const
{
    Call("Answer", PathAndReply(path, reply));
}

void HttpTestServerRemote::AnswerOnce(const std::string& path, const CannedReply& reply) const
{
    Call("AnswerOnce", PathAndReply(path, reply));
}

void HttpTestServerRemote::AnswerSequence(const std::string& path, const std::vector<CannedReply>& replies) const
{
    // Sized first and filled by index, so the replies keep the caller's order; an empty vector
    // sends an empty array.
    value list = value::array(replies.size());
    for (std::size_t i = 0; i < replies.size(); ++i)
        list[i] = ControlJson::Encode(replies[i]);
    value arguments = PathArguments(path);
    arguments["replies"] = list;
    Call("AnswerSequence", arguments);
}

void HttpTestServerRemote::ClearAnswer(const std::string& path) const
{
    Call("ClearAnswer", PathArguments(path));
}

std::vector<RecordedRequest> HttpTestServerRemote::GetRequests() const
{
    std::vector<RecordedRequest> requests;
    // GetRequests takes no arguments, but Call has no default for them, so an empty object is
    // passed.
    const value result = Call("GetRequests", value::object());
    for (const value& request : result.at("requests").as_array())
        requests.push_back(ControlJson::DecodeRecordedRequest(request));
    return requests;
}

std::optional<RecordedRequest> HttpTestServerRemote::WaitForRequest(const std::string& pathPattern,
                                                                   std::chrono::milliseconds timeout) const
{
    value arguments = value::object();
    arguments["pattern"] = value::string(pathPattern);
    arguments["timeoutMs"] = value::number(static_cast<int64_t>(timeout.count()));
    // The same time-out bounds the search in the platform and is passed as the wait for this call.
    const value found = Call("WaitForRequest", arguments, timeout).at("request");
    // A JSON null means that no request matched, which is a normal result and not an error.
    if (found.is_null())
        return std::nullopt;
    return ControlJson::DecodeRecordedRequest(found);
}
