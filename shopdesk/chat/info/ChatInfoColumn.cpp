/*
 * Fills the information column beside a conversation: it fits the tabs to the peer's kind, makes
 * web views on demand and fills their pages from records fetched through the hooks. A switch of
 * conversation enters at RebuildTabs, which refreshes the pages already made, rebuilds the strip
 * and, while the information panel is shown, goes on to SelectTab and ShowTab. Clicks on the strip
 * take the same path through OnTabClicked. The order page answers through title commands, and
 * orderPageLoaded_ decides whether it or the loading page is visible. RebuildTabs needs
 * currentPeer to return the new peer already, because RefreshInfoPages skips any other.
 */
#include "chat/info/ChatInfoColumn.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/webview.h>

#include "AccountKind.h"
#include "ClientConfig.h"
#include "EncryptedLogger.h"
#include "EqualSizeButtonGroupEvent.h"
#include "PubTools.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/info/ButtonGroupCloseEvent.h"
#include "chat/info/CloseableButtonGroup.h"
#include "chat/info/ServedInfoPage.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"
#include "dialogs/FirstDrawHold.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"
#include "dialogs/PageTokenError.h"

namespace
{
// A page command can arrive while the clipboard is open elsewhere in the program (a paste
// waiting for its data runs the event loop): opening it twice fails, so the text is written once
// the clipboard is free again.
void InfoWriteClipboard(const wxString& text)
{
    if (wxTheClipboard->IsOpened())
    {
        wxTheApp->CallAfter([text] { InfoWriteClipboard(text); });
        return;
    }
    wxClipboardLocker locker;
    // The clipboard takes ownership of the data object, so it is not deleted here. If the locker
    // could not open the clipboard, nothing is written.
    if (!!locker)
        wxTheClipboard->SetData(new wxTextDataObject(text));
}

// Positions in the tab strip. Position 1 has two meanings: the product tab for a buyer, the
// history tab for anyone else, so an index can only be read together with the peer's kind.
const unsigned InfoCustomerTab = 0;
const unsigned InfoProductTab = 1;
const unsigned InfoOrderTab = 2;
const unsigned InfoBuyerHistoryTab = 3;
const unsigned InfoOtherHistoryTab = 1;

const EncryptedLogger& InfoLogger()
{
    static const EncryptedLogger logger("MainDialog");
    return logger;
}
}

const wxString ChatInfoColumn::OrderPagePath = "/win/v0/order-pages.html";
const std::chrono::milliseconds ChatInfoColumn::DefaultMessagesPatience(1000);

// The two turns capture this and use hooks_ only when they run. No web view is made here: the
// column starts on the empty page with its tabs hidden and the first tab selected silently.
ChatInfoColumn::ChatInfoColumn(const Parts& parts, Hooks hooks)
    : window_(parts.window),
      tabs_(parts.tabs),
      infoPanel_(parts.infoPanel),
      historyPanel_(parts.historyPanel),
      phraseArea_(parts.phraseArea),
      noUserPanel_(parts.noUserPanel),
      hooks_(std::move(hooks)),
      customerViewTurn_([this] { return !hooks_.currentAwaitsMessages(); }, [this] { MakeDeferredCustomerView(); }),
      customerPageTurn_([this] { LoadCustomerPage(); })
{
    BuildTabs(parts.captionSizer);
    template_ = ServedInfoPage::ReadTemplate(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());

    infoPanel_->Hide();
    phraseArea_->Hide();
    noUserPanel_->SetBackgroundColour(*wxWHITE);
    noUserPanel_->Show();
    tabs_->Hide();
    tabs_->SetSelectionWithoutEvent(0);
}

