// Controls on a desktop that doubles every length (GDK_SCALE=2, set for this program), read
// from the X server's own pixels.
#include "AnimationPlayer.h"
#include "CircularBitmapButton.h"
#include "EmojiListBox.h"
#include "EmojiProvider.h"
#include "GifAnimationLoader.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "ShapedCheckBox.h"
#include "TestFolders.h"
#include "ThemeProvider.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "PumpUntil.h"
// After the test framework: the X headers define names it uses.
#include "DevicePixels.h"

namespace
{
wxImage Installed(const wxString& file)
{
    return wxImage("images/" + file, wxBITMAP_TYPE_ANY);
}

// What a control shows: the window it lies in, where in the control (in the window's units)
// and the picture made at twice the pixels that must lie there, pixel for pixel.
struct Shown
{
    wxWindow* top = nullptr;
    wxWindow* control = nullptr;
    wxRect area;
    wxImage doubled;
};

struct ScaledCase
{
    const char* name;
    std::function<Shown(wxFrame* frame)> show;
};

Shown EmojiPicker(wxFrame* frame, const wxRect& area, const wxString& code)
{
    auto* picker = new EmojiListBox(frame);
    picker->Move(frame->ClientToScreen(wxPoint(20, 20)));
    picker->Popup(frame);
    const wxString name = EmojiProvider::Instance()->GetEmojiName(code);
    return {picker, picker, area, DevicePixels::OverBackdrop(Installed("emojis/" + name + "@2x.png"), *wxWHITE)};
}

wxImage DoubledEmoji(const wxString& code, const wxColour& backdrop)
{
    const wxString name = EmojiProvider::Instance()->GetEmojiName(code);
    return DevicePixels::OverBackdrop(Installed("emojis/" + name + "@2x.png"), backdrop);
}

// A buyer's message of one emoji in the history, found anywhere in the view.
Shown HistoryEmoji(wxFrame* frame)
{
    auto* history = new MessageHistoryWindow(frame, wxID_ANY, wxPoint(20, 20), wxSize(300, 200));
    const long item = history->AppendItem(1, "buyer", wxDateTime::Now());
    history->AppendEmoji(item, "0101");
    return {frame, history, wxRect(history->GetClientSize()), DoubledEmoji("0101", history->GetBackgroundColour())};
}

Shown EditorEmoji(wxFrame* frame)
{
    auto* editor = new MessageEditCtrl(frame, wxID_ANY, wxPoint(20, 20), wxSize(300, 100));
    editor->ReplaceWithEmoji("0101", true);
    return {frame, editor, wxRect(editor->GetClientSize()), DoubledEmoji("0101", editor->GetBackgroundColour())};
}

// Pixels of `picture` past `radius` (in the window's units) of its middle drop out of the
// comparison.
wxImage InsideCircle(wxImage picture, double radius)
{
    if (!picture.HasAlpha())
        picture.InitAlpha();
    const double middle = picture.GetWidth() / 2.0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (std::hypot(x + 0.5 - middle, y + 0.5 - middle) > 2 * radius - 1.5)
                picture.SetAlpha(x, y, 0);
    return picture;
}

Shown RoundButton(wxFrame* frame, double radius)
{
    auto* button = new CircularBitmapButton(frame, wxID_ANY, ThemeProvider::Instance()->GetBitmap(ThemeBitmap::PicturePressed),
                                            wxPoint(20, 20));
    if (radius > 0)
        button->SetRadius(radius);
    else
        button->SetSize(button->GetBestSize());
    const wxImage picture = Installed("pic_active@2x.png");
    return {frame, button, wxRect(button->GetSize()), radius > 0 ? InsideCircle(picture, radius) : picture};
}

Shown GreyedCheckBox(wxFrame* frame)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* box = new ShapedCheckBox(frame, wxID_ANY, "", wxPoint(20, 20));
    box->SetBitmaps(theme->GetBitmap(ThemeBitmap::RoundChecked), theme->GetBitmap(ThemeBitmap::RoundUnchecked));
    box->SetValue(true);
    box->SetSize(box->GetBestSize());
    box->Disable();
    const wxImage greyed = Installed("login_checked@2x.png").ConvertToDisabled(255);
    return {frame, box, wxRect(box->GetSize()), DevicePixels::OverBackdrop(greyed, box->GetBackgroundColour())};
}

