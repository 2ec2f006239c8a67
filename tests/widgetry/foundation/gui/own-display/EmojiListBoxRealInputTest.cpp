#include "EmojiListBox.h"
#include "TestFolders.h"
#include "YieldUntil.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

// Real pointer and keys through the X server (XTest), on a display of the test's own: a popup
// that grabbed input, as a transient popup does on GTK, would swallow the typed key.
namespace
{
// The waits turn the event loop only: with the shared wait, which also hands pending events on
// between turns, the key typed after the picker opened never reached the editor.
const std::chrono::seconds InputWait(10);

wxPoint ScreenCentreOf(wxWindow* window)
{
    return window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
}
}

TEST(EmojiListBoxRealInputTest, TypingReachesTheFocusedEditorWhileThePickerShowsAndAClickOutsideClosesIt)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(0, 0), wxSize(600, 400));
    auto* editor = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(300, 30));
    frame->Show();
    ASSERT_TRUE(YieldUntil([&] { return editor->IsShownOnScreen(); }, InputWait));

    wxUIActionSimulator input;
    // Without a window manager the keyboard follows the pointer.
    input.MouseMove(ScreenCentreOf(editor));
    editor->SetFocus();
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == editor; }, InputWait));

    input.Char('b');
    ASSERT_TRUE(YieldUntil([&] { return editor->GetValue() == "b"; }, InputWait));
    auto* picker = new EmojiListBox(frame);
    picker->Move(frame->ClientToScreen(wxPoint(10, 60)));
    picker->Popup(editor);
    ASSERT_TRUE(YieldUntil([&] { return picker->IsShownOnScreen(); }, InputWait));

    input.Char('a');
    EXPECT_TRUE(YieldUntil([&] { return editor->GetValue() == "ba"; }, InputWait)) << editor->GetValue();
    EXPECT_TRUE(picker->IsShownPopup());

    // A click beside the picker, on the frame, closes it.
    input.MouseMove(frame->ClientToScreen(wxPoint(500, 350)));
    input.MouseClick();
    EXPECT_TRUE(YieldUntil([&] { return !picker->IsShownPopup(); }, InputWait));
    EXPECT_FALSE(picker->IsShown());

    picker->Destroy();
    frame->Destroy();
}
