/*
 * Drives a message history window with simulated mouse, scroll, paint and idle events, then checks
 * what ends up on screen, in the selection, in the launched addresses and in the events it sends.
 * Entries are found by the ids they got when added, and PointOf turns an entry into a place to
 * click. Positions and drawn flags come from painting, so the tests call PaintNow before they read
 * them. Events that the window queues arrive only when Pump runs the loop. Web addresses are
 * recorded in a list shared by the whole file instead of being opened, and that list is emptied
 * before each test.
 */
#include "BitmapViewDialog.h"
#include "BrowserLauncher.h"
#include "HistoryWindowFixture.h"
#include "MessageHistoryWindowCancelUploadEvent.h"
#include "MessageHistoryWindowReSendMsgEvent.h"
#include "MessageHistoryWindowViewContextEvent.h"
#include "SelectOptionPopupWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
// At namespace scope because RecordLaunch is a free function and has no object to keep its results
// in.
std::vector<wxString> launchedAddresses;
void RecordLaunch(const wxString& address)
{
    launchedAddresses.push_back(address);
}

// A fixed moment, so no result depends on the clock. It goes to the entries that tests append or
// prepend directly; AddMessage is not given it.
const wxDateTime HistoryTestTime(14, wxDateTime::Dec, 2026, 9, 0, 0);

// Puts RecordLaunch in place of the browser for the length of one test. The launcher is swapped
// after the base fixture is set up and put back before the base is torn down, so the two nest.
class MessageHistoryWindowTest : public HistoryWindowFixture
{
protected:
    void SetUp() override
    {
        HistoryWindowFixture::SetUp();
        previousLauncher = ReplaceBrowserLauncher(&RecordLaunch);
        launchedAddresses.clear();
    }

    void TearDown() override
    {
        // Without this, tests that run later in the same process would still launch into the list
        // here.
        ReplaceBrowserLauncher(previousLauncher);
        HistoryWindowFixture::TearDown();
    }

    BrowserLauncherFunction previousLauncher = nullptr;
};
} // namespace

TEST_F(MessageHistoryWindowTest, IdsUidsAndTheNewestAppendedEntry)
{
    EXPECT_EQ(history->GetCurrentItemId(), MessageHistoryWindow::InvalidId);
    const long first = AddMessage("one");
    history->AppendSystemMessage("joined", HistoryTestTime, "u2");
    const long line = history->GetCurrentItemId();
    const long third = AddMessage("three", "u2");
    // Messages and system lines draw on the same counter, so the line between the two messages
    // takes 10002.
    EXPECT_EQ(std::vector<long>({first, line, third}), std::vector<long>({10001, 10002, 10003}));
    EXPECT_EQ(history->GetCurrentItemId(), third);

    history->SetSendType("", MessageItem::SEND_FAILED);
    EXPECT_EQ(history->FindItem(first)->GetSendType(), MessageItem::SEND_NONE) << "an empty uid names no entry";
    // Both the system line and the third entry carry "u2" at this point; the search runs from the
    // oldest, so the system line is the one that changes.
    history->SetSendType("u2", MessageItem::SEND_SENT);
    EXPECT_EQ(history->FindItem(line)->GetSendType(), MessageItem::SEND_SENT) << "the first entry with the uid";
    EXPECT_EQ(history->GetSendType("nobody"), MessageItem::SEND_NONE);

    // A failure line carries its message's uid: only the system line goes, wherever it stands.
    history->DeleteAllItems();
    const long message = AddMessage("kept", "u9");
    history->AppendSystemMessage("failed", HistoryTestTime, "u9");
    history->DeleteSystemItem("u9");
    EXPECT_EQ(history->GetCount(), 1);
    EXPECT_TRUE(history->FindItem(message));
    // The id does not fall back to the message above, although that one is still in the list.
    EXPECT_EQ(history->GetCurrentItemId(), MessageHistoryWindow::InvalidId) << "the newest appended entry is gone";
}

