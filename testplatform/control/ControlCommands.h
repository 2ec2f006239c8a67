#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <cpprest/json.h>

#include "TestPlatform.h"

// What the control listener can do to the platform it serves: the calls that tests make on
// the in-process servers, by the same names, as "<server>/<call>" ("im/AnswerOnce",
// "xmpp/WaitForStanza", "file/GetUploads"). Arguments and results are JSON objects; calls
// that wait block the caller up to the time-out they were given.
class ControlCommands
{
public:
    // A command that is not in the table.
    struct Unknown : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    explicit ControlCommands(TestPlatform& platform);

    // Throws Unknown, or web::json::json_exception / std::invalid_argument for arguments that
    // are missing or of the wrong kind.
    web::json::value Run(const std::string& command, const web::json::value& arguments) const;

private:
    using Command = std::function<web::json::value(const web::json::value& arguments)>;

    void AddHttpServer(HttpTestServer& server);
    void AddXmppServer(XmppTestServer& server);
    void AddXmppObservers(XmppTestServer& server);
    void AddFileServer(FileServer& server);
    void Add(const std::string& command, Command run);

    std::map<std::string, Command> commands_;
};
