#include "dialogs/DialogLook.h"

#include <wx/settings.h>

#include "PixelHeightFont.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"

namespace
{
constexpr int ButtonPixelHeight = 16;
// Theme colours of the affirmative button: normal, hover, pressed.
constexpr int AffirmativeNormal = 49;
constexpr int AffirmativeHover = 50;
constexpr int AffirmativePressed = 51;
const wxColour OtherButtonNormal(231, 231, 231);
const wxColour OtherButtonHover(215, 215, 215);
const wxColour OtherButtonPressed(199, 199, 199);
} // namespace

const wxColour DialogLook::BodyText(102, 102, 102);
const wxColour DialogLook::TitleText(51, 51, 51);
const wxColour DialogLook::FrameGrey(238, 238, 238);
const wxColour DialogLook::ErrorText(255, 0, 0);

wxFont DialogLook::Font(int pixelHeight, bool bold)
{
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    return PixelHeightFont::Make(face, pixelHeight, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
}

void DialogLook::StyleAffirmativeButton(RoundedCornerButton& button)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxColour normal = theme->GetColor(AffirmativeNormal);
    const wxColour hover = theme->GetColor(AffirmativeHover);
    button.SetFont(Font(ButtonPixelHeight, false));
    button.SetBackgroundColors(normal, hover, hover, theme->GetColor(AffirmativePressed), normal);
    button.SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
}

void DialogLook::StyleOtherButton(RoundedCornerButton& button)
{
    button.SetFont(Font(ButtonPixelHeight, false));
    button.SetBackgroundColors(OtherButtonNormal, OtherButtonHover, OtherButtonHover, OtherButtonPressed,
                               OtherButtonNormal);
    button.SetFontColors(TitleText, TitleText, TitleText, TitleText, TitleText);
}
