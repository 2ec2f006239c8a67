#include "widgets/HtmlPanel.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"

HtmlPanel::HtmlPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* column = new wxBoxSizer(wxVERTICAL);
    view_ = WebViewLibrary::NewView(this, WebViewLibrary::BlankPage());
    view_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    view_->EnableContextMenu(false);
    view_->Hide();
    column->Add(view_, 1, wxEXPAND);
    SetSizer(column);
    page_ = std::make_unique<WebPage>(view_);
}

HtmlPanel::~HtmlPanel() = default;

void HtmlPanel::LoadPage(const wxString& path)
{
    page_->LoadLocalFile(path);
    view_->Show();
    Layout();
}

void HtmlPanel::ResetView()
{
    // Through the page, which takes the result in before the view goes: a result on its way
    // to a destroyed view crashed the toolkit when the window closed right after the reset.
    page_->RunOwnPageScript("window.scrollTo(0, 0);");
}
