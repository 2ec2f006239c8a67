/*
 * Gives the defaults for items with a single caret stop: a click puts the caret at 0, nothing is
 * hit and nothing animates.
 */
#include "MessageEditCtrlItemBase.h"

#include <wx/debug.h>

void MessageEditCtrlItemBase::SetCaretAtMousePosition(const wxPoint&, LayoutDc&, const wxFont&, bool)
{
    SetCaretPosition(0);
}

bool MessageEditCtrlItemBase::HitTest(const wxPoint&, int& hitKind) const
{
    hitKind = 0;
    return false;
}

bool MessageEditCtrlItemBase::Animate(const wxRect&)
{
    return false;
}

void MessageEditCtrlItemBase::SetCaretPosition(int pos)
{
    wxASSERT(pos >= 0 && pos <= GetCaretMaxPosition());
    caret = pos;
}
