// The one rule that names a message's sender, in the conversation and in the history alike.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Message.h"
#include "UserInfo.h"
#include "chat/model/SenderNaming.h"

namespace
{
const char* const NamingOwnJid = "demo@im.korvex.test";

std::unique_ptr<UserInfo> NamingRecord(const char* jid, const char* nick, int idType)
{
    auto record = std::make_unique<UserInfo>(wxString::FromUTF8(jid));
    record->SetNickName(wxString::FromUTF8(nick));
    record->SetIdType(idType);
    return record;
}
}

TEST(SenderNaming, TheServersNameOfTheTimeComesFirstThenTheRegistryThenTheAddress)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* nickOnMessage;
        int idTypeOnMessage;
        // The registry's record of the sender: its nick name and id type; none when null.
        const char* recordNick;
        int recordIdType;
        const char* expected;
    };
    const Case cases[] = {
        {"the merchant", NamingOwnJid, "", 0, nullptr, 0, "2 演示商家 mine"},
        {"a known buyer", "buyer@im.korvex.test", "", 0, "演示买家", 1, "1 演示买家"},
        // The server's name of the time wins over the registry's name of today: the
        // conversation used to take the registry's.
        {"a buyer renamed since", "buyer@im.korvex.test", "王先生", 1, "小王", 1, "1 王先生"},
        // A record without an id type still draws as what its address says: the conversation
        // used to draw kind 0.
        {"a colleague known by address only", "3_helper@im.korvex.test", "", 0, "小助手", 0, "3 小助手"},
        {"a stranger the server named", "who@im.korvex.test", "路人", 1, nullptr, 0, "1 路人"},
        // Named but of no stated kind: the history used to take kind 0 and draw a buyer.
        {"a stranger named without a kind", "3_new@im.korvex.test", "路人", 0, nullptr, 0, "3 路人"},
        {"a record named without a kind", "3_helper@im.korvex.test", "小助手", 0, "小助手", 3, "3 小助手"},
        // Nobody names it: the history used to drop the message.
        {"a stranger nobody named", "3_gone@im.korvex.test", "", 0, nullptr, 0, "3 3_gone"},
    };
    const std::unique_ptr<UserInfo> own = NamingRecord(NamingOwnJid, "演示商家", 2);
    for (const Case& c : cases)
    {
        Message message = Message::Create(Message::Received, wxString::FromUTF8(c.from), NamingOwnJid, "hello",
                                          wxDateTime::Now(), false);
        message.SetFromNickName(wxString::FromUTF8(c.nickOnMessage));
        message.SetFromIdType(c.idTypeOnMessage);
        const std::unique_ptr<UserInfo> record = c.recordNick ? NamingRecord(c.from, c.recordNick, c.recordIdType) : nullptr;
        const SenderNaming::Look look = SenderNaming::Of(message, own.get(), record.get());
        const std::string words = std::to_string(look.kind) + " " + std::string(look.name.utf8_str()) +
                                  (look.mine ? " mine" : "");
        EXPECT_EQ(words, c.expected) << c.name;
    }
}
