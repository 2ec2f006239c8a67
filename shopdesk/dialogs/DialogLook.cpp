/*
 * Builds the dialogs' font and gives their buttons font and colours. Both styling functions go
 * through Font at one shared height and copy the theme's colours at the time of the call, so a
 * button has to be styled again to pick up later ones.
 */
#include "dialogs/DialogLook.h"

#include <wx/settings.h>

#include "PixelHeightFont.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"

namespace
{
constexpr int ButtonPixelHeight = 16;
} // namespace

wxFont DialogLook::Font(int pixelHeight, bool bold)
{
    // Just the face name is taken over; size and weight come from the arguments, not from the
    // system font.
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    return PixelHeightFont::Make(face, pixelHeight, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
}

void DialogLook::StyleAffirmativeButton(RoundedCornerButton& button)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxColour normal = theme->GetColor(ThemeColour::RedButton);
    const wxColour hover = theme->GetColor(ThemeColour::RedButtonHover);
    button.SetFont(Font(ButtonPixelHeight, false));
    button.SetBackgroundColors(normal, hover, hover, theme->GetColor(ThemeColour::RedButtonPressed), normal);
    button.SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
}

void DialogLook::StyleOtherButton(RoundedCornerButton& button)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxColour normal = theme->GetColor(ThemeColour::GreyButton);
    const wxColour hover = theme->GetColor(ThemeColour::GreyButtonHover);
    // The label follows the theme here, where the affirmative button's is fixed white.
    const wxColour text = theme->GetColor(ThemeColour::PrimaryText);
    button.SetFont(Font(ButtonPixelHeight, false));
    button.SetBackgroundColors(normal, hover, hover, theme->GetColor(ThemeColour::GreyButtonPressed), normal);
    button.SetFontColors(text, text, text, text, text);
}
