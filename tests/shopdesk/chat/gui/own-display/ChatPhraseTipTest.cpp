// Each case has a display of its own: the tip closes when its window loses the focus, which
// windows of other tests on a shared display would take.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ChildProcess.h"
#include "EmojiProvider.h"
#include "MessageEditContent.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlAlternativeEnterEvent.h"
#include "MessageNoProcessKeyEvent.h"
#include "TestFolders.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"
#include "WaitUntil.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "delegates/MainUi.h"
#include "phrases/ShortcutPhraseTipDialog.h"

namespace
{

// Ids count from 1 within a group, so "T1" with two texts holds "T1-1" and "T1-2", and groups with
// different uids never share a phrase id. The texts are UTF-8 literals, hence FromUTF8.
PhraseGroup TipTestGroup(const char* uid, std::initializer_list<const char*> phrases)
{
    PhraseGroup group;
    group.SetUid(uid);
    int number = 0;
    for (const char* text : phrases)
    {
        PhraseContent phrase(wxString::Format("%s-%d", uid, ++number));
        phrase.SetPhrasecontent(wxString::FromUTF8(text));
        group.AddPhrase(phrase);
    }
    return group;
}

// A conversation's editor as the chat panel holds it, and the phrase
// cache of a merchant with team and personal phrases.
class ChatPhraseTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Relative paths resolve against the program folder from here on, whatever directory the
        // run started in.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        ShortcutPhraseData& cache = MainUi::Instance()->GetShortcutPhraseData();
        // The cache belongs to the MainUi singleton and outlives a case, so it starts empty each
        // time and holds no groups of the case before.
        cache = ShortcutPhraseData();
        // With the personal group below this makes five phrases. The cases count on their order:
        // row 0 is the first of T1, row 2 the only one of T2, row 4 the last of P1.
        cache.SetGroups(ShortcutPhraseData::GROUP_GROUP,
                        {TipTestGroup("T1", {"Hello 顾客", "七天无理由退换"}), TipTestGroup("T2", {"好[表情:微笑]谢谢"})});
        cache.SetGroups(ShortcutPhraseData::PERSONAL_GROUP, {TipTestGroup("P1", {"hello abc 亲", "退货请联系售后"})});
        cache.SetHasData(true);

        frame = new wxFrame(nullptr, wxID_ANY, "conversation", wxPoint(0, 0), wxSize(600, 400));
        panel = new wxPanel(frame);
        editor = new MessageEditCtrl(panel, wxID_ANY);
        editor->SetCharLimits(1000);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        panel->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        phrases = std::make_unique<ChatPhraseTip>(panel, editor);
        // The refresh runs when a case delivers the timer's notification.
        phrases->SetPeriod(std::chrono::hours(1));
        // Keeps the code of each key the editor hands on instead of handling it, in the order of
        // the presses.
        panel->Bind(MESSAGE_NOPROCESS_KEYEVENT, [this](MessageNoProcessKeyEvent& event) { passedKeys.push_back(event.GetKeyCode()); });
        editor->SetFocus();
    }

    // The tip goes first, while the panel and editor it was built with still exist. Destroy only
    // schedules a top-level window for deletion; the idle pass then deletes it, so the next case
    // does not meet the old frame.
    void TearDown() override
    {
        phrases.reset();
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Runs the queued editor events (content changes, passed keys).
    void Pump()
    {
        // Queued events run first, then those of the toolkit. The true lets a nested Yield return
        // quietly instead of asserting.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }

    // The text as the editor would send it, then the tip refreshed as its timer would.
    void Type(const wxString& text)
    {
        editor->AddText(text);
        Refresh();
    }

    // Pumping comes first because the queued content change is what starts the timer. The timer is
    // then stopped and notified by hand, which stands in for the hour set in SetUp. Call it only
    // after a change to the text, or the assertion fails; that assertion leaves this function
    // alone, and the case goes on.
    void Refresh()
    {
        Pump();
        ASSERT_TRUE(phrases->GetTipTimer().IsRunning());
        phrases->GetTipTimer().Stop();
        phrases->GetTipTimer().Notify();
    }

    // Hands a key-down straight to the editor's handlers, so it works without the keyboard focus.
    // The cases that need the toolkit's own path from key to editor use xdotool instead.
    void PressKey(int key)
    {
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = key;
        press.SetEventObject(editor);
        editor->ProcessWindowEvent(press);
        Pump();
    }

    // In message text an emoji reads as "[emo:" + id + "]", which is the form the expectations are
    // written in.
    wxString Content() const { return editor->GetContent().GetAsMessageText(); }
    // There may be no tip object yet, so the pointer is tested before the popup is asked.
    bool TipShown() const { return phrases->GetTip() && phrases->GetTip()->IsShownPopup(); }

    // The phrases from the top row down. A hidden tip gives an empty list, so a comparison with an
    // empty list also covers "no tip".
    std::vector<wxString> Offered() const
    {
        std::vector<wxString> rows;
        if (!TipShown())
            return rows;
        for (unsigned row = 0; row < phrases->GetTip()->GetList()->GetCount(); ++row)
            rows.push_back(phrases->GetTip()->PhraseAt(row));
        return rows;
    }

    // The id is looked up by name, so no case depends on its value.
    static wxString Smile() { return EmojiProvider::Instance()->GetEmojiId(wxString::FromUTF8("微笑")); }

    // The frame owns the panel, and the panel the editor, as wx parents do; these pointers are not
    // to be deleted.
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    MessageEditCtrl* editor = nullptr;
    std::unique_ptr<ChatPhraseTip> phrases;
    std::vector<int> passedKeys;
};
} // namespace

