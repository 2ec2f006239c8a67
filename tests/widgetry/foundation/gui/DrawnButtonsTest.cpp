/*
 * Checks the sizes, hit areas and events of self-drawn push buttons, toggles, check boxes and
 * radio buttons. Size tests pass in an ExtentMeasurer, so the expected numbers depend on no
 * installed font. Event tests send mouse and key events straight to a control; the command event
 * it raises climbs to the parent frame, whose handlers write it as a line into a list that the
 * test compares. The controls are children of that frame, so destroying it takes them along and no
 * test deletes one itself.
 */
#include "BitmapLabelButtonRender.h"
#include "BitmapToggleButton.h"
#include "Clicks.h"
#include "ImageButton.h"
#include "KeyPresses.h"
#include "RoundedCornerButton.h"
#include "ShapedBitmapButton.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"
#include "TextMeasurer.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/rawbmp.h>
#include <wx/tglbtn.h>

#include <vector>

namespace
{
// Every text measures the same given extent.
class ExtentMeasurer : public TextMeasurer
{
public:
    explicit ExtentMeasurer(const wxSize& extent) : extent(extent) {}
    // The string is ignored, so a case sets the label's size whatever text the button carries.
    wxSize GetTextExtent(const wxString&) const override { return extent; }
    std::vector<int> GetPartialTextExtents(const wxString&) const override { return {}; }
    int GetLineHeight() const override { return extent.y; }

private:
    wxSize extent;
};

// A 32-bit bitmap whose left half is transparent.
wxBitmap HalfTransparentBitmap(const wxSize& size)
{
    wxImage image(size);
    // A new wxImage has no alpha channel and SetAlpha needs one, so it is made first. At a width
    // of 20, x 0 to 9 become transparent and x 10 to 19 opaque.
    image.InitAlpha();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image.SetAlpha(x, y, x < size.x / 2 ? 0 : 255);
    return wxBitmap(image, 32);
}
}

class DrawnButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "buttons");
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { Record("button", e); });
        frame->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { Record("toggle", e); });
        frame->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { Record("check", e); });
        frame->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { Record("radio", e); });
    }
    void TearDown() override { frame->Destroy(); }

    void Record(const char* kind, wxCommandEvent& event)
    {
        auto* sender = static_cast<wxWindow*>(event.GetEventObject());
        // The line holds kind, event id, sender id and int value: toggle 12 switched on gives
        // "toggle 12 12 1". Both ids are written, so an event with the right id but another sender
        // shows up; -1 means that no sender was set.
        heard.push_back(wxString::Format("%s %d %d %d", kind, event.GetId(), sender ? sender->GetId() : -1,
                                         event.GetInt()));
    }

    wxFrame* frame = nullptr;
    // In order of arrival, so a comparison checks the sequence as well as the number of events.
    std::vector<wxString> heard;
};

