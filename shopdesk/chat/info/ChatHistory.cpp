/*
 * Shows a peer's server history page by page, page 0 being the newest. A load takes two round
 * trips: Show, Search or OnViewContext asks for a page count, OnPageCount stores it and calls
 * QueryPage, and OnPage passes the answer to RenderPage. RenderPage lends this object to the
 * messages as their renderer, so drawing comes back through BeginMessage, the part methods and
 * EndMessage, which share currentItem_. keyword_ and contextMode_ decide which request a page
 * uses. The loading state ends in PageDrawn, once no picture in pendingImages_ is outstanding.
 */
#include "chat/info/ChatHistory.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "BitmapToggleButton.h"
#include "CustomComboBox.h"
#include "IMessageItemTablePart.h"
#include "IMessageItemTableTd.h"
#include "IMessageItemTableTr.h"
#include "IMessageItemTextPart.h"
#include "MessageComplexPartBase.h"
#include "MessageEmojiPartBase.h"
#include "MessageHistoryWindow.h"
#include "MessageHistoryWindowViewContextEvent.h"
#include "MessageImagePartBase.h"
#include "MessageTextPartBase.h"
#include "MessageWebAddressPartBase.h"
#include "RoundedCornerButton.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/AnimationLoadEvent.h"
#include "bus/FileDownloadEvent.h"
#include "chat/conversation/ChatPictures.h"
#include "chat/model/SenderNaming.h"
#include "delegates/HttpTranscationDelegate.h"
#include "protocol/HistoryPageCountResult.h"
#include "protocol/HistoryPageResult.h"

namespace
{
// Entry 2 means 30 days in SearchStart; the entries that ChatHistoryLook appends must keep the
// same order.
const int HistoryDefaultRange = 2;
const int HistoryTipGap = 5;
const int HistoryLinkKind = 1;
const int HistoryFileKind = 2;
const int HistoryMinKind = 1;
const int HistoryMaxKind = 3;

}

// An empty now hook is replaced by the system clock, so Search can call it unchecked; the other
// two hooks are tested where they are used. The view must already exist, because ChatPictures
// takes it by reference.
ChatHistory::ChatHistory(const Widgets& widgets, Hooks hooks)
    : w_(widgets), hooks_(std::move(hooks)), currentItem_(MessageHistoryWindow::InvalidId)
{
    if (!hooks_.now)
        hooks_.now = [] { return wxDateTime::Now(); };
    // The request builder is looked up for each download instead of being stored, and with none
    // available nothing is requested.
    pictures_ = std::make_unique<ChatPictures>(*w_.view, [this](const wxString& name) {
        if (HttpTranscationDelegate* requests = Requests())
            requests->DownloadImage(name);
    });
    Bind();
}

// The handlers point at this object, so a widget that outlived it would call into freed memory if
// they stayed bound. The widgets must therefore still exist when this runs.
ChatHistory::~ChatHistory()
{
    Unbind();
}

void ChatHistory::Bind()
{
    w_.searchField->Bind(wxEVT_TEXT, &ChatHistory::OnSearchText, this);
    w_.searchField->Bind(wxEVT_TEXT_ENTER, &ChatHistory::OnSearch, this);
    w_.searchButton->Bind(wxEVT_BUTTON, &ChatHistory::OnSearch, this);
    w_.searchToggle->Bind(wxEVT_TOGGLEBUTTON, &ChatHistory::OnSearchToggle, this);
    w_.back->Bind(wxEVT_HYPERLINK, &ChatHistory::OnBack, this);
    w_.view->Bind(MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT, &ChatHistory::OnViewContext, this);
    for (wxBitmapButton* button : w_.pageButtons)
        button->Bind(wxEVT_BUTTON, &ChatHistory::OnPageButton, this);
}

// Must mirror Bind entry for entry: wxWidgets removes a handler when event type, method and object
// match those it was bound with.
void ChatHistory::Unbind()
{
    w_.searchField->Unbind(wxEVT_TEXT, &ChatHistory::OnSearchText, this);
    w_.searchField->Unbind(wxEVT_TEXT_ENTER, &ChatHistory::OnSearch, this);
    w_.searchButton->Unbind(wxEVT_BUTTON, &ChatHistory::OnSearch, this);
    w_.searchToggle->Unbind(wxEVT_TOGGLEBUTTON, &ChatHistory::OnSearchToggle, this);
    w_.back->Unbind(wxEVT_HYPERLINK, &ChatHistory::OnBack, this);
    w_.view->Unbind(MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT, &ChatHistory::OnViewContext, this);
    for (wxBitmapButton* button : w_.pageButtons)
        button->Unbind(wxEVT_BUTTON, &ChatHistory::OnPageButton, this);
}

