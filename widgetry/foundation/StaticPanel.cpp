/*
 * Focus reaches the panel's children without stopping on the panel: one willing child that is not
 * a top-level window is enough for true.
 */
#include "StaticPanel.h"

wxIMPLEMENT_DYNAMIC_CLASS(StaticPanel, wxPanel);

bool StaticPanel::AcceptsFocusRecursively() const
{
    for (const wxWindow* child : GetChildren())
        if (!child->IsTopLevel() && child->AcceptsFocusRecursively())
            return true;
    return false;
}

bool StaticPanel::AcceptsFocusFromKeyboard() const
{
    for (const wxWindow* child : GetChildren())
        if (!child->IsTopLevel() && child->CanAcceptFocusFromKeyboard())
            return true;
    return false;
}
