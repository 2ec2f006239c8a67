#pragma once

#include "MessageHistoryItemStore.h"
#include "MessageHistoryWindowDrawingArgs.h"
#include "OwnerDrawScrolledWindow.h"

#include <wx/animate.h>
#include <wx/datetime.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

class IMessageItemBitmapPart;
class IMessageItemEmojiPart;
class IMessageItemTablePart;
class IMessageItemTableTd;
class IMessageItemTableTr;
class IMessageItemTextPart;
class IMessageItemWebAddressPart;
class RemoteImageManagerBase;
class SelectOptionClickEvent;
class SelectOptionPopupWnd;

// The chat history: entries drawn one below the other and addressed by the ids handed out when
// they are added, with mouse selection across entries, copy and drag in the history's clipboard
// format, the copy menu and popup, send-state marks, links and the image viewer.
class MessageHistoryWindow : public OwnerDrawScrolledWindow
{
public:
    enum ShowType
    {
        ShowChat = 0,
        ShowHistoryViewer = 1
    };
    enum DATE_DISPLAY_TYPE
    {
        DateTimeEverywhere = 0,
        DateOnHistoryLines = 1
    };
    enum ScrollDirection
    {
        ScrollNone = 0,
        ScrollUp = 1,
        ScrollDown = 2
    };
    enum
    {
        CopyMenuId = 10019
    };
    static constexpr long InvalidId = -1;
    // Names and times of items whose kind brings no colours of its own.
    static inline const wxColour DefaultNameColour{192, 192, 192};
    static inline const wxColour DefaultTimeColour{192, 192, 192};

