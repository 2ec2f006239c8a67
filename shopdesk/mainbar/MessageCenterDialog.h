#pragma once

#include <memory>

#include "BorderlessDialog.h"
#include "bus/UiUpdateBase.h"

class WebPage;
class wxPanel;
class wxStaticText;
class wxWebView;
class wxWebViewEvent;

// Module 8: the IM server's notice page "/msg.html" in a frameless red window, given the
// merchant's JID and token, with a failure text in its place when the page cannot be reached.
class MessageCenterDialog : public BorderlessDialog, public UiUpdateBase
{
public:
    static const wxString FailureText;

    explicit MessageCenterDialog(const wxString& pageAddress = PageAddress());
    ~MessageCenterDialog() override;

    // "<IM server>/msg.html".
    static wxString PageAddress();

    bool Update(UiParam* param) override;
    void Close() override;

    wxWebView* GetWebView() const { return m_webView; }
    wxStaticText* GetFailureLabel() const { return m_failureText; }
    WebPage& GetPage() { return *m_page; }
    int GetLoadCount() const { return m_loadCount; }

protected:
    void ProcessClose() override;

private:
    void BuildContent();
    // Shows a hidden window and loads the page afresh; a shown one stays as it is.
    void ShowAndLoad();
    void OnPageCommand(const wxString& title);
    void InitPage();
    void ShowPageView(bool pageShown);
    void OnLoaded(wxWebViewEvent& event);
    void OnLoadError(wxWebViewEvent& event);

    wxString m_address;
    wxPanel* m_panel = nullptr;
    wxWebView* m_webView = nullptr;
    wxStaticText* m_failureText = nullptr;
    std::unique_ptr<WebPage> m_page;
    int m_loadCount = 0;
};
