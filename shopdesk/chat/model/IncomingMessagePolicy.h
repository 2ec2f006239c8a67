#pragma once

#include <wx/string.h>

#include "Message.h"
#include "chat/model/IncomingDecision.h"

// Decides what an arriving message sets off, from the message, the merchant's settings and
// presence and whether the sender's conversation and the window are shown. It touches nothing:
// the chat window carries the decision out.
class IncomingMessagePolicy
{
public:
    // The merchant's settings as stored: "1" means on; an absent key reads as its default.
    struct Settings
    {
        wxString remindType = "1";
        wxString audio;
        wxString busyReplyOn;
        wxString awayReplyOn;
        wxString busyText;
        wxString awayText;
    };

    // What the window knows beside the message.
    struct Situation
    {
        // The merchant's presence show value; 0 before anyone signed in.
        int ownShow = 0;
        bool senderHasPanel = false;
        bool windowShown = false;
    };

    // The busy or away answer; both empty when there is none.
    struct PresenceReply
    {
        wxString text;
        wxString subject;
    };

    explicit IncomingMessagePolicy(Settings settings);

    IncomingDecision Decide(const Message& message, const Situation& situation) const;
    // The busy or away answer to a message from the peer, by the merchant's presence. The chat
    // window sends it and the conversation shows it: both ask here.
    PresenceReply ReplyTo(const Message& message, int ownShow) const;

private:
    // A system notice stays quiet unless the merchant asked to be reminded of them.
    bool IsMuted(const Message& message) const;
    static bool IsTransfer(const Message& message);
    static IncomingDecision::Route RouteOf(const Message& message);

    Settings settings_;
};