    MessageHistoryWindow();
    MessageHistoryWindow(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxString& name = "MessageHistoryWindow");
    ~MessageHistoryWindow() override;
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "MessageHistoryWindow");

    // Entries; each answers or uses the ids handed out here.
    long AppendItem(int senderKind, const wxString& displayName, const wxDateTime& time);
    long PrependItem(int senderKind, const wxString& displayName, const wxDateTime& time);
    void AppendHistoryLine(const wxDateTime& time);
    void PrependHistoryLine(const wxDateTime& time);
    void AppendSystemMessage(const wxString& text, const wxDateTime& time, const wxString& key);
    void PrependSystemMessage(const wxString& text, const wxDateTime& time, const wxString& key);
    void AppendSystemMessageCancel(const wxString& text, const wxString& url, const wxDateTime& time);
    void UpdateSystemMessageContent(long id, const wxString& text);
    void DeleteAllItems();
    void DeleteItem(const wxString& uid);
    void DeleteSystemItem(const wxString& key);
    std::shared_ptr<MessageItem> FindItem(long id) const;
    // Every entry, top to bottom.
    std::vector<std::shared_ptr<MessageItem>> GetItems() const;
    long GetCount() const;
    // The entry appended last, as long as it is shown; InvalidId otherwise.
    long GetCurrentItemId() const;
    void SortItem();

    void AppendText(long id, const wxString& text, bool highlighted);
    void AppendEmoji(long id, const wxString& code);
    void AppendWebAddress(long id, const wxString& url);
    void AppendBitmap(long id, const wxString& source, const wxBitmap& bitmap, const wxBitmap& bitmap2);
    void AppendAnimations(long id, const wxString& source, wxString& path, const wxAnimation& animation,
                          const std::vector<int>& delays);
    void AppendTable(long id, std::shared_ptr<IMessageItemTablePart> table);

    std::shared_ptr<IMessageItemTextPart> CreateText(const wxString& text, bool highlighted);
    std::shared_ptr<IMessageItemEmojiPart> CreateEmoji(const wxString& code);
    std::shared_ptr<IMessageItemWebAddressPart> CreateWebAddress(const wxString& text, const wxString& url,
                                                                 bool singleLine);
    // A caller that has only a placeholder passes it as both bitmaps.
    std::shared_ptr<IMessageItemBitmapPart> CreateBitmap(const wxString& source, const wxBitmap& shown,
                                                         const wxBitmap& full);
    std::shared_ptr<IMessageItemTablePart> CreateTable();
    std::shared_ptr<IMessageItemTableTr> CreateTr();
    std::shared_ptr<IMessageItemTableTd> CreateTd();

    void ReplaceBitmaps(const wxString& source, const wxBitmap& bitmap, const wxBitmap& bitmap2);
    // The same within entry `id` alone, for `count` of its own pictures of `source` from the
    // `first` one on.
    void ReplaceItemBitmaps(long id, const wxString& source, const wxBitmap& bitmap, const wxBitmap& bitmap2,
                            size_t first, size_t count);
    void ReplaceAnimations(const wxString& source, wxString& path, const wxAnimation& animation,
                           const std::vector<int>& delays);
    bool GetReplaceBitmapSizeType(const wxString& source, int& type) const;
    void SetReplaceBitmapSizeType(const wxString& source, int type);
    // The same for the picture just appended to entry `id` alone: no other entry is visited.
    void SetNewestPictureSizeType(long id, int type);
    void SetItemMouseLeftDownCallback(const wxString& source, std::function<void(MessageItemPartBase*)> callback,
                                      int count, bool clickSelect);
    void SetItemPartMouseLeftDownCallback(long id, const wxString& source,
                                          std::function<void(MessageItemPartBase*)> callback, int count,
                                          bool clickSelect);
    // Opens the viewer on the file of the picture `source`, which it decodes itself.
    void ViewImageOf(const wxString& source);
    void ProcessDownloadProgress(const wxString& source, int percent, const wxString& text);

    void SetSendType(const wxString& uid, MessageItem::SENDTYPE type);
    MessageItem::SENDTYPE GetSendType(const wxString& uid) const;
    void SetUploadCancelFlag(long id, bool flag);
    void SetHyperlinkTextUrl(const wxString& url) { hyperlinkMarkerUrl = url; }

    wxString GetAsText() const;
    wxString GetAsTextAfterHistory() const;
    wxString GetMessageContent(const wxString& uid) const;

    void SetShowType(ShowType type);
    ShowType GetShowType() const { return static_cast<ShowType>(args->showType); }
    void SetMargins(int left, int top, int right, int bottom);
    void SetHintHeight(int height) { args->hintHeight = height; }
    void SetHistoryLine(const wxString& text, const wxFont& font, const wxColour& colour);
    void SetBitmapSize(const wxSize& size);
    void SetBitmapSize(int width, int height) { SetBitmapSize(wxSize(width, height)); }
    void SetDownloadBitmaps(const wxBitmap& first, const wxBitmap& second);
    void SetUploadingBitmaps(const wxBitmap& first, const wxBitmap& second);
    void SetBitmapViewIcon(const wxBitmap& icon) { args->bitmapViewIcon = icon; }
    void SetBitmapViewText(const wxString& text, const wxFont& font, const wxColour& colour);
    void SetBitmapViewBendingTransparent(int alpha) { args->bitmapViewBendingTransparent = alpha; }
    void ShowViewContext(bool show);
    void SetViewContextText(const wxString& text);
    void SetSystemMessageIcon(const wxBitmap& icon);
    void SetSystemMessageFont(const wxFont& font, const wxColour& colour);
    void SetSystemMessagePaddings(int left, int top, int right, int bottom, int iconGap, int sixth);
    void SetSystemMessageBackColor(const wxColour& colour) { args->systemMessageBackColour = colour; }
    void SetItemDefaultDrawingArgs(const MessageItemDrawingArgs& itemArgs);
    void SetItemDrawingArgs(int kind, const MessageItemDrawingArgs& itemArgs);
    void SetDateDisplayType(DATE_DISPLAY_TYPE type);
    void SetItemSendingMsgAnition(wxAnimation& animation, std::vector<int> delays);
    void ShowSystemMessageTime(bool show) { showSystemMessageTime = show; }
    void SetRemoteImageManager(RemoteImageManagerBase* manager) { remoteImageManager = manager; }
    void ReCalculateSize();
    bool HasDragData() const { return dragging; }
    void ResetDragData(bool drag) { dragging = drag; }

    // Stretches the tooltip, drag-scroll and popup periods for tests; 0 keeps the default.
    void SetTimerPeriods(int tooltipMs, int autoScrollMs, int popupMs);
    SelectOptionPopupWnd* GetOptionPopup() const { return optionPopup; }

protected:
    void DoPaint(wxDC& dc) override;
    void AdvanceMotion() override;
    bool ShowsMotion() const override;
    // Entries whose height is still an estimate.
    size_t UnmeasuredCount() const { return store.UnmeasuredCount(); }
    long long MeasureCount() const { return store.MeasureCount(); }

