// Where the chat window's answers about a buyer go: to the conversation of that buyer alone,
// and the records also to the information column while that conversation is on screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "HttpMessage.h"
#include "NullConversationView.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttp.h"
#include "chat/flows/ChatHttpAnswers.h"
#include "chat/model/IChatConversations.h"
#include "chat/model/IChatWindow.h"
#include "chat/model/IHistoryTab.h"
#include "chat/model/IInfoColumn.h"
#include "chat/model/INavigationColumn.h"
#include "dialogs/UserInputTitleNoModelDialog.h"
#include "dialogs/UserTipDialog.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultGetLastDevice.h"
#include "protocol/HttpResultQueryOrderInfo.h"
#include "protocol/HttpResultQueryProductInfo.h"
#include "protocol/HttpResultSendKorvexMsg.h"
#include "protocol/HttpResultServeRelation.h"
#include "protocol/ServiceGetProductsInfoResult.h"
#include "protocol/ServiceGetServeInfoResult.h"

namespace
{
// The three states a buyer's conversation can have here: Shown has a view and is the current one,
// Behind has a view but is not current, and Closed has no view at all.
const wxString Shown = "shown@im.korvex.test";
const wxString Behind = "behind@im.korvex.test";
const wxString Closed = "closed@im.korvex.test";

// A record as the recorders write it down: its peer, and "!" when its answer failed.
template <class Record>
wxString Taken(const Record& record)
{
    return record.GetUserJid() + (record.LoadFailed() ? "!" : "");
}

// Writes down what a conversation is told. Records go into lists by kind, so one delivered as the
// wrong kind is noticed, and the other calls leave a short text in heard in the order they came.
class RecordingView : public NullConversationView
{
public:
    void SetServeInfo(const ServiceServeInfo& info) override { served.push_back(Taken(info)); }
    void SetProductsInfo(const ServiceProductsInfo& info) override { products.push_back(Taken(info)); }
    void ShowLastDevice(const wxString& device) override { heard.push_back("device " + device); }
    void ShowServiceEnd(bool ended) override { heard.push_back(ended ? "ended" : "going on"); }
    void ShowOrderCard(IMsg&) override { heard.push_back("order"); }
    void ShowProductCard(IMsg&) override { heard.push_back("product"); }
    void ShowSiteMessageSent(IMsg&) override { heard.push_back("site message"); }

    std::vector<wxString> heard;

    std::vector<wxString> served;
    std::vector<wxString> products;
};

// Only the lookup and the question which conversation is current give real answers here. The other
// calls do nothing or report false.
class FakeConversations : public IChatConversations
{
public:
    bool InsertConversation(const wxString&, bool, bool) override { return false; }
    bool SelectConversation(const wxString&, bool) override { return false; }
    void ActivateConversation(int, CloseListBox*) override {}
    void MarkCurrentSeen() override {}
    // Null for a buyer without a view, which is how a closed conversation looks to the answers.
    IConversationView* FindConversation(const wxString& jid) const override
    {
        const auto found = views.find(jid);
        return found == views.end() ? nullptr : found->second.get();
    }
    bool IsCurrentConversation(const wxString& jid) const override { return jid == Shown; }
    bool DeliverMessages(const wxString&, std::deque<Message>) override { return false; }
    bool DeliverOneMessage(const wxString&, const Message&) override { return false; }
    void DeliverIncomingMessage(Message) override {}
    bool AppendMessagesQuietly(const wxString&, const Message&) override { return false; }
    bool CloseConversation(const wxString&, bool) override { return false; }

    // For the tests' own use. It throws for a buyer without a view, so it must not be asked for
    // Closed.
    RecordingView& View(const wxString& jid) { return *views.at(jid); }