TEST_F(MessageHistoryWindowTest, TheUploadLineStaysReachableWhenOlderHistoryArrives)
{
    const long before = AddMessage("before");
    history->AppendSystemMessageCancel("uploading a.zip", "upload://cancel", HistoryTestTime);
    const long upload = history->GetCurrentItemId();
    // Entries added at the front shift the upload line away from the position it had when it was
    // appended. An update that remembered the position would now reach another entry, so the
    // lookup has to go by id.
    history->PrependItem(Buyer, "older", HistoryTestTime);
    history->PrependHistoryLine(HistoryTestTime);
    EXPECT_EQ(history->GetCurrentItemId(), upload) << "prepending appends nothing";

    history->UpdateSystemMessageContent(upload, "uploading a.zip 50%");
    history->SetUploadCancelFlag(upload, false);
    const auto line = history->FindItem(upload);
    EXPECT_EQ(line->GetSystemText().GetText(), "uploading a.zip 50%");
    EXPECT_FALSE(line->IsFileUploadCancel());
    EXPECT_NE(history->FindItem(before)->GetAsText(false).Find("before"), wxNOT_FOUND)
        << "the entry above kept its text";

    history->UpdateSystemMessageContent(99999, "lost");
    history->SetUploadCancelFlag(MessageHistoryWindow::InvalidId, true);
    EXPECT_EQ(line->GetSystemText().GetText(), "uploading a.zip 50%");
    EXPECT_FALSE(line->IsFileUploadCancel()) << "unknown ids change nothing";
}

TEST_F(MessageHistoryWindowTest, ClickedMarksQueueTheirEventsForTheLoop)
{
    const long id = AddMessage("failed text", "m-7");
    history->FindItem(id)->SetIsMe(true);
    history->SetSendType("m-7", MessageItem::SEND_FAILED);
    history->SetViewContextText("context");
    history->ShowViewContext(true);
    // The send state and the view-context line both change what an entry shows, so the layout is
    // redone before PointOf looks for the marks.
    history->ReCalculateSize();
    // Both handlers write to one list, so comparing the whole list also catches an event sent
    // twice or one of the wrong kind.
    std::vector<std::string> seen;
    frame->Bind(MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, [&seen](MessageHistoryWindowReSendMsgEvent& e) {
        seen.push_back("resend " + e.GeMessageUidId().ToStdString());
    });
    frame->Bind(MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT, [&seen](MessageHistoryWindowViewContextEvent& e) {
        seen.push_back("context " + e.GetDateTime().FormatISOCombined(' ').ToStdString());
    });
    // FindItem returns a shared pointer that is gone after this statement. The reference stays
    // good because the history holds the entry too, so nothing may delete the entry while the
    // reference is in use.
    MessageItem& item = *history->FindItem(id);

    Click(PointOf(item, MessageItem::HIT_RESEND));
    EXPECT_TRUE(seen.empty()) << "the handler runs after the click, from the loop";
    Pump();
    EXPECT_EQ(seen, std::vector<std::string>{"resend m-7"}) << "queued once, climbing to the frame";

    // The link shows on other people's messages while the pointer is over the entry.
    seen.clear();
    MessageItem& buyers = *history->FindItem(AddMessage("a question"));
    Mouse(wxEVT_MOTION, PointOf(buyers, MessageItem::HIT_TEXT));
    Click(PointOf(buyers, MessageItem::HIT_VIEW_CONTEXT));
    Pump();
    EXPECT_EQ(seen, std::vector<std::string>{"context 2026-12-14 09:00:00"});
}

TEST_F(MessageHistoryWindowTest, AClickRightAfterADoubleClickOnTextSelectsTheWholeEntry)
{
    const long id = AddMessage("alpha beta gamma");
    // The emoji stands outside the words, so its "[emo:0101]" in the copied text tells a selection
    // of the whole entry from that of a word.
    history->AppendEmoji(id, "0101");
    MessageItem& item = *history->FindItem(id);
    const wxPoint word = PointOf(item, MessageItem::HIT_TEXT);
    Mouse(wxEVT_LEFT_DCLICK, word);
    const wxString oneWord = item.Copy();
    EXPECT_FALSE(oneWord.empty());
    EXPECT_EQ(oneWord.Find("[emo:0101]"), wxNOT_FOUND) << "a double click selects a word";

    // There is no triple-click event: the third click arrives as an ordinary press after the
    // double click. It lands on the same point with no pumping in between, so that it counts as
    // part of the same series.
    Mouse(wxEVT_LEFT_DOWN, word, true);
    Mouse(wxEVT_LEFT_UP, word);
    EXPECT_EQ(item.Copy(), "alpha beta gamma[emo:0101]\n") << "the third click takes all of the entry";
}

