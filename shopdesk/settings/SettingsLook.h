#pragma once

#include <wx/colour.h>
#include <wx/font.h>

class ShapedCheckBox;
class ShapedRadioButton;

// The settings window's look: theme pictures of its check boxes and radio buttons, its fonts
// and colours.
class SettingsLook
{
public:
    static void StyleCheckBox(ShapedCheckBox& check);
    static void StyleRadioButton(ShapedRadioButton& radio);
    // The theme's font of headings, labels and buttons.
    static wxFont LabelFont();
    // The texts the merchant types.
    static wxFont TextFont();
    static wxFont TitleFont();
};
