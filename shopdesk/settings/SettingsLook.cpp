#include "settings/SettingsLook.h"

#include <wx/settings.h>

#include "PixelHeightFont.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"
#include "ThemeProvider.h"

namespace
{
constexpr int LookCheckedBitmap = 229;
constexpr int LookUncheckedBitmap = 230;
constexpr int LookRadioSelectedBitmap = 227;
constexpr int LookRadioClearBitmap = 228;
constexpr int LookLabelFont = 10;
constexpr int LookTitlePixels = 16;
// The face the program's CJK texts are drawn in.
const char* const LookFace = "Noto Sans CJK SC";
} // namespace

void SettingsLook::StyleCheckBox(ShapedCheckBox& check)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    check.SetBitmaps(theme->GetBitmap(LookCheckedBitmap), theme->GetBitmap(LookUncheckedBitmap));
    check.SetBackgroundColour(*wxWHITE);
}

void SettingsLook::StyleRadioButton(ShapedRadioButton& radio)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    radio.SetBitmaps(theme->GetBitmap(LookRadioSelectedBitmap), theme->GetBitmap(LookRadioClearBitmap));
}

wxFont SettingsLook::LabelFont()
{
    return ThemeProvider::Instance()->GetFont(LookLabelFont);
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
