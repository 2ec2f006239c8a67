/*
 * Applies the header's text cut to real windows, measuring with the window's own font, and
 * reserves line height for labels filled later.
 */
#include "widgets/EllipsizedLabel.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/window.h>

void SetEllipsizedLabel(wxWindow* window, int width, const wxString& suffix)
{
    const auto measure = [window](const wxString& text) { return window->GetTextExtent(text).x; };
    // Server texts may hold "&": on a control it must stay text, not become a mnemonic.
    if (auto* control = wxDynamicCast(window, wxControl))
        control->SetLabelText(EllipsizeText(control->GetLabelText(), width, suffix, measure));
    else
        window->SetLabel(EllipsizeText(window->GetLabel(), width, suffix, measure));
}

void FitLabelToLineHeight(wxWindow* label)
{
    int height = 0;
    // The height depends on the current font, so the font must be set before this call.
    label->GetTextExtent(wxString::FromUTF8("Ágjpqy配置文件"), nullptr, &height);
    // A larger minimum height set earlier is kept.
    label->SetMinSize(wxSize(label->GetMinSize().x, std::max(height, label->GetMinSize().y)));
}
