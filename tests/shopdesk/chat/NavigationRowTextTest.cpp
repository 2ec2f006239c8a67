// Whose words a recent or friend row says its last message was.
#include <memory>

#include <gtest/gtest.h>

#include "Message.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/navigation/NavigationRowText.h"

namespace
{
const char* const RowTextOwnJid = "demo@im.korvex.test";
const char* const RowTextBuyerJid = "buyer@im.korvex.test";

// The signed-in merchant, a seller, for one case; the one before comes back after it.
class RowTextMerchant
{
public:
    RowTextMerchant()
        : before_(UserManager::Instance()->GetCurrentUser())
    {
        auto own = std::make_shared<UserInfo>(RowTextOwnJid);
        own->SetIdType(2);
        UserManager::Instance()->SetCurrentUser(own);
    }
    ~RowTextMerchant() { UserManager::Instance()->SetCurrentUser(before_); }
    RowTextMerchant(const RowTextMerchant&) = delete;
    RowTextMerchant& operator=(const RowTextMerchant&) = delete;

private:
    std::shared_ptr<UserInfo> before_;
};
} // namespace

TEST(NavigationRowText, ThePreviewNamesTheBuyerForTheBuyersWordsAndTheMerchantForItsOwnAndItsFailures)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        const char* subject;
        // The id type of the contact's record; -1 for no record.
        int contactIdType;
        const char* contact;
        const char* preview;
    };
    const Case cases[] = {
        {"a buyer the platform named", RowTextBuyerJid, RowTextOwnJid, "", 1, RowTextBuyerJid, "【买家】hello"},
        // Anonymous and brand-new buyers have no id type yet: their address says what they are.
        {"a buyer not named yet", RowTextBuyerJid, RowTextOwnJid, "", 0, RowTextBuyerJid, "【买家】hello"},
        {"a colleague not named yet", "3_helper@im.korvex.test", RowTextOwnJid, "", 0, "3_helper@im.korvex.test",
         "【客服】hello"},
        {"a contact without a record", RowTextBuyerJid, RowTextOwnJid, "", -1, RowTextBuyerJid, "【未知类型】hello"},
        {"the merchant's own answer", RowTextOwnJid, RowTextBuyerJid, "", 1, RowTextBuyerJid, "【卖家】hello"},
        // The notices arrive from the buyer's address and quote the merchant's failed message.
        {"a send that timed out", RowTextBuyerJid, RowTextOwnJid, "senderror", 1, RowTextBuyerJid, "【卖家】hello"},
        {"a message the server bounced", RowTextBuyerJid, RowTextOwnJid, "errormessage", 0, RowTextBuyerJid,
         "【卖家】hello"},
        {"a system message of the buyer", RowTextBuyerJid, RowTextOwnJid, "vibrate", 1, RowTextBuyerJid,
         "【买家】hello"},
    };
    const RowTextMerchant merchant;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Message message = Message::Create(Message::Received, c.from, c.to, "hello", wxDateTime::Now(), false);
        message.SetSubject(c.subject);
        std::shared_ptr<UserInfo> contact;
        if (c.contactIdType >= 0)
        {
            contact = std::make_shared<UserInfo>(c.contact);
            contact->SetIdType(c.contactIdType);
        }
        EXPECT_EQ(NavigationRowText::LastMessageText(message, c.contact, contact), wxString::FromUTF8(c.preview));
    }
}
