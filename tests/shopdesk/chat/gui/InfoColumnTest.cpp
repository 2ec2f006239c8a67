// The information column: the customer page, the order page and its commands, the product page
// and the tabs per peer, against the test platform's pages and answers.
#include "BrowserLauncher.h"
#include "HttpUserTaskBase.h"
#include "InfoColumnFixture.h"
#include "OrderPage.h"

namespace
{
std::vector<wxString>& LaunchedAddresses()
{
    static std::vector<wxString> launched;
    return launched;
}

web::json::value ProductJson(const char* title, const char* price)
{
    web::json::value product = web::json::value::object();
    product["productUrl"] = web::json::value::string("https://shop.korvex.test/p/1");
    product["productImageUrl"] = web::json::value::string("https://img.korvex.test/p/1_s.png");
    product["productImageOriginUrl"] = web::json::value::string("https://img.korvex.test/p/1.png");
    product["productTitel"] = web::json::value::string(title);
    product["productCurPrice"] = web::json::value::string(price);
    product["productOrgPrice"] = web::json::value::string("99.00");
    product["productDisCount"] = web::json::value::string("8折");
    return product;
}
}

TEST_F(InfoColumnTest, TheCustomerPageShowsTheBuyerAsText)
{
    // The conversation asked for its record when it opened: that answer is in first, so the
    // page is built once more only, for the answer below.
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    ASSERT_TRUE(WaitFor([&] { return panel->GetServeInfo().IsOk(); }));
    UserManager::Instance()->GetUser(Buyer)->SetNickName("<b>x</b>");
    requests.GetServedInfo(Buyer, Seller);
    ASSERT_TRUE(WaitFor([&] {
        const wxString shown = BodyText(column->GetCustomerPage());
        return shown.Contains("<b>x</b>") && shown.Contains("139****5678");
    }));
    EXPECT_EQ(PageValue(column->GetCustomerPage(), "String(document.querySelector('b') === null)"), "true");
    EXPECT_EQ(TabTexts(), (std::vector<wxString>{wxString::FromUTF8("客户"), wxString::FromUTF8("商品"),
                                                  wxString::FromUTF8("订单")}));
    EXPECT_TRUE(column->GetCustomerView()->IsShown());
}

// A buyer the server keeps no service record of is still named on the customer page, with the
// kind of account it is.
TEST_F(InfoColumnTest, ABuyerWithoutAServiceRecordIsStillNamed)
{
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    ASSERT_TRUE(WaitFor([&] { return panel->GetServeInfo().IsOk(); }));
    panel->SetServeInfo(ServiceServeInfo());
    UserManager::Instance()->GetUser(Buyer)->SetNickName(wxString::FromUTF8("无记录的顾客"));
    column->RefreshInfoPages(Buyer);
    EXPECT_TRUE(WaitFor([&] {
        const wxString shown = BodyText(column->GetCustomerPage());
        return shown.Contains(wxString::FromUTF8("无记录的顾客")) && shown.Contains(wxString::FromUTF8("买家"));
    })) << BodyText(column->GetCustomerPage());
}

TEST_F(InfoColumnTest, AnotherSellerHasTheCustomerTabAndTheHistoryTabSecond)
{
    Open(SellerPeer);
    EXPECT_EQ(TabTexts(), std::vector<wxString>{wxString::FromUTF8("客户")});
    chat->OpenHistoryTab(SellerPeer);
    EXPECT_EQ(TabTexts(), (std::vector<wxString>{wxString::FromUTF8("客户"), wxString::FromUTF8("聊天记录")}));
    EXPECT_EQ(column->GetTabs()->GetSelection(), 1u);
    EXPECT_FALSE(column->GetOrderView()->IsShown());
    EXPECT_FALSE(column->GetProductView()->IsShown());
    chat->CloseHistoryTab();
    EXPECT_EQ(TabTexts(), std::vector<wxString>{wxString::FromUTF8("客户")});
    EXPECT_EQ(column->GetTabs()->GetSelection(), 0u);
}

TEST_F(InfoColumnTest, TheOrderPageLoadsOnceAndIsStartedOnEverySwitch)
{
    ClickTab(2);
    if (!column->IsOrderPageLoaded())
    {
        EXPECT_TRUE(column->GetLoadingView()->IsShown());
        EXPECT_FALSE(column->GetOrderView()->IsShown());
    }
    ASSERT_TRUE(WaitFor([&] { return column->IsOrderPageLoaded(); }));
    EXPECT_TRUE(column->GetOrderView()->IsShown());
    EXPECT_FALSE(column->GetLoadingView()->IsShown());
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 1; }));
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    const std::string cookie = ui->GetSession().GetLoginUser().GetCookie().utf8_string();
    std::vector<std::pair<std::string, std::string>> fields;
    for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
        if (request.path == OrderPage::InitReport)
            fields = request.Fields();
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"a0", Buyer}, {"a1", Seller}, {"a2", own->GetIMToken().utf8_string()}, {"a3", cookie}}));

    Open(BuyerTwo);
    Open(Buyer);
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 3; }));
    EXPECT_EQ(RequestCount(OrderPage::Path), 1u);
    EXPECT_EQ(column->GetTabs()->GetSelection(), 2u);
    EXPECT_TRUE(column->GetOrderView()->IsShown());
}