// The views are created under infoPanel_, not owned by this object, so their handlers are unbound
// before the members go; otherwise a late load or error event would call into a destroyed column.
// A view whose tab was never needed is still null.
ChatInfoColumn::~ChatInfoColumn()
{
    if (orderView_)
        orderView_->Unbind(WebViewLibrary::Error(), &ChatInfoColumn::OnOrderPageError, this);
    if (productView_)
        productView_->Unbind(WebViewLibrary::Loaded(), &ChatInfoColumn::OnProductPageLoaded, this);
    if (customerView_)
        customerView_->Unbind(WebViewLibrary::Loaded(), &ChatInfoColumn::OnCustomerPageLoaded, this);
    tabs_->Unbind(BUTTON_GROUP_BUTTON_CLICK, &ChatInfoColumn::OnTabClicked, this);
    tabs_->Unbind(BUTTON_GROUP_CLOSE_EVENT, &ChatInfoColumn::OnTabClosed, this);
}

void ChatInfoColumn::BuildTabs(wxSizer* captionSizer)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    // This is the buyer's set, which ShowTab also assumes while there is no peer. AddTabsFor
    // replaces it once a conversation opens.
    for (const char* text : {"客户", "商品", "订单"})
        tabs_->AddButton(wxString::FromUTF8(text));
    const wxColour red = theme->GetColor(ThemeColour::InfoTabRed);
    tabs_->SetBackgroundColour(red);
    tabs_->SetTextFont(theme->GetFont(ThemeFont::ButtonText));
    tabs_->SetButtonPaddings(8, 4, 8, 4, 4, 4);
    tabs_->SetButtonSelectedColor(red, *wxWHITE);
    tabs_->SetCloseBitmap(theme->GetBitmap(ThemeBitmap::TabCloseNormal), theme->GetBitmap(ThemeBitmap::TabCloseHover),
                          theme->GetBitmap(ThemeBitmap::TabClosePressed));
    tabs_->SetTextColor(*wxWHITE, red);
    tabs_->Bind(BUTTON_GROUP_BUTTON_CLICK, &ChatInfoColumn::OnTabClicked, this);
    tabs_->Bind(BUTTON_GROUP_CLOSE_EVENT, &ChatInfoColumn::OnTabClosed, this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(tabs_, 0, wxALIGN_BOTTOM);
    // A spacer keeps the tabs' height while they are hidden (a sizer of hidden windows counts
    // as hidden): the caption row sets where the other columns start, and they must not jump
    // when the first buyer or the phrases show.
    row->Add(0, tabs_->GetMinSize().y);
    captionSizer->Add(row, 1, wxEXPAND);
}

// Every view runs a web process of its own: each page kind's view is made when its page is
// first shown (or asked for), so a window without conversations runs none and a merchant who
// never opens "商品" or "订单" never starts theirs. A new view gets the current peer's page.
void ChatInfoColumn::EnsureCustomerView()
{
    if (customerView_)
        return;
    MakeCustomerView();
    LoadCustomerPage();
}

void ChatInfoColumn::MakeCustomerView()
{
    customerView_ = NewView();
    customerPage_ = std::make_unique<WebPage>(customerView_);
    customerView_->Bind(WebViewLibrary::Loaded(), &ChatInfoColumn::OnCustomerPageLoaded, this);
}

// The first page a view loads starts its web process.
void ChatInfoColumn::LoadCustomerPage()
{
    // The blank page comes first so that the view has loaded something even without a peer; with
    // one, ShowServedInfo replaces it at once.
    ShowBlankPage(*customerPage_);
    const wxString peer = hooks_.currentPeer();
    if (!peer.empty())
        ShowServedInfo(peer, hooks_.servedInfoOf(peer));
}

// Making a view and starting its web process each take as long as drawing the conversation
// itself: the conversation that opens on this tab draws its newest messages first, also those the
// server is asked for (within a patience), the view is made at the next idle moment with nothing
// queued, if its tab is still the one shown, and its page is loaded on the turn after. The view
// shows once a page has loaded: drawn before, it holds the window's drawing for up to half a
// second, waiting for a web process that is still starting.
void ChatInfoColumn::MakeCustomerViewSoon()
{
    if (!customerView_)
        customerViewTurn_.Queue(messagesPatience_);
}

