#include "PrimaryScreen.h"
#include "TipWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "PumpUntil.h"

namespace
{
const wxColour TipBackdrop(0, 200, 0);
const wxColour TipBorder(0, 0, 255);

// Shows `window` and waits until one of its paints after the mapping reached the screen.
bool TipShowAndRepaint(wxWindow* window)
{
    // Shared: the handler stays bound after this function returned.
    auto paints = std::make_shared<int>(0);
    window->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        event.Skip();
    });
    window->Show();
    if (!PumpUntil([&] { return *paints > 0; }))
        return false;
    const int before = *paints;
    window->Refresh();
    const bool repainted = PumpUntil([&] { return *paints > before; });
    wxTheApp->Yield(true);
    return repainted;
}

wxColour TipScreenPixel(const wxPoint& at)
{
    // A wx screen DC stops following the screen after its first read; the capture's read does not.
    const wxImage screen = PrimaryScreen::Grab().ConvertToImage();
    return wxColour(screen.GetRed(at.x, at.y), screen.GetGreen(at.x, at.y), screen.GetBlue(at.x, at.y));
}

bool IsBackdrop(const wxColour& colour)
{
    return std::abs(colour.Red() - TipBackdrop.Red()) < 40 && std::abs(colour.Green() - TipBackdrop.Green()) < 40 &&
           std::abs(colour.Blue() - TipBackdrop.Blue()) < 40;
}
}

// A rounded outline cuts the corner pixel away, so the window behind shows there; radius 0
// keeps a square window whose corner is the tip's own border.
TEST(TipWindowScreenTest, TheCornerShowsTheBackdropOnlyForARoundedOutline)
{
    auto* backdrop = new wxFrame(nullptr, wxID_ANY, "backdrop", wxPoint(0, 0), wxSize(600, 300), wxBORDER_NONE);
    backdrop->SetBackgroundColour(TipBackdrop);
    ASSERT_TRUE(TipShowAndRepaint(backdrop));

    for (const auto& [radius, at] : {std::pair{8.0, wxPoint(60, 60)}, std::pair{0.0, wxPoint(300, 60)}})
    {
        SCOPED_TRACE(radius);
        auto* tip = new TipWindow(backdrop);
        tip->SetBackgroundColour(*wxWHITE);
        tip->SetBorderColor(TipBorder);
        tip->SetBorderWidth(1, radius);
        tip->SetTip(wxString::FromUTF8("消息已撤回 recalled"));
        tip->Move(at);
        ASSERT_TRUE(TipShowAndRepaint(tip));
        const wxSize size = tip->GetSize();
        // A paint may reach the screen a little after it was handled.
        ASSERT_TRUE(PumpUntil([&] { return TipScreenPixel(at + wxPoint(size.x / 2, 3)) == *wxWHITE; }));
        EXPECT_EQ(TipScreenPixel(at + wxPoint(3, size.y / 2)), *wxWHITE);
        EXPECT_EQ(IsBackdrop(TipScreenPixel(at)), radius > 0);
        EXPECT_EQ(IsBackdrop(TipScreenPixel(at + size - wxSize(1, 1))), radius > 0);
    }
    backdrop->Destroy();
}
