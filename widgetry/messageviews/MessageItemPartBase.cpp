/*
 * Gives the optional operations of a part neutral defaults: false, empty text or no action. A part
 * overrides just those it supports, and callers can address parts of different classes alike.
 */
#include "MessageItemPartBase.h"

bool MessageItemPartBase::HitTest(const wxPoint&, int*)
{
    return false;
}

void MessageItemPartBase::ReplaceBitmap(const wxString&, const wxBitmap&, const wxBitmap&)
{
}

bool MessageItemPartBase::ReplaceAnimation(const wxString&, const wxAnimation&, const std::vector<int>&)
{
    return false;
}

bool MessageItemPartBase::Animate(const wxRect&)
{
    return false;
}

bool MessageItemPartBase::Moves(const wxRect&) const
{
    return false;
}

void MessageItemPartBase::ClickSelect()
{
}

void MessageItemPartBase::DoMouseLeftDown(const wxMouseEvent&)
{
}

void MessageItemPartBase::DoMouseMotion(const wxMouseEvent&)
{
}

wxString MessageItemPartBase::GetSource() const
{
    return wxString();
}

void MessageItemPartBase::SetMouseLeftDownCallback(const wxString&, Callback, int, bool)
{
}

bool MessageItemPartBase::GetReplaceBitmapSizeType(const wxString&, int&) const
{
    // `value` stays unwritten, so it means something only after true; the search in
    // MessageItemPartList goes on to the next child.
    return false;
}

void MessageItemPartBase::SetReplaceBitmapSizeType(const wxString&, int)
{
}

wxString MessageItemPartBase::GetPlainSelectedText() const
{
    return wxString();
}
