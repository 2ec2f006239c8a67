// The history tab: which requests it sends per peer, paging, the keyword search, the context
// of a hit, and how a page is drawn.
#include <wx/bmpbuttn.h>
#include <wx/hyperlink.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "CustomComboBox.h"
#include "InfoColumnFixture.h"
#include "MessageHistoryWindow.h"
#include "MessageHistoryWindowViewContextEvent.h"
#include "RoundedCornerButton.h"
#include "TipWindow.h"
#include "bus/FileDownloadEvent.h"
#include "chat/info/ChatHistory.h"
#include "protocol/HistoryPageResult.h"

namespace
{
// A shop buyer's history takes two requests: the count says how many pages there are, and the page
// request names one of them, counted from 0, in its nowPage field.
const char* const GroupCountPath = "im/chatMessage/getGroupMessagePageCount";
const char* const GroupPagePath = "im/chatMessage/queryGroupMessage";

using Fields = std::vector<std::pair<std::string, std::string>>;

// Builds one message as the server lists it. The accepter is the same account whoever sends, so a
// test that depends on the receiver needs an entry of its own. The time is text such as
// "2026-12-10 09:30:00", the form that a search's beginTime also has.
web::json::value HistoryEntry(const char* from, const char* nickname, int idType, const char* text, const char* time)
{
    web::json::value entry = web::json::value::object();
    entry["sender"]["userjid"] = web::json::value::string(from);
    entry["sender"]["nickname"] = web::json::value::string(nickname);
    entry["sender"]["idtype"] = web::json::value::number(idType);
    entry["accepter"]["userjid"] = web::json::value::string("demo@im.korvex.test");
    entry["message"] = web::json::value::string(text);
    entry["createtime"] = web::json::value::string(time);
    return entry;
}

// Answers a count request. The envelope is put together by hand because the number of messages
// stands beside "data", not inside it. The two numbers are independent: HistoryPageCount(2, 61)
// gives two pages and a result line that speaks of 61 messages.
CannedReply HistoryPageCount(int pages, int total)
{
    web::json::value envelope = web::json::value::object();
    envelope["responsecode"] = web::json::value::string("x200");
    envelope["data"] = web::json::value::number(pages);
    envelope["total"] = web::json::value::number(total);
    return CannedReply::Json(envelope);
}
}

// Drives the history tab through the chat window and reads the outcome from three places: the
// requests the test server recorded, the tab's widgets and the view that draws the messages.
// Requests and answers travel while events are pumped, so a test waits for a page before it checks
// anything. Recorded requests pile up during a test, which makes the expected numbers running
// totals.
class ChatHistoryTest : public InfoColumnTest
{
protected:
    void SetUp() override
    {
        InfoColumnTest::SetUp();
        history = chat->GetHistory();
        // A fatal failure during set-up makes the test framework skip the test body, so no test
        // goes on with a null tab.
        ASSERT_NE(history, nullptr);
    }

    // Collects the fields of the requests whose path is exactly this one, in the order recorded,
    // so back() is the newest. The list is empty before the first request; wait for one before
    // calling back().
    std::vector<Fields> Sent(const std::string& path)
    {
        std::vector<Fields> sent;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            if (request.path == path)
                sent.push_back(request.Fields());
        return sent;
    }

    // Takes the first field of that name. The marker for a missing field differs from an empty
    // value, which lets a test prove that a keyword was not sent at all.
    static std::string Field(const Fields& fields, const std::string& key)
    {
        for (const auto& [name, value] : fields)
            if (name == key)
                return value;
        return "<none>";
    }

    // Waits for the n-th page request and its page on the screen.
    bool WaitForPage(const std::string& path, size_t requests)
    {
        // The number is a total since the test began: 1 for the page that opening the tab loads, 2
        // after the first button press. The second wait needs something drawn, so a canned page
        // must hold at least one message.
        return WaitFor([&] { return Sent(path).size() >= requests; }) &&
               WaitFor([&] { return chat->GetHistoryView()->GetCount() > 0; });
    }

