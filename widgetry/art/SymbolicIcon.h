#pragma once

#include <wx/colour.h>
#include <wx/image.h>

// An Adwaita symbolic icon rendered at a size and tinted with one colour.
class SymbolicIcon
{
public:
    // A null image when no "scalable/*/NAME-symbolic.svg" of the icon theme has that name.
    static wxImage Render(const wxString& name, int size, const wxColour& colour);

private:
    static wxString FindFile(const wxString& name);
};
