#include "EmojiListBox.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlData.h"
#include "MessageEditCtrlTextItem.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <functional>

#include "PumpUntil.h"

// Real keys through the X server (XTest), on a display of the test's own: a picker that grabbed
// input, as a transient popup does on GTK, would swallow what is typed into the editor.
namespace
{
wxString EditorPickerText(MessageEditCtrl& editor)
{
    wxString text;
    for (const EditItemPtr& item : editor.Data().items)
        if (auto run = dynamic_cast<MessageEditCtrlTextItem*>(item.get()))
            text += run->GetText();
    return text;
}
}

TEST(MessageEditCtrlPickerTest, TypedCharactersReachTheEditorWhileTheEmojiPickerShowsBesideIt)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "chat", wxPoint(0, 0), wxSize(700, 600));
    auto* editor = new MessageEditCtrl(frame, wxID_ANY, wxPoint(10, 400), wxSize(500, 150));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return editor->IsShownOnScreen(); }));

    wxUIActionSimulator input;
    // Without a window manager the keyboard follows the pointer.
    const wxSize client = editor->GetClientSize();
    input.MouseMove(editor->ClientToScreen(wxPoint(client.x / 2, client.y / 2)));
    editor->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    input.Char('a');
    ASSERT_TRUE(PumpUntil([&] { return EditorPickerText(*editor) == "a"; }));

    // As the chat window shows it: the chat window's picker, its bottom edge on the editor's
    // top, popped up for the editor.
    auto* picker = new EmojiListBox;
    picker->SetRowCount(5);
    picker->SetColumnCount(10);
    picker->SetPageRowCount(5);
    ASSERT_TRUE(picker->Create(frame));
    picker->Move(editor->ClientToScreen(wxPoint(0, -picker->GetSize().y)));
    picker->Popup(editor);
    ASSERT_TRUE(PumpUntil([&] { return picker->IsShownOnScreen(); }));

    input.Char('b');
    input.Char('c');
    EXPECT_TRUE(PumpUntil([&] { return EditorPickerText(*editor) == "abc"; }))
        << EditorPickerText(*editor);
    EXPECT_TRUE(picker->IsShownPopup()) << "typing does not close the picker";

    picker->Destroy();
    frame->Destroy();
}
