/*
 * Tests the popup that proposes phrases while someone types, using a plain frame as the editor
 * window and a recording host in place of the editor. Phrases are added and the list updated, then
 * keys go in through OnKey and mouse input as events sent to the list or the frame. The outcome is
 * read from the selected row, from whether the popup is shown, and from the ordered list of calls
 * the host received.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>

#include "TestFolders.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"
#include "VHeightListBoxEvent.h"
#include "WaitUntil.h"
#include "phrases/IPhraseTipHost.h"
#include "phrases/ShortcutPhraseTipDialog.h"

namespace
{
// What the tip asked of its editor, in order.
class RecordingTipHost : public IPhraseTipHost
{
public:
    void ReplaceKeywordWithPhrase(const wxString& keyword, const wxString& phrase) override
    {
        // Both arguments go into one string, so a single comparison of calls covers the texts and
        // the order.
        calls.push_back("replace " + keyword + "|" + phrase);
    }
    void GiveKeysBackToEditor() override { calls.push_back("keys back"); }

    std::vector<wxString> calls;
};

// A double-click on a row as the list reports it.
class RowDoubleClick : public VHeightListBoxEvent
{
public:
    // The event carries the list's own id and object, so it reaches handlers as if the list had
    // sent it.
    RowDoubleClick(VHeightListBox& list, unsigned row) : VHeightListBoxEvent(list.GetId(), VHEIGHT_LIST_BOX_ITEM_DCLICK, row)
    {
        SetEventObject(&list);
    }
};

class ShortcutPhraseTipDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is set before the theme provider is first asked for, since theme files are
        // looked up in the program folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(0, 0), wxSize(600, 400));
        frame->Show();
        tip = new ShortcutPhraseTipDialog(frame, &host);
        // Placed near the frame's top left corner, which leaves the rest of the frame free for a
        // press outside the tip.
        tip->Move(frame->GetScreenPosition() + wxPoint(20, 20));
    }

    void TearDown() override
    {
        // The tip is a child of the frame and goes with it. The idle pass lets wxWidgets delete
        // the windows now, while the host they point to still exists.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void Fill(std::initializer_list<const char*> phrases)
    {
        for (const char* phrase : phrases)
            tip->AddPhrase(wxString::FromUTF8(phrase), 0);
        tip->GetList()->UpdateItems();
        // Selected only after the update, when row 0 exists.
        tip->GetList()->SetSelection(0);
    }

    unsigned Selected() const { return tip->GetList()->GetSelection(); }

    RecordingTipHost host;
    wxFrame* frame = nullptr;
    ShortcutPhraseTipDialog* tip = nullptr;
};
} // namespace

TEST_F(ShortcutPhraseTipDialogTest, RowsShowShortTitlesWithTheWholePhraseAsTooltip)
{
    const wxString thirty = wxString::FromUTF8("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    tip->AddPhrase(thirty, 1);
    tip->AddPhrase("short", 0);
    tip->GetList()->UpdateItems();
    // Thirty characters are shown as the first 29 and three dots, while PhraseAt still gives the
    // full text.
    EXPECT_EQ(tip->GetList()->GetItemText(0), thirty.Left(29) + "...");
    EXPECT_EQ(tip->PhraseAt(0), thirty);
    // The pointer over the first row shows the whole phrase.
    tip->Popup();
    // The motion is sent anew on every round, because one that comes before the first paint finds
    // no row under the pointer.
    EXPECT_TRUE(WaitUntil([&] {
        // Rows know their place once the list has painted them.
        tip->GetList()->Refresh();
        wxTheApp->Yield(true);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(20, 8));
        motion.SetEventObject(tip->GetList());
        tip->GetList()->ProcessWindowEvent(motion);
        return tip->GetList()->GetToolTipText() == thirty;
    }));
    EXPECT_EQ(tip->GetList()->GetItemText(1), "short");
    // There are two rows, so index 2 is past the end and gives an empty string.
    EXPECT_EQ(tip->PhraseAt(2), wxString());
}

TEST_F(ShortcutPhraseTipDialogTest, UpAndDownWrapAroundAndOtherKeysDoNothing)
{
    Fill({"a", "b", "c"});
    struct Step
    {
        int key;
        unsigned selected;
    };
    // The steps build on one another, starting from row 0: up wraps to 2, down wraps back to 0,
    // and three more downs pass 1 and 2 to reach 0 again. The last two keys must leave row 1
    // selected.
    const Step steps[] = {{WXK_UP, 2}, {WXK_DOWN, 0}, {WXK_DOWN, 1}, {WXK_DOWN, 2}, {WXK_DOWN, 0},
                          {WXK_UP, 2}, {WXK_UP, 1}, {'x', 1}, {WXK_LEFT, 1}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.key);
        tip->OnKey(step.key);
        EXPECT_EQ(Selected(), step.selected);
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ShortcutPhraseTipDialogTest, EnterAndDoubleClickHandTheChosenPhraseOverAndClose)
{
    Fill({"a", "b", "c"});
    tip->SetKeyword("kw");
    struct Case
    {
        const char* name;
        std::function<void()> choose;
        const char* replaced;
    };
    // The cases share one tip, so their order matters. The first moves the selection from row 0 to
    // 1 and takes "b"; the second finds row 1 still selected and takes "b" again. The double-click
    // names row 2 itself and gets "c" whatever is selected.
    const Case cases[] = {
        {"Enter takes the selected row", [this] { tip->OnKey(WXK_DOWN); tip->OnKey(WXK_RETURN); }, "replace kw|b"},
        {"the keypad's Enter as well", [this] { tip->OnKey(WXK_NUMPAD_ENTER); }, "replace kw|b"},
        {"a double-click takes the row clicked",
         [this] {
             RowDoubleClick click(*tip->GetList(), 2);
             tip->GetList()->ProcessWindowEvent(click);
         },
         "replace kw|c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        tip->Popup();
        ASSERT_TRUE(tip->IsShownPopup());
        c.choose();
        // The phrase must be handed over before the keys go back, and each exactly once.
        EXPECT_EQ(host.calls, (std::vector<wxString>{c.replaced, "keys back"}));
        EXPECT_FALSE(tip->IsShownPopup());
        EXPECT_FALSE(tip->IsShown());
    }
}

TEST_F(ShortcutPhraseTipDialogTest, EnterWithoutARowKeepsTheTipAndAPressOutsideGivesTheKeysBack)
{
    // No phrase has been added, so Enter finds no selected row.
    tip->Popup();
    tip->OnKey(WXK_RETURN);
    EXPECT_TRUE(tip->IsShownPopup());
    EXPECT_TRUE(host.calls.empty());

    // A press on the editor's window, outside the tip.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(frame);
    press.SetPosition(wxPoint(500, 300));
    frame->ProcessWindowEvent(press);
    EXPECT_FALSE(tip->IsShownPopup());
    EXPECT_EQ(host.calls, std::vector<wxString>{"keys back"});
    // Hidden, the tip does nothing more.
    tip->Dismiss();
    // Still one call: dismissing a hidden tip must not give the keys back a second time.
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(ShortcutPhraseTipDialogTest, WithoutAnEditorChoosingOnlyCloses)
{
    // The second tip also has the frame as parent, so TearDown removes it; without a host, Enter
    // has nobody to call.
    ShortcutPhraseTipDialog* alone = new ShortcutPhraseTipDialog(frame, nullptr);
    alone->AddPhrase("a", 0);
    alone->GetList()->UpdateItems();
    alone->GetList()->SetSelection(0);
    alone->Popup();
    alone->OnKey(WXK_RETURN);
    EXPECT_FALSE(alone->IsShownPopup());
}
