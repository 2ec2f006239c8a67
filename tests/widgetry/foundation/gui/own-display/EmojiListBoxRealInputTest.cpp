#include "EmojiListBox.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>


// Real pointer and keys through the X server (XTest), on a display of the test's own: a popup
// that grabbed input, as a transient popup does on GTK, would swallow the typed key.
namespace
{
// Turns the event loop only: with the shared wait, which also hands pending events on between
// turns, the key typed after the picker opened never reached the editor.
bool YieldOnlyUntil(const std::function<bool()>& condition)
{
    wxStopWatch clock;
    while (!condition())
    {
        if (clock.Time() > 10000)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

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
    ASSERT_TRUE(YieldOnlyUntil([&] { return editor->IsShownOnScreen(); }));

    wxUIActionSimulator input;
    // Without a window manager the keyboard follows the pointer.
    input.MouseMove(ScreenCentreOf(editor));
    editor->SetFocus();
    ASSERT_TRUE(YieldOnlyUntil([&] { return wxWindow::FindFocus() == editor; }));

    input.Char('b');
    ASSERT_TRUE(YieldOnlyUntil([&] { return editor->GetValue() == "b"; }));
    auto* picker = new EmojiListBox(frame);
    picker->Move(frame->ClientToScreen(wxPoint(10, 60)));
    picker->Popup(editor);
    ASSERT_TRUE(YieldOnlyUntil([&] { return picker->IsShownOnScreen(); }));

    input.Char('a');
    EXPECT_TRUE(YieldOnlyUntil([&] { return editor->GetValue() == "ba"; })) << editor->GetValue();
    EXPECT_TRUE(picker->IsShownPopup());

    // A click beside the picker, on the frame, closes it.
    input.MouseMove(frame->ClientToScreen(wxPoint(500, 350)));
    input.MouseClick();
    EXPECT_TRUE(YieldOnlyUntil([&] { return !picker->IsShownPopup(); }));
    EXPECT_FALSE(picker->IsShown());

    picker->Destroy();
    frame->Destroy();
}