void ChatInfoColumn::MakeDeferredCustomerView()
{
    // Things may have changed since the turn was queued: a getter may have made the view, or
    // another tab may be showing. Giving up loses nothing, as ShowTab queues again when the
    // customer tab is next selected.
    if (customerView_ || !CustomerTabShown())
        return;
    MakeCustomerView();
    customerPageTurn_.Queue();
}

void ChatInfoColumn::OnCustomerPageLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // Only the first load matters, whichever page it was. From then on ShowTab controls the
    // visibility, so later loads must not show the view again.
    if (customerPageLoaded_)
        return;
    customerPageLoaded_ = true;
    // If another tab is in front by now, the flag alone is enough: ShowTab reads it when the
    // customer tab is selected.
    if (!CustomerTabShown())
        return;
    customerView_->Show();
    infoPanel_->Layout();
}

bool ChatInfoColumn::CustomerTabShown() const
{
    return infoPanel_->IsShown() && tabs_->GetSelection() == InfoCustomerTab;
}

void ChatInfoColumn::EnsureProductView()
{
    if (productView_)
        return;
    productView_ = NewView();
    productPage_ = std::make_unique<WebPage>(productView_);
    productView_->Bind(WebViewLibrary::Loaded(), &ChatInfoColumn::OnProductPageLoaded, this);
    ShowBlankPage(*productPage_);
    const wxString peer = hooks_.currentPeer();
    // LoadProductPage returns early while there is no view, so a record that arrived before this
    // moment was not shown and is fetched again here.
    if (!peer.empty())
        LoadProductPage(hooks_.productsInfoOf(peer));
}

// The loading page stands in for the order page until that one says it is ready.
void ChatInfoColumn::EnsureOrderViews()
{
    // Both views are made together, so testing one of them covers the pair.
    if (orderView_)
        return;
    orderView_ = NewView();
    loadingView_ = NewView();
    orderPage_ = std::make_unique<WebPage>(orderView_);
    loadingPage_ = std::make_unique<WebPage>(loadingView_);
    ShowBlankPage(*orderPage_);
    // Both pages get the handler before anything but the blank page is loaded, so a command from
    // either one finds both views in place.
    for (WebPage* page : {orderPage_.get(), loadingPage_.get()})
        page->SetCommandHandler([this](const wxString& title) { OnPageCommand(title); });
    orderView_->Bind(WebViewLibrary::Error(), &ChatInfoColumn::OnOrderPageError, this);
    if (!hooks_.currentPeer().empty())
        LoadOrderPage();
}

wxWebView* ChatInfoColumn::NewView()
{
    wxWebView* view = WebViewLibrary::NewView(infoPanel_);
    view->EnableContextMenu(false);
    view->Hide();
    FirstDrawHold::Attach(*view);
    // The views share the panel's sizer with proportion 1. Hidden windows take no room there, so
    // the one that ShowTab leaves visible fills the space; two visible at once would split it.
    infoPanel_->GetSizer()->Insert(0, view, 1, wxEXPAND);
    return view;
}

// Builds a path below the program's own folder, so the working directory has no influence:
// "load/loding.html" becomes resources/load/loding.html next to the executable.
wxString ChatInfoColumn::LocalPage(const wxString& relative)
{
    wxFileName page(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_SEPARATOR) +
                    "resources/" + relative);
    return page.GetFullPath();
}

void ChatInfoColumn::ShowBlankPage(WebPage& page)
{
    page.ShowInline(ServedInfoPage::BlankPage());
}

// A peer the user manager does not know counts as no buyer and gets the short tab strip.
bool ChatInfoColumn::PeerIsBuyer(const wxString& jid) const
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
    return user && user->GetGuessedIdType() == AccountKind::Buyer;
}

bool ChatInfoColumn::CurrentIsBuyer() const
{
    const wxString peer = hooks_.currentPeer();
    return !peer.empty() && PeerIsBuyer(peer);
}

// The place right after the fixed tabs: 3 for a buyer, behind positions 0 to 2, and 1 for others,
// behind the customer tab alone. It is computed from the current peer and does not tell whether
// the tab exists; FindHistoryTab does.
unsigned ChatInfoColumn::HistoryTabIndex() const
{
    return CurrentIsBuyer() ? InfoBuyerHistoryTab : InfoOtherHistoryTab;
}