TEST_F(MessageHistoryWindowTest, RestingOnTheSelectionShowsTheCopyPopupAndLeavingItHidesIt)
{
    const long selected = AddMessage("selected words here");
    const long other = AddMessage("other words");
    // The third period governs the popup's wait, and 1 brings it up almost at once. The drag test
    // sets the second one instead, which paces its scrolling.
    history->SetTimerPeriods(0, 0, 1);
    MessageItem& item = *history->FindItem(selected);
    Mouse(wxEVT_LEFT_DCLICK, PointOf(item, MessageItem::HIT_TEXT));
    ASSERT_TRUE(item.HasSelectContent());

    const wxPoint over = PointOf(item, MessageItem::HIT_TEXT);
    Mouse(wxEVT_MOTION, over);
    ASSERT_TRUE(PumpUntilOptionPopupShown());
    // The popup's position is in screen coordinates and the pointer's in window coordinates, so
    // one is converted first. The popup is centred on the pointer with its top at the pointer's
    // height: with a width of 80 and the pointer at x 100, its left edge is at 60.
    const wxPoint popupAt = history->ScreenToClient(history->GetOptionPopup()->GetScreenPosition());
    EXPECT_EQ(popupAt, wxPoint(over.x - history->GetOptionPopup()->GetSize().x / 2, over.y));

    // No pumping follows, so the popup has to be hidden while the motion itself is handled, not by
    // a later timer.
    Mouse(wxEVT_MOTION, PointOf(*history->FindItem(other), MessageItem::HIT_TEXT));
    EXPECT_FALSE(history->GetOptionPopup()->IsShown()) << "the pointer left the selection";
}

TEST_F(MessageHistoryWindowTest, LinksOpenOnlyWebAddressesAndTheMarkerCancelsTheUpload)
{
    // The cancellable line further down carries this same address. A click on a link with it
    // becomes a cancel request and is not launched.
    history->SetHyperlinkTextUrl("upload://cancel");
    struct Case
    {
        const char* link;
        const char* opened;
    };
    const Case cases[] = {
        {"https://shop.example.com/item?id=1", "https://shop.example.com/item?id=1"},
        {"HTTP://example.com", "HTTP://example.com"},
        {"ftp://files.example.com/a.txt", "ftp://files.example.com/a.txt"},
        {"www.example.com", "http://www.example.com"},
        {"file:///etc/passwd", nullptr},
        {"smb://host/share", nullptr},
        {"javascript:alert(1)", nullptr},
        {"www.", nullptr},
    };
    for (const Case& c : cases)
    {
        history->DeleteAllItems();
        launchedAddresses.clear();
        const long id = AddMessage("");
        history->AppendWebAddress(id, c.link);
        Click(PointOf(*history->FindItem(id), MessageItem::HIT_LINK));
        // A null opened gives an empty list, so a refused link must launch nothing at all, and an
        // accepted one must launch exactly once.
        const std::vector<wxString> expected = c.opened ? std::vector<wxString>{c.opened} : std::vector<wxString>{};
        EXPECT_EQ(launchedAddresses, expected) << c.link;
    }

    int atWindow = 0;
    int atFrame = 0;
    // Skip lets the event travel on if it can. Without it the event would end here in any case,
    // and a zero count at the frame would prove nothing.
    history->Bind(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, [&](wxEvent& e) {
        ++atWindow;
        e.Skip();
    });
    frame->Bind(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, [&](wxEvent&) { ++atFrame; });
    history->DeleteAllItems();
    launchedAddresses.clear();
    history->AppendSystemMessageCancel("uploading a.zip", "upload://cancel", HistoryTestTime);
    Click(PointOf(*history->FindItem(history->GetCurrentItemId()), MessageItem::HIT_LINK));
    Pump();
    EXPECT_EQ(atWindow, 1);
    EXPECT_EQ(atFrame, 0) << "the cancel request stays at the window";
    EXPECT_TRUE(launchedAddresses.empty());
}