TEST_F(InfoColumnTest, TheOrderPageSendsAndCopiesOrders)
{
    ClickTab(2);
    ASSERT_TRUE(WaitFor([&] { return column->IsOrderPageLoaded(); }));
    WebPage& page = column->GetOrderPage();
    PageValue(page, "document.title = 'ImProtocol:SendOrder?OrderId=1&OrderUrl=https://x/o?a=1&b=2'");
    const std::string sent = SentStanza("OrderInfo");
    EXPECT_NE(sent.find("订单号：1"), std::string::npos) << sent;
    EXPECT_NE(sent.find(Buyer), std::string::npos) << sent;
    // The link and the id stay with the local copy.
    EXPECT_EQ(sent.find("x/o?a=1"), std::string::npos) << sent;

    std::vector<wxString> copied;
    column->SetClipboardWriter([&copied](const wxString& text) { copied.push_back(text); });
    PageValue(page, "document.title = 'ImProtocol:CopyOrder?OrderId=7'");
    ASSERT_TRUE(WaitFor([&] { return !copied.empty(); }));
    PageValue(page, "document.title = 'ImProtocol:CopyOrder?OrderId='");
    ASSERT_TRUE(WaitFor([&] { return column->GetOrderView()->GetCurrentTitle().EndsWith("OrderId="); }));
    PageValue(page, "document.title = 'ImProtocol:OrderPageLoaded?again'");
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 2; }));
    EXPECT_EQ(copied, std::vector<wxString>{"7"});
}

TEST_F(InfoColumnTest, AnExpiredTokenOnTheOrderPageEndsTheSessionOtherCodesDoNot)
{
    ClickTab(2);
    ASSERT_TRUE(WaitFor([&] { return column->IsOrderPageLoaded(); }));
    PageValue(column->GetOrderPage(), "document.title = 'ImProtocol:tokenError?responsecode=x504'");
    PageValue(column->GetOrderPage(), "document.title = 'ImProtocol:OrderPageLoaded?after'");
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 2; }));
    EXPECT_TRUE(client->IsLoginSucceeded());

    AnswerNextModal(wxID_OK);
    PageValue(column->GetOrderPage(), "document.title = 'ImProtocol:tokenError?responsecode=x505'");
    ASSERT_TRUE(WaitFor([&] { return !client->IsLoginSucceeded(); }));
}

TEST_F(InfoColumnTest, ProductsArriveWholeAndInOrderAndPagesOpenOnlyWebAddresses)
{
    // An earlier run of this case in the process leaves its launch behind.
    LaunchedAddresses().clear();
    const BrowserLauncherFunction previous =
        ReplaceBrowserLauncher([](const wxString& address) { LaunchedAddresses().push_back(address); });
    web::json::value reply = web::json::value::object();
    reply["orderId"] = web::json::value::string("");
    reply["productInfos"][0] = ProductJson("a'b\nc", "59.00");
    reply["productInfos"][1] = ProductJson("羊毛围巾", "79.00");
    // The conversation asked for its products when it opened: that answer is in first.
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    ASSERT_TRUE(WaitFor([&] { return panel->GetProductsInfo().IsOk(); }));
    // Its page is loaded first, so that the answer below loads it once more only.
    WebPage& page = column->GetProductPage();
    ASSERT_TRUE(WaitFor([&] { return PageValue(page, "String(typeof products === 'object' && products.length > 0)") == "true"; }));
    platform.GetIMServer().Answer("im/seller/getProductInfo", CannedReply::Envelope(200, reply));
    requests.GetProductInfo(Buyer, Seller);
    // Read at one moment: another answer for the buyer loads the page again, and it is empty
    // until that load is done.
    const wxString expected = wxString::FromUTF8("[[\"a'b\\nc\",\"59.00\",\"-\"],[\"羊毛围巾\",\"79.00\",\"-\"]]");
    wxString shown;
    ASSERT_TRUE(WaitFor([&] {
        shown = PageValue(page, "typeof products === 'object' ? JSON.stringify(products.map(p => [p[0], p[1], p[6]])) : ''");
        return shown == expected;
    })) << shown;

    PageValue(page, "window.open('file:///etc/passwd'); window.open('https://shop.korvex.test/p/2'); 'ok'");
    ASSERT_TRUE(WaitFor([&] { return !LaunchedAddresses().empty(); }));
    EXPECT_EQ(LaunchedAddresses(), std::vector<wxString>{"https://shop.korvex.test/p/2"});
    ReplaceBrowserLauncher(previous);
}