// Searches by label instead of position, so it still works while the strip was built for a
// different kind of peer than the current one.
unsigned ChatInfoColumn::FindHistoryTab() const
{
    for (unsigned index = 0; index < tabs_->GetButtonCount(); ++index)
        if (tabs_->GetButtonText(index) == wxString::FromUTF8("聊天记录"))
            return index;
    return CloseableButtonGroup::kNone;
}

// ---- pages ----

void ChatInfoColumn::ShowServedInfo(const wxString& peerJid, const ServiceServeInfo& info)
{
    if (!customerView_)
        return;
    // Without a service record the page still names the peer and its kind; only the record's
    // own fields stay empty.
    if (!info.IsOk())
        InfoLogger().Info("showservedinfo:error!");
    // A failed load is told apart from a missing record: it gets its own message, while a record
    // that is merely not OK goes on to the user lookup with peerJid.
    if (info.LoadFailed())
    {
        customerPage_->ShowInline(ServedInfoPage::NotLoadedPage(wxString::FromUTF8("客户信息加载失败")));
        return;
    }
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(info.IsOk() ? info.GetUserJid() : peerJid);
    if (!peer)
    {
        InfoLogger().Info("showservedinfo:user is null!");
        ShowBlankPage(*customerPage_);
        return;
    }
    customerPage_->ShowInline(ServedInfoPage::Fill(template_, ServedInfoPage::Values(info, *peer)));
    // If the keyboard focus was in the page that has just been replaced, it goes back to the
    // window.
    if (customerView_->HasFocus())
        window_->SetFocus();
}

// Before the page has reported ready, this loads it from the server and puts the loading page
// beside it. Afterwards the page stays and is only told the new peer by script. Without a view
// nothing happens, since EnsureOrderViews calls this again once it has made one.
void ChatInfoColumn::LoadOrderPage()
{
    if (!orderView_)
        return;
    if (orderPageLoaded_)
    {
        StartOrderPage();
        return;
    }
    orderPage_->LoadServerPage(ClientConfig::Instance()->GetIMHttpServer().GetFullServer() + OrderPagePath);
    loadingPage_->LoadLocalFile(LocalPage("load/loding.html"));
}

void ChatInfoColumn::StartOrderPage()
{
    const wxString peer = hooks_.currentPeer();
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    if (peer.empty() || !own)
        return;
    // The token and the cookie go only to the server's own order page, as script arguments
    // that are never logged.
    const wxString cookie = MainUi::Instance()->GetSession().GetLoginUser().GetCookie();
    orderPage_->CallScript("viewModel.startLoading", {peer, own->GetUserJid(), own->GetIMToken(), cookie});
}

// Chooses between the failure message, a blank page and the product page. The products are not
// handed over here: the local page must finish loading before its script can be called, so
// OnProductPageLoaded adds them.
void ChatInfoColumn::LoadProductPage(const ServiceProductsInfo& info)
{
    if (!productView_)
        return;
    if (info.LoadFailed())
    {
        productPage_->ShowInline(ServedInfoPage::NotLoadedPage(wxString::FromUTF8("商品信息加载失败")));
        return;
    }
    if (!info.IsOk() || info.GetProducts().empty())
    {
        ShowBlankPage(*productPage_);
        return;
    }
    productPage_->LoadLocalFile(LocalPage("order/product-info-new.html"));
}