    void Press(int button)
    {
        // Button 0 asks for the highest page index, 1 for the next higher, 2 for the next lower
        // and 3 for page 0. The event goes straight to the button's handlers, which a disabled
        // button would run too; EnabledButtons() covers that state separately.
        wxBitmapButton* pressed = history->GetWidgets().pageButtons[button];
        wxCommandEvent click(wxEVT_BUTTON, pressed->GetId());
        click.SetEventObject(pressed);
        pressed->ProcessWindowEvent(click);
    }

    // Same order as Press(): the first two flags belong to the buttons towards higher indexes, the
    // last two to those towards page 0.
    std::vector<bool> EnabledButtons() const
    {
        std::vector<bool> enabled;
        for (wxBitmapButton* button : history->GetWidgets().pageButtons)
            enabled.push_back(button->IsEnabled());
        return enabled;
    }

    // Borrowed from the chat window in SetUp(); the fixture does not delete it.
    ChatHistory* history = nullptr;
};

TEST_F(ChatHistoryTest, AShopsBuyerGoesThroughTheShopsFormAColleagueThroughThePersonalOne)
{
    struct Case
    {
        const char* peer;
        const char* countPath;
        const char* pagePath;
    };
    // The two rows use different paths, so the totals for the second peer start at zero and both
    // rows can expect one count and one page request.
    for (const Case& row : {Case{Buyer, GroupCountPath, GroupPagePath},
                            Case{Colleague, "im/chatMessage/getMessagePageCount", "im/chatMessage/queryMessage"}})
    {
        Open(row.peer);
        chat->OpenHistoryTab(row.peer);
        ASSERT_TRUE(WaitForPage(row.pagePath, 1)) << row.peer;
        EXPECT_EQ(Sent(row.countPath).size(), 1u) << row.peer;
        EXPECT_EQ(Field(Sent(row.pagePath).back(), "nowPage"), "0") << row.peer;
        EXPECT_EQ(history->GetPeer(), row.peer);
        chat->CloseHistoryTab();
    }
}

TEST_F(ChatHistoryTest, PagingGoesToEitherEndAndAnIndexOutsideThePagesAsksNothing)
{
    chat->OpenHistoryTab(Buyer);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 1));
    // With five pages the valid indexes are 0 to 4. The presses below walk 0, 4, 3, 0, 1, which
    // uses each button once.
    ASSERT_EQ(history->GetPageCount(), 5);
    EXPECT_EQ(EnabledButtons(), (std::vector<bool>{true, true, false, false}));

    Press(0);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 2));
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "nowPage"), "4");
    EXPECT_EQ(EnabledButtons(), (std::vector<bool>{false, false, true, true}));
    Press(2);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 3));
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "nowPage"), "3");
    Press(3);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 4));
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "nowPage"), "0");
    Press(1);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 5));
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "nowPage"), "1");

    // 5 is the first index past the end and -1 the first before the start. The view is checked
    // without pumping events, so it has to be emptied within the call itself.
    for (int outside : {5, -1, 9})
    {
        history->QueryPage(outside, false);
        EXPECT_EQ(chat->GetHistoryView()->GetCount(), 0) << outside;
    }
    // Nothing more went out: the newest request is still the one for page 1.
    wxTheApp->Yield(true);
    // Opening the tab and four presses make five; a sixth request could only come from the indexes
    // outside the pages.
    EXPECT_EQ(Sent(GroupPagePath).size(), 5u);
}

