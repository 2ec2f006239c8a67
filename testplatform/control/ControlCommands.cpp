/*
 * Turns named commands with JSON arguments into calls on the platform's servers and their results
 * back into JSON. The constructor fills one table, with a set of commands for each HTTP server
 * under that server's name and fixed "xmpp/" and "file/" sets; Run() only looks a command up and
 * calls it. The commands hold references to the servers, so the platform must outlive this object.
 * Argument errors are not caught here but reach the caller of Run() as exceptions.
 */
#include "ControlCommands.h"

#include <optional>

#include "ControlJson.h"
#include "XmlStreamParser.h"

namespace
{
using web::json::value;

// A missing name or a value that is not a string throws json_exception, so the commands need no
// checks of their own.
std::string Text(const value& arguments, const char* name)
{
    return arguments.at(name).as_string();
}

// Takes a JSON number, so 1500 means one and a half seconds; a number written as a string is
// refused with json_exception.
std::chrono::milliseconds Milliseconds(const value& arguments, const char* name)
{
    return std::chrono::milliseconds(arguments.at(name).as_number().to_int64());
}

// For calls that answer yes or no: the server's own bool goes out as {"done": true} or {"done":
// false}. A false is a normal result, not an error.
value Done(bool done)
{
    value result = value::object();
    result["done"] = value::boolean(done);
    return result;
}

// For calls without a result. An empty object keeps the rule that each command answers a JSON
// object.
value Nothing()
{
    return value::object();
}

// One stanza given as text, read the way the server reads its clients' stanzas.
XmlElement StanzaFromText(const std::string& text)
{
    // The parser reports through its handlers while it is fed, so the outcome is collected in the
    // two locals below and judged after Feed().
    XmlStreamParser parser;
    std::optional<XmlElement> stanza;
    std::string failure;
    parser.SetHandlers([](const XmlElement&) {},
                       [&stanza, &failure](const XmlElement& element) {
                           // The later element still overwrites the first, which does no harm
                           // because the failure text makes the function throw:
                           // "<message/><presence/>" is refused.
                           if (stanza)
                               failure = "more than one stanza";
                           stanza = element;
                       },
                       [] {}, [&failure](const std::string& reason) { failure = reason; });
    // The stream is opened but not closed, as on a live connection. Its default namespace puts a
    // stanza without an xmlns of its own into jabber:client, and the "stream" prefix is declared
    // for texts that use it.
    const std::string stream =
        "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>" + text;
    parser.Feed(stream.data(), stream.size());
    // Text that ends before its element is closed yields no stanza and no parser error, so both
    // conditions are needed. In that case the reason after the colon is empty.
    if (!stanza || !failure.empty())
        throw std::invalid_argument("not one whole stanza: " + failure);
    return *stanza;
}

// The length is counted in bytes, so an empty string and a single non-ASCII character in UTF-8 are
// both refused. That also keeps kind[0] within the text.
char AckKind(const value& arguments)
{
    const std::string kind = Text(arguments, "kind");
    if (kind.size() != 1)
        throw std::invalid_argument("an ack kind is one character");
    return kind[0];
}
}

// All commands are registered here, and none is added later; Run() can therefore be const and read
// the table without changing it.
ControlCommands::ControlCommands(TestPlatform& platform)
{
    AddHttpServer(platform.GetIMServer());
    AddHttpServer(platform.GetKorvexServer());
    AddHttpServer(platform.GetImageServer());
    AddXmppServer(platform.GetXmppServer());
    AddXmppObservers(platform.GetXmppServer());
    AddFileServer(platform.GetFileServer());
}

value ControlCommands::Run(const std::string& command, const value& arguments) const
{
    const auto found = commands_.find(command);
    // Uses find() because operator[] would add an empty command for a mistyped name. Unknown lets
    // the caller tell a wrong command name from wrong arguments.
    if (found == commands_.end())
        throw Unknown("no such command: " + command);
    return found->second(arguments);
}

// A name that is already there is replaced without notice, so two HTTP servers with the same name
// would leave only the later one reachable.
void ControlCommands::Add(const std::string& command, Command run)
{
    commands_[command] = std::move(run);
}