void ChatInfoColumn::OnProductPageLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // Blank and failure pages are loaded into this view too and raise the same event, but they
    // have no appendProduct to call.
    if (!WebPage::SamePage(event.GetURL(), wxFileName::FileNameToURL(LocalPage("order/product-info-new.html"))))
        return;
    const wxString peer = hooks_.currentPeer();
    if (peer.empty())
        return;
    // The record is read again for the peer who is current now, which may no longer be the one
    // LoadProductPage was called for.
    const ServiceProductsInfo record = hooks_.productsInfoOf(peer);
    const wxString orderId = record.GetOrderId().empty() ? wxString("-") : record.GetOrderId();
    for (const ServiceProductInfo& product : record.GetProducts())
        productPage_->CallScript("appendProduct",
                                 {product.GetProductTitle(), product.GetProductCurrentPrice(),
                                  product.GetProductPrice(), product.GetProductDiscount(), product.GetProductUrl(),
                                  product.GetProductImageOriginalUrl(), orderId});
}

void ChatInfoColumn::OnOrderPageError(wxWebViewEvent& event)
{
    event.Skip();
    // A picture of the page failing leaves the page in place.
    if (!WebPage::SamePage(event.GetURL(),
                           ClientConfig::Instance()->GetIMHttpServer().GetFullServer() + OrderPagePath))
        return;
    // The message goes into the loading view, which is the visible one while orderPageLoaded_ is
    // false. OrderPageRetry runs LoadOrderPage, which replaces it with the loading page again.
    loadingPage_->LoadLocalFile(LocalPage("load/lodefailed.html"));
}

// The peer is compared before each page, not just once, so if the conversation changes on the way,
// the remaining pages are not filled with the old peer's data.
void ChatInfoColumn::RefreshInfoPages(const wxString& jid)
{
    if (hooks_.currentPeer() != jid)
        return;
    ShowServedInfo(jid, hooks_.servedInfoOf(jid));
    if (hooks_.currentPeer() != jid)
        return;
    LoadOrderPage();
    if (hooks_.currentPeer() != jid)
        return;
    LoadProductPage(hooks_.productsInfoOf(jid));
}

// ---- the page protocol ----

void ChatInfoColumn::OnPageCommand(const wxString& title)
{
    // Commands with parameters are matched including their "?", the two without by their bare
    // name. A title that matches none is ignored.
    if (title.StartsWith(WebPage::CommandPrefix + "SendOrder?"))
        SendOrder(title);
    else if (title.StartsWith(WebPage::CommandPrefix + "CopyOrder?"))
        CopyOrder(title);
    else if (title.StartsWith(WebPage::CommandPrefix + "tokenError?"))
        PageTokenError::Report(title, InfoLogger());
    else if (title.StartsWith(WebPage::CommandPrefix + "OrderPageLoaded"))
        OnOrderPageLoaded();
    else if (title.StartsWith(WebPage::CommandPrefix + "OrderPageRetry"))
    {
        if (!hooks_.currentPeer().empty())
            LoadOrderPage();
    }
}

void ChatInfoColumn::SendOrder(const wxString& title)
{
    const wxString orderId = PubTools::FindParamValue(title, "OrderId");
    if (orderId.empty() || hooks_.currentPeer().empty())
        return;
    // The link carries "&" and "=" of its own: it is everything after the key.
    const wxString key = "OrderUrl=";
    // For a title ending in "OrderId=7&OrderUrl=p?a=1&b=2" the text after the nine characters of
    // the key is "p?a=1&b=2", whole. Without the key the link is empty and the order is still
    // sent.
    const size_t at = title.find(key);
    const wxString orderUrl = at == wxString::npos ? wxString() : title.Mid(at + key.length());
    hooks_.sendOrder(orderId, orderUrl);
}

void ChatInfoColumn::CopyOrder(const wxString& title)
{
    const wxString orderId = PubTools::FindParamValue(title, "OrderId");
    if (orderId.empty())
        return;
    if (clipboard_)
    {
        clipboard_(orderId);
        return;
    }
    InfoWriteClipboard(orderId);
}

void ChatInfoColumn::OnOrderPageLoaded()
{
    StartOrderPage();
    orderPageLoaded_ = true;
    // A visible loading view means the order tab is in front, so the two views swap. On another
    // tab the order view stays hidden until ShowTab finds orderPageLoaded_ set.
    if (loadingView_->IsShown())
        orderView_->Show();
    loadingView_->Hide();
    Relayout();
}

// ---- tabs ----

