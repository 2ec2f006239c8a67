// What an arriving message sets off, decided from the message, the settings and the presence.
#include <string>

#include <gtest/gtest.h>

#include "Message.h"
#include "chat/model/IncomingMessagePolicy.h"

namespace
{
Message PolicyMessage(const char* subject, bool offline = false)
{
    Message message = Message::Create(Message::Received, "buyer@im.korvex.test", "demo@im.korvex.test", "hello",
                                      wxDateTime::Now(), false);
    message.SetSubject(subject);
    message.SetIsOfflineMsg(offline);
    return message;
}

// The decision in a few words, so that a table row names everything it expects.
std::string PolicyWords(const IncomingDecision& decision)
{
    const char* const routes[] = {"typing", "transfer", "served", "conversation"};
    std::string words = routes[static_cast<int>(decision.route)];
    const std::pair<bool, const char*> flags[] = {{decision.askProductInfo, " product"},
                                                  {decision.playSound, " sound"},
                                                  {decision.openConversation, " open"},
                                                  {decision.blinkTray, " blink"},
                                                  {decision.shake, " shake"}};
    for (const auto& [set, word] : flags)
        if (set)
            words += word;
    if (!decision.replyText.empty())
        words += " reply:" + std::string(decision.replyText.utf8_str()) + "/" +
                 std::string(decision.replySubject.utf8_str());
    return words;
}
}

TEST(IncomingMessagePolicy, EachSubjectTakesItsRouteAndOnlyAnUnmutedMessageRingsOpensAndBlinks)
{
    struct Case
    {
        const char* subject;
        const char* remindType;
        const char* audio;
        bool senderHasPanel;
        bool windowShown;
        const char* expected;
    };
    const Case cases[] = {
        {"", "1", "1", false, false, "conversation sound open blink"},
        {"", "1", "1", true, true, "conversation sound open"},
        {"", "1", "0", false, false, "conversation open blink"},
        // Typing, transfers and welcome lines stop before any row, sound or window.
        {"writing", "1", "1", true, false, "typing"},
        {"requestShift", "1", "1", true, false, "transfer"},
        {"responseShiftYes", "1", "1", true, false, "transfer"},
        {"responseShiftNo", "1", "1", true, false, "transfer"},
        {"askwelcome", "1", "1", true, false, "served"},
        // A system notice is quiet unless reminders are on; an open conversation refreshes its
        // product either way.
        {"sys", "2", "1", true, false, "conversation product"},
        {"sys", "2", "1", false, false, "conversation"},
        {"sys", "1", "1", true, false, "conversation product sound open blink"},
        {"sys", "", "1", false, false, "conversation"},
        // Only a conversation already open may shake the window.
        {"vibrate", "1", "1", true, true, "conversation sound open shake"},
        {"vibrate", "1", "1", false, false, "conversation sound open blink"},
    };
    for (const Case& c : cases)
    {
        IncomingMessagePolicy::Settings settings;
        settings.remindType = c.remindType;
        settings.audio = c.audio;
        IncomingMessagePolicy::Situation situation;
        situation.ownShow = 5;
        situation.senderHasPanel = c.senderHasPanel;
        situation.windowShown = c.windowShown;
        const IncomingDecision decision = IncomingMessagePolicy(settings).Decide(PolicyMessage(c.subject), situation);
        EXPECT_EQ(PolicyWords(decision), c.expected)
            << "subject '" << c.subject << "' remind '" << c.remindType << "' audio " << c.audio << " panel "
            << c.senderHasPanel << " shown " << c.windowShown;
    }
}

TEST(IncomingMessagePolicy, OnlyABusyOrAwayMerchantWithTheReplyOnAndATextAnswersALiveMessageFromThePeer)
{
    struct Case
    {
        const char* name;
        int ownShow;
        const char* busyOn;
        const char* busyText;
        const char* awayOn;
        const char* awayText;
        const char* subject;
        bool offline;
        const char* expected;
    };
    const Case cases[] = {
        {"busy", 4, "1", "稍等", "1", "马上回来", "", false, "conversation open reply:稍等/busyTip"},
        {"away", 3, "1", "稍等", "1", "马上回来", "", false, "conversation open reply:马上回来/awayTip"},
        {"busy with an empty text", 4, "1", "", "1", "马上回来", "", false, "conversation open"},
        {"away with the reply off", 3, "1", "稍等", "0", "马上回来", "", false, "conversation open"},
        {"away with only the busy reply on", 3, "1", "稍等", "", "马上回来", "", false, "conversation open"},
        {"busy with only the away reply on", 4, "", "稍等", "1", "马上回来", "", false, "conversation open"},
        {"online", 5, "1", "稍等", "1", "马上回来", "", false, "conversation open"},
        {"free to chat", 6, "1", "稍等", "1", "马上回来", "", false, "conversation open"},
        {"nobody signed in", 0, "1", "稍等", "1", "马上回来", "", false, "conversation open"},
        {"an offline message", 4, "1", "稍等", "1", "马上回来", "", true, "conversation open"},
        {"the end of a service", 4, "1", "稍等", "1", "马上回来", "endService", false, "conversation open"},
        {"a system notice", 3, "1", "稍等", "1", "马上回来", "sys", false, "conversation open"},
    };
    for (const Case& c : cases)
    {
        IncomingMessagePolicy::Settings settings;
        settings.busyReplyOn = c.busyOn;
        settings.busyText = wxString::FromUTF8(c.busyText);
        settings.awayReplyOn = c.awayOn;
        settings.awayText = wxString::FromUTF8(c.awayText);
        // Silent and shown, so that beside the reply the words name only the opened conversation.
        IncomingMessagePolicy::Situation situation;
        situation.ownShow = c.ownShow;
        situation.windowShown = true;
        const Message message = PolicyMessage(c.subject, c.offline);
        EXPECT_EQ(PolicyWords(IncomingMessagePolicy(settings).Decide(message, situation)), c.expected) << c.name;
    }

    // Another client's automatic reply gets none: two of them would answer each other forever.
    IncomingMessagePolicy::Settings busy;
    busy.busyReplyOn = "1";
    busy.busyText = wxString::FromUTF8("稍等");
    Message automatic = PolicyMessage("");
    automatic.SetIsAutoReplyMsg(true);
    EXPECT_TRUE(IncomingMessagePolicy(busy).ReplyTo(automatic, 4).text.empty());
    EXPECT_EQ(IncomingMessagePolicy(busy).ReplyTo(PolicyMessage(""), 4).subject, Message::subjectBusyTip);
}
