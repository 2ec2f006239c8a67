#pragma once

#include <wx/panel.h>

// A panel that groups texts and pictures. A wxPanel without a focusable child takes the focus
// itself, and Tab stops on it with nothing to show; this one never does, while a control it
// holds still gets the focus as in any panel.
class StaticPanel : public wxPanel
{
public:
    StaticPanel() = default;
    StaticPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr)
        : wxPanel(parent, id, pos, size, style, name)
    {
    }

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusRecursively() const override;
    bool AcceptsFocusFromKeyboard() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(StaticPanel);
};