HttpTranscationDelegate* ChatHistory::Requests() const
{
    return hooks_.requests ? hooks_.requests() : nullptr;
}

// Drops the time of day before subtracting, so the whole first day is included: at 14:30 on the
// 20th, entry 0 gives midnight at the start of the 13th. A negative entry, such as a combo box
// without a selection, sets no limit.
wxDateTime ChatHistory::SearchStart(int rangeEntry, const wxDateTime& now)
{
    static const int days[] = {7, 15, 30};
    if (rangeEntry < 0 || rangeEntry > 2)
        return wxDateTime();
    return now.GetDateOnly() - wxDateSpan::Days(days[rangeEntry]);
}

// Matches do not overlap, because the scan resumes behind each hit: "abcab" cut at "ab" gives
// "ab", "c", "ab", and "aaa" cut at "aa" gives "aa", "a". Joining the pieces gives the text back.
std::vector<ChatHistory::Piece> ChatHistory::SplitByKeyword(const wxString& text, const wxString& keyword)
{
    // An empty keyword would match at position 0 with length 0, and the loop below would never
    // advance.
    if (keyword.empty())
        return {Piece{text, false}};
    std::vector<Piece> pieces;
    size_t from = 0;
    for (size_t at = text.find(keyword); at != wxString::npos; at = text.find(keyword, from))
    {
        if (at > from)
            pieces.push_back({text.Mid(from, at - from), false});
        pieces.push_back({keyword, true});
        from = at + keyword.length();
    }
    if (from < text.length())
        pieces.push_back({text.Mid(from), false});
    return pieces;
}

// ---- what the tab shows ----

void ChatHistory::Show(const wxString& jid)
{
    keyword_.clear();
    searchStart_ = wxDateTime();
    if (HttpTranscationDelegate* requests = Requests())
        requests->QueryMessagePageCount(jid, wxDateTime());
    w_.header->Hide();
    ShowSearchBar(false);
    w_.searchToggle->SetValue(false);
    w_.panel->Layout();
    peer_ = jid;
    // With a count of 0 and index 0 the conditions in OnPageButton all fail, so paging does
    // nothing until the new count arrives.
    pageCount_ = 0;
    pageIndex_ = 0;
    pendingImages_.clear();
    w_.view->ShowLoading(true);
}

void ChatHistory::Reset()
{
    contextMode_ = false;
    contextDate_ = wxDateTime();
    w_.header->Hide();
    ShowSearchBar(false);
    w_.timeRange->SetSelection(HistoryDefaultRange);
    w_.searchField->Clear();
}

// Changes visibility alone; the freed or needed space is redistributed by the panel's Layout,
// which Show and OnSearchToggle call afterwards.
void ChatHistory::ShowSearchBar(bool show)
{
    w_.searchBar->ShowItems(show);
}

// Empties the view before asking, so the old page is gone while the new one loads. pageCount_ must
// already belong to the same query, as the index is checked against it.
void ChatHistory::QueryPage(int index, bool withKeyword)
{
    pendingImages_.clear();
    w_.view->ShowLoading(true);
    w_.view->DeleteAllItems();
    pictures_->Forget();
    pageIndex_ = index;
    // Reached when a query found nothing: index 0 with 0 pages, or -1 in the context view.
    // Rendering an empty page ends the loading state and, for a search, still brings up the
    // header.
    if (index < 0 || index >= pageCount_)
    {
        RenderPage({}, withKeyword);
        return;
    }
    UpdatePagingButtons();
    HttpTranscationDelegate* requests = Requests();
    if (!requests)
        return;
    // The context view comes first because keyword_ stays set while it is open. It must page with
    // the same date its count was asked for, or the indexes would not fit.
    if (contextMode_)
        requests->QueryMessagePage(peer_, contextDate_, index);
    else if (withKeyword && !keyword_.empty())
        requests->QueryMessagePageWithKeyword(peer_, keyword_, searchStart_, index);
    else
        requests->QueryMessagePage(peer_, wxDateTime(), index);
}

