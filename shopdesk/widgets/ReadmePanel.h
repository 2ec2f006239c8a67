#pragma once

#include <wx/panel.h>

class HtmlPanel;
class wxMouseEvent;

// The readme page inside a window: in the start-up readme window and on the settings
// window's usage page. The web view is made by the first page shown.
class ReadmePanel : public wxPanel
{
public:
    explicit ReadmePanel(wxWindow* parent);

    // A local page, by path.
    void ShowPage(const wxString& path);
    // Hands a mouse event the owner window caught on to the window holding this panel.
    void ForwardMouseEvent(wxMouseEvent& event);

    HtmlPanel* GetHtmlPanel() const { return htmlPanel_; }

private:
    HtmlPanel* htmlPanel_ = nullptr;
};
