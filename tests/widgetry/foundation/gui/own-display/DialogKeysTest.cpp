// The dialog kit's keys under real key presses: the keyboard focus belongs to the whole display.
#include "BorderlessDialog.h"
#include "RoundedCornerButton.h"
#include "ShapedCheckBox.h"
#include "StaticPanel.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

#include "KeyPresses.h"
#include "PumpUntil.h"

namespace
{
// A small form: a line field, a box, a panel of texts, an editor, and the two buttons.
class DialogKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = new BorderlessDialog(nullptr, wxID_ANY, "keys", wxPoint(0, 0), wxSize(400, 360));
        auto* column = new wxBoxSizer(wxVERTICAL);
        field = new wxTextCtrl(dialog, wxID_ANY);
        box = new ShapedCheckBox(dialog, wxID_ANY, "remember");
        box->SetBitmaps(wxBitmap(13, 13), wxBitmap(13, 13));
        texts = new StaticPanel(dialog);
        new wxStaticText(texts, wxID_ANY, "only words here");
        editor = new wxTextCtrl(dialog, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
        ok = new RoundedCornerButton(dialog, wxID_ANY, "OK", wxDefaultPosition, wxSize(80, 30));
        cancel = new RoundedCornerButton(dialog, wxID_ANY, "Cancel", wxDefaultPosition, wxSize(80, 30));
        for (wxWindow* control : std::initializer_list<wxWindow*>{field, box, texts, editor, ok, cancel})
            column->Add(control, 0, wxEXPAND | wxALL, 4);
        dialog->SetSizer(column);
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { heard.push_back("ok"); });
        cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { heard.push_back("cancel"); });
        dialog->SetInitialFocus(field);
        dialog->SetDefaultItem(ok);
    }
    void TearDown() override { dialog->Destroy(); }

    void Show()
    {
        dialog->Show();
        dialog->Raise();
        ASSERT_TRUE(PumpUntil([this] { return dialog->IsActive(); }));
    }

    // Lets the keys pressed so far arrive.
    void Settle()
    {
        int turns = 0;
        PumpUntil([&turns] { return ++turns > 20; });
    }

    BorderlessDialog* dialog = nullptr;
    wxTextCtrl* field = nullptr;
    ShapedCheckBox* box = nullptr;
    StaticPanel* texts = nullptr;
    wxTextCtrl* editor = nullptr;
    RoundedCornerButton* ok = nullptr;
    RoundedCornerButton* cancel = nullptr;
    std::vector<wxString> heard;
};
}

// Typing goes to the initial field; Tab passes the panel of texts by.
TEST_F(DialogKeysTest, TheInitialFieldTakesTheTypingAndTabSkipsAPanelOfTexts)
{
    Show();
    ASSERT_TRUE(FocusReaches(field));
    wxUIActionSimulator().Text("abc");
    ASSERT_TRUE(PumpUntil([this] { return field->GetValue() == "abc"; }));
    EXPECT_FALSE(texts->AcceptsFocusFromKeyboard());
    PressRealKey(WXK_TAB);
    ASSERT_TRUE(FocusReaches(box));
    PressRealKey(WXK_TAB);
    EXPECT_TRUE(FocusReaches(editor)) << "the panel of texts took a Tab";
}

// Enter presses the default button from a line field and from a box, not from an editor, whose
// line it breaks; on the other button it presses that one.
TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonUnlessTheFocusedControlTakesIt)
{
    Show();
    ASSERT_TRUE(FocusReaches(field));
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return heard.size() == 1; }));
    box->SetFocus();
    ASSERT_TRUE(FocusReaches(box));
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return heard.size() == 2; }));
    EXPECT_FALSE(box->GetValue()) << "Enter is no press of the box";
    editor->SetFocus();
    ASSERT_TRUE(FocusReaches(editor));
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return editor->GetValue() == "\n"; }));
    cancel->SetFocus();
    ASSERT_TRUE(FocusReaches(cancel));
    PressRealKey(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return heard.size() == 3; }));
    EXPECT_EQ(heard, (std::vector<wxString>{"ok", "ok", "cancel"}));
}

// Escape presses the escape button; a window without one (a message box) ignores it.
TEST_F(DialogKeysTest, EscapePressesTheEscapeButtonOnlyWhereOneIsSet)
{
    Show();
    ASSERT_TRUE(FocusReaches(field));
    PressRealKey(WXK_ESCAPE);
    Settle();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(dialog->IsShown());
    dialog->SetEscapeButton(cancel);
    PressRealKey(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([this] { return heard.size() == 1; }));
    EXPECT_EQ(heard.front(), "cancel");
}
