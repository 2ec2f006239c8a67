// On a display of its own: the popup closes when the focus leaves its window, and the windows
// of parallel tests would take the shared display's focus.
#include "EmojiListBox.h"
#include "EmojiListBoxEvent.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>

struct EmojiPickRecord
{
    wxString code;
    wxObject* object = nullptr;
    int id = 0;
    bool shownWhenHandled = false;
};

class EmojiListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        frame = new wxFrame(nullptr, wxID_ANY, "picker", wxPoint(0, 0), wxSize(600, 400));
        frame->Show();
        picker = new EmojiListBox(frame);
        picker->Move(frame->ClientToScreen(wxPoint(50, 200)));
        frame->Bind(EMOJI_LIST_BOX_CELL_SELECTED, [this](EmojiListBoxEvent& event) {
            picks.push_back({event.GetCellId(), event.GetEventObject(), event.GetId(), picker->IsShownPopup()});
        });
    }

    void TearDown() override
    {
        picker->Destroy();
        frame->Destroy();
    }

    void SendMouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(picker);
        picker->GetEventHandler()->ProcessEvent(event);
    }

    // Delivers the tooltip timer's notification as if it had fired.
    void FireTooltipTimer()
    {
        picker->GetTooltipTimer().Stop();
        wxTimerEvent event(picker->GetTooltipTimer());
        picker->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    EmojiListBox* picker = nullptr;
    std::vector<EmojiPickRecord> picks;
};

TEST_F(EmojiListBoxTest, DefaultWindowFitsTheGridAndThePreview)
{
    EXPECT_EQ(picker->GetSize(), wxSize(446, 161));
    EXPECT_TRUE(picker->IsKindOf(wxCLASSINFO(wxPopupWindow)));
    EXPECT_STREQ(picker->GetClassInfo()->GetClassName(), L"EmojiListBox");
}

TEST_F(EmojiListBoxTest, ReleaseOnACellPicksByThePitchAndElsewhereNothing)
{
    picker->Popup(frame);
    struct Case
    {
        wxPoint point;
        const char* code;
    };
    // The pitch is 32: x = 32 is the first pixel of column 1; y = 160 lies below row 4.
    const Case cases[] = {{{32, 5}, "0502"},   {{31, 31}, "0501"}, {{0, 0}, "0501"}, {{150, 40}, "0101"},
                          {{319, 159}, "0406"}, {{320, 5}, nullptr}, {{100, 160}, nullptr}, {{-1, 5}, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        picks.clear();
        SendMouse(wxEVT_LEFT_UP, c.point.x, c.point.y);
        if (!c.code)
        {
            EXPECT_TRUE(picks.empty());
            continue;
        }
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].code, c.code);
        EXPECT_EQ(picks[0].object, picker);
        EXPECT_EQ(picks[0].id, -1);
        // Handled before the picker goes on, which stays open.
        EXPECT_TRUE(picks[0].shownWhenHandled);
        EXPECT_TRUE(picker->IsShownPopup());
    }
}

TEST_F(EmojiListBoxTest, TooltipNamesTheHoveredEmojiOnlyWhenThePointerStays)
{
    picker->Popup(frame);
    SendMouse(wxEVT_MOTION, 4 * 32 + 5, 1 * 32 + 5);
    EXPECT_TRUE(picker->GetTooltipTimer().IsRunning());
    FireTooltipTimer();
    EXPECT_EQ(picker->GetToolTipText(), wxString::FromUTF8("微笑"));

    // Moving into the preview keeps the hovered cell.
    SendMouse(wxEVT_MOTION, 400, 40);
    FireTooltipTimer();
    EXPECT_EQ(picker->GetToolTipText(), wxString::FromUTF8("微笑"));

    // Hover another cell and leave before the timer fires: the late notification finds no cell.
    SendMouse(wxEVT_MOTION, 2 * 32 + 5, 2 * 32 + 5);
    SendMouse(wxEVT_LEAVE_WINDOW, 500, 500);
    EXPECT_EQ(picker->GetToolTipText(), "");
    FireTooltipTimer();
    EXPECT_EQ(picker->GetToolTipText(), "");
}

TEST_F(EmojiListBoxTest, PopupWhileShownAndDismissWhileHiddenDoNothing)
{
    picker->Popup(frame);
    SendMouse(wxEVT_MOTION, 4 * 32 + 5, 1 * 32 + 5);
    // A second Popup would reset the hovered cell; the tooltip shows it did not.
    picker->Popup(frame);
    FireTooltipTimer();
    EXPECT_EQ(picker->GetToolTipText(), wxString::FromUTF8("微笑"));

    picker->Dismiss();
    EXPECT_FALSE(picker->IsShownPopup());
    EXPECT_FALSE(picker->IsShown());
    picker->Dismiss();
    EXPECT_FALSE(picker->IsShownPopup());
    picker->Popup(frame);
    EXPECT_TRUE(picker->IsShownPopup());
    EXPECT_TRUE(picker->IsShown());
}

TEST_F(EmojiListBoxTest, APressOutsideDismissesAndAPressInsideDoesNot)
{
    picker->Popup(frame);
    wxMouseEvent inside(wxEVT_LEFT_DOWN);
    inside.SetPosition(wxPoint(10, 10));
    inside.SetEventObject(picker);
    picker->GetEventHandler()->ProcessEvent(inside);
    EXPECT_TRUE(picker->IsShownPopup());

    wxMouseEvent outside(wxEVT_LEFT_DOWN);
    outside.SetPosition(wxPoint(10, 10));
    outside.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(outside);
    EXPECT_FALSE(picker->IsShownPopup());
    EXPECT_FALSE(picker->IsShown());
}
