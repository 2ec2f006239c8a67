#pragma once

#include <memory>

#include <wx/panel.h>

class WebPage;
class wxWebView;

// A plain panel that shows one local HTML page in a web view: the readme, in the start-up
// window and on the settings window's usage page. Links the page opens in a new window go to
// the desktop's browser (web addresses only); the panel keeps its page.
class HtmlPanel : public wxPanel
{
public:
    explicit HtmlPanel(wxWindow* parent);
    ~HtmlPanel() override;

    // A local file, by path; shown once it is asked for.
    void LoadPage(const wxString& path);
    // Back to the top of the page, as when the page is first shown.
    void ResetView();

    WebPage* GetPage() const { return page_.get(); }
    wxWebView* GetView() const { return view_; }

private:
    wxWebView* view_;
    std::unique_ptr<WebPage> page_;
};