TEST(BitmapLabelButtonRenderTest, LayoutPlacesBitmapAndLabelBySide)
{
    BitmapLabelButtonRender render(nullptr, "ab");
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    BitmapLabelButtonRender placed(owner, "ab");
    placed.SetBitmaps(wxBitmap(16, 16), wxNullBitmap, wxNullBitmap, wxNullBitmap);
    // Left, top, right, bottom: four different values, so a mixed-up side changes a result below.
    placed.SetMargin(3, 4, 5, 6);
    struct Case
    {
        wxDirection side;
        wxSize label;
        wxSize best;
        wxPoint bitmapAt;
        wxPoint labelAt;
    };
    // A 16x16 bitmap; the shorter of bitmap and label is centred across the line.
    const Case cases[] = {
        {wxBOTTOM, wxSize(12, 14), wxSize(24, 42), wxPoint(3, 4), wxPoint(5, 22)},
        {wxTOP, wxSize(12, 14), wxSize(24, 42), wxPoint(3, 20), wxPoint(5, 4)},
        {wxRIGHT, wxSize(12, 14), wxSize(38, 26), wxPoint(3, 4), wxPoint(21, 5)},
        {wxLEFT, wxSize(12, 14), wxSize(38, 26), wxPoint(17, 4), wxPoint(3, 5)},
        {wxRIGHT, wxSize(20, 19), wxSize(46, 29), wxPoint(3, 6), wxPoint(21, 4)},
        {wxTOP, wxSize(20, 19), wxSize(28, 47), wxPoint(5, 25), wxPoint(3, 4)},
    };
    // Two pixels separate bitmap and label. For wxBOTTOM with a 12x14 label the width is 3+16+5 =
    // 24 and the height 4+16+2+14+6 = 42; the label starts at x 3+(16-12)/2 = 5 and y 4+16+2 = 22.
    // Beside a label 19 high the bitmap has 3 pixels to spare, and the odd one goes above it: y is
    // 4+2 = 6.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", label " << c.label.x << "x" << c.label.y);
        // One render serves all the cases, so a position left over from the previous side or label
        // would fail here.
        placed.SetLabelDirection(c.side);
        EXPECT_EQ(placed.DoGetBestSize(ExtentMeasurer(c.label)), c.best);
        EXPECT_EQ(placed.GetBitmapPosition(), c.bitmapAt);
        EXPECT_EQ(placed.GetLabelPosition(), c.labelAt);
    }

    const ExtentMeasurer label(wxSize(12, 14));
    BitmapLabelButtonRender bare(owner, "ab");
    // Without a bitmap there is no size to report, even though the label has an extent.
    EXPECT_EQ(bare.DoGetBestSize(label), wxDefaultSize);
    EXPECT_EQ(bare.GetStatus(), BUTTON_STATUS_NONE);
    // This one has its bitmap but no owner window: the status turns normal while the size stays
    // unset.
    render.SetBitmaps(wxBitmap(16, 16), wxNullBitmap, wxNullBitmap, wxNullBitmap);
    EXPECT_EQ(render.DoGetBestSize(label), wxDefaultSize) << "no window";
    EXPECT_EQ(render.GetStatus(), BUTTON_STATUS_NORMAL);
    owner->Destroy();
}

TEST_F(DrawnButtonsTest, CheckAndRadioButtonsMeasureBitmapSpacingAndLabel)
{
    auto* check = new ShapedCheckBox(frame, 5, "remember");
    const ExtentMeasurer label(wxSize(40, 16));
    EXPECT_EQ(check->GetBestSizeFor(label), wxDefaultSize);
    check->SetBitmaps(wxBitmap(13, 13), wxBitmap(13, 13));
    // Width is 13 for the bitmap, 3 for the gap and 40 for the label; height is the taller of the
    // two, 16, plus 4.
    EXPECT_EQ(check->GetBestSizeFor(label), wxSize(56, 20));

    auto* radio = new ShapedRadioButton(frame, 6, "daily");
    radio->SetBitmaps(wxBitmap(13, 13), wxBitmap(13, 13));
    // Here the bitmap is the taller part, so the height is 13+4 = 17.
    EXPECT_EQ(radio->GetBestSizeFor(ExtentMeasurer(wxSize(40, 10))), wxSize(56, 17));
}

TEST_F(DrawnButtonsTest, OneClickGivesExactlyOneEventOfTheButtonsKind)
{
    auto* image = new ImageButton(frame, 11, "", wxPoint(0, 0), wxSize(40, 20));
    auto* toggle = new BitmapToggleButton(frame, 12, wxBitmap(16, 16), wxPoint(0, 30), wxSize(20, 20));
    auto* check = new ShapedCheckBox(frame, 13, "remember", wxPoint(0, 60), wxSize(80, 20));
    auto* rounded = new RoundedCornerButton(frame, 14, "OK", wxPoint(0, 90), wxSize(60, 24));

    ClickAt(image, wxPoint(10, 10));
    ClickAt(toggle, wxPoint(10, 10));
    ClickAt(check, wxPoint(10, 10));
    ClickAt(rounded, wxPoint(30, 12));
    // The second click on the toggle comes last, so its 0 at the end of the list shows that the
    // clicks in between left its state alone.
    ClickAt(toggle, wxPoint(10, 10));

    EXPECT_EQ(heard, (std::vector<wxString>{"button 11 11 0", "toggle 12 12 1", "check 13 13 1", "button 14 14 0",
                                            "toggle 12 12 0"}));
    EXPECT_FALSE(toggle->GetValue());
    EXPECT_TRUE(check->GetValue());
}