// Called once for each HTTP server, so a server named "im" gets "im/Answer", "im/GetRequests" and
// so on. The lambdas capture the server itself by reference and not the local prefix, which is
// gone when they run.
void ControlCommands::AddHttpServer(HttpTestServer& server)
{
    const std::string prefix = server.GetName() + "/";
    Add(prefix + "Answer", [&server](const value& arguments) {
        server.Answer(Text(arguments, "path"), ControlJson::DecodeCannedReply(arguments.at("reply")));
        return Nothing();
    });
    Add(prefix + "AnswerOnce", [&server](const value& arguments) {
        server.AnswerOnce(Text(arguments, "path"), ControlJson::DecodeCannedReply(arguments.at("reply")));
        return Nothing();
    });
    // The whole list is decoded before the server is touched, so one malformed reply makes the
    // command throw and leaves the server's script as it was.
    Add(prefix + "AnswerSequence", [&server](const value& arguments) {
        std::vector<CannedReply> replies;
        for (const value& reply : arguments.at("replies").as_array())
            replies.push_back(ControlJson::DecodeCannedReply(reply));
        server.AnswerSequence(Text(arguments, "path"), std::move(replies));
        return Nothing();
    });
    Add(prefix + "ClearAnswer", [&server](const value& arguments) {
        server.ClearAnswer(Text(arguments, "path"));
        return Nothing();
    });
    // Works on the list the server returned at this moment, in the same order. With no requests
    // yet, the result holds an empty array and not null.
    Add(prefix + "GetRequests", [&server](const value&) {
        const std::vector<RecordedRequest> requests = server.GetRequests();
        value list = value::array(requests.size());
        for (std::size_t i = 0; i < requests.size(); ++i)
            list[i] = ControlJson::Encode(requests[i]);
        value result = value::object();
        result["requests"] = list;
        return result;
    });
    // Blocks the thread that called Run(). When no matching request came, "request" is null, so
    // the caller can tell that from a request with empty fields.
    Add(prefix + "WaitForRequest", [&server](const value& arguments) {
        const auto request = server.WaitForRequest(Text(arguments, "pattern"), Milliseconds(arguments, "timeoutMs"));
        value result = value::object();
        result["request"] = request ? ControlJson::Encode(*request) : value::null();
        return result;
    });
}

// Commands that act on the XMPP server, apart from those that report what it saw. Calls aimed at
// one client take its "jid"; RefuseConnections and the ack commands take none.
void ControlCommands::AddXmppServer(XmppTestServer& server)
{
    Add("xmpp/AddAccount", [&server](const value& arguments) {
        server.AddAccount(Text(arguments, "node"), Text(arguments, "password"));
        return Nothing();
    });
    // The stanza is parsed before the push, so bad text throws and sends nothing, while a good
    // stanza answers what Push() returned.
    Add("xmpp/Push", [&server](const value& arguments) {
        return Done(server.Push(Text(arguments, "jid"), StanzaFromText(Text(arguments, "stanza"))));
    });
    // Takes base64 and does no parsing, so a test can send broken XML or half a stanza, which
    // "xmpp/Push" would refuse.
    Add("xmpp/PushRaw", [&server](const value& arguments) {
        return Done(server.PushRaw(Text(arguments, "jid"), ControlJson::DecodeBytes(arguments.at("text"))));
    });
    Add("xmpp/SendConflict", [&server](const value& arguments) { return Done(server.SendConflict(Text(arguments, "jid"))); });
    Add("xmpp/Drop", [&server](const value& arguments) { return Done(server.Drop(Text(arguments, "jid"))); });
    Add("xmpp/RefuseConnections", [&server](const value& arguments) {
        server.RefuseConnections(arguments.at("refuse").as_bool());
        return Nothing();
    });
    Add("xmpp/StopReading", [&server](const value& arguments) { return Done(server.StopReading(Text(arguments, "jid"))); });
    Add("xmpp/IsOnline", [&server](const value& arguments) { return Done(server.IsOnline(Text(arguments, "jid"))); });
    Add("xmpp/WaitForOnline", [&server](const value& arguments) {
        return Done(server.WaitForOnline(Text(arguments, "jid"), Milliseconds(arguments, "timeoutMs")));
    });
    Add("xmpp/WithholdAcks", [&server](const value& arguments) {
        server.WithholdAcks(AckKind(arguments), arguments.at("withhold").as_bool());
        return Nothing();
    });
    Add("xmpp/DelayAcks", [&server](const value& arguments) {
        server.DelayAcks(AckKind(arguments), Milliseconds(arguments, "delayMs"));
        return Nothing();
    });
}