void ChatInfoColumn::AddTabsFor(const wxString& jid)
{
    // Clearing also removes the history tab, so a caller that wants to keep it must look for it
    // beforehand, as RebuildTabs does.
    tabs_->Clear();
    tabs_->AddButton(wxString::FromUTF8("客户"));
    if (PeerIsBuyer(jid))
    {
        tabs_->AddButton(wxString::FromUTF8("商品"));
        tabs_->AddButton(wxString::FromUTF8("订单"));
    }
}

void ChatInfoColumn::RebuildTabs(const wxString& jid)
{
    // Selection, last selection and the presence of the history tab are all read before AddTabsFor
    // empties the strip.
    unsigned selected = tabs_->GetSelection();
    const unsigned last = tabs_->GetLastSelection();
    RefreshInfoPages(jid);
    const bool hadHistory = FindHistoryTab() != CloseableButtonGroup::kNone;
    AddTabsFor(jid);
    // The empty page still showing means this is the first conversation after none, so the column
    // opens with both toggles released.
    if (noUserPanel_->IsShown())
    {
        noUserPanel_->Hide();
        infoPanel_->Show();
        tabs_->Show();
        hooks_.setPhraseToggle(jid, false);
        hooks_.setHistoryToggle(jid, false);
    }
    else if (infoPanel_->IsShown())
    {
        if (hadHistory)
            tabs_->AddButton(wxString::FromUTF8("聊天记录"), true);
        if (historyPanel_->IsShown())
        {
            // The history stays in front for the new peer, but its position may move: from 3 to 1
            // when going from a buyer to someone else. Hence the new lookup.
            hooks_.showHistory(jid);
            selected = FindHistoryTab();
        }
        else if (!PeerIsBuyer(jid) && (!hadHistory || selected >= HistoryTabIndex()))
            selected = InfoCustomerTab;
        hooks_.setHistoryToggle(jid, hadHistory);
    }
    hooks_.setPhraseToggle(jid, phraseArea_->IsShown());
    if (infoPanel_->IsShown())
    {
        // The old position may lie beyond the new strip, for instance 2 when only the customer tab
        // is left; the customer tab then takes over.
        tabs_->SetSelectionWithoutEvent(selected < tabs_->GetButtonCount() ? selected : InfoCustomerTab);
        tabs_->SetLastSelection(last);
        tabs_->Show();
        SelectTab(tabs_->GetSelection());
    }
    else
        tabs_->Hide();
    Relayout();
}

void ChatInfoColumn::ReselectCurrentTab()
{
    if (!infoPanel_->IsShown())
        return;
    tabs_->Show();
    SelectTab(tabs_->GetSelection());
    Relayout();
}

// Selects without an event, so OnTabClicked can call this without being triggered again. An index
// past the end falls back to the customer tab.
void ChatInfoColumn::SelectTab(unsigned index)
{
    if (index >= tabs_->GetButtonCount())
        index = InfoCustomerTab;
    tabs_->SetSelectionWithoutEvent(index);
    ShowTab(index);
}

// Makes the view the tab needs, then sets the visibility of every part, so that at most one is
// shown. For a buyer, index 2 shows the loading view until the order page is ready and the order
// view after that; the customer tab stays empty until its first page has loaded.
void ChatInfoColumn::ShowTab(unsigned index)
{
    // Without a peer the tabs are a buyer's.
    const bool buyer = hooks_.currentPeer().empty() || CurrentIsBuyer();
    const bool customer = index == InfoCustomerTab;
    const bool product = buyer && index == InfoProductTab;
    const bool order = buyer && index == InfoOrderTab;
    if (customer)
        MakeCustomerViewSoon();
    if (product)
        EnsureProductView();
    if (order)
        EnsureOrderViews();
    ShowIfMade(customerView_, customer && customerPageLoaded_);
    ShowIfMade(productView_, product);
    ShowIfMade(orderView_, order && orderPageLoaded_);
    ShowIfMade(loadingView_, order && !orderPageLoaded_);
    historyPanel_->Show(buyer ? index == InfoBuyerHistoryTab : index == InfoOtherHistoryTab);
    infoPanel_->Layout();
}