TEST_F(MessageHistoryWindowTest, DraggingBelowTheWindowScrollsOneLinePerTick)
{
    // Loading mode puts off the measuring, so the 200 entries are laid out once when it ends.
    history->ShowLoading(true);
    for (int i = 0; i < 200; ++i)
        AddMessage(wxString::Format("line %d", i));
    history->HideLoading();
    history->SetTimerPeriods(0, 10, 0);
    // The host routes scroll requests back to the view from its event filter.
    int requests = 0;
    history->Bind(wxEVT_SCROLLWIN_LINEDOWN, [&](wxScrollWinEvent& e) {
        ++requests;
        history->ProcessScrollWinLine(e);
    });
    history->PaintNow();
    // Ids run without gaps from 10001, so the walk ends at the first id that finds nothing. The
    // lambda is called on the spot, and the reference keeps its returned vector alive to the end
    // of the test.
    const auto& entries = [this] {
        std::vector<std::shared_ptr<MessageItem>> all;
        for (long id = 10001; history->FindItem(id); ++id)
            all.push_back(history->FindItem(id));
        return all;
    }();
    // The view starts at the top, so the first entry not drawn is the one just below the visible
    // part. Only scrolling can bring the selection to it.
    const auto firstHidden = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return !e->GetHasDraw(); });
    ASSERT_NE(firstHidden, entries.end());

    Mouse(wxEVT_LEFT_DOWN, wxPoint(20, 10), true);
    // Without the capture, a pointer 40 pixels below the window would send it no motion and no
    // release.
    ASSERT_TRUE(history->HasCapture());
    const wxPoint below(20, history->GetClientSize().y + 40);
    Mouse(wxEVT_MOTION, below, true);
    PumpUntil([&] {
        history->PaintNow();
        return requests >= 4;
    });
    Mouse(wxEVT_LEFT_UP, below);
    // Taken after the release, so that any request counted during the last Pump shows up as a
    // difference.
    const int ticks = requests;
    ASSERT_GE(ticks, 4);
    // A slow machine may let many ticks pass at once; the offset then stops at the bottom.
    const int bottom = history->GetVirtualSize().y - history->GetClientSize().y;
    // One line is 30 pixels, so 4 ticks from the top give 120. With content 3000 high in a window
    // of 400, the bottom is 2600, and 100 ticks stop there instead of reaching 3000.
    EXPECT_EQ(history->ScrollOffset(), std::min(30 * ticks, bottom));
    EXPECT_TRUE((*firstHidden)->HasSelectContent()) << "the selection followed the scrolled content";
    Pump();
    EXPECT_EQ(requests, ticks) << "the release stopped the scrolling";
}

TEST_F(MessageHistoryWindowTest, AppendsWhileLoadingMeasureNothingUntilLoadingEnds)
{
    const int emptyHeight = history->GetVirtualSize().y;
    history->ShowLoading(true);
    for (int i = 0; i < 20; ++i)
        AddMessage(wxString::Format("loaded %d", i));
    EXPECT_EQ(history->GetVirtualSize().y, emptyHeight);
    history->PaintNow();
    EXPECT_FALSE(history->FindItem(10001)->GetHasDraw()) << "only the loading look is drawn";

    history->HideLoading();
    // Read without pumping or painting, so HideLoading itself has to do the layout that was put
    // off.
    EXPECT_GT(history->GetVirtualSize().y, history->GetClientSize().y);
    history->PaintNow();
    EXPECT_TRUE(history->FindItem(10001)->GetHasDraw());
}