// Commands that read or await what clients did. Lists are wrapped in an object under a name of
// their own, since a result must be an object and not a bare array.
void ControlCommands::AddXmppObservers(XmppTestServer& server)
{
    Add("xmpp/GetLogins", [&server](const value&) {
        const std::vector<XmppLoginRecord> logins = server.GetLogins();
        value list = value::array(logins.size());
        for (std::size_t i = 0; i < logins.size(); ++i)
            list[i] = ControlJson::Encode(logins[i]);
        value result = value::object();
        result["logins"] = list;
        return result;
    });
    Add("xmpp/GetReceived", [&server](const value& arguments) {
        const std::vector<std::string> stanzas = server.GetReceived(Text(arguments, "jid"));
        value list = value::array(stanzas.size());
        for (std::size_t i = 0; i < stanzas.size(); ++i)
            list[i] = value::string(stanzas[i]);
        value result = value::object();
        result["stanzas"] = list;
        return result;
    });
    Add("xmpp/GetTakenMessageIds", [&server](const value& arguments) {
        const std::vector<std::string> ids = server.GetTakenMessageIds(Text(arguments, "jid"));
        value list = value::array(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            list[i] = value::string(ids[i]);
        value result = value::object();
        result["ids"] = list;
        return result;
    });
    // Answers the stanza as text, as the server gives it, so unlike "WaitForRequest" there is no
    // null to check for.
    Add("xmpp/WaitForStanza", [&server](const value& arguments) {
        value result = value::object();
        result["stanza"] = value::string(server.WaitForStanza(Text(arguments, "jid"), Text(arguments, "pattern"),
                                                              Milliseconds(arguments, "timeoutMs")));
        return result;
    });
}

// Commands for the file server. File contents and upload bodies pass as base64, so binary files
// such as images survive the JSON.
void ControlCommands::AddFileServer(FileServer& server)
{
    Add("file/AddFile", [&server](const value& arguments) {
        server.AddFile(Text(arguments, "path"), ControlJson::DecodeBytes(arguments.at("bytes")));
        return Nothing();
    });
    // The reply has its own form, with "httpStatus" where the replies of the HTTP servers have
    // "status"; the two cannot be exchanged.
    Add("file/QueueUploadReply", [&server](const value& arguments) {
        server.QueueUploadReply(ControlJson::DecodeUploadReply(arguments.at("reply")));
        return Nothing();
    });
    Add("file/HoldUploads", [&server](const value&) {
        server.HoldUploads();
        return Nothing();
    });
    Add("file/ReleaseUploads", [&server](const value&) {
        server.ReleaseUploads();
        return Nothing();
    });
    Add("file/GetUploads", [&server](const value&) {
        const std::vector<FileServer::Request> uploads = server.GetUploads();
        value list = value::array(uploads.size());
        for (std::size_t i = 0; i < uploads.size(); ++i)
            list[i] = ControlJson::Encode(uploads[i]);
        value result = value::object();
        result["uploads"] = list;
        return result;
    });
    // The count is read as an unsigned number and checked before the wait starts, so a missing
    // count fails at once and does not use up the time-out.
    Add("file/WaitForUploads", [&server](const value& arguments) {
        const auto count = static_cast<std::size_t>(arguments.at("count").as_number().to_uint64());
        return Done(server.WaitForUploads(count, Milliseconds(arguments, "timeoutMs")));
    });
}