// The keys of a focused control as GTK delivers them: space presses on its release, Enter at
// once; other keys go on to the window (Tab walks on). Enter presses a push button; on a box it goes on to the window, whose default button it is.
TEST_F(DrawnButtonsTest, SpaceAndEnterPressTheFocusedControlAsAClickDoes)
{
    struct Case
    {
        wxWindow* control;
        // Also the expected result of SendKey for Enter: true when the control uses the key up,
        // false when it passes it on.
        bool enterPresses;
    };
    const Case cases[] = {
        {new ImageButton(frame, 11, "", wxPoint(0, 0), wxSize(40, 20)), true},
        {new BitmapToggleButton(frame, 12, wxBitmap(16, 16), wxPoint(0, 30), wxSize(20, 20)), true},
        {new RoundedCornerButton(frame, 14, "OK", wxPoint(0, 90), wxSize(60, 24)), true},
        {new ShapedCheckBox(frame, 13, "remember", wxPoint(0, 60), wxSize(80, 20)), false},
        {new ShapedRadioButton(frame, 15, "daily", wxPoint(0, 120), wxSize(80, 20)), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.control->GetClassInfo()->GetClassName());
        // The frame's list is shared by all the cases, and the counts below start from zero for
        // each control.
        heard.clear();
        EXPECT_TRUE(c.control->AcceptsFocusFromKeyboard());
        // Space held does nothing until it is let go; a repeat while it is held counts once.
        EXPECT_TRUE(SendKey(c.control, wxEVT_KEY_DOWN, WXK_SPACE));
        EXPECT_TRUE(SendKey(c.control, wxEVT_KEY_DOWN, WXK_SPACE));
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(SendKey(c.control, wxEVT_KEY_UP, WXK_SPACE));
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(SendKey(c.control, wxEVT_KEY_DOWN, WXK_RETURN), c.enterPresses);
        EXPECT_EQ(SendKey(c.control, wxEVT_KEY_DOWN, WXK_NUMPAD_ENTER), c.enterPresses);
        // One press from space, and two more from the Enter keys where the control takes them.
        EXPECT_EQ(heard.size(), c.enterPresses ? 3u : 1u);
        EXPECT_FALSE(SendKey(c.control, wxEVT_KEY_DOWN, WXK_TAB)) << "Tab goes on to the window";
        EXPECT_FALSE(SendKey(c.control, wxEVT_KEY_DOWN, 'a'));
        const size_t before = heard.size();
        c.control->Disable();
        StrokeKey(c.control, WXK_SPACE);
        StrokeKey(c.control, WXK_RETURN);
        EXPECT_EQ(heard.size(), before) << "a disabled control takes no key";
    }
    // Off at first, the toggle goes on, off and on again through space, Enter and numpad Enter.
    EXPECT_TRUE(static_cast<BitmapToggleButton*>(cases[1].control)->GetValue()) << "three presses";
    EXPECT_TRUE(static_cast<ShapedCheckBox*>(cases[3].control)->GetValue()) << "one press";
    EXPECT_TRUE(static_cast<ShapedRadioButton*>(cases[4].control)->GetValue());
}