TEST_F(MessageHistoryWindowTest, ImageDoubleClickWithoutManagerOpensTheViewer)
{
    // The viewer is a single shared instance that may still be open from elsewhere. Hiding it
    // first means that IsShown below can only be due to this double click.
    BitmapViewDialog::Instance()->Hide();
    const long id = AddMessage("");
    history->AppendBitmap(id, "remote-1.png", Picture(60, 40), Picture(60, 40));
    const wxPoint image = PointOf(*history->FindItem(id), MessageItem::HIT_IMAGE);
    Mouse(wxEVT_LEFT_DCLICK, image);
    EXPECT_TRUE(BitmapViewDialog::Instance()->IsShown());
    EXPECT_EQ(BitmapViewDialog::Instance()->GetZoom().GetDisplaySize(), wxSize(60, 40));
    BitmapViewDialog::Instance()->Hide();
}

// A long history keeps the heights it measured; every change must still reach the layout, or
// the newest entry would be painted above or below the bottom of the view.
TEST_F(MessageHistoryWindowTest, ChangedEntriesAndLooksAreMeasuredAgain)
{
    std::vector<long> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(AddMessage(wxString::Format("message %d", i)));
    const int clientHeight = history->GetClientSize().y;
    // Returns the row just past the newest entry with the view at the bottom. GetBottom is the
    // last row inside the rectangle, hence the 1: an entry at y 360 with height 40 has its bottom
    // at 399, and 400 matches a client height of 400.
    const auto bottomOfNewest = [&] {
        history->ScrollToBottom();
        history->PaintNow();
        return history->FindItem(ids.back())->GetBoundingRect().GetBottom() + 1;
    };
    ASSERT_EQ(bottomOfNewest(), clientHeight);
    int height = history->GetVirtualSize().y;

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    // Each change makes the content higher, so a total that fails to grow means that an old height
    // was kept. The changes add up: each one is compared with the height left by the one before.
    const Change changes[] = {
        {"text added to an entry", [&] { history->AppendText(ids[3], "one\ntwo\nthree\nfour", false); }},
        {"margins, then a recalculation", [&] {
             history->SetMargins(5, 30, 5, 30);
             history->ReCalculateSize();
         }},
        {"a new entry at the top", [&] { history->PrependItem(Buyer, "older", HistoryTestTime); }},
        {"the view-context line shown", [&] {
             history->ShowViewContext(true);
             history->ReCalculateSize();
         }},
    };
    for (const Change& change : changes)
    {
        change.apply();
        // Checked before bottomOfNewest scrolls and paints, so the change itself must have updated
        // the layout.
        EXPECT_GT(history->GetVirtualSize().y, height) << change.what;
        height = history->GetVirtualSize().y;
        EXPECT_EQ(bottomOfNewest(), clientHeight) << change.what;
        EXPECT_FALSE(history->FindItem(ids.front())->GetHasDraw()) << change.what;
    }
}