TEST_F(ChatHistoryTest, ASearchSendsItsKeywordAndRangeAndAHitsContextComesBack)
{
    chat->OpenHistoryTab(Buyer);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 1));
    const ChatHistory::Widgets& w = history->GetWidgets();

    // Nothing to look for: the bubble asks for a text and nothing is sent.
    w.searchField->ChangeValue("  ");
    // A text of blanks counts as no keyword. The one count request is the one that opening the tab
    // sent.
    history->Search();
    EXPECT_TRUE(chat->GetInputTip()->IsShown());
    EXPECT_EQ(Sent(GroupCountPath).size(), 1u);

    // Both answers must be queued before Search(), which asks for the count and then for a page.
    // Each serves a single request, so the context query further down needs its own.
    platform.GetIMServer().AnswerOnce(GroupCountPath, HistoryPageCount(2, 61));
    web::json::value page = web::json::value::object();
    page["results"][0] = HistoryEntry(Buyer, "演示买家", 1, "有货吗", "2026-12-10 09:30:00");
    platform.GetIMServer().AnswerOnce(GroupPagePath, CannedReply::Envelope(200, page));
    // The first choice of the range reaches back seven days, as the check of beginTime below
    // shows.
    w.timeRange->SetSelection(0);
    // The blanks around the keyword must not reach the server: both requests are expected to carry
    // the bare word.
    w.searchField->ChangeValue(wxString::FromUTF8(" 有货 "));
    history->Search();
    ASSERT_TRUE(WaitFor([&] { return Sent(GroupPagePath).size() == 2 && chat->GetHistoryView()->GetCount() > 0; }));
    const Fields count = Sent(GroupCountPath).back();
    EXPECT_EQ(Field(count, "keyWord"), "有货");
    // Today() is midnight, so the range begins at the start of a day: a search on 2026-12-10 would
    // send "2026-12-03 00:00:00".
    const wxDateTime weekAgo = wxDateTime::Today() - wxDateSpan::Days(7);
    EXPECT_EQ(Field(count, "beginTime"), weekAgo.Format("%Y-%m-%d %H:%M:%S").utf8_string());
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "keyWord"), "有货");
    EXPECT_TRUE(w.header->IsShown());
    EXPECT_EQ(w.resultText->GetLabel(), wxString::FromUTF8("已查找到61条消息记录"));
    EXPECT_TRUE(w.searchButton->IsEnabled());

    // The context of the hit: its page count around the hit's time, then its last page.
    platform.GetIMServer().AnswerOnce(GroupCountPath, HistoryPageCount(3, 150));
    // The event carries only the hit's time, and that time becomes beginTime unchanged. Three
    // pages are announced, so the last page is index 3 - 1 = 2.
    MessageHistoryWindowViewContextEvent context(wxDateTime(10, wxDateTime::Dec, 2026, 9, 30, 0));
    chat->GetHistoryView()->ProcessWindowEvent(context);
    ASSERT_TRUE(WaitFor([&] { return Sent(GroupPagePath).size() == 3; }));
    EXPECT_TRUE(history->IsContextMode());
    // The context shows what was said around the hit, so the keyword filter must be left out of
    // the request, not sent blank.
    EXPECT_EQ(Field(Sent(GroupCountPath).back(), "keyWord"), "<none>");
    EXPECT_EQ(Field(Sent(GroupCountPath).back(), "beginTime"), "2026-12-10 09:30:00");
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "nowPage"), "2");

    // Back to the search result as it was.
    wxHyperlinkEvent back(w.back, w.back->GetId(), wxString());
    w.back->ProcessWindowEvent(back);
    ASSERT_TRUE(WaitFor([&] { return Sent(GroupPagePath).size() == 4; }));
    EXPECT_FALSE(history->IsContextMode());
    EXPECT_EQ(history->GetPageCount(), 2);
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "keyWord"), "有货");
    EXPECT_EQ(Field(Sent(GroupPagePath).back(), "nowPage"), "0");
    EXPECT_EQ(w.resultText->GetLabel(), wxString::FromUTF8("已查找到61条消息记录"));
}

