/*
 * Walks from a control up to its top-level window, refusing the focus if a link is hidden or the
 * control is disabled.
 */
#include "chat/conversation/VisibleFocus.h"

#include <wx/window.h>

bool VisibleFocus::IsShownInWindow(const wxWindow& window)
{
    for (const wxWindow* each = &window; each && !each->IsTopLevel(); each = each->GetParent())
        if (!each->IsShown())
            return false;
    return true;
}

bool VisibleFocus::Give(wxWindow& window)
{
    if (!window.IsEnabled() || !IsShownInWindow(window))
        return false;
    window.SetFocus();
    return true;
}
