#pragma once

#include "DrawnButtonBase.h"

// The base of the push buttons whose whole surface is painted: borderless, tracking hover and
// press, sending wxEVT_BUTTON on a click.
class NonRectangularButton : public DrawnButtonBase
{
public:
    NonRectangularButton() = default;
    NonRectangularButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                         const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);

    void SetBorderColor(const wxColour& colour) { m_borderColour = colour; }

protected:
    void OnClicked() override { SendCommand(wxEVT_BUTTON, 0); }
    wxSize DoGetBestSize() const override;

    wxColour m_borderColour;

    wxDECLARE_DYNAMIC_CLASS(NonRectangularButton);
};