// A history longer than one layout measures at once: the newest entries are measured first,
// the older ones carry estimates that idle time replaces. What is on screen must not move
// while that happens, and in the end the content is as high as its entries. The program sends
// idle events only to the windows that ask for them.
TEST_F(MessageHistoryWindowTest, OlderEntriesAreMeasuredInIdleTimeWithoutMovingTheView)
{
    // The destructor brings back the mode in which all windows get idle events, even when a failed
    // ASSERT leaves the test early.
    struct OnlyAskingWindowsIdle
    {
        OnlyAskingWindowsIdle() { wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED); }
        ~OnlyAskingWindowsIdle() { wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL); }
    } programsIdleMode;
    // The distance between the tops of two equal entries is the full height one entry takes up,
    // with any spacing between them: tops at 10 and 50 give 40. The list is emptied before and
    // after, so these entries do not count in the totals below.
    const auto heightOf = [&](const wxString& text) {
        history->DeleteAllItems();
        const long upper = AddMessage(text);
        const long lower = AddMessage(text);
        history->PaintNow();
        const int height =
            history->FindItem(lower)->GetBoundingRect().y - history->FindItem(upper)->GetBoundingRect().y;
        history->DeleteAllItems();
        return height;
    };
    const wxString tallText = "one\ntwo\nthree\nfour";
    const int tall = heightOf(tallText);
    const int shortOne = heightOf("short");
    // If both texts were equally high, a wrong estimate could still add up to the right total.
    ASSERT_GT(tall, shortOne);

    constexpr int older = 900;
    constexpr int newer = 600;
    for (int i = 0; i < older; ++i)
        AddMessage(tallText);
    std::vector<long> newest;
    for (int i = 0; i < newer; ++i)
        newest.push_back(AddMessage("short"));
    history->ScrollToBottom();
    // Five lines up take the view off the bottom. At the very bottom, a view that merely stuck to
    // the end would look the same as one that held its content in place.
    wxScrollWinEvent lineUp(wxEVT_SCROLLWIN_LINEUP, 0, wxVERTICAL);
    for (int step = 0; step < 5; ++step)
        history->ProcessScrollWinLine(lineUp);
    history->PaintNow();
    // The fifth entry from the end, index 595 of 600, which is still on screen after the small
    // scroll up.
    MessageItem& watched = *history->FindItem(newest[newer - 5]);
    ASSERT_TRUE(watched.GetHasDraw());
    const int shownAt = watched.GetBoundingRect().y;

    // The height with nothing estimated any more: with 80 for a tall entry and 30 for a short one,
    // 900 * 80 + 600 * 30 = 90000.
    const int exact = older * tall + newer * shortOne;
    // Keeps the loop from running for ever if the height never becomes exact; the comparison after
    // the loop then reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (history->GetVirtualSize().y != exact && std::chrono::steady_clock::now() < deadline)
    {
        wxTheApp->ProcessIdle();
        Pump();
    }
    EXPECT_EQ(history->GetVirtualSize().y, exact);
    history->PaintNow();
    EXPECT_TRUE(watched.GetHasDraw());
    // Entries above the view change height as estimates give way to measurements, so the scroll
    // offset has to move by the same amount for the content to stay where it was.
    EXPECT_EQ(watched.GetBoundingRect().y, shownAt) << "the view stayed on the same content";

    history->ScrollToTop();
    history->PaintNow();
    EXPECT_TRUE(history->FindItem(10001 + 6)->GetHasDraw()) << "the oldest entries are at the top";
    history->ScrollToBottom();
    history->PaintNow();
    EXPECT_EQ(history->FindItem(newest.back())->GetBoundingRect().GetBottom() + 1, history->GetClientSize().y);
}

// A buyer's past can hold a hundred thousand messages: opening it lays out the newest screens
// only, whatever the length of the history; idle time measures the rest.
TEST_F(MessageHistoryWindowTest, TheNewestScreenOfALongHistoryLaysOutOnlyTheNewestScreens)
{
    const long upper = AddMessage("short");
    const long lower = AddMessage("short");
    history->PaintNow();
    const int entryHeight = history->FindItem(lower)->GetBoundingRect().y - history->FindItem(upper)->GetBoundingRect().y;
    ASSERT_GT(entryHeight, 0);
    history->DeleteAllItems();

    constexpr size_t entries = 2000;
    // Holds back the layout until all entries are in. Otherwise entries could be measured one by
    // one as they arrive, and the count below would say nothing about opening a long history.
    history->ShowLoading(true);
    long newest = 0;
    for (size_t i = 0; i < entries; ++i)
        newest = AddMessage("short");
    history->HideLoading();
    history->ScrollToBottom();
    history->PaintNow();

    const size_t measured = entries - history->UnmeasuredCount();
    // The 2 at the end allows for entries only partly inside at either edge. With a client height
    // of 400 and entries of 30, 800 / 30 gives 26, so at most 28 entries may be measured, and at
    // least 14, about one screen, must be.
    const size_t onTwoScreens = static_cast<size_t>(2 * history->GetClientSize().y / entryHeight + 2);
    EXPECT_LE(measured, onTwoScreens);
    EXPECT_GE(measured, onTwoScreens / 2);
    EXPECT_EQ(history->FindItem(newest)->GetBoundingRect().GetBottom() + 1, history->GetClientSize().y);
}

