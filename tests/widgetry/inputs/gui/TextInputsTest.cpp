/*
 * Drives text entries, a suggestion list and combo boxes with made-up focus, character and key
 * events, and checks values, hints, selections and drawn pixels. The helpers hand each event
 * straight to the control's handlers, so it arrives whether or not the desktop gives that control
 * the focus. The controls are children of the fixture's frame, which takes them with it when it
 * goes. The rows of a combo exist only after its first opening, so tests that look at them open it
 * first.
 */
#include "AutoListEditCtrl.h"
#include "AutoListTransientPopupWindow.h"
#include "CustomComboBox.h"
#include "CustomSearchCtrl.h"
#include "CustomTextCtrl.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/vlbox.h>

#include <vector>

namespace
{
// Looks at direct children only and answers the first that fits, or null when there is none.
template <typename T>
T* FindChildOf(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// Runs the focus handlers without moving the real focus.
void SendFocus(wxWindow* window, wxEventType type)
{
    wxFocusEvent event(type, window->GetId());
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

// A printable character as the toolkit delivers it: the char event first; when the control
// lets it go on, the native entry inserts it.
void TypeInto(wxTextCtrl* entry, const wxString& text)
{
    for (wxUniChar character : text)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = character;
        event.m_keyCode = static_cast<int>(character.GetValue());
        event.SetEventObject(entry);
        // True means a handler took the character and did not skip it, so nothing is inserted for
        // it here.
        if (!entry->HandleWindowEvent(event))
            entry->WriteText(wxString(character));
    }
}

void DeleteLastCharacter(wxTextCtrl* entry)
{
    // Needs at least one character: in an empty entry the range would start at -1.
    const long end = entry->GetLastPosition();
    entry->Remove(end - 1, end);
}

void PressKey(wxWindow* window, int key)
{
    // Only the key press is sent; no character event or release follows it.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key;
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}
}

class TextInputsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "inputs", wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
    }

    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
};

TEST_F(TextInputsTest, HintComesBackOnFocusLossAndWhenTheLastCharacterGoes)
{
    auto* entry = new CustomTextCtrl(frame, wxString(), 0);
    // The entry's own text colour, which has to come back whenever the light grey hint gives way
    // to real text.
    entry->SetForegroundColour(*wxBLACK, true);
    entry->SetHint(wxString::FromUTF8("搜索联系人"));
    SendFocus(entry, wxEVT_SET_FOCUS);
    EXPECT_FALSE(entry->IsHintShown());
    EXPECT_EQ(entry->GetValue(), "");

    SendFocus(entry, wxEVT_KILL_FOCUS);
    EXPECT_TRUE(entry->IsHintShown());
    // While the hint shows, the bare entry answers it as its value, so callers need IsHintShown to
    // tell the two apart.
    EXPECT_EQ(entry->GetValue(), wxString::FromUTF8("搜索联系人"));
    EXPECT_EQ(entry->GetForegroundColour(), *wxLIGHT_GREY);

    SendFocus(entry, wxEVT_SET_FOCUS);
    TypeInto(entry, "ab");
    EXPECT_EQ(entry->GetValue(), "ab");
    EXPECT_EQ(entry->GetForegroundColour(), *wxBLACK);

    // Two characters are in the entry: the first removal leaves one, so no hint yet. The second
    // empties it, and the hint returns without any loss of focus.
    DeleteLastCharacter(entry);
    EXPECT_FALSE(entry->IsHintShown());
    DeleteLastCharacter(entry);
    EXPECT_TRUE(entry->IsHintShown());
    EXPECT_EQ(entry->GetValue(), wxString::FromUTF8("搜索联系人"));
    // The cursor stands before the hint.
    EXPECT_EQ(entry->GetInsertionPoint(), 0);

    // Typed while the hint shows, the character must replace the hint and not join it.
    TypeInto(entry, "c");
    EXPECT_FALSE(entry->IsHintShown());
    EXPECT_EQ(entry->GetValue(), "c");
    EXPECT_EQ(entry->GetForegroundColour(), *wxBLACK);
}

TEST_F(TextInputsTest, RemovedHintLeavesNoHandlerBehind)
{
    auto* entry = new CustomTextCtrl(frame, wxString(), 0);
    entry->SetHint("hint");
    // An empty hint removes the one before. After that, neither emptying the entry nor leaving it
    // may bring a hint back.
    entry->SetHint("");
    SendFocus(entry, wxEVT_SET_FOCUS);
    TypeInto(entry, "x");
    DeleteLastCharacter(entry);
    SendFocus(entry, wxEVT_KILL_FOCUS);
    EXPECT_FALSE(entry->IsHintShown());
    EXPECT_EQ(entry->GetHint(), "");
    EXPECT_EQ(entry->GetValue(), "");
}