// The keyword is matched anywhere in a phrase. For "#退" the personal phrase has it at position 0
// and the team phrase at position 5, so the personal one leads although team phrases otherwise
// come first.
TEST_F(ChatPhraseTipTest, TheTextAfterTheLastHashPicksTheOfferedPhrases)
{
    struct Case
    {
        const char* name;
        const char* typed;
        std::vector<const char*> offered;
    };
    const Case cases[] = {
        {"a hash alone offers the team's phrases, then the merchant's",
         "#",
         {"Hello 顾客", "七天无理由退换", "好[表情:微笑]谢谢", "hello abc 亲", "退货请联系售后"}},
        {"letter case matters", "#Hello", {"Hello 顾客"}},
        {"two hashes use the last", "#Hello 亲，#hello", {"hello abc 亲"}},
        {"an earlier match goes first", "#退", {"退货请联系售后", "七天无理由退换"}},
        {"no match hides the tip", "#发票", {}},
        {"no hash, no tip", "你好", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the text of the row before would stay in front, and "你好" would still find
        // an earlier hash.
        editor->Clear();
        Type(wxString::FromUTF8(c.typed));
        std::vector<wxString> expected;
        for (const char* phrase : c.offered)
            expected.push_back(wxString::FromUTF8(phrase));
        EXPECT_EQ(Offered(), expected);
        if (TipShown())
        {
            // A tip that shows has its first row chosen already, so Enter works without an arrow
            // key.
            EXPECT_EQ(phrases->GetTip()->GetList()->GetSelection(), 0u);
        }
    }
}

TEST_F(ChatPhraseTipTest, WhileTheTipShowsTheEditorPassesItsKeysOnAndGetsThemBackWithoutAMatch)
{
    Type("#");
    ASSERT_TRUE(TipShown());
    PressKey(WXK_DOWN);
    EXPECT_EQ(passedKeys, std::vector<int>{WXK_DOWN});
    EXPECT_EQ(phrases->GetTip()->GetList()->GetSelection(), 1u);
    // The choice wraps round: from row 1 the first Up goes to row 0, the second to row 4, the last
    // of five.
    PressKey(WXK_UP);
    PressKey(WXK_UP);
    EXPECT_EQ(phrases->GetTip()->GetList()->GetSelection(), 4u);

    // The editor now holds "#发票", which no phrase contains, so the refresh hides the tip.
    Type(wxString::FromUTF8("发票"));
    EXPECT_FALSE(TipShown());
    // Drops the arrow keys recorded above; what is left at the end can only come from the two
    // presses below.
    passedKeys.clear();
    PressKey(WXK_DOWN);
    PressKey(WXK_RETURN);
    EXPECT_TRUE(passedKeys.empty());
}

// Only the text from the hash on is replaced: "亲#好" keeps its "亲", and the phrase follows it with
// its emoji token turned into a real emoji.
TEST_F(ChatPhraseTipTest, EnterPutsThePhraseInPlaceOfHashAndKeywordAndTheEditorTakesEnterAgain)
{
    Type(wxString::FromUTF8("亲#好"));
    ASSERT_EQ(Offered(), std::vector<wxString>{wxString::FromUTF8("好[表情:微笑]谢谢")});
    PressKey(WXK_RETURN);
    EXPECT_EQ(Content(), wxString::FromUTF8("亲好[emo:") + Smile() + wxString::FromUTF8("]谢谢"));
    EXPECT_FALSE(TipShown());
    // Putting the phrase in is a change too and starts the timer again. The text has no hash any
    // more, so this refresh must leave the tip closed.
    Refresh();
    EXPECT_FALSE(TipShown());
    passedKeys.clear();
    PressKey(WXK_DOWN);
    EXPECT_TRUE(passedKeys.empty());
}

// The first Enter picks the phrase and the second is an ordinary one, which sends in this mode. A
// count of 0 would mean the second was lost, 2 that the first was sent as well.
TEST_F(ChatPhraseTipTest, ASecondEnterPressedBeforeTheTipTookTheFirstStillReachesTheEditor)
{
    editor->SetEnterMode(MessageEditCtrl::EnterSends);
    int sends = 0;
    panel->Bind(MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER, [&sends](MessageEditCtrlAlternativeEnterEvent&) { ++sends; });
    Type(wxString::FromUTF8("#好"));
    ASSERT_TRUE(TipShown());
    // Both presses come before the queue runs.
    for (int press = 0; press < 2; ++press)
    {
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(editor);
        editor->ProcessWindowEvent(enter);
    }
    Pump();
    EXPECT_EQ(Content(), wxString::FromUTF8("好[emo:") + Smile() + wxString::FromUTF8("]谢谢"));
    EXPECT_EQ(sends, 1);
}

// An emoji is many characters in message text but one in the editor. The keyword here is emoji
// plus "b", so its editor length is 2; with the hash three characters go, and "a" stays in front
// of the "x". Removing by the length of the text would cut too much.
TEST_F(ChatPhraseTipTest, AKeywordHoldingAnEmojiIsRemovedByEditorCharacters)
{
    editor->AddText("a#");
    editor->ReplaceWithEmoji(Smile(), true);
    editor->AddText("b");
    MessageEditContent content = editor->GetContent();
    const ChatPhraseTip::Keyword keyword = ChatPhraseTip::FindKeyword(content);
    EXPECT_TRUE(keyword.found);
    EXPECT_EQ(keyword.text, "[emo:" + Smile() + "]b");
    EXPECT_EQ(keyword.editorLength, 2);

    phrases->ReplaceKeywordWithPhrase(keyword.text, "x");
    EXPECT_EQ(Content(), "ax");
}

TEST_F(ChatPhraseTipTest, DeletingTheHashClosesTheTipAtTheNextCheck)
{
    Type("#");
    ASSERT_TRUE(TipShown());
    PressKey(WXK_BACK);
    // The deletion alone does not close the tip; that waits for the refresh the timer brings.
    EXPECT_TRUE(TipShown());
    Refresh();
    EXPECT_FALSE(TipShown());
}

TEST_F(ChatPhraseTipTest, PhrasesGoIntoTheEditorWithTheirKnownEmojiAndNothingAfterThem)
{
    struct Case
    {
        const char* name;
        const char* phrase;
        wxString content;
    };
    // Only a closed token with a known name becomes an emoji. The others must come out character
    // for character, so a phrase never loses text.
    const Case cases[] = {
        {"word, emoji, word", "好[表情:微笑]谢谢", wxString::FromUTF8("好[emo:") + Smile() + wxString::FromUTF8("]谢谢")},
        {"an empty name stays literal", "[表情:]", wxString::FromUTF8("[表情:]")},
        {"an unknown name stays literal", "[表情:没有这个]", wxString::FromUTF8("[表情:没有这个]")},
        {"an unclosed token is plain text", "a[表情:微笑", wxString::FromUTF8("a[表情:微笑")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor->Clear();
        phrases->AddTextWithEmoji(wxString::FromUTF8(c.phrase));
        EXPECT_EQ(Content(), c.content);
    }
}

// The twenty changes are all delivered by the one Pump, yet none refreshes by itself: they only
// keep the timer running, and its single notification does the work once.
TEST_F(ChatPhraseTipTest, ABurstOfChangesRefreshesTheTipOnce)
{
    for (int change = 0; change < 20; ++change)
        editor->AddText("#");
    Pump();
    EXPECT_EQ(phrases->GetRefreshCount(), 0);
    ASSERT_TRUE(phrases->GetTipTimer().IsRunning());
    phrases->GetTipTimer().Stop();
    phrases->GetTipTimer().Notify();
    EXPECT_EQ(phrases->GetRefreshCount(), 1);
}

// The fixture replaces the period with an hour, so no other case here would notice a changed
// default.
TEST(ChatPhraseTipPeriodTest, TheTipWaitsTenMillisecondsAfterTheLastChange)
{
    EXPECT_EQ(ChatPhraseTip::DefaultPeriod, std::chrono::milliseconds(10));
}

TEST_F(ChatPhraseTipTest, KeysTypedWhileTheTipShowsReachTheEditorAndLeaveTheTipOpen)
{
    // Without a window manager the keyboard follows the pointer: on the editor, away from the tip.
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return editor->IsShownOnScreen();
    }));
    // Twenty pixels inside the editor's lower right corner, in screen coordinates as xdotool takes
    // them. The pointer must be there before SetFocus, hence the wait for the process to end.
    const wxPoint spot = editor->GetScreenRect().GetBottomRight() - wxPoint(20, 20);
    ChildProcess("xdotool", {"mousemove", std::to_string(spot.x), std::to_string(spot.y)}, {})
        .WaitForExit(std::chrono::seconds(30));
    editor->SetFocus();
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return wxWindow::FindFocus() == editor;
    }));
    Type("#");
    ASSERT_TRUE(TipShown());
    // Run beside the loop, which takes the keys while xdotool types them.
    ChildProcess typing("xdotool", {"type", "--delay", "30", "abc"}, {});
    // Waiting for xdotool to exit instead would stop the loop that has to take its keys. The text
    // is polled until all three letters have arrived behind the hash.
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return Content() == "#abc";
    }));
    EXPECT_TRUE(TipShown());
    // The tip stayed open on the old list while the letters came in; this refresh narrows it to
    // the one phrase that contains "abc".
    Refresh();
    EXPECT_EQ(Offered(), std::vector<wxString>{wxString::FromUTF8("hello abc 亲")});
}

