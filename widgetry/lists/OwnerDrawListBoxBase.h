#pragma once

#include <wx/containr.h>
#include <wx/scrolwin.h>

// Kept for callers that name it: a keyboard-navigable scrolled window without behaviour of
// its own. None of the list boxes derives from it.
class OwnerDrawListBoxBase : public wxNavigationEnabled<wxScrolled<wxWindow>>
{
public:
    OwnerDrawListBoxBase() = default;
    ~OwnerDrawListBoxBase() override;
};