TEST_F(ChatHistoryTest, APageReadsOldestToNewestUnderItsDatesAndAnotherPeersAnswerIsDropped)
{
    web::json::value page = web::json::value::object();
    // The server lists the newest message first, the reverse of the order in which the view must
    // show them.
    page["results"][0] = HistoryEntry(Buyer, "演示买家", 1, "third", "2026-12-11 10:00:00");
    page["results"][1] = HistoryEntry(Seller, "演示小店", 2, "second", "2026-12-11 09:00:00");
    page["results"][2] = HistoryEntry(Buyer, "演示买家", 1, "first", "2026-12-10 22:00:00");
    platform.GetIMServer().AnswerOnce(GroupPagePath, CannedReply::Envelope(200, page));
    chat->OpenHistoryTab(Buyer);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 1));
    const wxString text = chat->GetHistoryView()->GetAsText();
    const size_t first = text.find("first");
    const size_t second = text.find("second");
    const size_t third = text.find("third");
    // A text that is not found yields npos, the largest value. Once the third is known to be
    // there, the two comparisons below also prove that the first and second were found.
    ASSERT_NE(third, wxString::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // Three messages and a date line above each of the two days.
    EXPECT_EQ(chat->GetHistoryView()->GetCount(), 5);

    // Handed over directly, as a late answer would be after a change of peer. The peer's jid is
    // what tells it apart; rows and peer must stay as they were.
    HistoryPageResult other(BuyerTwo, 0);
    history->OnPage(other);
    EXPECT_EQ(chat->GetHistoryView()->GetCount(), 5);
    EXPECT_EQ(history->GetPeer(), Buyer);
}

TEST_F(ChatHistoryTest, APictureThatCannotBeFetchedShowsItsFailureAndARetryAsksAgain)
{
    // A picture on a host nobody answers for.
    const wxString name = "http://img.korvex.test/history-gone-1.png";
    web::json::value page = web::json::value::object();
    page["results"][0] =
        HistoryEntry(Buyer, "演示买家", 1, "[img:http://img.korvex.test/history-gone-1.png]", "2026-12-11 10:00:00");
    platform.GetIMServer().AnswerOnce(GroupPagePath, CannedReply::Envelope(200, page));
    chat->OpenHistoryTab(Buyer);
    ASSERT_TRUE(WaitForPage(GroupPagePath, 1));
    int size = 0;
    // Outcomes show together on the next turn of the event loop.
    ASSERT_TRUE(WaitFor([&] {
        // Both conditions count: the picture has left the pending set, and the view already
        // reports the size type it has for a failed picture, 224.
        return history->GetPendingImages().empty() && chat->GetHistoryView()->GetReplaceBitmapSizeType(name, size) &&
               size == 224;
    }));
    EXPECT_EQ(size, 224);

    // The click's retry: the loading picture of the same size, and the picture asked for again.
    history->RetryImage(name);
    ASSERT_TRUE(chat->GetHistoryView()->GetReplaceBitmapSizeType(name, size));
    EXPECT_EQ(size, 221);
    EXPECT_EQ(history->GetPendingImages().count(name), 1u);

    // Another view's picture failing leaves this one waiting; its own failure shows again.
    FileDownloadEvent elsewhere(wxID_ANY, FILE_DOWNLOAD_EVENT, 2);
    // In this event the jid field carries the picture's name, and it alone decides whether the tab
    // is concerned.
    elsewhere.SetUserJid("someone-elses.png");
    chat->OnFileDownload(elsewhere);
    EXPECT_EQ(history->GetPendingImages().count(name), 1u);
    FileDownloadEvent failed(wxID_ANY, FILE_DOWNLOAD_EVENT, 2);
    failed.SetUserJid(name);
    chat->OnFileDownload(failed);
    // Outcomes show together on the next turn of the event loop.
    EXPECT_TRUE(WaitFor([&] { return chat->GetHistoryView()->GetReplaceBitmapSizeType(name, size) && size == 224; }));
    EXPECT_TRUE(history->GetPendingImages().empty());
}
