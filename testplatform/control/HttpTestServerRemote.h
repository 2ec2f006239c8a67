#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "CannedReply.h"
#include "ControlConnection.h"
#include "RecordedRequest.h"

// One HTTP server of a test platform in another process, scripted through its control
// listener: the calls of HttpTestServer by the same names (default handlers, being code, stay
// in that process).
class HttpTestServerRemote
{
public:
    HttpTestServerRemote(ControlConnection connection, std::string name, int port);

    const std::string& GetName() const { return name_; }
    int GetPort() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string GetAddress() const;

    void Answer(const std::string& path, const CannedReply& reply) const;
    void AnswerOnce(const std::string& path, const CannedReply& reply) const;
    void AnswerSequence(const std::string& path, const std::vector<CannedReply>& replies) const;
    void ClearAnswer(const std::string& path) const;

    std::vector<RecordedRequest> GetRequests() const;
    std::optional<RecordedRequest> WaitForRequest(const std::string& pathPattern,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    web::json::value Call(const std::string& call, const web::json::value& arguments,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(0)) const;

    ControlConnection connection_;
    std::string name_;
    int port_;
};
