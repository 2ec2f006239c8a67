#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Message.h"
#include "MessagePartRendererBase.h"
#include "MessageRendererBase.h"
#include "chat/model/IHistoryTab.h"

class AnimationLoadEvent;
class BitmapToggleButton;
class ChatPictures;
class CustomComboBox;
class FileDownloadEvent;
class HistoryPageCountResult;
class HistoryPageResult;
class HttpTranscationDelegate;
class MessageHistoryWindow;
class MessageHistoryWindowViewContextEvent;
class RoundedCornerButton;
class wxBitmapButton;
class wxCommandEvent;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxPanel;
class wxPoint;
class wxSearchCtrl;
class wxSizer;
class wxStaticText;

// The history tab of the information column: the server's history with one peer, a page at a
// time, newest page first; a keyword search over a time range; and the messages around one hit.
// Pages are drawn oldest to newest with a date line above each day; pictures are fetched on
// demand and a failed one retries on a click.
class ChatHistory : public MessageRendererBase, public MessagePartRendererBase, public IHistoryTab
{
public:
    struct Widgets
    {
        wxPanel* panel = nullptr;
        wxPanel* header = nullptr;
        wxStaticText* resultText = nullptr;
        wxHyperlinkCtrl* back = nullptr;
        MessageHistoryWindow* view = nullptr;
        wxSizer* searchBar = nullptr;
        CustomComboBox* timeRange = nullptr;
        wxSearchCtrl* searchField = nullptr;
        RoundedCornerButton* searchButton = nullptr;
        BitmapToggleButton* searchToggle = nullptr;
        wxBitmapButton* pageButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    };
    // The request builder of the window, and the tip bubble above a point of the history panel.
    struct Hooks
    {
        std::function<HttpTranscationDelegate*()> requests;
        std::function<void(const wxString& text, const wxPoint& anchor)> showInputTip;
        std::function<wxDateTime()> now;
    };

    ChatHistory(const Widgets& widgets, Hooks hooks);
    ~ChatHistory() override;
    ChatHistory(const ChatHistory&) = delete;
    ChatHistory& operator=(const ChatHistory&) = delete;

    // The plain history of a peer, from its newest page.
    void Show(const wxString& jid) override;
    // The history tab opens afresh: out of the context view, no search bar, no search text.
    void Reset() override;
    void QueryPage(int index, bool withKeyword);
    void Search();

    // Answers, applied only for the peer shown.
    void OnPageCount(const HistoryPageCountResult& result) override;
    void OnPage(const HistoryPageResult& result) override;
    void OnImageDownloaded(FileDownloadEvent& event);
    void OnAnimationLoaded(AnimationLoadEvent& event);
    void RetryImage(const wxString& name);

    // The first day of a search over the time-range entry, counted back from today's start;
    // invalid for no limit.
    static wxDateTime SearchStart(int rangeEntry, const wxDateTime& now);
    // The text cut at every occurrence of the keyword (letter case counts): the pieces in
    // order, each marked whether it is the keyword. An empty keyword gives the whole text.
    struct Piece
    {
        wxString text;
        bool keyword;
        bool operator==(const Piece& other) const { return text == other.text && keyword == other.keyword; }
    };
    static std::vector<Piece> SplitByKeyword(const wxString& text, const wxString& keyword);

    // What tests read.
    const wxString& GetPeer() const { return peer_; }
    int GetPageIndex() const { return pageIndex_; }
    int GetPageCount() const { return pageCount_; }
    bool IsContextMode() const { return contextMode_; }
    const wxString& GetKeyword() const { return keyword_; }
    const std::set<wxString>& GetPendingImages() const { return pendingImages_; }
    const Widgets& GetWidgets() const { return w_; }

    // The renderer of one page's messages.
    MessagePartRendererBase* GetPartRenderer() override { return this; }
    void BeginMessage(const MessageBase* message, bool append) override;
    void EndMessage(const MessageBase* message) override;
    void RenderComplexPart(const MessageComplexPartBase* part) override;
    void RenderWebAddressPart(const MessageWebAddressPartBase* part) override;
    void RenderTextPart(const MessageTextPartBase* part) override;
    void RenderImagePart(const MessageImagePartBase* part) override;
    void RenderEmojiPart(const MessageEmojiPartBase* part) override;

private:
    void Bind();
    void Unbind();
    void RenderPage(std::deque<Message> messages, bool withKeyword);
    void RenderFileNotice(const MessageComplexPartBase& part);
    void PageDrawn();
    void UpdatePagingButtons();
    void UpdateResultText();
    void ShowSearchBar(bool show);
    HttpTranscationDelegate* Requests() const;

    void OnSearchText(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnSearchToggle(wxCommandEvent& event);
    void OnBack(wxHyperlinkEvent& event);
    void OnViewContext(MessageHistoryWindowViewContextEvent& event);
    void OnPageButton(wxCommandEvent& event);

    Widgets w_;
    Hooks hooks_;
    wxString peer_;
    unsigned recordCount_ = 0;
    int pageCount_ = 0;
    int pageIndex_ = 0;
    unsigned savedRecordCount_ = 0;
    int savedPageCount_ = 0;
    int savedPageIndex_ = 0;
    bool contextMode_ = false;
    wxString keyword_;
    wxDateTime searchStart_;
    wxDateTime contextDate_;
    long currentItem_;
    std::unique_ptr<ChatPictures> pictures_;
    // The pictures the page on screen still waits for.
    std::set<wxString> pendingImages_;
};
