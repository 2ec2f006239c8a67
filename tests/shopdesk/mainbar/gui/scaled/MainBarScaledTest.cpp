// The main bar on a desktop that doubles every length (GDK_SCALE=2, set for this program),
// read from the X server's own pixels.
#include "../MainBarHelpers.h"

#include "DevicePixels.h"
#include "ImageButton.h"

#include <vector>

namespace
{
using MainBarScaled = MainBarTest;

void CollectButtons(wxWindow* window, std::vector<ImageButton*>& buttons)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* button = dynamic_cast<ImageButton*>(child))
            buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

// The picture as it shows over a backdrop of `colour`.
wxImage OverBackdrop(wxImage picture, const wxColour& colour)
{
    if (!picture.HasAlpha())
        return picture;
    unsigned char* rgb = picture.GetData();
    const unsigned char* alpha = picture.GetAlpha();
    const unsigned char backdrop[3] = {colour.Red(), colour.Green(), colour.Blue()};
    for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i)
        for (int channel = 0; channel < 3; ++channel)
            rgb[3 * i + channel] =
                static_cast<unsigned char>((rgb[3 * i + channel] * alpha[i] + backdrop[channel] * (255 - alpha[i])) / 255);
    picture.ClearAlpha();
    return picture;
}
}

// The buttons' pictures were made for one scale and enlarged by the toolkit, which blurred
// every edge of their icons: on a doubled desktop each button shows, pixel for pixel, its
// picture made at twice the pixels.
TEST_F(MainBarScaled, TheButtonsShowTheirPicturesMadeForTheDoubledDesktop)
{
    MainBarDialog* bar = DockedBar();
    ASSERT_NE(bar, nullptr);
    std::vector<ImageButton*> buttons;
    CollectButtons(bar, buttons);
    ASSERT_EQ(buttons.size(), 3u);
    const char* const pictures[] = {"chat_normal@2x.png", "settings_normal@2x.png", "msg_center_normal@2x.png"};
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE(pictures[i]);
        const wxImage doubled =
            OverBackdrop(wxImage(wxString("images/") + pictures[i], wxBITMAP_TYPE_PNG), buttons[i]->GetBackgroundColour());
        ASSERT_EQ(doubled.GetSize(), wxSize(64, 64));
        // Shown once the frame clock has painted it.
        auto fewest = [&] { return DevicePixels(bar).FewestDiffering(doubled, DevicePixels(bar).Place(buttons[i]), 8); };
        ASSERT_TRUE(PumpUntil([&] {
            buttons[i]->Refresh();
            wxTheApp->Yield(true);
            return fewest() == 0;
        })) << fewest() << " of " << 64 * 64 << " pixels differ at scale " << DevicePixels(bar).Scale();
    }
}