TEST_F(TextInputsTest, SearchFieldHandsOnTextEventsAndAnswersNoHintAsValue)
{
    // A distinctive id, so the events below can be told from those of the inner entry.
    auto* search = new CustomSearchCtrl(frame, 4711);
    std::vector<std::pair<int, wxObject*>> seen;
    search->Bind(wxEVT_TEXT, [&](wxCommandEvent& event) { seen.emplace_back(event.GetId(), event.GetEventObject()); });
    search->SetHint("search");
    EXPECT_TRUE(search->IsHintShown());
    // Unlike the bare entry, the search field answers an empty value while the hint shows.
    EXPECT_EQ(search->GetValue(), "");

    auto* entry = FindChildOf<CustomTextCtrl>(search);
    ASSERT_NE(entry, nullptr);
    SendFocus(entry, wxEVT_SET_FOCUS);
    TypeInto(entry, "k");
    EXPECT_EQ(search->GetValue(), "k");
    ASSERT_FALSE(seen.empty());
    // Typing happens in the inner entry, but listeners must see the search field's id and object,
    // as if it had raised the event itself.
    for (const auto& event : seen)
    {
        EXPECT_EQ(event.first, 4711);
        EXPECT_EQ(event.second, search);
    }
}

TEST_F(TextInputsTest, SuggestionListFiltersMovesAndTakesItsSelection)
{
    auto* edit = new AutoListEditCtrl(frame, wxID_ANY);
    edit->Add(1, "Apple");
    edit->Add(2, "Banana");
    edit->Add(3, "Pineapple");
    // The popup is a child of the frame, not of the edit field.
    auto* popup = FindChildOf<AutoListTransientPopupWindow>(frame);
    ASSERT_NE(popup, nullptr);
    wxListBox* list = popup->GetList();

    // Matching ignores case and looks anywhere in the text: APP is found in Apple and in
    // Pineapple, not in Banana. The first match is selected at once.
    edit->SetValue("APP");
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0), "Apple");
    EXPECT_EQ(list->GetString(1), "Pineapple");
    EXPECT_EQ(list->GetSelection(), 0);

    PressKey(edit, WXK_DOWN);
    EXPECT_EQ(list->GetSelection(), 1);
    // On the last row the down key stays where it is and does not wrap to the top.
    PressKey(edit, WXK_DOWN);
    EXPECT_EQ(list->GetSelection(), 1);
    // Return takes the selected row's text and the key it was added with: 3, not the row number 1.
    PressKey(edit, WXK_RETURN);
    EXPECT_EQ(edit->GetValue(), "Pineapple");
    EXPECT_EQ(edit->GetSelectedKey(), 3);
    EXPECT_TRUE(edit->IsSelectedKeyValid());
    EXPECT_FALSE(popup->IsShown());

    edit->SetValue("cherry");
    // With no match there is nothing to take, so Return empties the text and sets the key to -1.
    EXPECT_EQ(list->GetCount(), 0u);
    PressKey(edit, WXK_RETURN);
    EXPECT_EQ(edit->GetValue(), "");
    EXPECT_EQ(edit->GetSelectedKey(), -1);

    edit->SetValue("Banana");
    // Clear drops the suggestions but leaves the typed text. Key 2 was Banana's, and with the
    // entries gone it is no longer valid.
    edit->Clear();
    EXPECT_EQ(edit->GetValue(), "Banana");
    edit->SetSelectedKey(2);
    EXPECT_FALSE(edit->IsSelectedKeyValid());
}

TEST_F(TextInputsTest, ComboAnswersTheSelectedString)
{
    wxArrayString choices;
    for (const char* choice : {"one", "two", "three"})
        choices.Add(choice);
    auto* combo = new CustomComboBox(frame, wxID_ANY, "", wxPoint(0, 40), wxSize(150, -1), choices, wxCB_READONLY);
    combo->EnableCustomButton(true);
    // With nothing selected the answer is an empty string.
    EXPECT_EQ(combo->GetStringSelection(), "");
    combo->SetSelection(2);
    EXPECT_EQ(combo->GetStringSelection(), "three");
}

