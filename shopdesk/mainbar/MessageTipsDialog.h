#pragma once

#include <memory>

#include "mainbar/MessageTipDialogGui.h"

class WebPage;
class wxWebViewEvent;

// The popup of a single pushed notice: the IM server's tip page, given the merchant's token
// and JID and the notice id. It shows itself only when the page reports it has the notice.
class MessageTipsDialog : public MessageTipDialogGui
{
public:
    explicit MessageTipsDialog(int autoCloseMilliseconds);
    ~MessageTipsDialog() override;

    // "<IM server>/tip.html".
    static wxString PageAddress();

    // Loads the tip page for the notice; the popup shows once the page succeeds.
    void ShowNotice(const wxString& noticeId);
    bool IsIdle() const { return !m_loading; }
    WebPage& GetPage() { return *m_page; }

private:
    void OnPageCommand(const wxString& title);
    void InitPage();
    void OnNavigating(wxWebViewEvent& event);
    void OnLoadError(wxWebViewEvent& event);
    void FallBackToLocalTip();

    std::unique_ptr<WebPage> m_page;
    wxString m_address;
    wxString m_noticeId;
    int m_autoCloseMilliseconds;
    bool m_loading = false;
};
