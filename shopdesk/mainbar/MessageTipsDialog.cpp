/*
 * Shows one pushed notice through a server page that talks back by changing its title. ShowNotice
 * stores the id and loads the page; on TipLoaded the page is handed the user's token, JID and
 * notice id, and only its TipLoadSuccess puts the popup on screen. A failure reported by the page
 * or by the web view sends the local tip command to the main UI instead. m_loading spans this
 * exchange and is what IsIdle reports.
 */
#include "mainbar/MessageTipsDialog.h"

#include <wx/webview.h>

#include "ClientConfig.h"
#include "EncryptedLogger.h"
#include "UserManager.h"
#include "bus/PushNoticeCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/MainUi.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"
#include "dialogs/PageTokenError.h"

namespace
{
const EncryptedLogger& RemoteTipLogger()
{
    static const EncryptedLogger logger("MessageTipsDialog");
    return logger;
}
} // namespace

MessageTipsDialog::MessageTipsDialog(int autoCloseMilliseconds)
    : MessageTipDialogGui(), m_address(PageAddress()), m_autoCloseMilliseconds(autoCloseMilliseconds)
{
    // Made in the body because it needs m_webView, which the base constructor has created by then.
    m_page = std::make_unique<WebPage>(m_webView);
    m_page->SetCommandHandler([this](const wxString& title) { OnPageCommand(title); });
    m_webView->Bind(WebViewLibrary::Navigating(), &MessageTipsDialog::OnNavigating, this);
    m_webView->Bind(WebViewLibrary::Error(), &MessageTipsDialog::OnLoadError, this);
}

MessageTipsDialog::~MessageTipsDialog()
{
    // The page object goes while the web view it was built on still exists; child windows are
    // destroyed later, by the base window.
    m_page.reset();
}

wxString MessageTipsDialog::PageAddress()
{
    return ClientConfig::Instance()->GetIMHttpServer().GetFullServer() + "/tip.html";
}

void MessageTipsDialog::ShowNotice(const wxString& noticeId)
{
    m_noticeId = noticeId;
    m_loading = true;
    m_page->LoadServerPage(m_address);
}

void MessageTipsDialog::OnPageCommand(const wxString& title)
{
    // None of these prefixes begins another one, so the order of the tests does not matter. A
    // title that matches none is ignored.
    if (title.StartsWith("ImProtocol:TipLoaded"))
    {
        // Never from inside the title handler: the engine would not run the call.
        CallAfter([this] { InitPage(); });
    }
    else if (title.StartsWith("ImProtocol:TipLoadFailed"))
    {
        m_loading = false;
        FallBackToLocalTip();
    }
    else if (title.StartsWith("ImProtocol:TipLoadSuccess"))
    {
        m_loading = false;
        ShowFor(m_autoCloseMilliseconds);
    }
    else if (title.StartsWith("ImProtocol:TipLoadClose"))
    {
        m_loading = false;
        HideIfAutoClosing();
    }
    else if (title.StartsWith("ImProtocol:tokenError?"))
    {
        // A token error ends the load without the local tip: it is reported and a popup still on
        // its timer is hidden.
        m_loading = false;
        PageTokenError::Report(title, RemoteTipLogger());
        HideIfAutoClosing();
    }
}

void MessageTipsDialog::InitPage()
{
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    if (!user)
        return;
    // The id is read when this deferred call runs, so after two quick ShowNotice calls the page
    // gets the later one.
    m_page->CallScript("Tip.init", {user->GetIMToken(), user->GetUserJid(), m_noticeId});
}

void MessageTipsDialog::OnNavigating(wxWebViewEvent& event)
{
    event.Skip();
    // Navigation started by the page itself also makes the tip busy, not just a load from
    // ShowNotice.
    m_loading = true;
}

void MessageTipsDialog::OnLoadError(wxWebViewEvent& event)
{
    event.Skip();
    // A picture or frame of the page failing is the page's business.
    if (!WebPage::SamePage(event.GetURL(), m_address))
        return;
    m_loading = false;
    FallBackToLocalTip();
}

void MessageTipsDialog::FallBackToLocalTip()
{
    MainUi::Instance()->Send(PUSH_CMD_LOCAL_TIP_FOR_ONE);
}