TEST_F(InfoColumnTest, TheFailurePagesRetryAsksForTheOrderPageAgain)
{
    ClickTab(2);
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 1; }));
    WebPage& loading = column->GetLoadingPage();
    loading.LoadLocalFile(ChatInfoColumn::LocalPage("load/lodefailed.html"));
    ASSERT_TRUE(WaitFor([&] { return PageValue(loading, "String(typeof retry)") == "function"; }));
    EXPECT_TRUE(BodyText(loading).Contains(wxString::FromUTF8("重新加载")));
    PageValue(loading, "retry(); 'ok'");
    // The page is there already: the retry starts it again for the conversation.
    ASSERT_TRUE(WaitFor([&] { return RequestCount(OrderPage::InitReport) == 2; }));
}

TEST_F(InfoColumnTest, AChangedRecordOfTheSelectedPeerShowsItsTabAgainAndTheTransferFollowsTheIdType)
{
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    wxWindow* transfer = nullptr;
    for (wxWindow* child : panel->GetChildren())
        if (child->GetToolTipText() == wxString::FromUTF8("转接"))
            transfer = child;
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(transfer->IsShown());
    const auto recordChanged = [this] {
        UiParam changed({UI_CHAT_WINDOW, UI_CMD_USER_CHANGED});
        changed.AddParam("userjid", Buyer);
        ui->Dispatch(&changed);
    };

    // The customer tab is selected, yet the strip went and another page shows.
    ASSERT_EQ(column->GetTabs()->GetSelection(), 0u);
    ASSERT_TRUE(WaitFor([&] { return column->GetCustomerView()->IsShown(); })) << "shown once its page loaded";
    column->GetTabs()->Hide();
    column->GetCustomerView()->Hide();
    column->GetProductView()->Show();
    recordChanged();
    EXPECT_TRUE(column->GetTabs()->IsShown());
    EXPECT_TRUE(column->GetCustomerView()->IsShown());
    EXPECT_FALSE(column->GetProductView()->IsShown());

    // The record now says colleague, then buyer again.
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(Buyer);
    const int idType = buyer->GetIdType();
    buyer->SetIdType(3);
    recordChanged();
    EXPECT_FALSE(transfer->IsShown());
    buyer->SetIdType(idType);
    recordChanged();
    EXPECT_TRUE(transfer->IsShown());
}

// Answers the program refuses (nested past the reader's depth, longer than a reply may be) left
// an empty customer page and a blank product tab: both now say that they could not be loaded.
TEST_F(InfoColumnTest, RefusedAnswersSayThatTheCustomerAndProductPagesCouldNotBeLoaded)
{
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    ASSERT_TRUE(WaitFor([&] { return panel->GetServeInfo().IsOk() && panel->GetProductsInfo().IsOk(); }));
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    platform.GetIMServer().AnswerOnce("im/seller/getServedInfo",
                                  CannedReply::Raw(200, "{\"responsecode\":200,\"data\":" + deep + "}",
                                                   "application/json"));
    const std::string tooLong(HttpUserTaskBase::MaxReplyBytes + 1, ' ');
    platform.GetIMServer().AnswerOnce("im/seller/getProductInfo", CannedReply::Raw(200, tooLong, "application/json"));
    requests.GetServedInfo(Buyer, Seller);
    requests.GetProductInfo(Buyer, Seller);
    EXPECT_TRUE(WaitFor([&] { return BodyText(column->GetCustomerPage()).Contains(wxString::FromUTF8("客户信息加载失败")); }))
        << BodyText(column->GetCustomerPage());
    ClickTab(1);
    EXPECT_TRUE(WaitFor([&] { return BodyText(column->GetProductPage()).Contains(wxString::FromUTF8("商品信息加载失败")); }))
        << BodyText(column->GetProductPage());
    // The conversation keeps what it was told: back to it, the page says the same.
    Open(SellerPeer);
    ASSERT_TRUE(WaitFor([&] { return BodyText(column->GetCustomerPage()).Contains(wxString::FromUTF8("卖家")); }))
        << BodyText(column->GetCustomerPage());
    Open(Buyer);
    ClickTab(0);
    EXPECT_TRUE(WaitFor([&] { return BodyText(column->GetCustomerPage()).Contains(wxString::FromUTF8("客户信息加载失败")); }))
        << BodyText(column->GetCustomerPage());
}
