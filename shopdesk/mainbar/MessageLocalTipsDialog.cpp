#include "mainbar/MessageLocalTipsDialog.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "bus/MainBarCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/MainUi.h"
#include "dialogs/WebPage.h"

MessageLocalTipsDialog::MessageLocalTipsDialog(int autoCloseMilliseconds)
    : MessageTipDialogGui(), m_autoCloseMilliseconds(autoCloseMilliseconds)
{
    m_page = std::make_unique<WebPage>(m_webView);
    m_page->SetCommandHandler([this](const wxString& title) { OnPageCommand(title); });
}

MessageLocalTipsDialog::~MessageLocalTipsDialog()
{
    m_page.reset();
}

wxString MessageLocalTipsDialog::PagePath()
{
    wxFileName page(wxStandardPaths::Get().GetExecutablePath());
    page.AppendDir("resources");
    page.SetFullName("notice_center_text.html");
    return page.GetFullPath();
}

void MessageLocalTipsDialog::ShowCount(const wxString& count)
{
    m_count = count;
    m_page->LoadLocalFile(PagePath());
}

// The tip shows once its page has the count. Shown with the load, the session's first tip
// stood blank while the web engine started its process, and its time ran out before the count
// came.
void MessageLocalTipsDialog::ShowWithCount()
{
    if (m_page->CallScript("Notice.init", {m_count}))
        ShowFor(m_autoCloseMilliseconds);
}

void MessageLocalTipsDialog::OnPageCommand(const wxString& title)
{
    if (title.StartsWith("ImProtocol:JumpToMessageCenterDirect"))
        OpenMessageCenter();
    else if (title.StartsWith("ImProtocol:JumpToMessageCenterLoaded"))
        CallAfter([this] { ShowWithCount(); });
    else if (title.StartsWith("ImProtocol:JumpToMessageCenterClose"))
        HideIfAutoClosing();
}

void MessageLocalTipsDialog::OpenMessageCenter()
{
    HideIfAutoClosing();
    MainUi::Instance()->Send({UI_MESSAGE_CENTER, UI_CMD_CREATE});
    MainUi::Instance()->Send(BAR_CMD_MESSAGE_CENTRE_OPENED);
}