void ChatInfoColumn::ShowIfMade(wxWebView* view, bool shown)
{
    if (view)
        view->Show(shown);
}

void ChatInfoColumn::OnTabClicked(EqualSizeButtonGroupEvent& event)
{
    if (!infoPanel_->IsShown())
        return;
    // SelectTab has to run first: it decides whether the history panel is visible, and the history
    // is asked for only if it is.
    SelectTab(event.GetButton());
    const wxString peer = hooks_.currentPeer();
    if (!peer.empty() && historyPanel_->IsShown())
        hooks_.showHistory(peer);
}

void ChatInfoColumn::OnTabClosed(ButtonGroupCloseEvent& event)
{
    const wxString peer = hooks_.currentPeer();
    // The button is already gone when this event arrives, so the tab can no longer be found by its
    // label. The event carries its former position, which is compared with where the history tab
    // belongs.
    if (!peer.empty() && static_cast<unsigned>(event.GetIndex()) == HistoryTabIndex())
        hooks_.setHistoryToggle(peer, false);
}

void ChatInfoColumn::OpenHistoryTab(const wxString& jid)
{
    // The reset comes before the history is shown, so the peer's history does not start with the
    // earlier search and context.
    hooks_.resetHistory();
    tabs_->Show();
    unsigned history = FindHistoryTab();
    if (history == CloseableButtonGroup::kNone)
        history = tabs_->AddButton(wxString::FromUTF8("聊天记录"), true);
    // If the strip gave no position for a new tab, the history is requested directly. Otherwise a
    // click event made here sends the tab down the same path as a user's click.
    if (history == CloseableButtonGroup::kNone)
        hooks_.showHistory(jid);
    else
    {
        tabs_->SetSelectionWithoutEvent(history);
        EqualSizeButtonGroupEvent selected(tabs_->GetId(), BUTTON_GROUP_BUTTON_CLICK, history);
        OnTabClicked(selected);
    }
    hooks_.setHistoryToggle(jid, true);
    Relayout();
}

void ChatInfoColumn::CloseHistoryTab()
{
    infoPanel_->Show();
    historyPanel_->Hide();
    const unsigned history = FindHistoryTab();
    if (history != CloseableButtonGroup::kNone)
        tabs_->DeleteButton(history);
    const wxString peer = hooks_.currentPeer();
    if (!peer.empty())
    {
        tabs_->Show();
        // Deleting the button may have changed the selection, so what the strip now reports is
        // shown again; SelectTab catches an index that is out of range.
        SelectTab(tabs_->GetSelection());
        hooks_.setHistoryToggle(peer, false);
    }
    Relayout();
}

void ChatInfoColumn::ShowInfoColumn()
{
    infoPanel_->Show();
    phraseArea_->Hide();
    if (!hooks_.currentPeer().empty())
    {
        tabs_->Show();
        SelectTab(tabs_->GetSelection());
    }
    Relayout();
}

// With the flag cleared, the next LoadOrderPage fetches the page from the server instead of
// calling its script. The views themselves are kept.
void ChatInfoColumn::Reset()
{
    orderPageLoaded_ = false;
    tabs_->Hide();
}

// RebuildTabs recognises the first conversation after this by the visible noUserPanel_.
void ChatInfoColumn::ShowEmpty()
{
    noUserPanel_->Show();
    phraseArea_->Hide();
    infoPanel_->Hide();
    Reset();
}

// Phrases and information pages exclude each other. Going back does not show the tabs here;
// ShowInfoColumn, ReselectCurrentTab and RebuildTabs do that.
void ChatInfoColumn::ShowPhraseColumn(bool show)
{
    noUserPanel_->Hide();
    phraseArea_->Show(show);
    infoPanel_->Show(!show);
    if (show)
        tabs_->Hide();
    window_->Layout();
}

void ChatInfoColumn::Relayout()
{
    infoPanel_->Layout();
    window_->Layout();
}
