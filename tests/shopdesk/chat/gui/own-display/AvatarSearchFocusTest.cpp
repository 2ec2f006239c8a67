// The avatar header's answer to the focus query, with the keyboard really on the search field
// of a display of its own.
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "CustomSearchCtrl.h"
#include "bus/ChatCommand.h"

#include "../ChatWindowFixture.h"

class AvatarSearchFocusTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
    }

    wxString AskFocus() { return chat->IsContactSearchFocused() ? "1" : "0"; }
};

TEST_F(AvatarSearchFocusTest, TheQueryAnswersOneOnlyWhileTheSearchFieldHasTheKeyboard)
{
    AvatarPanel* header = chat->GetAvatarPanel();
    chat->Show();
    ASSERT_TRUE(PumpUntil([&] { return header->IsShownOnScreen(); }, std::chrono::seconds(5)));
    EXPECT_EQ(AskFocus(), "0");

    wxTextCtrl* search = header->GetSearchTextBox();
    ASSERT_NE(search, nullptr);
    // Without a window manager the keyboard follows the pointer.
    const wxSize client = search->GetClientSize();
    wxUIActionSimulator().MouseMove(search->ClientToScreen(wxPoint(client.x / 2, client.y / 2)));
    search->SetFocus();
    // The field keeps the keyboard as a whole or in its entry, as the toolkit reports it.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const wxWindow* focus = wxWindow::FindFocus();
            return focus == search || focus == header->GetSearchField();
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(AskFocus(), "1");
}
