// The tray icon's menu on a desktop that doubles every length (GDK_SCALE=2, set for this
// program), read from the X server's own pixels.
#include "../TrayIconFixture.h"

#include <wx/frame.h>

#include "mainbar/TrayWindow.h"

#include "DevicePixels.h"

namespace
{
using TrayMenuScaled = TrayIconTest;
}

// The menu's words are part of its picture: an enlarged single picture blurred them, so the
// menu shows the picture made at twice the pixels, pixel for pixel, in the single one's place.
TEST_F(TrayMenuScaled, TheMenuShowsItsPictureMadeForTheDoubledDesktop)
{
    auto* top = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(300, 300), wxSize(300, 200));
    top->Show();
    wxTheApp->SetTopWindow(top);
    icon->OnMenuRequest();
    TrayWindow* menu = icon->GetMenu(false);
    ASSERT_TRUE(menu && menu->IsShown());
    EXPECT_EQ(menu->GetSize(), wxSize(120, 40)) << "the single picture's size, in the window's units";
    const wxImage doubled("images/tray_signout@2x.png", wxBITMAP_TYPE_PNG);
    ASSERT_EQ(doubled.GetSize(), wxSize(240, 80));
    // Shown once the frame clock has painted it.
    ASSERT_TRUE(PumpUntil([&] {
        menu->Refresh();
        wxTheApp->Yield(true);
        return DevicePixels(menu).Differing(doubled, 8) == 0;
    })) << DevicePixels(menu).Differing(doubled, 8) << " of " << 240 * 80 << " pixels differ at scale "
        << DevicePixels(menu).Scale();
    menu->Dismiss();
    top->Destroy();
}