void ChatHistory::OnPageCount(const HistoryPageCountResult& result)
{
    if (result.GetUserJid() != peer_)
        return;
    // The count is unsigned, so a negative total is raised to 0 instead of wrapping to a huge
    // number.
    recordCount_ = static_cast<unsigned>(std::max(0, result.GetTotal()));
    pageCount_ = result.GetPageCount();
    const bool withKeyword = result.GetSearchFlag() == 1;
    UpdateResultText();
    w_.resultText->Show(withKeyword);
    // Since the newest page is 0, the context view opens on the oldest page of its range: index 3
    // of 4 pages. No pages gives -1, which QueryPage handles.
    QueryPage(contextMode_ ? pageCount_ - 1 : 0, withKeyword);
}

void ChatHistory::OnPage(const HistoryPageResult& result)
{
    if (result.GetUserJid() != peer_)
        return;
    RenderPage(result.GetMessages(), result.GetSearchFlag() == 1);
}

void ChatHistory::RenderPage(std::deque<Message> messages, bool withKeyword)
{
    // Search disabled the button; its result page, even an empty one, makes it usable again.
    if (withKeyword)
    {
        w_.header->Show();
        w_.panel->Layout();
        w_.searchButton->Enable();
    }
    w_.view->ShowViewContext(withKeyword);
    // Drawn newest first, each message above the one drawn before it: the page reads oldest to
    // newest whichever order the server sent it in.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const Message& a, const Message& b) { return a.GetTime() > b.GetTime(); });
    // A date line is added when the day changes, after that day's messages, and so lands above
    // them. Tuesday 10:00, Tuesday 09:00 and Monday 18:00 read from the top as Monday line, 18:00,
    // Tuesday line, 09:00, 10:00.
    wxDateTime day = messages.empty() ? wxDateTime() : messages.front().GetTime().GetDateOnly();
    for (const Message& message : messages)
    {
        const wxDateTime messageDay = message.GetTime().GetDateOnly();
        if (messageDay != day)
        {
            w_.view->PrependHistoryLine(day);
            day = messageDay;
        }
        message.RenderWith(this, false);
    }
    // Closes the oldest day, which no further message ends; on an empty page the day is invalid
    // and no line is drawn.
    if (day.IsValid())
        w_.view->PrependHistoryLine(day);
    // With pictures outstanding, OnImageDownloaded finishes the page when the last one is
    // answered.
    if (pendingImages_.empty())
        PageDrawn();
}

void ChatHistory::PageDrawn()
{
    w_.view->ShowLoading(false);
    if (!contextMode_)
        w_.view->ScrollToBottom();
}

// Buttons 0 and 1 lead to older pages, 2 and 3 to newer ones. With 3 pages, index 1 enables all
// four and index 2 leaves just the last two; a single page disables them all.
void ChatHistory::UpdatePagingButtons()
{
    const bool atOldest = pageCount_ == 0 || pageIndex_ + 1 == pageCount_;
    const bool atNewest = pageIndex_ == 0 && pageCount_ >= 1;
    for (int button = 0; button < 4; ++button)
    {
        w_.pageButtons[button]->Enable(button < 2 ? !atOldest : !atNewest);
        w_.pageButtons[button]->Refresh();
    }
}

void ChatHistory::UpdateResultText()
{
    w_.resultText->SetLabel(recordCount_ != 0 ? wxString::Format(wxString::FromUTF8("已查找到%u条消息记录"), recordCount_)
                                              : wxString::FromUTF8("没有符合条件的结果"));
}

// ---- searching and the context view ----

void ChatHistory::Search()
{
    // Trimming works on a copy, so the field keeps what was typed while blanks alone count as
    // empty.
    const wxString text = wxString(w_.searchField->GetValue()).Trim(true).Trim(false);
    if (text.empty())
    {
        // The anchor lies just above the field: a field at (40, 30) gives (40, 25).
        if (hooks_.showInputTip)
            hooks_.showInputTip(wxString::FromUTF8("请输入查找内容！"),
                                w_.searchField->GetPosition() - wxPoint(0, HistoryTipGap));
        w_.searchField->SelectAll();
        return;
    }
    // Keyword and start day are stored because QueryPage repeats them for each result page, and
    // the page count is valid only for that pair.
    searchStart_ = SearchStart(w_.timeRange->GetSelection(), hooks_.now());
    keyword_ = text;
    // Stays disabled until the result is rendered; OnSearchToggle also reads this as a search
    // still on its way.
    w_.searchButton->Disable();
    if (HttpTranscationDelegate* requests = Requests())
        requests->QueryMessagePageCountWithKeyword(peer_, keyword_, searchStart_);
}

