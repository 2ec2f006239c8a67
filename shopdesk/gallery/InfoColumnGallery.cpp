// The chat window's information column beside an open conversation: what is known of the
// buyer, the shop's order page, the products the buyer looked at, and a search in the history.
#include <wx/sizer.h>
#include <wx/srchctrl.h>

#include "BitmapToggleButton.h"

#include "CustomComboBox.h"
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "HttpMessage.h"
#include "MessageHistoryWindow.h"
#include "MessageItem.h"
#include "ServiceProductsInfo.h"
#include "ServiceServeInfo.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/info/ChatHistory.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/info/CloseableButtonGroup.h"
#include "chat/model/ChatOrderMessage.h"
#include "chat/window/ChatDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HistoryPageCountResult.h"
#include "protocol/HistoryPageResult.h"
#include "protocol/HttpResultQueryOrderInfo.h"

namespace
{
const wxSize InfoShotSize(1024, 640);
const char* const InfoBuyer = "buyer@im.korvex.test";

// Registers a fresh buyer record for each shot but keeps a merchant who is already signed in,
// since shots may share one process. Such a merchant keeps the token they have; the name and id
// type are set again either way, so the pictures do not depend on which shot ran before.
void AddInfoBuyer()
{
    auto user = std::make_shared<UserInfo>(InfoBuyer);
    UserManager::Instance()->SetUser(user->GetUserJid(), user);
    user->SetNickName(wxString::FromUTF8("陈小姐"));
    user->SetIdType(1);
    user->SetXmppShow(6);
    std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    if (!own)
    {
        own = std::make_shared<UserInfo>("demo@im.korvex.test");
        own->SetIMToken("demo-im-token");
        UserManager::Instance()->SetCurrentUser(own);
    }
    own->SetNickName(wxString::FromUTF8("演示小店"));
    own->SetIdType(2);
}

// The pages' server. The client is not pointed at it: the window's own requests fail at once,
// as in the other shots of the window, and the order page is loaded from it directly.
TestPlatform& InfoPagesPlatform()
{
    // Started on first use and kept until the program ends, so picture and page addresses handed
    // to a window stay valid after its builder has returned.
    static const std::unique_ptr<TestPlatform> platform = std::make_unique<TestPlatform>(TestDataSet::Demo());
    return *platform;
}

// Common start of the shots here: buyer and merchant are registered before the dialog is built and
// the conversation inserted, so both find their records. It returns a window already shown with
// the buyer's conversation, and each builder then fills the column or the panel.
ChatDialog* OpenInfoShot(wxWindow* parent)
{
    // Covers the work inside this function; it is gone when the builder goes on.
    const GalleryArtFolder art;
    AddInfoBuyer();
    auto* window = new ChatDialog(parent);
    window->SetSize(0, 0, InfoShotSize.x, InfoShotSize.y);
    window->Conversations().InsertConversation(InfoBuyer, false, true);
    window->Show();
    return window;
}

// A complete, successful answer about the buyer, with fixed texts such as 2天前 so that the picture
// does not change from day to day. Each call makes a new, equal record.
ServiceServeInfo InfoServed()
{
    ServiceServeInfo info;
    info.SetOk(true);
    info.SetUserJid(InfoBuyer);
    info.SetPhoneNumber("139****5678");
    info.SetClient("ANDROID");
    info.SetLastServiceNickName(wxString::FromUTF8("小助手"));
    info.SetLastServiceTime(wxString::FromUTF8("2天前"));
    info.SetIsRedLastServerTime(1);
    info.SetServiceSource("https://shop.korvex.test/item/100");
    return info;
}

ServiceProductInfo InfoProduct(const char* title, const char* price, const char* was, const char* picture)
{
    const std::string pictures = InfoPagesPlatform().GetFileServer().GetAddress();
    ServiceProductInfo product;
    product.SetProductTitle(wxString::FromUTF8(title));
    product.SetProductCurrentPrice(wxString::FromUTF8(price));
    product.SetProductPrice(wxString::FromUTF8(was));
    product.SetProductDiscount(wxString::FromUTF8("6折"));
    product.SetProductUrl("https://shop.korvex.test/item/100");
    product.SetProductImageOriginalUrl(wxString::FromUTF8(pictures + picture));
    return product;
}

// Hands the record over twice: to the conversation's panel, which belongs to this buyer, and to
// the column, which displays it now. Panels().at needs the conversation that OpenInfoShot has
// inserted.
wxWindow* BuildCustomerShot(wxWindow* parent)
{
    ChatDialog* window = OpenInfoShot(parent);
    window->Conversations().Panels().at(InfoBuyer)->SetServeInfo(InfoServed());
    window->GetInfoColumn()->ShowServedInfo(InfoServed().GetUserJid(), InfoServed());
    return window;
}

// Waits until the page's text contains the buyer's nickname. The script yields an empty text while
// the document has no body yet, so the wait simply goes on. The name must equal the one
// AddInfoBuyer sets; otherwise the wait lasts its full ten seconds, after which the window is
// raised all the same, as the result is not looked at.
void ShowCustomer(wxWindow* window)
{
    ChatInfoColumn* column = static_cast<ChatDialog*>(window)->GetInfoColumn();
    GalleryLoop::RunUntil([column] {
        wxString text;
        return column->GetCustomerPage().RunScript("document.body ? document.body.innerText : ''", &text) &&
               text.Contains(wxString::FromUTF8("陈小姐"));
    });
    window->Raise();
}

// The record's answer was refused (too long, nested too deep): the page says so.
wxWindow* BuildCustomerNotLoadedShot(wxWindow* parent)
{
    ChatDialog* window = OpenInfoShot(parent);
    // Carries just the JID and the failure mark; without SetOk and the buyer's details there is
    // nothing else to display.
    ServiceServeInfo refused;
    refused.SetUserJid(InfoBuyer);
    refused.SetLoadFailed(true);
    window->Conversations().Panels().at(InfoBuyer)->SetServeInfo(refused);
    window->GetInfoColumn()->ShowServedInfo(InfoBuyer, refused);
    return window;
}

// Works like ShowCustomer but waits for the failure sentence, which has to match the page's own
// wording.
void ShowCustomerNotLoaded(wxWindow* window)
{
    ChatInfoColumn* column = static_cast<ChatDialog*>(window)->GetInfoColumn();
    GalleryLoop::RunUntil([column] {
        wxString text;
        return column->GetCustomerPage().RunScript("document.body ? document.body.innerText : ''", &text) &&
               text.Contains(wxString::FromUTF8("客户信息加载失败"));
    });
    window->Raise();
}

// Starts loading the order page by its full address, the server's address followed by
// OrderPagePath, and brings tab 2 to the front. Loading goes on after the return; ShowOrders waits
// for it.
wxWindow* BuildOrderShot(wxWindow* parent)
{
    ChatDialog* window = OpenInfoShot(parent);
    ChatInfoColumn* column = window->GetInfoColumn();
    column->GetOrderPage().LoadServerPage(
        wxString::FromUTF8(InfoPagesPlatform().GetIMServer().GetAddress()) + ChatInfoColumn::OrderPagePath);
    column->SelectTab(2);
    return window;
}

void ShowOrders(wxWindow* window)
{
    ChatInfoColumn* column = static_cast<ChatDialog*>(window)->GetInfoColumn();
    GalleryLoop::RunUntil([column] {
        wxString shown;
        // The order of the tests matters: the script looks up the orders element, which exists
        // once the page is loaded, so IsOrderPageLoaded is asked first. The element's inline
        // display becoming "block" is the sign that the orders are on view.
        return column->IsOrderPageLoaded() &&
               column->GetOrderPage().RunScript("document.getElementById('orders').style.display", &shown) &&
               shown == "block";
    });
    window->Raise();
}

// Gives the same two products to the panel and to the column's page, then selects tab 1.
// ShowProducts waits for exactly two, so a product added here needs the number changed there.
wxWindow* BuildProductShot(wxWindow* parent)
{
    ChatDialog* window = OpenInfoShot(parent);
    ServiceProductsInfo products;
    products.SetOk(true);
    products.SetUserJid(InfoBuyer);
    products.SetOrderId("O-20251201-001");
    products.AddProduct(InfoProduct("纯棉圆领T恤 男款", "¥59.00", "¥99.00", "/pictures/p100.png"));
    products.AddProduct(InfoProduct("羊毛围巾 灰色", "¥79.00", "¥129.00", "/pictures/p200.png"));
    window->Conversations().Panels().at(InfoBuyer)->SetProductsInfo(products);
    window->GetInfoColumn()->LoadProductPage(products);
    window->GetInfoColumn()->SelectTab(1);
    return window;
}

void ShowProducts(wxWindow* window)
{
    ChatInfoColumn* column = static_cast<ChatDialog*>(window)->GetInfoColumn();
    GalleryLoop::RunUntil([column] {
        wxString count;
        // The typeof test keeps the script from failing while the page has not defined products.
        // The answer is then "false"; with an empty list it is "0", and with both products in
        // place "2", which ends the wait.
        return column->GetProductPage().RunScript("String(typeof products === 'object' && products.length)", &count) &&
               count == "2";
    });
    window->Raise();
}

// Builds one history record in the shape the result parser reads. Indexing a json value that is
// still null turns it into an object, so sender and accepter need no object of their own first.
web::json::value InfoHistoryEntry(const char* from, const char* nickname, int idType, const char* text,
                                  const char* time)
{
    web::json::value entry = web::json::value::object();
    entry["sender"]["userjid"] = web::json::value::string(from);
    entry["sender"]["nickname"] = web::json::value::string(nickname);
    entry["sender"]["idtype"] = web::json::value::number(idType);
    entry["accepter"]["userjid"] = web::json::value::string(InfoBuyer);
    entry["message"] = web::json::value::string(text);
    entry["createtime"] = web::json::value::string(time);
    return entry;
}

// Puts the search controls into the state a merchant would leave them in, starts the search, and
// then feeds the two answers in by hand: first the count, then the page. Both results are made for
// the same buyer and the same number 1.
wxWindow* BuildHistorySearchShot(wxWindow* parent)
{
    ChatDialog* window = OpenInfoShot(parent);
    window->OpenHistoryTab(InfoBuyer);
    ChatHistory* history = window->GetHistory();
    const ChatHistory::Widgets& widgets = history->GetWidgets();
    widgets.searchToggle->SetValue(true);
    widgets.searchBar->ShowItems(true);
    widgets.timeRange->SetSelection(0);
    // Sets the word without a text event; the search starts with the explicit call below.
    widgets.searchField->ChangeValue(wxString::FromUTF8("发货"));
    history->Search();

    HistoryPageCountResult count(InfoBuyer, 1);
    web::json::value envelope = web::json::value::object();
    // The total of 3 agrees with the three entries of the page that follows.
    envelope["total"] = web::json::value::number(3);
    count.ParseInternalObject(envelope.as_object());
    count.ParseInternal(web::json::value::number(1));
    history->OnPageCount(count);

    web::json::value page = web::json::value::object();
    // Assigning by index makes results an array and lets it grow. The entries run from newest to
    // oldest, and each text contains the word searched for, 发货.
    page["results"][0] = InfoHistoryEntry(InfoBuyer, "陈小姐", 1, "好的，那今天能发货吗？", "2026-12-14 10:05:00");
    page["results"][1] = InfoHistoryEntry("demo@im.korvex.test", "演示小店", 2, "默认顺丰发货，偏远地区是邮政。",
                                          "2026-12-13 16:20:00");
    page["results"][2] = InfoHistoryEntry(InfoBuyer, "陈小姐", 1, "请问发货用什么快递？", "2026-12-13 16:18:00");
    HistoryPageResult result(InfoBuyer, 1);
    result.ParseInternal(page);
    history->OnPage(result);
    return window;
}

// The order the merchant sent from the order page, drawn as its card once the details came.
wxWindow* BuildOrderCardShot(wxWindow* parent)
{
    // Stages the whole exchange in the panel: a question, the order message after it, and then the
    // server's answer with the details, which turns that message into a card. No request is
    // needed, because ShowOrderCard is called directly.
    ChatDialog* window = OpenInfoShot(parent);
    ChatPanel* panel = window->Conversations().Panels().at(InfoBuyer);
    Message question = Message::Create(Message::Received, InfoBuyer, "demo@im.korvex.test",
                                       wxString::FromUTF8("你好，我昨天下的订单什么时候发货？"),
                                       wxDateTime::Now() - wxTimeSpan::Minutes(3), false);
    question.SetFromNickName(wxString::FromUTF8("陈小姐"));
    question.SetFromIdType(1);
    // Dated two minutes ago, one minute after the question, so the times agree with the order of
    // the two messages. What the panel shows is the local copy, which also carries the order
    // number and its link.
    const Message sent = ChatOrderMessage::Outgoing("demo@im.korvex.test", InfoBuyer, "O-20251201-001",
                                                    wxDateTime::Now() - wxTimeSpan::Minutes(2));
    panel->ShowMessages({question, ChatOrderMessage::LocalCopy(sent, "O-20251201-001", "https://shop.korvex.test/o")},
                        true);
    // The order message was delivered last, so the newest history item is its row. The id is read
    // before anything else can be appended, as the answer below uses it to name the row it belongs
    // to.
    const long item = panel->GetHistoryView()->GetItems().back()->GetId();

    web::json::value order = web::json::value::object();
    const std::string pictures = InfoPagesPlatform().GetFileServer().GetAddress();
    const char* names[] = {"纯棉圆领T恤 男款 白色 XL", "羊毛围巾 灰色"};
    for (int line = 0; line < 2; ++line)
    {
        web::json::value product = web::json::value::object();
        product["productName"] = web::json::value::string(names[line]);
        // The counts are 1 for the first product and 2 for the second, so the card shows a single
        // and a multiple quantity.
        product["productCount"] = web::json::value::number(line + 1);
        product["productImageUrl"] = web::json::value::string(pictures + "/pictures/p100.png");
        product["productUrl"] = web::json::value::string("https://shop.korvex.test/products/KX100");
        order["orderProducts"][line] = product;
    }
    order["orderReceiverName"] = web::json::value::string("王小明");
    order["orderReceiverMobile"] = web::json::value::string("139****5678");
    order["orderReceiverTel"] = web::json::value::string("");
    order["orderReceiverAddress"] = web::json::value::string("上海市浦东新区世纪大道 100 号");
    order["orderTotalInfo1"] = web::json::value::string("¥157.90");
    order["orderTotalInfo2"] = web::json::value::string("含运费 ¥0.00");
    // Carries the buyer and the history item as parameters, so the panel can tell which row the
    // details are for.
    HttpMessage answer(MSG_GET_ORDER_INFO);
    answer.AddParam("userJid", InfoBuyer, false);
    answer.AddParam("msgItemId", wxString::Format("%ld", item), false);
    auto* result = new HttpResultQueryOrderInfo();
    // Parsed before the message receives it, so the panel finds the order's fields filled.
    result->ParseInternal(order);
    answer.SetMsgResult(result);
    panel->ShowOrderCard(answer);
    return window;
}

// The last field picks how the picture is taken. The customer, order, product and history shots
// use GrabOver, which reads the screen, where WebKit's pages appear once they are rendered.
const GalleryShotRegistration infoCustomer({"shopdesk-chat", "info-customer", InfoShotSize, BuildCustomerShot,
                                            ShowCustomer, GalleryScreen::GrabOver});
const GalleryShotRegistration infoNotLoaded({"shopdesk-chat", "info-customer-not-loaded", InfoShotSize,
                                             BuildCustomerNotLoadedShot, ShowCustomerNotLoaded,
                                             GalleryScreen::GrabOver});
const GalleryShotRegistration infoOrders({"shopdesk-chat", "info-orders", InfoShotSize, BuildOrderShot, ShowOrders,
                                          GalleryScreen::GrabOver});
const GalleryShotRegistration infoProducts({"shopdesk-chat", "info-products", InfoShotSize, BuildProductShot,
                                            ShowProducts, GalleryScreen::GrabOver});
// Draws in the conversation panel and gives no grab function. Raising the window is enough here,
// as the builder has already put the card in place.
const GalleryShotRegistration infoOrderCard({"shopdesk-chat", "order-card", InfoShotSize, BuildOrderCardShot,
                                             [](wxWindow* window) { window->Raise(); }});
// The results were handed over while building, so there is no page to wait for.
const GalleryShotRegistration infoHistory({"shopdesk-chat", "history-search", InfoShotSize, BuildHistorySearchShot,
                                           [](wxWindow* window) { window->Raise(); }, GalleryScreen::GrabOver});
} // namespace
