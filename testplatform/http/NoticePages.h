#pragma once

#include <string>

#include "CannedReply.h"
#include "HttpTestServer.h"

// The IM server's notice pages: the tip of one pushed notice ("tip.html") and the message
// centre ("msg.html"). Each talks to the client the platform's way: it sets its title to
// "ImProtocol:<command>" with a counter appended (so every signal is a new title), and when
// the client calls its init function it reports the arguments, in order, as a request the
// server records ("tip-init" and "msg-init", fields a0, a1, ...), then raises its outcome.
class NoticePages
{
public:
    // Outcomes the tip page can raise after its init call.
    static constexpr const char* TipSuccess = "TipLoadSuccess";
    static constexpr const char* TipFailed = "TipLoadFailed";
    static constexpr const char* TipClose = "TipLoadClose";
    static constexpr const char* MessageCenterSuccess = "MsgCenterSuccess";

    // `outcome` is the command raised after the init call ("tokenError?responsecode=x505"
    // too), or several in turn ("TipLoadSuccess|TipLoadClose"); an empty one raises nothing.
    static CannedReply Tip(const std::string& outcome = TipSuccess);
    // `extraBody` goes into the page as it is (a broken picture, a link).
    static CannedReply MessageCenter(const std::string& outcome = MessageCenterSuccess,
                                     const std::string& extraBody = std::string());
    // The signalling ("signal(command)") and reporting ("report(path, args, then)") functions
    // of these pages, for pages a test writes itself.
    static std::string SignalScript();

    static void Install(HttpTestServer& imServer);
};