void ChatHistory::OnSearchText(wxCommandEvent&)
{
    w_.searchField->ShowCancelButton(!w_.searchField->GetValue().empty());
}

void ChatHistory::OnSearch(wxCommandEvent&)
{
    Search();
}

void ChatHistory::OnSearchToggle(wxCommandEvent&)
{
    contextMode_ = false;
    contextDate_ = wxDateTime();
    const bool pressed = w_.searchToggle->GetValue();
    ShowSearchBar(pressed);
    w_.timeRange->SetSelection(HistoryDefaultRange);
    w_.searchField->Clear();
    // An abandoned search may have left the button disabled, which must not carry over into a
    // newly opened bar.
    if (pressed)
        w_.searchButton->Enable();
    w_.panel->Layout();
    // Releasing the toggle over a search result, or while one is on its way, goes back to the
    // plain history.
    if (!pressed && (w_.header->IsShown() || !w_.searchButton->IsEnabled()))
        Show(peer_);
}

void ChatHistory::OnViewContext(MessageHistoryWindowViewContextEvent& event)
{
    // The context query overwrites these three values, so OnBack needs copies to return to the
    // same result page. keyword_ and searchStart_ are not touched and need none.
    savedRecordCount_ = recordCount_;
    savedPageCount_ = pageCount_;
    savedPageIndex_ = pageIndex_;
    contextMode_ = true;
    contextDate_ = event.GetDateTime();
    if (HttpTranscationDelegate* requests = Requests())
        requests->QueryMessagePageCount(peer_, contextDate_);
    w_.view->ShowViewContext(false);
}

// Goes back one level: from search results to the plain history, from the context view to the
// results. Leaving page 2 of 5 results for a context of 9 pages restores count 5 and index 2
// without asking for a new count.
void ChatHistory::OnBack(wxHyperlinkEvent&)
{
    if (!contextMode_)
    {
        w_.resultText->Hide();
        Show(peer_);
        return;
    }
    recordCount_ = savedRecordCount_;
    pageCount_ = savedPageCount_;
    pageIndex_ = savedPageIndex_;
    // Must be cleared before QueryPage, which would otherwise fetch another context page.
    contextMode_ = false;
    UpdateResultText();
    w_.resultText->Show();
    QueryPage(pageIndex_, true);
    w_.view->ShowViewContext(true);
}

// With 5 pages and index 2 the buttons lead to 4, 3, 1 and 0. The bounds keep a click at either
// end from reloading the page.
void ChatHistory::OnPageButton(wxCommandEvent& event)
{
    const bool withKeyword = !keyword_.empty();
    const wxObject* button = event.GetEventObject();
    if (button == w_.pageButtons[0] && pageIndex_ < pageCount_ - 1)
        QueryPage(pageCount_ - 1, withKeyword);
    else if (button == w_.pageButtons[1] && pageIndex_ < pageCount_ - 1)
        QueryPage(pageIndex_ + 1, withKeyword);
    else if (button == w_.pageButtons[2] && pageIndex_ >= 1)
        QueryPage(pageIndex_ - 1, withKeyword);
    else if (button == w_.pageButtons[3] && pageIndex_ >= 1)
        QueryPage(0, withKeyword);
}

// ---- pictures ----

void ChatHistory::OnImageDownloaded(FileDownloadEvent& event)
{
    const wxString name = event.GetUserJid();
    // Every view's downloads come by; only this view's pictures are touched.
    if (pendingImages_.count(name) == 0 && !pictures_->IsPending(name))
        return;
    pictures_->OnDownloaded(name, event.GetStatus() == 1);
    // Testing the erase result keeps a repeated answer from finishing the page twice.
    if (pendingImages_.erase(name) > 0 && pendingImages_.empty())
        PageDrawn();
}

void ChatHistory::RetryImage(const wxString& name)
{
    // A second click while the download is running must not start another one.
    if (pictures_->IsPending(name))
        return;
    // Recorded before the retry starts, so an immediate answer already finds it. When it is the
    // last one outstanding, PageDrawn runs again.
    pendingImages_.insert(name);
    pictures_->Retry(name);
}

