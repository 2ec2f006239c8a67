// The drawn buttons under real key presses: the keyboard focus belongs to the whole display,
// and the focus frame is read from the screen.
#include "RoundedCornerButton.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

#include "KeyPresses.h"
#include "PumpUntil.h"

namespace
{
// What the window shows, read from its own surface.
wxImage Grab(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap picture(size);
    wxMemoryDC target(picture);
    wxClientDC source(window);
    target.Blit(0, 0, size.x, size.y, &source, 0, 0);
    target.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

// The points where two pictures of the same size differ.
std::vector<wxPoint> Differences(const wxImage& before, const wxImage& after)
{
    std::vector<wxPoint> points;
    for (int y = 0; y < before.GetHeight(); ++y)
        for (int x = 0; x < before.GetWidth(); ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                before.GetBlue(x, y) != after.GetBlue(x, y))
                points.emplace_back(x, y);
    return points;
}

// Waits until a paint of the control asked for now has run.
void Repainted(wxWindow* control)
{
    int paints = 0;
    const auto count = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    control->Bind(wxEVT_PAINT, count);
    control->Refresh();
    EXPECT_TRUE(PumpUntil([&paints] { return paints > 0; }));
    control->Unbind(wxEVT_PAINT, count);
}

// The picture of the control once a paint after a change of focus has reached the screen: GTK
// shows a paint's buffer at the next turn of its frame clock, so a second paint is waited for.
wxImage Settled(wxWindow* control)
{
    Repainted(control);
    Repainted(control);
    wxTheApp->Yield(true);
    return Grab(control);
}

class DrawnButtonKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "keys", wxPoint(0, 0), wxSize(400, 300));
        auto* panel = new wxPanel(frame);
        panel->SetBackgroundColour(*wxWHITE);
        auto* column = new wxBoxSizer(wxVERTICAL);
        field = new wxTextCtrl(panel, wxID_ANY);
        button = new RoundedCornerButton(panel, 1, "OK", wxDefaultPosition, wxSize(100, 32));
        button->SetBackgroundColors(*wxRED, *wxRED, *wxRED, *wxRED, *wxRED);
        button->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
        check = new ShapedCheckBox(panel, 2, "remember");
        radio = new ShapedRadioButton(panel, 3, "daily");
        for (auto* box : std::initializer_list<BitmapStateButton*>{check, radio})
            box->SetBitmaps(wxBitmap(13, 13), wxBitmap(13, 13));
        for (wxWindow* control : std::initializer_list<wxWindow*>{field, button, check, radio})
            column->Add(control, 0, wxALL, 8);
        panel->SetSizer(column);
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { heard.push_back("button"); });
        frame->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { heard.push_back(wxString::Format("check %d", e.GetInt())); });
        frame->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { heard.push_back("radio"); });
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(PumpUntil([this] { return frame->IsActive(); }));
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == field; }));
    }
    void TearDown() override { frame->Destroy(); }



    wxFrame* frame = nullptr;
    wxTextCtrl* field = nullptr;
    RoundedCornerButton* button = nullptr;
    ShapedCheckBox* check = nullptr;
    ShapedRadioButton* radio = nullptr;
    std::vector<wxString> heard;
};
}

TEST_F(DrawnButtonKeys, TabWalksTheControlsAndSpaceOrEnterPressesTheFocusedOne)
{
    PressRealKey(WXK_TAB);
    ASSERT_TRUE(FocusReaches(button));
    PressRealKey(WXK_SPACE);
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return heard.size() == 2; }));
    PressRealKey(WXK_TAB);
    ASSERT_TRUE(FocusReaches(check));
    PressRealKey(WXK_SPACE);
    PressRealKey(WXK_TAB);
    ASSERT_TRUE(FocusReaches(radio));
    PressRealKey(WXK_SPACE);
    PressRealKey(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(FocusReaches(check));
    PressRealKey(WXK_SPACE);
    ASSERT_TRUE(PumpUntil([this] { return heard.size() == 5; }));
    EXPECT_EQ(heard, (std::vector<wxString>{"button", "button", "check 1", "radio", "check 0"}));
}

// The frame runs inside the button's outline in the label's colour; a check box or a radio
// button frames its label, right of its bitmap.
TEST_F(DrawnButtonKeys, TheFocusedControlShowsADottedFrame)
{
    struct Case
    {
        wxWindow* control;
        // The frame's place: within a pixel of this rectangle of the control.
        wxRect expected;
        wxColour colour;
    };
    const wxSize checkSize = check->GetClientSize();
    const wxSize radioSize = radio->GetClientSize();
    const int labelLeft = 13 + BitmapStateButton::LabelSpacing - 1;
    const Case cases[] = {
        {button, wxRect(button->GetClientSize()).Deflate(RoundedCornerButton::FocusMarkInset), *wxWHITE},
        {check, wxRect(labelLeft, 0, checkSize.x - labelLeft, checkSize.y - 4), ShapedCheckBox::FocusFrameColour},
        {radio, wxRect(labelLeft, 0, radioSize.x - labelLeft, radioSize.y), wxColour()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.control->GetClassInfo()->GetClassName());
        field->SetFocus();
        ASSERT_TRUE(FocusReaches(field));
        const wxImage without = Settled(c.control);
        c.control->SetFocus();
        ASSERT_TRUE(FocusReaches(c.control));
        const wxImage with = Settled(c.control);
        const std::vector<wxPoint> changed = Differences(without, with);
        ASSERT_GE(changed.size(), 20u) << "no frame drawn";
        wxRect box(changed.front(), wxSize(1, 1));
        for (const wxPoint& point : changed)
            box.Union(wxRect(point, wxSize(1, 1)));
        EXPECT_NEAR(box.GetLeft(), c.expected.GetLeft(), 1);
        EXPECT_NEAR(box.GetRight(), c.expected.GetRight(), 1);
        EXPECT_NEAR(box.GetTop(), c.expected.GetTop(), 1);
        if (c.control == button)
        {
            EXPECT_NEAR(box.GetBottom(), c.expected.GetBottom(), 1);
        }
        int inColour = 0;
        for (const wxPoint& point : changed)
        {
            const bool onEdge = point.x == box.GetLeft() || point.x == box.GetRight() || point.y == box.GetTop() ||
                                point.y == box.GetBottom();
            ASSERT_TRUE(onEdge) << "changed inside the frame at " << point.x << "," << point.y;
            inColour += c.colour.IsOk() && wxColour(with.GetRed(point.x, point.y), with.GetGreen(point.x, point.y),
                                                    with.GetBlue(point.x, point.y)) == c.colour;
        }
        if (c.colour.IsOk())
        {
            EXPECT_GE(inColour, 10) << "a frame of another colour";
        }
        // The frame goes with the focus.
        field->SetFocus();
        ASSERT_TRUE(FocusReaches(field));
        EXPECT_TRUE(Differences(without, Settled(c.control)).empty());
    }
}
