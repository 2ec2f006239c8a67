// The login window on a desktop that doubles every length (GDK_SCALE=2, set for this program),
// read from the X server's own pixels.
#include "../LoginWindowFixture.h"

#include "DevicePixels.h"
#include "widgets/PresenceStatusButton.h"

namespace
{
bool DarkGrey(const wxColour& colour)
{
    return colour.Red() < 0xa0 && std::abs(colour.Red() - colour.Green()) < 16 &&
           std::abs(colour.Green() - colour.Blue()) < 16;
}

bool Green(const wxColour& colour)
{
    return colour.Green() > 150 && colour.Red() < 100 && colour.Blue() < 150;
}

using LoginScaled = LoginWindowFixture;
}

// The window's own pictures are made for one scale: placed by their pixel count on a doubled
// desktop, the account list's arrow left the middle of its button.
TEST_F(LoginScaled, TheArrowAndThePresenceDotStandWhereTheirPicturesBelong)
{
    LoginDialog* login = Open();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return login->IsShownOnScreen(); }));
    CustomComboBox* account = login->m_account;
    // Painted once the window has the picture it asked for; the frame clock paints it on its turn.
    ASSERT_TRUE(PumpUntil([&] {
        account->Refresh();
        login->GetPresenceButton()->Refresh();
        wxTheApp->Yield(true);
        return DevicePixels(login).InkCentre(DevicePixels(login).Place(login->GetPresenceButton()), Green).has_value();
    }));
    const DevicePixels screen(login);
    ASSERT_EQ(screen.Scale(), 2) << "the program runs at the desktop's scale";

    const wxRect field = screen.Place(account);
    const wxSize button = account->GetButtonSize();
    const wxRect arrowButton(field.GetRight() + 1 - button.x, field.y, button.x, field.height);
    // The dot's picture stands in the top-left corner of its button.
    const wxRect dot(screen.Place(login->GetPresenceButton()).GetTopLeft(), login->GetPresenceButton()->GetBestSize());
    struct Case
    {
        const char* name;
        wxRect area;
        std::function<bool(const wxColour&)> ink;
    };
    const Case cases[] = {
        {"the account list's arrow, in the middle of its button", arrowButton, DarkGrey},
        {"the presence dot, in its picture's place", dot, Green},
    };
    for (const Case& c : cases)
    {
        const std::optional<wxRealPoint> centre = screen.InkCentre(c.area, c.ink);
        ASSERT_TRUE(centre.has_value()) << c.name << " is not drawn";
        const wxRealPoint middle(c.area.x + c.area.width / 2.0, c.area.y + c.area.height / 2.0);
        EXPECT_NEAR(centre->x, middle.x, 1.5) << c.name;
        EXPECT_NEAR(centre->y, middle.y, 1.5) << c.name;
    }
}