private:
    void Init();
    void OnTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMenuSelected(wxCommandEvent& event);
    void OnSelectOptionClick(SelectOptionClickEvent& event);

    int DoCalculateTotalHeight(wxDC& dc, int width) override;
    // The height of the newest entries at `width`, measured until they pass `limit`; when all
    // of them fit, their heights are kept.
    int ProbeHeight(LayoutDc& layout, int width, int limit);
    // Measures the changed entries newest first, up to a budget; the rest wait for idle time.
    int LayOutNewestFirst(LayoutDc& layout, int width);
    void OnIdle(wxIdleEvent& event);
    // Measures unmeasured entries upwards from the refine cursor within one idle turn's work;
    // the height change of those above `firstShown`.
    int MeasureInIdleTurn(LayoutDc& layout, size_t firstShown);
    void DoMouseLeftDown(wxMouseEvent& event) override;
    void DoMouseLeftUp(wxMouseEvent& event) override;
    void DoMouseLeftDClick(wxMouseEvent& event) override;
    void DoMouseRightUp(wxMouseEvent& event) override;
    void DoMouseMotion(wxMouseEvent& event) override;

    void RefreshAll();
    void AddEntry(std::unique_ptr<MessageItem> item, bool atTop);
    void WithItem(long id, const std::function<void(MessageItem&)>& change);
    void PaintEntries(wxDC& dc);
    void Highlight(const std::shared_ptr<MessageItem>& item);
    void PressOn(MessageItem& item, int kind);
    void ClickOn(MessageItem& item, int kind, const wxMouseEvent& event);
    void OpenLink(const wxString& url);
    void HoverOn(MessageItem& item, int kind, const wxMouseEvent& event, bool& overSelection);
    void HoverTooltip(int kind);
    void HoverCursor(MessageItem& item, int kind, const wxMouseEvent& event);
    bool IsOverSelection(const MessageItem& item, int kind) const;
    void SchedulePopup(const wxPoint& point);
    void DragSelect(const wxPoint& point);
    void ViewImage(MessageItem& item, int kind);
    void ViewBitmap(const wxString& path, const wxBitmap& bitmap);
    void ViewAnimation(const wxString& path, const wxAnimation& animation, const std::vector<int>& delays);
    void QueueOwnEvent(wxEvent* event);

    bool HasSelection() const;
    wxString HistoryTextOfSelection(wxString* plainText, wxString* imageSource) const;
    void Copy();
    void Select();
    void UnSelect();
    bool OnLeftDownMove(const wxPoint& point);
    void StartScrollTimer(ScrollDirection direction);
    void StopScrollTimer();
    void SetHandCursor();
    void SetNormalCursor();
    void DismissPopup();
    bool IsPopupShown() const;

    // Screens of the newest entries measured at once when the layout runs, and as many changed
    // entries wherever they are; the older ones are measured in idle time.
    static constexpr int ExactLayoutScreens = 2;
    static constexpr size_t FewChangedEntries = 200;
    // An idle turn gives the loop back once it has done about this much work, counted in
    // characters shaped and a share for each entry measured (its name, time and frame), so that
    // a turn stays short whatever the entries hold: 200 entries a turn were a third of a second
    // when their texts were new, and a few long texts would be more. At 4,000 the longest turn
    // of a 100,000-entry history took 14-20 ms of the processor, more than a frame.
    static constexpr unsigned long long IdleTurnWork = 2000;
    static constexpr unsigned long long IdleWorkPerEntry = 40;

    MessageHistoryItemStore store;
    // The entries the last paint drew.
    std::vector<std::shared_ptr<MessageItem>> drawn;
    // Idle measuring walks up from here.
    size_t refineCursor = 0;
    std::unique_ptr<MessageHistoryWindowDrawingArgs> args;
    std::shared_ptr<MessageItem> highlighted;
    bool animationsPresent = false;
    bool showSystemMessageTime = false;
    RemoteImageManagerBase* remoteImageManager = nullptr;
    wxDateTime lastDoubleClickTime;
    bool tripleClick = false;
    wxPoint pressPoint;
    int pressScrollY = 0;
    wxPoint currentPoint;
    int currentScrollY = 0;
    ScrollDirection scrollDirection = ScrollNone;
    wxTimer tooltipTimer;
    wxTimer autoScrollTimer;
    wxTimer popupTimer;
    int tooltipPeriod = 400;
    int autoScrollPeriod = 200;
    int popupPeriod = 300;
    wxPoint popupPoint;
    bool tooltipArmed = false;
    bool handCursor = false;
    bool dragging = false;
    wxString hyperlinkMarkerUrl;
    SelectOptionPopupWnd* optionPopup = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MessageHistoryWindow);
    wxDECLARE_EVENT_TABLE();
};
