// The login window on a desktop that doubles every length (GDK_SCALE=2, set for this program),
// read from the X server's own pixels.
#include "../LoginWindowFixture.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "widgets/PresenceStatusButton.h"

namespace
{
// A top-level window's pixels as the X server holds them, at the desktop's scale.
class DevicePixels
{
public:
    explicit DevicePixels(wxWindow* top) : window_(gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle())))
    {
        scale_ = gdk_window_get_scale_factor(window_);
        width_ = gdk_window_get_width(window_) * scale_;
        height_ = gdk_window_get_height(window_) * scale_;
        XImage* shot = XGetImage(GDK_WINDOW_XDISPLAY(window_), GDK_WINDOW_XID(window_), 0, 0,
                                 static_cast<unsigned>(width_), static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                pixels_.push_back(XGetPixel(shot, x, y));
        XDestroyImage(shot);
    }

    int Scale() const { return scale_; }

    // Where `control` lies in the window, in the window's own (unscaled) units.
    wxRect Place(wxWindow* control) const
    {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(window_, &originX, &originY);
        return wxRect(control->GetScreenPosition() - wxPoint(originX, originY), control->GetSize());
    }

    // The middle of the pixels inside `area` (unscaled units) that `ink` picks, in unscaled
    // units; nothing when none is picked.
    std::optional<wxRealPoint> InkCentre(const wxRect& area, const std::function<bool(const wxColour&)>& ink) const
    {
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = area.GetTop() * scale_; y < (area.GetBottom() + 1) * scale_ && y < height_; ++y)
            for (int x = area.GetLeft() * scale_; x < (area.GetRight() + 1) * scale_ && x < width_; ++x)
                if (x >= 0 && y >= 0 && ink(At(x, y)))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return std::nullopt;
        return wxRealPoint((left + right + 1) / 2.0 / scale_, (top + bottom + 1) / 2.0 / scale_);
    }

private:
    wxColour At(int x, int y) const
    {
        const unsigned long pixel = pixels_[static_cast<size_t>(y) * width_ + x];
        return wxColour((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
    }

    GdkWindow* window_;
    int scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned long> pixels_;
};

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