// Idle time measures the older entries a turn at a time, and a turn gives the loop back after
// about as much work whatever the entries hold: counted in entries, a turn over new texts held
// the loop for a third of a second, and over long texts it would hold it for seconds. Short
// texts still go many to a turn, so that a long history is measured in few turns.
TEST_F(MessageHistoryWindowTest, AnIdleTurnMeasuresAsManyEntriesAsTheirTextsAllow)
{
    struct Case
    {
        const char* what;
        size_t textLength;
        size_t fewestPerTurn;
        size_t mostPerTurn;
    };
    // The limits are counts of entries: 1 to 3 long texts are 3,000 to 9,000 characters a turn,
    // while 30 to 200 short ones are 360 to 2,400. No single fixed count of entries would meet
    // both.
    for (const Case& c : {Case{"texts of 3,000 characters", 3000, 1, 3}, Case{"texts of a few words", 12, 30, 200}})
    {
        history->DeleteAllItems();
        constexpr int entries = 400;
        history->ShowLoading(true);
        for (int i = 0; i < entries; ++i)
        {
            // Each text its own all along, so that no part of it is measured from another's shapes.
            wxString text;
            // The entry number and a running number make every text different. The loop goes past
            // the wanted length and Left trims it: entry 7 at 12 characters is "7.0 请问 7.1 请".
            for (int k = 0; text.length() < c.textLength; ++k)
                text += wxString::Format(wxString::FromUTF8("%d.%d 请问 "), i, k);
            AddMessage(text.Left(c.textLength));
        }
        history->HideLoading();
        history->ScrollToBottom();
        history->PaintNow();

        size_t waiting = history->UnmeasuredCount();
        ASSERT_GT(waiting, 0u) << c.what;
        for (int turn = 0; turn < 3 && waiting > 0; ++turn)
        {
            wxIdleEvent idle;
            // The event goes straight to the window, so one event is exactly one turn. Idle
            // processing by the application could run several and spoil the count.
            history->ProcessWindowEvent(idle);
            const size_t measured = waiting - history->UnmeasuredCount();
            // The last turn may have fewer entries left than the lower limit, so it only has to
            // finish those.
            EXPECT_GE(measured, std::min(c.fewestPerTurn, waiting)) << c.what << ", turn " << turn;
            EXPECT_LE(measured, c.mostPerTurn) << c.what << ", turn " << turn;
            waiting = history->UnmeasuredCount();
            // Asking for more keeps idle events coming while entries wait; without it the
            // measuring would pause until some other event woke the loop. Asking with nothing left
            // would keep the loop spinning.
            EXPECT_EQ(idle.MoreRequested(), waiting > 0) << c.what;
        }
    }
}

TEST_F(MessageHistoryWindowTest, CodePointsUtf8CannotCarryBecomeReplacementCharacters)
{
    struct Case
    {
        wxUniChar::value_type bad;
    };
    // 0x110000 is one past the last Unicode code point, and 0xD800 is half of a surrogate pair
    // standing alone. Neither has a valid form in UTF-8.
    for (const Case& c : {Case{0x110000}, Case{0xD800}})
    {
        wxString text = wxString::FromUTF8("前");
        text += wxUniChar(c.bad);
        text += "after";
        const long id = AddMessage(text);
        const wxString shown = history->FindItem(id)->GetAsText(false);
        // The three bytes are U+FFFD, the replacement character. The literal is split before
        // "after" because the hex escape would otherwise take in the letters "af" as further
        // digits.
        EXPECT_NE(shown.Find(wxString::FromUTF8("前\xEF\xBF\xBD" "after")), wxNOT_FOUND) << std::hex << c.bad;
        // The text must survive a trip through UTF-8 and back unchanged, which it would not if the
        // bad code point were still in it.
        EXPECT_EQ(wxString::FromUTF8(shown.utf8_str()), shown) << std::hex << c.bad;
    }
}
