#pragma once

#include <memory>

#include "mainbar/MessageTipDialogGui.h"

class WebPage;

// The popup that counts notices: the installed summary page, with a way into the message centre.
class MessageLocalTipsDialog : public MessageTipDialogGui
{
public:
    explicit MessageLocalTipsDialog(int autoCloseMilliseconds);
    ~MessageLocalTipsDialog() override;

    // "<program folder>/resources/notice_center_text.html".
    static wxString PagePath();

    // Loads the summary page; the tip shows with the count once the page has loaded, for the
    // auto-close time.
    void ShowCount(const wxString& count);
    const wxString& GetCount() const { return m_count; }
    WebPage& GetPage() { return *m_page; }

private:
    void OnPageCommand(const wxString& title);
    void ShowWithCount();
    void OpenMessageCenter();

    std::unique_ptr<WebPage> m_page;
    wxString m_count;
    int m_autoCloseMilliseconds;
};
