#include "settings/SettingsLook.h"

#include <wx/settings.h>

#include "PixelHeightFont.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"
#include "ThemeProvider.h"

namespace
{
constexpr int LookTitlePixels = 16;
// The face the program's CJK texts are drawn in.
const char* const LookFace = "Noto Sans CJK SC";
} // namespace

void SettingsLook::StyleCheckBox(ShapedCheckBox& check)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    check.SetBitmaps(theme->GetBitmap(ThemeBitmap::SquareChecked), theme->GetBitmap(ThemeBitmap::SquareUnchecked));
    check.SetBackgroundColour(*wxWHITE);
}

void SettingsLook::StyleRadioButton(ShapedRadioButton& radio)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    radio.SetBitmaps(theme->GetBitmap(ThemeBitmap::RoundChecked), theme->GetBitmap(ThemeBitmap::RoundUnchecked));
}

wxFont SettingsLook::LabelFont()
{
    return ThemeProvider::Instance()->GetFont(ThemeFont::ButtonText);
}

// A face drawn 12 pixels high is too small to read on this desktop: the typed texts take the
// size of the page's own labels.
wxFont SettingsLook::TextFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

wxFont SettingsLook::TitleFont()
{
    return PixelHeightFont::Make(LookFace, LookTitlePixels, wxFONTWEIGHT_BOLD);
}
