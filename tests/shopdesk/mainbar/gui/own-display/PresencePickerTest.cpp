#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "Clicks.h"
#include "PumpUntil.h"
#include "TestFolders.h"
#include "WaitUntil.h"
#include "widgets/PresenceStatusButton.h"
#include "widgets/PresenceStatusWindow.h"

namespace
{
// A frame with the presence button and its list, the list shown under the button. The list
// opens from an active window: on the shared display another case may take the focus first.
class PresencePicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::error_code ignored;
        std::filesystem::create_directory_symlink(TestFolders::ProgramFolder() + "/images", "images", ignored);
        frame = new wxFrame(nullptr, wxID_ANY, "presence", wxPoint(0, 0), wxSize(400, 400));
        other = new wxPanel(frame, wxID_ANY, wxPoint(0, 300), wxSize(400, 100));
        button = new PresenceStatusButton(frame);
        popup = PresenceStatusWindow::CreateFor(frame, button, [this](int presence) { chosen.push_back(presence); });
        frame->Show();
        // The list opens from a button of an active window. The frame's own activation
        // arriving after the list opened would read as the focus leaving both and close it.
        frame->Raise();
        frame->SetFocus();
        ASSERT_TRUE(PumpUntil([this] { return frame->IsActive(); }));
        popup->PopupUnderAnchor();
        ASSERT_TRUE(PumpUntil([this] { return popup->IsShown(); }));
    }

    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxPanel* other = nullptr;
    PresenceStatusButton* button = nullptr;
    PresenceStatusWindow* popup = nullptr;
    std::vector<int> chosen;
};
}

TEST_F(PresencePicker, ThePointersRowIsChosenOnRelease)
{
    // Shown and released without a move: the first row.
    MouseAt(popup, wxEVT_LEFT_DOWN, wxPoint(20, 10));
    MouseAt(popup, wxEVT_LEFT_UP, wxPoint(20, 10));
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_FALSE(popup->IsShown());

    for (const auto& [y, row] : {std::pair<int, int>{31, 1}, {32, 2}, {70, 3}})
    {
        popup->Popup(wxPoint(50, 50));
        MouseAt(popup, wxEVT_MOTION, wxPoint(20, y));
        EXPECT_EQ(popup->GetChosenIndex(), row) << y;
        MouseAt(popup, wxEVT_LEFT_DOWN, wxPoint(20, y));
        MouseAt(popup, wxEVT_LEFT_UP, wxPoint(20, y));
    }
    EXPECT_EQ(chosen, (std::vector<int>{1, 1, 2, 3}));

    // A release whose press began elsewhere chooses nothing.
    popup->Popup(wxPoint(50, 50));
    MouseAt(popup, wxEVT_LEFT_UP, wxPoint(20, 40));
    EXPECT_EQ(chosen.size(), 4u);
}

TEST_F(PresencePicker, APressElsewhereClosesTheListButNotOnItsButton)
{
    frame->WarpPointer(button->GetPosition().x + 4, button->GetPosition().y + 4);
    ASSERT_TRUE(PumpUntil([this] { return button->GetScreenRect().Contains(wxGetMousePosition()); }));
    MouseAt(button, wxEVT_LEFT_DOWN, wxPoint(4, 4));
    EXPECT_TRUE(popup->IsShown());

    bool otherGotIt = false;
    other->Bind(wxEVT_LEFT_DOWN, [&otherGotIt](wxMouseEvent&) { otherGotIt = true; });
    frame->WarpPointer(20, 320);
    MouseAt(other, wxEVT_LEFT_DOWN, wxPoint(20, 20));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(otherGotIt);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PresencePicker, TheButtonKeepsOnlyAChangedPresence)
{
    for (const auto& [presence, kept] : {std::pair<int, int>{0, 0}, {7, 7}, {2, 2}, {2, 2}, {3, 3}})
    {
        button->SetPresence(presence);
        EXPECT_EQ(button->GetPresence(), kept);
    }
}
