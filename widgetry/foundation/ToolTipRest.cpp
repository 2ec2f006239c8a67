/*
 * Takes a control's tooltip away on a left press and restores it when the pointer leaves.
 */
#include "ToolTipRest.h"

#include <memory>

#include <wx/tooltip.h>
#include <wx/window.h>

void ToolTipRest::AttachTo(wxWindow* control)
{
    // Shared by both handlers, which outlive this call.
    auto resting = std::make_shared<wxString>();
    control->Bind(wxEVT_LEFT_DOWN, [control, resting](wxMouseEvent& event) {
        event.Skip();
        const wxToolTip* tip = control->GetToolTip();
        // A second press before leaving finds no tip, so the text saved by the first is kept.
        if (!tip || tip->GetTip().empty())
            return;
        *resting = tip->GetTip();
        control->UnsetToolTip();
    });
    control->Bind(wxEVT_LEAVE_WINDOW, [control, resting](wxMouseEvent& event) {
        event.Skip();
        if (resting->empty())
            return;
        if (!control->GetToolTip())
            control->SetToolTip(*resting);
        resting->clear();
    });
}