// A view that draws the theme's loading animation the way the views do, through its player;
// no timer advances it, so it stays on its first frame.
Shown LoadingAnimation(wxFrame* frame)
{
    auto* view = new wxPanel(frame, wxID_ANY, wxPoint(20, 20), wxSize(64, 64));
    auto player = std::make_shared<AnimationPlayer>();
    wxAnimation animation;
    std::vector<int> delays;
    EXPECT_TRUE(ThemeProvider::Instance()->GetAnimation(ThemeAnimation::Loading, animation, delays));
    player->SetAnimation(animation, delays);
    player->FitToSize(animation.GetSize());
    view->Bind(wxEVT_PAINT, [view, player](wxPaintEvent&) {
        wxPaintDC dc(view);
        player->Draw(dc, 0, 0, false);
    });
    wxAnimation doubled;
    EXPECT_TRUE(GifAnimationLoader::LoadFile("images/loading@2x.gif", doubled, delays));
    wxImage first = doubled.GetFrame(0);
    // The see-through pixels show the view: only the dots are compared.
    first.InitAlpha();
    return {frame, view, wxRect(animation.GetSize()), first};
}

int FewestDiffering(const Shown& shown)
{
    const DevicePixels pixels(shown.top);
    const wxRect area(pixels.Place(shown.control).GetPosition() + shown.area.GetPosition(), shown.area.GetSize());
    return pixels.FewestDiffering(shown.doubled, area, 8);
}
}

// Pictures made for one scale and enlarged by the toolkit blur every edge: on a doubled
// desktop each control shows, pixel for pixel, the picture made at twice the pixels, also
// where it draws through a graphics context, greys a picture, plays an animation or shows an
// emoji, in the picker, a message or the editor.
TEST(ControlsScaled, EachControlShowsThePictureMadeForTheDoubledDesktop)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    const ScaledCase cases[] = {
        // Row 1, column 4 of the grid, at a pitch of 32.
        {"emoji picker's cell", [](wxFrame* frame) { return EmojiPicker(frame, wxRect(128, 32, 32, 32), "0101"); }},
        // The preview right of the grid shows the current cell, the first one, in its middle.
        {"emoji picker's preview", [](wxFrame* frame) { return EmojiPicker(frame, wxRect(366, 30, 30, 70), "0501"); }},
        {"square bitmap button", [](wxFrame* frame) { return RoundButton(frame, 0); }},
        {"round bitmap button", [](wxFrame* frame) { return RoundButton(frame, 12); }},
        {"greyed check box", GreyedCheckBox},
        {"loading animation", LoadingAnimation},
        {"emoji in the history", HistoryEmoji},
        {"emoji in the editor", EditorEmoji},
    };
    for (const ScaledCase& scaledCase : cases)
    {
        SCOPED_TRACE(scaledCase.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "scaled", wxPoint(100, 100), wxSize(600, 300));
        frame->Show();
        const Shown shown = scaledCase.show(frame);
        ASSERT_TRUE(shown.doubled.IsOk());
        // Shown once the frame clock has painted it.
        EXPECT_TRUE(PumpUntil([&] {
            shown.control->Refresh();
            wxTheApp->Yield(true);
            return FewestDiffering(shown) == 0;
        })) << FewestDiffering(shown) << " pixels differ at scale " << DevicePixels(shown.top).Scale();
        if (shown.top != frame)
            shown.top->Destroy();
        frame->Destroy();
        wxTheApp->Yield(true);
    }
}