    // Owns the views. FindConversation hands out bare pointers into this map, valid as long as the
    // entry stays.
    std::map<wxString, std::unique_ptr<RecordingView>> views;
};

// The answers below never raise a box or touch the window.
class UntouchedWindow : public IChatWindow
{
public:
    // A reference cannot stand for "no window", so the call throws, and a test that gets here
    // fails instead of going on.
    wxTopLevelWindow& Window() override { throw std::logic_error("no window"); }
    void HideChatWindow() override {}
    void RestoreChatWindow() override {}
    void HideAndReset() override {}
    wxSharedPtr<UserTipDialog> NewTipDialog() override { throw std::logic_error("no box"); }
    wxSharedPtr<UserInputTitleNoModelDialog> NewTransferAnswerDialog() override { throw std::logic_error("no box"); }
    bool RemoveConversation(const wxString&) override { return false; }
    void UpdateTitle(const std::shared_ptr<UserInfo>&) override {}
    void StartTypingTimer() override {}
};

// A navigation column with no lists and no rows, hence the null lists and the row -1. Unlike the
// window above, it does not report being called.
class UntouchedNavigation : public INavigationColumn
{
public:
    CloseListBox* GetServedList() const override { return nullptr; }
    CloseListBox* GetWorkOrderList() const override { return nullptr; }
    int FindServedRow(const wxString&) const override { return -1; }
    void ShowPage() override {}
    bool ShowChatDialog(unsigned int, const wxString&, bool) override { return false; }
    void OpenConversation(const wxString&) override {}
    void SetPendingContact(const std::shared_ptr<UserInfo>&) override {}
    void InsertRecentContact(const wxString&, const std::shared_ptr<UserInfo>&) override {}
    void UpdateRecentContact(const wxString&, const Message&) override {}
    void UpdateGroupContact(const wxString&, const Message&) override {}
    void SetRecentUnread(const wxString&) override {}
    void MoveContactToGroup(const wxString&, const wxString&) override {}
    void RemoveContactFromGroup(const wxString&) override {}
    void SetConversationStar(const wxString&, int) override {}
};

class RecordingColumn : public IInfoColumn
{
public:
    // The column is given the peer beside the record, so the peer noted is the argument and not
    // the one inside the record. The product page below gets only the record and is noted by that.
    void ShowServedInfo(const wxString& peerJid, const ServiceServeInfo& info) override
    {
        served.push_back(peerJid + (info.LoadFailed() ? "!" : ""));
    }
    void LoadProductPage(const ServiceProductsInfo& info) override { products.push_back(Taken(info)); }

    std::vector<wxString> served;
    std::vector<wxString> products;
};

class UntouchedHistory : public IHistoryTab
{
public:
    void Show(const wxString&) override {}
    void Reset() override {}
    void OnPageCount(const HistoryPageCountResult&) override {}
    void OnPage(const HistoryPageResult&) override {}
};

// The answers between a shown and a hidden conversation, a recording column and parts that
// must not be touched.
struct AnswerDesk
{
    // The views are added after the answers member has been built, so they are found only because
    // a conversation is looked up when an answer arrives. Closed gets no view on purpose.
    AnswerDesk()
    {
        conversations.views[Shown] = std::make_unique<RecordingView>();
        conversations.views[Behind] = std::make_unique<RecordingView>();
    }

    FakeConversations conversations;
    UntouchedWindow window;
    UntouchedNavigation navigation;
    RecordingColumn column;
    UntouchedHistory history;
    // Must stay the last member: members are built in the order they are declared and destroyed in
    // reverse, so the parts handed over here exist before the answers and outlast them.
    ChatHttpAnswers answers{ChatHttpAnswers::Parts{window, conversations, navigation, column, history}};
};

// The answer for `peer`, parsed as a reply that went through or left as one that did not.
std::unique_ptr<HttpMessage> RecordAnswer(ChatAnswerHandler handler, const wxString& peer, bool wentThrough)
{
    // A handler other than ServedInfo gives a product answer, both here and in the choice of
    // parser below.
    auto answer = std::make_unique<HttpMessage>(handler == ChatAnswerHandler::ServedInfo ? MSG_GET_SERVED_INFO
                                                                                           : MSG_GET_PRODUCT_INFO);
    IMsgResult* parser = nullptr;
    // The peer goes in at construction, so even an answer that is never parsed still names its
    // buyer.
    if (handler == ChatAnswerHandler::ServedInfo)
        parser = new ServiceGetServeInfoResult(peer);
    else
        parser = new ServiceGetProductsInfoResult(peer);
    // A reply that did not go through is never parsed, and its record then reports LoadFailed,
    // which the recorders show as "!".
    if (wentThrough)
    {
        // One record serves both parsers. Its texts do not matter to the test, which compares only
        // the peer and the failure mark.
        web::json::value record = web::json::value::object();
        record["productTitel"] = web::json::value::string("T");
        record["phone_number"] = web::json::value::string("139****0000");
        parser->ParseInternal(record);
    }
    answer->SetMsgResult(parser);
    return answer;
}
}

