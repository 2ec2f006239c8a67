#pragma once

#include <functional>

#include <wx/string.h>

class IMHttpUserTaskResultBase;
class IMsg;

// How the user registry's queries reach the engine facade: posting a request, the check of
// the response codes that end the login, and a user-details query with the facade's
// user-info callback. The facade connects itself when it is built; until then requests are
// dropped (and freed), no code ends the login and no details are asked.
class UserQueryDispatch
{
public:
    using Completion = std::function<void(IMsg*)>;
    struct Functions
    {
        std::function<void(IMsg*, Completion)> postHttpMsg;
        std::function<bool(IMHttpUserTaskResultBase*)> processResponseCode;
        std::function<void(const wxString&)> queryUserInfo;
    };

    static void Connect(Functions functions);
    // The completion gets the message back and frees it.
    static void PostHttpMsg(IMsg* message, Completion completion);
    static bool ProcessResponseCode(IMHttpUserTaskResultBase* result);
    static void QueryUserInfo(const wxString& jid);

private:
    static Functions Connected();
};
