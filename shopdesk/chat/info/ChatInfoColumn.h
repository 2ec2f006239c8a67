#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <wx/string.h>

#include "ServiceProductsInfo.h"
#include "ServiceServeInfo.h"
#include "chat/model/IInfoColumn.h"
#include "delegates/NextLoopTurn.h"
#include "delegates/QuietMoment.h"

class ButtonGroupCloseEvent;
class CloseableButtonGroup;
class EqualSizeButtonGroupEvent;
class WebPage;
class wxPanel;
class wxSizer;
class wxWebView;
class wxWebViewEvent;
class wxWindow;

// The right column of the chat window: a tab strip in the caption row above what is known of
// the peer of the conversation in the centre. "客户" shows the served-info page, "商品" the
// product page and "订单" the IM server's order page (a loading page stands in until the order
// page says it is ready); "聊天记录" shows the history panel on demand. Pages talk back by
// setting their title to "ImProtocol:..."; every view goes through `WebPage`, so only our own
// pages are heard and get the session's token.
class ChatInfoColumn : public IInfoColumn
{
public:
    // What the column asks of the window.
    struct Hooks
    {
        // The peer of the conversation in the centre; empty when no conversation is there.
        std::function<wxString()> currentPeer;
        // Whether that conversation still waits for its newest messages from the server.
        std::function<bool()> currentAwaitsMessages;
        // The order page asks to send an order number to the current peer.
        std::function<void(const wxString& orderId, const wxString& orderUrl)> sendOrder;
        // The history tab shows the history of a peer.
        std::function<void(const wxString& jid)> showHistory;
        // The history tab opens afresh: the history panel forgets its search and context.
        std::function<void()> resetHistory;
        // The records the conversation panel of a peer holds.
        std::function<ServiceServeInfo(const wxString& jid)> servedInfoOf;
        std::function<ServiceProductsInfo(const wxString& jid)> productsInfoOf;
        // The conversation panel's history toggle follows the tab.
        std::function<void(const wxString& jid, bool pressed)> setHistoryToggle;
        // The panel's phrase toggle follows the phrase column.
        std::function<void(const wxString& jid, bool pressed)> setPhraseToggle;
    };

    // The parts of the window's layout the column fills.
    struct Parts
    {
        wxWindow* window = nullptr;
        wxSizer* captionSizer = nullptr;
        CloseableButtonGroup* tabs = nullptr;
        wxPanel* infoPanel = nullptr;
        wxPanel* historyPanel = nullptr;
        wxPanel* phraseArea = nullptr;
        wxPanel* noUserPanel = nullptr;
    };

    static const wxString OrderPagePath;
    // How long the customer page's view waits for a conversation's newest messages at most.
    static const std::chrono::milliseconds DefaultMessagesPatience;

    ChatInfoColumn(const Parts& parts, Hooks hooks);
    ~ChatInfoColumn();
    ChatInfoColumn(const ChatInfoColumn&) = delete;
    ChatInfoColumn& operator=(const ChatInfoColumn&) = delete;

    void ShowServedInfo(const wxString& peerJid, const ServiceServeInfo& info) override;
    void LoadOrderPage();
    void LoadProductPage(const ServiceProductsInfo& info) override;
    void RefreshInfoPages(const wxString& jid);
    // The centre switched to the conversation with `jid`.
    void RebuildTabs(const wxString& jid);
    void SelectTab(unsigned index);
    // After a change of the selected peer's record: the tab strip shows again over its tab.
    void ReselectCurrentTab();
    void OpenHistoryTab(const wxString& jid);
    void CloseHistoryTab();
    void ShowInfoColumn();
    // The window was reset: the order page loads afresh for the next conversation.
    void Reset();
    // No conversation is open: the empty page instead of the columns, reset.
    void ShowEmpty();
    // The shortcut phrases instead of the information pages, or back.
    void ShowPhraseColumn(bool show);
    // Where a copied order id goes: the desktop's clipboard unless a test records it (the
    // shared test display's clipboard belongs to every test running on it).
    using ClipboardWriter = std::function<void(const wxString& text)>;
    void SetClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
    void SetMessagesPatience(std::chrono::milliseconds patience) { messagesPatience_ = patience; }

    // What tests and the gallery read; asking for a view makes it.
    wxWebView* GetCustomerView() { return EnsureCustomerView(), customerView_; }
    wxWebView* GetProductView() { return EnsureProductView(), productView_; }
    wxWebView* GetOrderView() { return EnsureOrderViews(), orderView_; }
    wxWebView* GetLoadingView() { return EnsureOrderViews(), loadingView_; }
    WebPage& GetCustomerPage() { return EnsureCustomerView(), *customerPage_; }
    WebPage& GetOrderPage() { return EnsureOrderViews(), *orderPage_; }
    WebPage& GetProductPage() { return EnsureProductView(), *productPage_; }
    WebPage& GetLoadingPage() { return EnsureOrderViews(), *loadingPage_; }
    CloseableButtonGroup* GetTabs() const { return tabs_; }
    bool IsOrderPageLoaded() const { return orderPageLoaded_; }
    bool IsCustomerPageLoaded() const { return customerPageLoaded_; }
    bool IsCustomerViewQueued() const { return customerViewTurn_.IsQueued() || customerPageTurn_.IsQueued(); }
    static wxString LocalPage(const wxString& relative);

private:
    void EnsureCustomerView();
    void MakeCustomerView();
    void LoadCustomerPage();
    void MakeCustomerViewSoon();
    void MakeDeferredCustomerView();
    bool CustomerTabShown() const;
    void EnsureProductView();
    void EnsureOrderViews();
    wxWebView* NewView();
    static void ShowIfMade(wxWebView* view, bool shown);
    void BuildTabs(wxSizer* captionSizer);
    void ShowBlankPage(WebPage& page);
    bool PeerIsBuyer(const wxString& jid) const;
    bool CurrentIsBuyer() const;
    unsigned HistoryTabIndex() const;
    unsigned FindHistoryTab() const;
    void AddTabsFor(const wxString& jid);
    void StartOrderPage();
    void OnTabClicked(EqualSizeButtonGroupEvent& event);
    void OnTabClosed(ButtonGroupCloseEvent& event);
    void ShowTab(unsigned index);
    void OnPageCommand(const wxString& title);
    void OnOrderPageLoaded();
    void CopyOrder(const wxString& title);
    void SendOrder(const wxString& title);
    void OnOrderPageError(wxWebViewEvent& event);
    void OnProductPageLoaded(wxWebViewEvent& event);
    void OnCustomerPageLoaded(wxWebViewEvent& event);
    void Relayout();

    wxWindow* window_;
    CloseableButtonGroup* tabs_;
    wxPanel* infoPanel_;
    wxPanel* historyPanel_;
    wxPanel* phraseArea_;
    wxPanel* noUserPanel_;
    Hooks hooks_;
    wxWebView* customerView_ = nullptr;
    wxWebView* productView_ = nullptr;
    wxWebView* orderView_ = nullptr;
    wxWebView* loadingView_ = nullptr;
    std::unique_ptr<WebPage> customerPage_;
    std::unique_ptr<WebPage> productPage_;
    std::unique_ptr<WebPage> orderPage_;
    std::unique_ptr<WebPage> loadingPage_;
    wxString template_;
    ClipboardWriter clipboard_;
    bool orderPageLoaded_ = false;
    bool customerPageLoaded_ = false;
    std::chrono::milliseconds messagesPatience_ = DefaultMessagesPatience;
    QuietMoment customerViewTurn_;
    NextLoopTurn customerPageTurn_;
};
