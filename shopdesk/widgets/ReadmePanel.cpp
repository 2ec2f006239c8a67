/*
 * Shows a local page in a web view that the first ShowPage creates and later calls reuse, and
 * hands mouse events on to the parent window.
 */
#include "widgets/ReadmePanel.h"

#include <wx/filename.h>
#include <wx/sizer.h>

#include "EncryptedLogger.h"
#include "widgets/HtmlPanel.h"

ReadmePanel::ReadmePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

void ReadmePanel::ShowPage(const wxString& path)
{
    if (!htmlPanel_)
    {
        htmlPanel_ = new HtmlPanel(this);
        GetSizer()->Add(htmlPanel_, 1, wxEXPAND);
    }
    // A missing page is only logged; the view is still told to load the path.
    if (!wxFileName::FileExists(path))
        EncryptedLogger("ReadmePanel").Warn("the readme page is missing: " + path);
    htmlPanel_->LoadPage(path);
    // A view added just now has no size until the sizer runs again.
    Layout();
}

void ReadmePanel::ForwardMouseEvent(wxMouseEvent& event)
{
    // Only this window's own handlers: the event is not filtered nor passed upwards again.
    if (wxWindow* parent = GetParent())
        parent->ProcessWindowEventLocally(event);
}
