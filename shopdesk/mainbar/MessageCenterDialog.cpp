/*
 * Runs a window around one server page, driven from two sides. Bus commands reach `Update`, which
 * shows, reloads or closes the window; the page answers through title strings that `OnPageCommand`
 * sorts by prefix. A normal run goes from `ShowAndLoad` to the page's loaded message, then
 * `InitPage` hands over the account, and the page's success message makes sure the web view is
 * visible. A failed load swaps the view for a text label in the same panel.
 */
#include "mainbar/MessageCenterDialog.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "ClientConfig.h"
#include "EncryptedLogger.h"
#include "ThemeProvider.h"
#include "UserManager.h"
#include "bus/MainBarCommand.h"
#include "bus/MessageCenterCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/MainUi.h"
#include "dialogs/DialogLook.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"
#include "dialogs/PageTokenError.h"
#include "platform/WindowStacking.h"

namespace
{
const EncryptedLogger& MessageCenterLogger()
{
    static const EncryptedLogger logger("MessageCenterDialog");
    return logger;
}

constexpr int MessageCenterTopSpacer = 9;
} // namespace

// The label is added at the left edge of its sizer, so the 45 leading spaces are what moves the
// words towards the middle.
const wxString MessageCenterDialog::FailureText =
    wxString(' ', 45) + wxString::FromUTF8("加载失败，请检查网络...");

// No parent: the window on top when the centre is made may close first, and would take the
// registered module with it.
MessageCenterDialog::MessageCenterDialog(const wxString& pageAddress)
    : BorderlessDialog(nullptr, wxID_ANY, wxString::FromUTF8("消息中心"), wxDefaultPosition, wxSize(513, 500),
                       wxBORDER_NONE),
      m_address(pageAddress)
{
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::CaptionRed));
    SetTitleColor(*wxWHITE);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    CreateButtonsRedStlye(true, false, nullptr);
    BuildContent();
    // Must follow `BuildContent`, which creates the web view; until then `m_webView` is null.
    m_page = std::make_unique<WebPage>(m_webView);
    m_page->SetCommandHandler([this](const wxString& title) { OnPageCommand(title); });
    m_webView->Bind(WebViewLibrary::Loaded(), &MessageCenterDialog::OnLoaded, this);
    m_webView->Bind(WebViewLibrary::Error(), &MessageCenterDialog::OnLoadError, this);
    // The desktop's close is the window's own "×": the bar's button goes up with it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be vetoed goes on to the default handling. The others are vetoed
        // here because `Close` destroys the window itself, after telling the bar and leaving the
        // module list.
        if (!event.CanVeto())
        {
            event.Skip();
            return;
        }
        event.Veto();
        ProcessClose();
    });
    SetSize(513, 530);
    Layout();
    Centre(wxBOTH);
    SetInitialFocus(m_webView);
    SetEscapeButton(GetCloseButton());
}

MessageCenterDialog::~MessageCenterDialog()
{
    // The page object works on the web view, so it goes first; the view is a child window and is
    // deleted later, by the base window's destructor.
    m_page.reset();
}

wxString MessageCenterDialog::PageAddress()
{
    return ClientConfig::Instance()->GetIMHttpServer().GetFullServer() + "/msg.html";
}

void MessageCenterDialog::BuildContent()
{
    // The constructor has to set the sizer before calling this.
    wxSizer* outer = GetSizer();
    outer->AddSpacer(MessageCenterTopSpacer);
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_panel->SetBackgroundColour(*wxWHITE);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    m_webView = WebViewLibrary::NewView(m_panel);
    m_webView->EnableContextMenu(false);
    inner->Add(m_webView, 1, wxEXPAND | wxALL, 1);
    m_failureText = new wxStaticText(m_panel, wxID_ANY, FailureText);
    m_failureText->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::SecondaryText));
    m_failureText->Hide();
    inner->Add(m_failureText, 0, wxALL, 5);
    m_panel->SetSizer(inner);
    outer->Add(m_panel, 1, wxEXPAND);
}

bool MessageCenterDialog::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_CREATE:
        ShowAndLoad();
        break;
    case UI_CMD_CLOSE:
        Close();
        break;
    // A create for a registered module never arrives: this shows the window again.
    case MESSAGE_CENTRE_CMD_SHOW:
        ShowAndLoad();
        WindowStacking::BringToFront(*this);
        break;
    default:
        break;
    }
    // Commands it ignores also return true.
    return true;
}

void MessageCenterDialog::ShowAndLoad()
{
    // Only real loads are counted: a create makes the count 1, a show command while the window is
    // visible leaves it at 1, and one after a token error has hidden the window makes it 2.
    if (IsShown())
        return;
    Show();
    ++m_loadCount;
    m_page->LoadServerPage(m_address);
}

// The window leaves the module list before it is destroyed, so no later command is sent to it.
// `Destroy` on a top-level window is delayed until idle time: `Hide` takes it off the screen at
// once, and the handler that led here can still return through the object.
void MessageCenterDialog::Close()
{
    MainUi::Instance()->Send(BAR_CMD_MESSAGE_CENTRE_CLOSED);
    MainUi::Instance()->RemoveModule(this);
    Hide();
    Destroy();
}

void MessageCenterDialog::ProcessClose()
{
    Close();
}

void MessageCenterDialog::OnPageCommand(const wxString& title)
{
    if (title.StartsWith("ImProtocol:MsgCenterLoaded"))
    {
        // Deferred so that the title handler returns before a script is run in the same view.
        CallAfter([this] { InitPage(); });
    }
    else if (title.StartsWith("ImProtocol:MsgCenterSuccess"))
    {
        ShowPageView(true);
    }
    else if (title.StartsWith("ImProtocol:tokenError?"))
    {
        PageTokenError::Report(title, MessageCenterLogger());
        // Hidden, not closed: the module stays registered, and the next show command loads the
        // page afresh.
        Hide();
    }
}

void MessageCenterDialog::InitPage()
{
    // This runs after a delay, so the user may be gone by now; the shared pointer keeps the object
    // alive during the call.
    const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    if (!user)
        return;
    m_page->CallScript("MsgCenter.init", {user->GetUserJid(), user->GetIMToken(), "1"});
}

void MessageCenterDialog::ShowPageView(bool pageShown)
{
    // The view and the label share one sizer and exactly one of them is visible. Showing or hiding
    // does not move anything by itself, hence the `Layout`.
    m_webView->Show(pageShown);
    m_failureText->Show(!pageShown);
    m_panel->Layout();
}

void MessageCenterDialog::OnLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // The page learns it is shown inside the program, not in a browser.
    m_page->CallScript("(function (value) { document.cookie = value; })", {"OnMessageCenterViewLoaded"});
}

// The failure text stays, even through a later reload, until the page reports success, since
// nothing else turns the view back on.
void MessageCenterDialog::OnLoadError(wxWebViewEvent& event)
{
    event.Skip();
    // A picture or frame of the page failing leaves the page in place.
    if (WebPage::SamePage(event.GetURL(), m_address))
        ShowPageView(false);
}