// A failed answer goes the same way, marked ("!"): the column says that the page could not be
// loaded, where it stood empty.
TEST(ChatHttpAnswersRulesTest, ARecordReachesItsConversationAndTheColumnOnlyWhileThatConversationIsShown)
{
    struct Case
    {
        const char* name;
        ChatAnswerHandler handler;
        wxString peer;
        bool wentThrough;
        // panelTakes means the view of the buyer's own conversation, on screen or not. columnTakes
        // also needs that conversation to be the current one, so no row has it without panelTakes.
        bool panelTakes;
        bool columnTakes;
    };
    const ChatAnswerHandler served = ChatAnswerHandler::ServedInfo;
    const ChatAnswerHandler products = ChatAnswerHandler::ProductsInfo;
    const std::vector<Case> cases = {
        {"served, shown", served, Shown, true, true, true},
        {"served, behind", served, Behind, true, true, false},
        {"served, closed", served, Closed, true, false, false},
        {"served, failed", served, Shown, false, true, true},
        {"served, failed behind", served, Behind, false, true, false},
        {"served, failed closed", served, Closed, false, false, false},
        {"products, shown", products, Shown, true, true, true},
        {"products, behind", products, Behind, true, true, false},
        {"products, closed", products, Closed, true, false, false},
        {"products, failed", products, Shown, false, true, true},
        {"products, failed behind", products, Behind, false, true, false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // A new desk for each row, so the recorders start empty.
        AnswerDesk desk;
        FakeConversations& conversations = desk.conversations;
        RecordingColumn& column = desk.column;
        ChatHttpAnswers& answers = desk.answers;

        const std::unique_ptr<HttpMessage> answer = RecordAnswer(row.handler, row.peer, row.wentThrough);
        // The parameter gets a bare pointer while the test keeps ownership, so the answer has to
        // outlive the call to Handle.
        UiParamHttp param({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, answer.get());
        // True even when the conversation is closed: the answer counts as handled although nobody
        // took it.
        EXPECT_TRUE(answers.Handle(row.handler, param));

        // For the row "served, failed" this is Shown with "!" added, expected once from the views
        // and once from the column. For "served, behind" it is Behind without a mark, expected
        // from the views alone.
        const wxString taken = row.peer + (row.wentThrough ? "" : "!");
        const std::vector<wxString> expectPanel = row.panelTakes ? std::vector<wxString>{taken}
                                                                 : std::vector<wxString>{};
        const std::vector<wxString> expectColumn = row.columnTakes ? std::vector<wxString>{taken}
                                                                   : std::vector<wxString>{};
        const bool isServed = row.handler == served;
        // Gathers what both open views took, so a record delivered to the two of them gives two
        // entries and fails the comparison.
        std::vector<wxString> panelGot;
        for (const wxString& jid : {Shown, Behind})
        {
            const RecordingView& view = conversations.View(jid);
            const std::vector<wxString>& took = isServed ? view.served : view.products;
            panelGot.insert(panelGot.end(), took.begin(), took.end());
            // A record of one kind must leave the other kind's list empty, in the views and,
            // below, in the column.
            EXPECT_TRUE((isServed ? view.products : view.served).empty());
        }
        EXPECT_EQ(panelGot, expectPanel);
        EXPECT_EQ(isServed ? column.served : column.products, expectColumn);
        EXPECT_TRUE((isServed ? column.products : column.served).empty());
    }
}

// Each answer names its buyer in the request it answers; only the conversation of that buyer
// hears of it, and nobody while that conversation is closed. Cards come only from answers that
// went through; the platform message's send is told either way.
TEST(ChatHttpAnswersRulesTest, AnAnswerAboutABuyerReachesThatBuyersConversationAlone)
{
    using web::json::value;
    // The reply that ends a service: parsed, it leads to ShowServiceEnd(true), which the view
    // notes as "ended".
    value served = value::object();
    served["results"] = value::string("true");
    // An order without products is enough for the order card to be shown.
    value order = value::object();
    order["orderProducts"] = value::array();
    struct Case
    {
        const char* name;
        ChatAnswerHandler handler;
        MSG_TYPE type;
        // The request parameter that names the buyer. It differs between requests, even in upper
        // and lower case ("userJid", "userjid"), so it has to match the type in the same row.
        const char* buyerKey;
        // A function and not an object, because each row runs for two buyers and each run needs a
        // result of its own.
        std::function<IMsgResult*()> parser;
        value reply;
        bool wentThrough;
        const char* heard;  // none when empty
    };
    const ChatAnswerHandler toConversation = ChatAnswerHandler::ToConversation;
    // In the row "last device", the reply IPHONE is parsed and Behind's view notes "device
    // IPHONE"; for Closed the same reply leaves no note. The rows with wentThrough false carry an
    // empty reply that is never parsed.
    const std::vector<Case> cases = {
        {"last device", ChatAnswerHandler::LastDevice, MSG_GET_LAST_DEVICE, "userJid",
         [] { return new HttpResultGetLastDevice(); }, value::string("IPHONE"), true, "device IPHONE"},
        {"last device failed", ChatAnswerHandler::LastDevice, MSG_GET_LAST_DEVICE, "userJid",
         [] { return new HttpResultGetLastDevice(); }, value(), false, ""},
        {"service ended", ChatAnswerHandler::EndService, MSG_END_SERVICE, "servedJid",
         [] { return new HttpResultServeRelation(); }, served, true, "ended"},
        {"order", toConversation, MSG_GET_ORDER_INFO, "userJid", [] { return new HttpResultQueryOrderInfo(); }, order,
         true, "order"},
        {"order failed", toConversation, MSG_GET_ORDER_INFO, "userJid",
         [] { return new HttpResultQueryOrderInfo(); }, value(), false, ""},
        {"product by id", toConversation, MSG_PRODUCT_BY_KXID, "userjid",
         [] { return new HttpResultQueryProductInfo(); }, value::object(), true, "product"},
        {"product by deal", toConversation, MSG_PRODUCT_BY_DEAL_ID, "userjid",
         [] { return new HttpResultQueryProductInfo(); }, value::object(), true, "product"},
        {"site message sent", toConversation, MSG_SEND_KORVEX_MSG, "accepterjid",
         [] { return new HttpResultSendKorvexMsg(); }, value::boolean(true), true, "site message"},
        {"site message failed", toConversation, MSG_SEND_KORVEX_MSG, "accepterjid",
         [] { return new HttpResultSendKorvexMsg(); }, value(), false, "site message"},
    };
    for (const Case& row : cases)
        for (const wxString& buyer : {Behind, Closed})
        {
            SCOPED_TRACE(std::string(row.name) + " for " + buyer.utf8_string());
            AnswerDesk desk;
            FakeConversations& conversations = desk.conversations;
            ChatHttpAnswers& answers = desk.answers;

            HttpMessage answer(row.type);
            // Here the buyer is known only from the request's parameter, unlike the records above,
            // whose parsers were built with the peer.
            answer.AddParam(row.buyerKey, buyer, false);
            IMsgResult* parser = row.parser();
            if (row.wentThrough)
                parser->ParseInternal(row.reply);
            answer.SetMsgResult(parser);
            UiParamHttp param({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, &answer);
            EXPECT_TRUE(answers.Handle(row.handler, param));

            // The text is tested by its first character, so an empty one means that nobody may
            // hear of the answer, even with the conversation open.
            const bool heard = buyer == Behind && *row.heard;
            EXPECT_EQ(conversations.View(Behind).heard,
                      heard ? std::vector<wxString>{row.heard} : std::vector<wxString>{});
            EXPECT_TRUE(conversations.View(Shown).heard.empty());
        }
}
