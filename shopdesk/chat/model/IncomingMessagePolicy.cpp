#include "chat/model/IncomingMessagePolicy.h"

#include <utility>

#include "UserStatus.h"

namespace
{
const char* const PolicyOn = "1";
}

IncomingMessagePolicy::IncomingMessagePolicy(Settings settings) : settings_(std::move(settings))
{
}

bool IncomingMessagePolicy::IsMuted(const Message& message) const
{
    return message.GetSubject() == Message::subjectSys && settings_.remindType != PolicyOn;
}

bool IncomingMessagePolicy::IsTransfer(const Message& message)
{
    const wxString subject = message.GetSubject();
    return subject == Message::subjectRequestShift || subject == Message::subjectResponseShiftYes ||
           subject == Message::subjectResponseShiftNo;
}

IncomingDecision::Route IncomingMessagePolicy::RouteOf(const Message& message)
{
    if (message.GetSubject() == Message::subjectWriting)
        return IncomingDecision::Route::TypingNotice;
    if (IsTransfer(message))
        return IncomingDecision::Route::Transfer;
    if (message.IsWelcome())
        return IncomingDecision::Route::ServedOnly;
    return IncomingDecision::Route::Conversation;
}

IncomingDecision IncomingMessagePolicy::Decide(const Message& message, const Situation& situation) const
{
    IncomingDecision decision;
    decision.askProductInfo = message.GetSubject() == Message::subjectSys && situation.senderHasPanel;
    decision.route = RouteOf(message);
    if (decision.route != IncomingDecision::Route::Conversation)
        return decision;
    const PresenceReply reply = ReplyTo(message, situation.ownShow);
    decision.replyText = reply.text;
    decision.replySubject = reply.subject;
    const bool muted = IsMuted(message);
    decision.playSound = settings_.audio == PolicyOn && !muted;
    decision.openConversation = !muted;
    decision.blinkTray = !muted && !situation.windowShown;
    // Only a conversation already open may shake the window: otherwise any stranger could.
    decision.shake = message.GetSubject() == Message::subjectVibrate && situation.senderHasPanel;
    return decision;
}

IncomingMessagePolicy::PresenceReply IncomingMessagePolicy::ReplyTo(const Message& message, int ownShow) const
{
    PresenceReply reply;
    // A message stored for the merchant while offline was written before the present presence
    // was chosen: a busy or away notice would not be about it. Any subject, the end of service
    // included, marks a notice rather than words of the peer; and an automatic reply answering
    // another would never end.
    if (message.GetIsOfflineMsg() || message.IsSystemMessage() || message.GetIsAutoReplyMsg())
        return reply;
    if (ownShow == UserStatus::Away && settings_.awayReplyOn == PolicyOn)
        reply = PresenceReply{settings_.awayText, Message::subjectAwayTip};
    else if (ownShow == UserStatus::DoNotDisturb && settings_.busyReplyOn == PolicyOn)
        reply = PresenceReply{settings_.busyText, Message::subjectBusyTip};
    // The texts' defaults belong to the settings: an empty text sends nothing.
    if (reply.text.empty())
        reply.subject.clear();
    return reply;
}