TEST_F(DrawnButtonsTest, PressAndReleaseMustBothHitTheButton)
{
    auto* rounded = new RoundedCornerButton(frame, 14, "OK", wxPoint(0, 0), wxSize(60, 24));
    MouseAt(rounded, wxEVT_LEFT_DOWN, wxPoint(30, 12));
    // The button is 60 wide, so x 80 lies outside. That release ends the press, and the later one
    // inside has no press to complete.
    MouseAt(rounded, wxEVT_LEFT_UP, wxPoint(80, 12));
    MouseAt(rounded, wxEVT_LEFT_UP, wxPoint(30, 12));
    EXPECT_TRUE(heard.empty());
}

TEST_F(DrawnButtonsTest, RadioButtonSendsValueOneOnEveryPressAndLeavesOthersToTheOwner)
{
    auto* first = new ShapedRadioButton(frame, 21, "daily", wxPoint(0, 0), wxSize(80, 20));
    auto* second = new ShapedRadioButton(frame, 22, "weekly", wxPoint(0, 30), wxSize(80, 20));
    // The event comes with the press: two presses of the first button give two lines, though only
    // one release is sent. A quick second press arrives as a double click, which has to count too.
    MouseAt(first, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    MouseAt(first, wxEVT_LEFT_UP, wxPoint(5, 5));
    MouseAt(first, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    MouseAt(second, wxEVT_LEFT_DCLICK, wxPoint(5, 5));
    EXPECT_EQ(heard, (std::vector<wxString>{"radio 21 21 1", "radio 21 21 1", "radio 22 22 1"}));
    EXPECT_TRUE(first->GetValue());
    // Both stay selected, as the buttons don't clear each other; an owner that wants one choice
    // must do it.
    EXPECT_TRUE(second->GetValue());
}

TEST_F(DrawnButtonsTest, PressesOutsideTheShapeSendNothing)
{
    auto* shaped = new ShapedBitmapButton(frame, "", 31, wxPoint(0, 0), wxSize(20, 10));
    // Only the normal bitmap is set, and it serves as the hit shape: x 5 falls in its transparent
    // half, x 15 in the opaque one.
    shaped->SetBitmaps(HalfTransparentBitmap(wxSize(20, 10)), wxNullBitmap, wxNullBitmap, wxNullBitmap);
    auto* rounded = new RoundedCornerButton(frame, 32, "OK", wxPoint(0, 30), wxSize(60, 24));
    auto* split = new RoundedCornerButton(frame, 33, "", wxPoint(0, 60), wxSize(30, 20));
    split->SetRoundedCorners(10);

    MouseAt(shaped, wxEVT_LEFT_DOWN, wxPoint(15, 5));
    shaped->Enable(true);
    MouseAt(shaped, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    MouseAt(shaped, wxEVT_LEFT_DOWN, wxPoint(15, 5));
    // Opposite corner pixels of the 60x24 button, both cut off by the rounding.
    ClickAt(rounded, wxPoint(0, 0));
    ClickAt(rounded, wxPoint(59, 23));
    // These are the two top corners, and one event is expected from the pair: with this setting
    // one of them is square and takes the click, the other is round.
    ClickAt(split, wxPoint(29, 0));
    ClickAt(split, wxPoint(0, 0));

    EXPECT_EQ(heard, (std::vector<wxString>{"button 31 31 0", "button 33 33 0"}));
    EXPECT_EQ(shaped->GetButtonStatus(), BUTTON_STATUS_NORMAL) << "no pressed bitmap";
}

TEST_F(DrawnButtonsTest, ShapedHitNeedsAlphaPixels)
{
    auto* opaque = new ShapedBitmapButton(frame, "", 41, wxPoint(0, 0), wxSize(20, 10));
    // At 24 bits the bitmap has no alpha channel, so the shaped test finds no pixel to hit and the
    // first press sends nothing. With the shaped test off the same point counts.
    opaque->SetBitmaps(wxBitmap(20, 10, 24), wxNullBitmap, wxNullBitmap, wxNullBitmap);
    opaque->Enable(true);
    MouseAt(opaque, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    opaque->EnableShapedHit(false);
    MouseAt(opaque, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    EXPECT_EQ(heard, (std::vector<wxString>{"button 41 41 0"}));
}