// The list is made at the first opening, after the value was chosen.
TEST_F(TextInputsTest, OpenListShowsTheCurrentValueSelected)
{
    wxArrayString choices;
    for (const char* choice : {"one", "two", "three"})
        choices.Add(choice);
    struct Case { int value; int selectedRow; };
    // Each pair gives the chosen value and the row expected in the open list; with no value chosen
    // the first row is selected.
    const Case cases[] = {{2, 2}, {1, 1}, {wxNOT_FOUND, 0}};
    for (const Case& c : cases)
    {
        // Each case needs a new combo, because a list already made would not show what the first
        // opening does.
        auto* combo = new CustomComboBox(frame, wxID_ANY, "", wxPoint(0, 40), wxSize(150, -1), choices, wxCB_READONLY);
        combo->SetSelection(c.value);
        combo->Popup();
        auto* list = dynamic_cast<wxVListBox*>(combo->GetPopupControl()->GetControl());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetSelection(), c.selectedRow) << c.value;
        combo->Dismiss();
        combo->Destroy();
    }
}

namespace
{
// Makes the button drawing public, so that it can go to a canvas instead of the screen.
class ButtonDrawingCombo : public CustomComboBox
{
public:
    using CustomComboBox::CustomComboBox;
    using CustomComboBox::DrawButton;
};

wxBitmap Filled(const wxSize& size, const wxColour& colour)
{
    // At 24 bits the picture has no alpha, so its pixels come back as the plain colour.
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

wxString PixelAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    // As text, so that a failed comparison prints a readable colour.
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_HTML_SYNTAX);
}
}

// The custom button's picture sits in the middle of the button the base laid out, whose width
// the combo only hinted at (1: "as wide as the picture").
TEST_F(TextInputsTest, ButtonPictureIsCentredInTheButton)
{
    wxArrayString choices;
    choices.Add("one");
    auto* combo = new ButtonDrawingCombo(frame, wxID_ANY, "", wxPoint(0, 40), wxSize(150, 30), choices, wxCB_READONLY);
    const wxBitmap mark = Filled(wxSize(20, 24), *wxRED);
    combo->SetButtonBitmaps(mark, mark, mark, wxNullBitmap);
    combo->EnableCustomButton(true);

    wxBitmap canvas = Filled(wxSize(80, 40), *wxWHITE);
    {
        // The inner block ends the DC before the canvas is read.
        wxMemoryDC dc(canvas);
        combo->DrawButton(dc, wxRect(10, 0, 20, 40), 0);
    }
    // The toolkit may lay the button out wider than the picture.
    const int left = 10 + (combo->GetButtonSize().x - mark.GetWidth()) / 2;
    // With a button just as wide as the picture, left is 10 and right is 29. The pixels next to
    // them, 9 and 30, must still be white, which catches a shift by a single pixel.
    const int right = left + mark.GetWidth() - 1;
    struct Case { int x; wxColour colour; };
    const Case cases[] = {{left, *wxRED}, {right, *wxRED}, {left - 1, *wxWHITE}, {right + 1, *wxWHITE}};
    // Row 20 is the middle of the 40 pixel high button, so the picture, 24 high, crosses it.
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(canvas, c.x, 20), c.colour.GetAsString(wxC2S_HTML_SYNTAX)) << c.x;
}

TEST_F(TextInputsTest, ItemMarginsMakeComboRowsTallerByTwiceTheVerticalMargin)
{
    wxArrayString choices;
    for (const char* choice : {"one", "two", "three"})
        choices.Add(choice);
    // The toolkit's own combo is the yardstick, since row height depends on the font and the
    // desktop.
    auto* base = new wxOwnerDrawnComboBox(frame, wxID_ANY, "", wxPoint(0, 40), wxSize(150, -1), choices,
                                          wxCB_READONLY);
    auto* combo = new CustomComboBox(frame, wxID_ANY, "", wxPoint(0, 80), wxSize(150, -1), choices, wxCB_READONLY);
    // With different fonts the rows would differ by more than the margins.
    combo->SetFont(base->GetFont());
    // The 2 is the vertical margin; it counts above and below the text, so each row grows by 4.
    // The 6 is horizontal and must not change the height.
    combo->SetPopupItemMargins(6, 2);
    // The lists are made at their first opening.
    base->Popup();
    base->Dismiss();
    combo->Popup();
    combo->Dismiss();
    auto* baseList = dynamic_cast<wxVListBox*>(base->GetPopupControl()->GetControl());
    auto* list = dynamic_cast<wxVListBox*>(combo->GetPopupControl()->GetControl());
    ASSERT_NE(baseList, nullptr);
    ASSERT_NE(list, nullptr);
    const int baseRow = baseList->GetItemRect(1).GetHeight();
    // Makes sure the list has laid out its rows, so the comparison below rests on a real height.
    ASSERT_GT(baseRow, 0);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(list->GetItemRect(row).GetHeight(), baseRow + 4) << row;
}
