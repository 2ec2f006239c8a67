/*
 * Creates the button in one step and derives its best size from the label.
 */
#include "NonRectangularButton.h"

#include <wx/dcmemory.h>

wxIMPLEMENT_DYNAMIC_CLASS(NonRectangularButton, DrawnButtonBase);

NonRectangularButton::NonRectangularButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
{
    Create(parent, id, label, pos, size, style, validator, name);
}

wxSize NonRectangularButton::DoGetBestSize() const
{
    // Room for the label as a native button would give it.
    wxMemoryDC dc;
    // Text is measured in the font of the DC, so this must come first.
    dc.SetFont(GetFont());
    const wxSize label = dc.GetTextExtent(GetLabelText());
    // A label of 60x16 gives a button of 84x28.
    return wxSize(label.x + 24, label.y + 12);
}
