#pragma once

#include "MessageEditContent.h"
#include "OwnerDrawScrolledWindow.h"

#include <wx/animate.h>
#include <wx/datetime.h>
#include <wx/timer.h>

#include <memory>

class MessageEditCtrlData;
class MessageParserBase;
class RemoteImageManagerBase;

// The rich input box where a reply is composed: text, emoji and images drawn by the window
// itself, with caret, mouse selection, its own clipboard format and history drops.
class MessageEditCtrl : public OwnerDrawScrolledWindow
{
public:
    enum EnterMode
    {
        EnterInsertsLineFeed = 0,
        EnterSends = 1
    };
    enum ScrollDirection
    {
        ScrollNone = 0,
        ScrollUp = 1,
        ScrollDown = 2
    };
    enum
    {
        PasteMenuId = 10016
    };
    MessageEditCtrl();
    MessageEditCtrl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "MessageEditCtrl");
    ~MessageEditCtrl() override;
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "MessageEditCtrl");

    void SetMessageParser(MessageParserBase* parser) { this->parser = parser; }
    void SetRemoteImageManager(RemoteImageManagerBase* manager) { remoteImageManager = manager; }
    // Stretches the blink and drag-scroll periods for tests; 0 keeps the default.
    void SetTimerPeriods(int caretMs, int dragScrollMs, int ensureCaretMs);

    void SetMargins(int left, int top, int right, int bottom);
    void SetLineSpacing(int spacing);
    void SetTextFont(const wxFont& font);
    void SetTextColor(const wxColour& colour);
    void SetBitmapSize(const wxSize& size);
    void SetBitmapSize(int width, int height) { SetBitmapSize(wxSize(width, height)); }
    void SetBorderSize(int size);
    void SetBorderColor(const wxColour& colour);
    void SetHintText(const wxString& text);
    void SetHintTextColor(const wxColour& colour);
    void SetHintTextFont(const wxFont& font);

    void SetCharLimits(unsigned int limit);
    void SetBitmapLimits(unsigned int limit);
    void SetEnterMode(EnterMode mode) { enterMode = mode; }
    void SetNeedProcessKey(bool need) { needProcessKey = need; }
    void SetMixDisplay(bool mix) { mixDisplay = mix; }

    void AddText(const wxString& text);
    void AddTextAndSelect(const wxString& text);
    void AddData(const wxString& messageText);
    void ReplaceWithText(const wxString& text, bool update);
    void ReplaceWidthSelectText(const wxString& text, bool update);
    void ReplaceWithEmoji(const wxString& code, bool update);
    void ReplaceWithMemoryBitmap(const wxBitmap& bitmap, bool update);
    void ReplaceWithLocalBitmaps(const wxArrayString& paths);
    void Delete(int count, bool forward);
    void Clear();
    void MoveCaretToTail();
    MessageEditContent GetContent() const;
    bool IsEmpty() const;
    unsigned int GetCharCount() const;
    unsigned int GetBitmapCount() const;
    void GetCaretPosition(wxPoint& point) const;

    void Copy();
    void Cut();
    void Paste();
    bool HasPasteData() const;

    // For tests and the owner: the model behind the window. Whoever takes it may change it in
    // any way, so a run of insertions still open ends first.
    MessageEditCtrlData& Data();

private:
    void AdvanceMotion() override;
    bool ShowsMotion() const override;
    void Init();
    void OnTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMenuSelected(wxCommandEvent& event);
    void OnEnterKey(wxKeyEvent& event);

    int DoCalculateTotalHeight(wxDC& dc, int width) override;
    void DoMouseLeftDown(wxMouseEvent& event) override;
    void DoMouseLeftUp(wxMouseEvent& event) override;
    void DoMouseLeftDClick(wxMouseEvent& event) override;
    void DoMouseRightUp(wxMouseEvent& event) override;
    void DoMouseMotion(wxMouseEvent& event) override;
    void DoEnterWindow(wxMouseEvent& event) override;
    void DoLeaveWindow(wxMouseEvent& event) override;
    void DoPaint(wxDC& dc) override;

    void EnsureCaretVisible();
    void StartScrollTimer(ScrollDirection direction);
    void StopScrollTimer();
    void StartCaretEnsuranceTimer();
    void ForceRefresh(bool relayout);
    // One re-layout and repaint after the calls that asked for one in a row (a phrase's emoji
    // inserted one by one), so that each call costs its own insertion, not the whole content.
    void QueueRelayout();
    // Emoji inserted one call at a time share one batch until the queued re-layout: otherwise
    // each call would look for the caret and a selection through the whole content. Anything
    // else that reads or changes the content ends the run first.
    void ContinueInsertionRun();
    void EndInsertionRun();
    void NotifyContentChange();

    // One paste or one drop is one change: the insertions it makes share their counting, and
    // the change event goes out once, when the outermost batch ends.
    class ChangeBatch
    {
    public:
        explicit ChangeBatch(MessageEditCtrl& editor);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        MessageEditCtrl& editor;
    };
    int changeBatchDepth = 0;
    bool changePending = false;
    std::unique_ptr<ChangeBatch> insertionRun;
    bool relayoutQueued = false;
    void Select();
    void SelectAll();
    void ViewBitmap(const wxString& localPath, const wxBitmap& bitmap);
    void ViewAnimation(const wxString& localPath, const wxAnimation& animation, const std::vector<int>& delays);
    void ReplaceWithLocalBitmap(const wxString& path, bool update);
    void ReplaceWithRemoteBitmap(const wxString& remoteName, bool update);
    void PasteRecords();
    void PasteHistoryText(const wxString& text);
    static bool IsTextOnClipboard();
    void QueueOwnEvent(wxEvent* event);
    void MoveImeCaret();

    std::unique_ptr<MessageEditCtrlData> data;
    MessageParserBase* parser = nullptr;
    RemoteImageManagerBase* remoteImageManager = nullptr;
    wxTimer caretTimer;
    wxTimer dragScrollTimer;
    wxTimer tooltipTimer;
    wxTimer caretEnsuranceTimer;
    int caretPeriod = 500;
    int dragScrollPeriod = 200;
    int ensureCaretPeriod = 50;
    bool caretVisible = true;
    ScrollDirection scrollDirection = ScrollNone;
    wxPoint anchor;
    int anchorScrollY = 0;
    wxPoint current;
    int currentScrollY = 0;
    wxDateTime lastDoubleClickTime;
    bool tripleClick = false;
    EnterMode enterMode = EnterInsertsLineFeed;
    bool tooltipArmed = false;
    bool needProcessKey = true;
    bool mixDisplay = true;

    wxDECLARE_DYNAMIC_CLASS(MessageEditCtrl);
    wxDECLARE_EVENT_TABLE();
};