// The Return that picks a phrase is a real key here, as the merchant presses it: the editor then
// holds the phrase and nothing after it, so the next Return sends the phrase alone.
TEST_F(ChatPhraseTipTest, AReturnOnTheKeyboardPutsInThePhraseAndNothingAfterIt)
{
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return editor->IsShownOnScreen();
    }));
    const wxPoint spot = editor->GetScreenRect().GetBottomRight() - wxPoint(20, 20);
    ChildProcess("xdotool", {"mousemove", std::to_string(spot.x), std::to_string(spot.y)}, {})
        .WaitForExit(std::chrono::seconds(30));
    editor->SetFocus();
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return wxWindow::FindFocus() == editor;
    }));
    Type(wxString::FromUTF8("#七天"));
    ASSERT_EQ(Offered(), std::vector<wxString>{wxString::FromUTF8("七天无理由退换")});
    ChildProcess pressing("xdotool", {"key", "Return"}, {});
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !TipShown();
    }));
    pressing.WaitForExit(std::chrono::seconds(30));
    // One more pass after xdotool has ended, so that anything else the key brought, such as a line
    // break, is in the editor before the text is compared.
    Pump();
    EXPECT_EQ(Content(), wxString::FromUTF8("七天无理由退换"));
}

// The pointer may rest where the tip shows, or cross it, as the merchant's hand leaves it: the
// row under it is only hovered, and Return takes the first row, the one drawn as chosen.
TEST_F(ChatPhraseTipTest, AReturnTakesTheChosenRowWhereverThePointerRests)
{
    struct Case
    {
        const char* name;
        // Whether the pointer comes onto the third row once the tip shows, or rests there before.
        bool movedOnceShown;
    };
    const Case cases[] = {{"resting where the tip shows", false}, {"moved onto the tip", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor->Clear();
        Pump();
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return editor->IsShownOnScreen();
        }));
        wxPoint caret;
        // Rows start at 0, 29 and 58 pixels below the caret, so 2 * 29 + 14 = 72 falls in the
        // middle of the third.
        editor->GetCaretPosition(caret);
        // The middle of the tip's third row, 29 pixels a row.
        const wxPoint third(caret.x + 200, caret.y + 2 * 29 + 14);
        const auto movePointer = [](const wxPoint& to) {
            ChildProcess("xdotool", {"mousemove", std::to_string(to.x), std::to_string(to.y)}, {})
                .WaitForExit(std::chrono::seconds(30));
        };
        if (!c.movedOnceShown)
            movePointer(third);
        editor->SetFocus();
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return wxWindow::FindFocus() == editor;
        }));
        Type("#");
        ASSERT_TRUE(TipShown());
        if (c.movedOnceShown)
            movePointer(third);
        // Makes sure the tip really covers the pointer's spot; otherwise the case would pass
        // without any row being hovered.
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return phrases->GetTip()->GetScreenRect().Contains(third);
        }));
        ChildProcess pressing("xdotool", {"key", "Return"}, {});
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return !TipShown();
        }));
        pressing.WaitForExit(std::chrono::seconds(30));
        Pump();
        // The third row is the phrase with the emoji, so a pick by hovering would show up here as
        // a different text.
        EXPECT_EQ(Content(), wxString::FromUTF8("Hello 顾客"));
    }
}