void ChatHistory::OnAnimationLoaded(AnimationLoadEvent& event)
{
    pictures_->ReplaceAnimation(event.GetUserJid());
}

// ---- the renderer ----

void ChatHistory::BeginMessage(const MessageBase* message, bool)
{
    currentItem_ = MessageHistoryWindow::InvalidId;
    const auto* shown = dynamic_cast<const Message*>(message);
    if (!shown)
        return;
    if (!shown->GetSubject().empty())
    {
        w_.view->PrependSystemMessage(shown->GetContent(), shown->GetTime(), wxString());
        return;
    }
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    const std::shared_ptr<UserInfo> sender = UserManager::Instance()->GetUser(shown->GetFrom());
    const SenderNaming::Look look = SenderNaming::Of(*shown, own.get(), sender.get());
    // The kind is forced into 1 to 3, so 0 becomes 1 and 5 becomes 3.
    currentItem_ =
        w_.view->PrependItem(std::clamp(look.kind, HistoryMinKind, HistoryMaxKind), look.name, shown->GetTime());
}

void ChatHistory::EndMessage(const MessageBase*)
{
    // Keeps a part arriving outside a message from being added to the previous item.
    currentItem_ = MessageHistoryWindow::InvalidId;
}

void ChatHistory::RenderTextPart(const MessageTextPartBase* part)
{
    if (currentItem_ == MessageHistoryWindow::InvalidId)
        return;
    const wxString text = part->GetText();
    // The context view shows plain text although keyword_ is still set for the way back.
    if (contextMode_ || keyword_.empty())
    {
        w_.view->AppendText(currentItem_, text, false);
        return;
    }
    // Each text part is split on its own, so a keyword that runs across two parts is not marked.
    for (const Piece& piece : SplitByKeyword(text, keyword_))
        w_.view->AppendText(currentItem_, piece.text, piece.keyword);
}

void ChatHistory::RenderEmojiPart(const MessageEmojiPartBase* part)
{
    if (currentItem_ != MessageHistoryWindow::InvalidId)
        w_.view->AppendEmoji(currentItem_, part->GetText());
}

void ChatHistory::RenderWebAddressPart(const MessageWebAddressPartBase* part)
{
    if (currentItem_ != MessageHistoryWindow::InvalidId)
        w_.view->AppendWebAddress(currentItem_, part->GetAddress());
}

void ChatHistory::RenderImagePart(const MessageImagePartBase* part)
{
    if (currentItem_ == MessageHistoryWindow::InvalidId)
        return;
    pictures_->Append(currentItem_, *part);
    const wxString name = part->GetRemote();
    // Asked after Append so that it reflects the picture just added. The set holds a name once, so
    // a picture used twice on a page is waited for once.
    if (pictures_->IsPending(name))
        pendingImages_.insert(name);
}

// Kinds other than link and file draw nothing.
void ChatHistory::RenderComplexPart(const MessageComplexPartBase* part)
{
    if (currentItem_ == MessageHistoryWindow::InvalidId)
        return;
    if (part->GetKind() == HistoryLinkKind)
        w_.view->AppendWebAddress(currentItem_, part->GetText());
    else if (part->GetKind() == HistoryFileKind)
        RenderFileNotice(*part);
}

// Built from the inside out as a table of one row and one cell, which keeps the red file name and
// the download link together in one item.
void ChatHistory::RenderFileNotice(const MessageComplexPartBase& part)
{
    auto cell = w_.view->CreateTd();
    cell->AppendText(w_.view->CreateText(wxString::FromUTF8("文件："), false));
    auto fileName = w_.view->CreateText(part.GetAttribute("filename"), false);
    fileName->SetColor(*wxRED);
    cell->AppendText(fileName);
    cell->AppendText(w_.view->CreateText(wxString::FromUTF8(" 已发送成功，"), false));
    cell->AppendWebAddress(w_.view->CreateWebAddress(wxString::FromUTF8("点击下载"), part.GetAttribute("fileulr"), true));
    auto row = w_.view->CreateTr();
    row->AppendTd(cell);
    auto table = w_.view->CreateTable();
    table->AppendTr(row);
    w_.view->AppendTable(currentItem_, table);
}
