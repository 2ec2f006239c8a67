#pragma once

#include <string>

#include <cpprest/http_listener.h>

#include "ControlCommands.h"
#include "ControlFile.h"
#include "LoopbackListener.h"
#include "TestPlatform.h"

// Lets tests in other processes script a running test platform: an HTTP listener on
// 127.0.0.1 that runs ControlCommands. Every request is a POST to "/<server>/<call>" with a
// JSON object of arguments and the header "Authorization: Bearer <token>"; the token is random
// per listener and reaches tests only through the owner-only control file, so another user of
// the machine cannot drive the platform. Answers: 200 with the result, 401 without the right
// token, 404 for an unknown call, 400 for bad arguments. Stops when destroyed, before the
// platform it serves.
class ControlListener
{
public:
    explicit ControlListener(TestPlatform& platform);
    ControlListener(const ControlListener&) = delete;
    ControlListener& operator=(const ControlListener&) = delete;

    std::string GetAddress() const { return listener_.GetAddress(); }
    const std::string& GetToken() const { return token_; }
    // The ports of the platform's servers, this listener's address and its token.
    ControlFile Describe() const;

private:
    void Handle(web::http::http_request request);
    void Run(web::http::http_request request, const std::string& body) const;
    bool HasToken(const web::http::http_request& request) const;
    static std::string NewToken();

    TestPlatform& platform_;
    ControlCommands commands_;
    std::string token_;
    // Last: requests may come as soon as it opens.
    LoopbackListener listener_;
};
