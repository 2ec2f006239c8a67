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
}

// The buttons' pictures were made for one scale and enlarged by the toolkit, which blurred
// every edge of their icons: on a doubled desktop each button shows, pixel for pixel, its
// picture made at twice the pixels; greyed while the button is disabled.
TEST_F(MainBarScaled, TheButtonsShowTheirPicturesMadeForTheDoubledDesktop)
{
    MainBarDialog* bar = DockedBar();
    ASSERT_NE(bar, nullptr);
    std::vector<ImageButton*> buttons;
    CollectButtons(bar, buttons);
    ASSERT_EQ(buttons.size(), 3u);
    const char* const pictures[] = {"chat_normal@2x.png", "settings_normal@2x.png", "msg_center_normal@2x.png"};
    for (const bool enabled : {true, false})
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE(wxString::Format("%s, %s", pictures[i], enabled ? "enabled" : "disabled"));
            buttons[i]->Enable(enabled);
            wxImage picture(wxString("images/") + pictures[i], wxBITMAP_TYPE_PNG);
            if (!enabled)
                picture = picture.ConvertToDisabled(255);
            const wxImage doubled = DevicePixels::OverBackdrop(picture, buttons[i]->GetBackgroundColour());
            ASSERT_EQ(doubled.GetSize(), wxSize(64, 64));
            // Shown once the frame clock has painted it.
            auto fewest = [&] {
                return DevicePixels(bar).FewestDiffering(doubled, DevicePixels(bar).Place(buttons[i]), 8);
            };
            ASSERT_TRUE(PumpUntil([&] {
                buttons[i]->Refresh();
                wxTheApp->Yield(true);
                return fewest() == 0;
            })) << fewest() << " of " << 64 * 64 << " pixels differ at scale " << DevicePixels(bar).Scale();
        }
}
