/*
 * Shows a scrolling chat history and lets the user select, copy, drag, open and view what is in
 * it. Entries live in a MessageHistoryItemStore. A change marks an entry's height stale, the next
 * layout measures the newest screens, and idle turns work through the rest. Painting draws the
 * entries in view and corrects their heights, and animation acts on what the last paint drew.
 * Mouse handlers ask the entries what lies under the pointer and act on the answer. Points are
 * client coordinates, tied to the content through scrollY.
 */
#include "MessageHistoryWindow.h"

#include "BitmapViewDialog.h"
#include "BrowserLauncher.h"
#include "HistoryLinkAddress.h"
#include "LayoutDc.h"
#include "MessageHistoryDataObject.h"
#include "MessageHistoryWindowCancelUploadEvent.h"
#include "MessageHistoryWindowReSendMsgEvent.h"
#include "MessageHistoryWindowViewContextEvent.h"
#include "MessageItemBitmapPart.h"
#include "MessageItemEmojiPart.h"
#include "MessageItemTablePart.h"
#include "MessageItemTableTd.h"
#include "MessageItemTableTr.h"
#include "MessageItemTextPart.h"
#include "MessageItemWebAddressPart.h"
#include "RemoteImageManagerBase.h"
#include "RequestScroll.h"
#include "SelectOptionClickEvent.h"
#include "SelectOptionPopupWnd.h"
#include "ShapedTextLine.h"
#include "WidgetryTexts.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
// The three timers share one handler, bound for any id, and OnTimer tells them apart by these
// values.
enum HistoryTimerId
{
    HistoryTooltipTimerId = 1,
    HistoryAutoScrollTimerId,
    HistoryPopupTimerId
};

// Narrow literals holding UTF-8, so they are converted with FromUTF8 where they are used; a plain
// conversion would go through the current locale.
const char* const HistoryImageTooltip = "双击查看原图";
const char* const HistoryCopyText = "复制";

MessageHistoryWindowDrawingArgs HistoryDefaultArgs()
{
    // Init calls this before the window exists, so the theme is measured on a memory DC rather
    // than on a DC of the window.
    wxMemoryDC dc;
    LayoutDc layout(dc);
    MessageHistoryWindowDrawingArgs args =
        MessageHistoryWindowDrawingArgs::WithTheme(layout, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    args.defaultItemArgs.spareColour1 = *wxCYAN;
    args.defaultItemArgs.spareColour2 = *wxYELLOW;
    args.defaultItemArgs.nameColour = MessageHistoryWindow::DefaultNameColour;
    args.defaultItemArgs.timeColour = MessageHistoryWindow::DefaultTimeColour;
    return args;
}

// These kinds set their own cursor through the entry's DoMouseMotion, see HoverCursor.
bool IsHistoryImageKind(int kind)
{
    return kind == MessageItem::HIT_IMAGE || kind == MessageItem::HIT_EMOJI || kind == MessageItem::HIT_ANIMATION;
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MessageHistoryWindow, OwnerDrawScrolledWindow);

wxBEGIN_EVENT_TABLE(MessageHistoryWindow, OwnerDrawScrolledWindow)
    EVT_TIMER(wxID_ANY, MessageHistoryWindow::OnTimer)
    EVT_KEY_DOWN(MessageHistoryWindow::OnKeyDown)
wxEND_EVENT_TABLE()

MessageHistoryWindow::MessageHistoryWindow()
{
    Init();
}

MessageHistoryWindow::MessageHistoryWindow(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name)
{
    // Init comes first, because creating a window can already send events, and the layout and
    // paint code reads `args`.
    Init();
    Create(parent, id, pos, size, style, name);
}

MessageHistoryWindow::~MessageHistoryWindow() = default;

void MessageHistoryWindow::Init()
{
    // Far in the past, so that the first press is never read as a third click.
    lastDoubleClickTime = wxDateTime(8, wxDateTime::Aug, 2008, 14, 58, 0);
    args = std::make_unique<MessageHistoryWindowDrawingArgs>(HistoryDefaultArgs());
    Bind(wxEVT_MENU, &MessageHistoryWindow::OnMenuSelected, this, CopyMenuId);
    Bind(SELECT_OPTION_CLICK, &MessageHistoryWindow::OnSelectOptionClick, this);
    Bind(wxEVT_IDLE, &MessageHistoryWindow::OnIdle, this);
    // Idle turns measure the entries the first layout only estimated; a program may send idle
    // events only to the windows that ask for them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

bool MessageHistoryWindow::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name)
{
    // Whatever border the caller asks for is dropped, and the other style bits are kept.
    if (!OwnerDrawScrolledWindow::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE, name))
        return false;
    // The paint handler draws the whole background, so the system must not erase it first; erasing
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    tooltipTimer.SetOwner(this, HistoryTooltipTimerId);
    autoScrollTimer.SetOwner(this, HistoryAutoScrollTimerId);
    popupTimer.SetOwner(this, HistoryPopupTimerId);
    // The popup needs a parent that exists, so it is made here rather than with the defaults.
    optionPopup = new SelectOptionPopupWnd;
    if (!optionPopup->Create(this))
    {
        // Once created, the popup is a child that wxWidgets destroys with this window. One whose
        // creation failed has no parent to do that, so it is deleted here, and the null pointer is
        // what IsPopupShown and OnTimer test for.
        delete optionPopup;
        optionPopup = nullptr;
    }
    return true;
}

void MessageHistoryWindow::SetTimerPeriods(int tooltipMs, int autoScrollMs, int popupMs)
{
    // A period of zero or less keeps the current one. A timer that is already running goes on with
    // its old period until it is started again.
    tooltipPeriod = tooltipMs > 0 ? tooltipMs : tooltipPeriod;
    autoScrollPeriod = autoScrollMs > 0 ? autoScrollMs : autoScrollPeriod;
    popupPeriod = popupMs > 0 ? popupMs : popupPeriod;
}

// ---- entries

void MessageHistoryWindow::RefreshAll()
{
    // While loading nothing is measured; leaving the loading state measures once. Otherwise a
    // batch of changes is measured once, before the next paint or size question.
    if (!isLoading)
        InvalidateLayout();
}

// The way in for each kind of entry. Ownership moves to the store, so a caller that needs the
// entry later has to keep its id or its uid.
void MessageHistoryWindow::AddEntry(std::unique_ptr<MessageItem> item, bool atTop)
{
    if (atTop)
        store.Prepend(std::move(item));
    else
        store.Append(std::move(item));
    RefreshAll();
}

long MessageHistoryWindow::AppendItem(int senderKind, const wxString& displayName, const wxDateTime& time)
{
    // The entry starts without content. The id returned is what AppendText, AppendEmoji and the
    // other content methods take to fill it.
    const long id = store.NextId();
    AddEntry(std::make_unique<MessageItem>(id, MessageItem::CHAT_MESSAGE, time, senderKind, displayName), false);
    return id;
}

long MessageHistoryWindow::PrependItem(int senderKind, const wxString& displayName, const wxDateTime& time)
{
    const long id = store.NextId();
    AddEntry(std::make_unique<MessageItem>(id, MessageItem::CHAT_MESSAGE, time, senderKind, displayName), true);
    return id;
}

void MessageHistoryWindow::AppendHistoryLine(const wxDateTime& time)
{
    AddEntry(MessageItem::CreateHistoryLine(store.NextId(), time), false);
}

void MessageHistoryWindow::PrependHistoryLine(const wxDateTime& time)
{
    AddEntry(MessageItem::CreateHistoryLine(store.NextId(), time), true);
}

void MessageHistoryWindow::AppendSystemMessage(const wxString& text, const wxDateTime& time, const wxString& key)
{
    auto item = MessageItem::CreateSystemMessage(store.NextId(), text, time, showSystemMessageTime);
    // The key is kept as the message uid, which is how DeleteSystemItem finds the line again.
    item->SetMessageUid(key);
    AddEntry(std::move(item), false);
}

void MessageHistoryWindow::PrependSystemMessage(const wxString& text, const wxDateTime& time, const wxString& key)
{
    auto item = MessageItem::CreateSystemMessage(store.NextId(), text, time, showSystemMessageTime);
    item->SetMessageUid(key);
    AddEntry(std::move(item), true);
}

void MessageHistoryWindow::AppendSystemMessageCancel(const wxString& text, const wxString& url,
                                                     const wxDateTime& time)
{
    auto item = MessageItem::CreateMessageType(MessageItem::SYSTEM_MESSAGE_PROGRESS, store.NextId(), text, time,
                                               showSystemMessageTime);
    item->AppendText(text, false);
    // A click on this link asks for the upload to be cancelled when its address equals
    // hyperlinkMarkerUrl; with another address it is opened like any link, see ClickOn.
    item->AppendWebAddress(WidgetryTexts::CancelUploadLink, url);
    AddEntry(std::move(item), false);
}

// Applies one change to one entry and marks only that entry for measuring. An unknown id changes
// nothing. The index is used again after `change` has run, so the change must not add, remove or
// sort entries.
void MessageHistoryWindow::WithItem(long id, const std::function<void(MessageItem&)>& change)
{
    const size_t index = store.IndexOf(id);
    if (index == store.Count())
        return;
    change(*store.All()[index].item);
    store.MarkChanged(index);
    RefreshAll();
}

void MessageHistoryWindow::UpdateSystemMessageContent(long id, const wxString& text)
{
    WithItem(id, [&text](MessageItem& item) { item.UpdateFirstContent(text); });
}

void MessageHistoryWindow::DeleteAllItems()
{
    store.Clear();
    // `drawn` shares ownership of the entries last painted; without this they would live on and
    // still be animated.
    drawn.clear();
    RefreshAll();
}

void MessageHistoryWindow::DeleteItem(const wxString& uid)
{
    // Removes the first match from the top, so a second entry with the same uid stays.
    if (store.RemoveFirst([&uid](const MessageItem& item) { return item.GetMessageUid() == uid; }))
        RefreshAll();
}

void MessageHistoryWindow::DeleteSystemItem(const wxString& key)
{
    const auto systemLine = [&key](const MessageItem& item) {
        // Both tests are needed: a chat message that carries the same uid must stay.
        return item.IsSystemMessage() && item.GetMessageUid() == key;
    };
    if (store.RemoveFirst(systemLine))
        RefreshAll();
}

std::shared_ptr<MessageItem> MessageHistoryWindow::FindItem(long id) const
{
    // The caller shares ownership with the store and may change the entry, but the store does not
    // see that; ReCalculateSize has to follow for the height to be right.
    return store.Find(id);
}

std::vector<std::shared_ptr<MessageItem>> MessageHistoryWindow::GetItems() const
{
    // A copy of the list, so the caller may add or delete entries while walking it; the entries
    // themselves are shared.
    std::vector<std::shared_ptr<MessageItem>> items;
    items.reserve(store.Count());
    for (const auto& entry : store.All())
        items.push_back(entry.item);
    return items;
}

long MessageHistoryWindow::GetCount() const
{
    return static_cast<long>(store.Count());
}

long MessageHistoryWindow::GetCurrentItemId() const
{
    // Prepended entries do not count. Once the entry appended last is deleted this is -1, and it
    // does not fall back to the one before it.
    return store.NewestAppendedId();
}

void MessageHistoryWindow::SortItem()
{
    store.SortByTime();
    // Sorting carries each height along with its entry, so the total stays the same and a repaint
    // is enough.
    Refresh();
}

// ---- content of an entry

void MessageHistoryWindow::AppendText(long id, const wxString& text, bool highlighted)
{
    WithItem(id, [&](MessageItem& item) { item.AppendText(text, highlighted); });
}

void MessageHistoryWindow::AppendEmoji(long id, const wxString& code)
{
    WithItem(id, [&](MessageItem& item) { item.AppendEmoji(code); });
}

void MessageHistoryWindow::AppendWebAddress(long id, const wxString& url)
{
    WithItem(id, [&](MessageItem& item) { item.AppendWebAddress(url); });
}

void MessageHistoryWindow::AppendBitmap(long id, const wxString& source, const wxBitmap& bitmap,
                                        const wxBitmap& bitmap2)
{
    WithItem(id, [&](MessageItem& item) { item.AppendBitmap(source, bitmap, bitmap2); });
}

void MessageHistoryWindow::AppendAnimations(long id, const wxString& source, wxString& path,
                                            const wxAnimation& animation, const std::vector<int>& delays)
{
    WithItem(id, [&](MessageItem& item) {
        item.AppendAnimation(source, path, animation, delays);
        // Set inside the change, so an unknown id leaves it alone. Until it is set, AdvanceMotion
        // and ShowsMotion need not ask entries about animations.
        animationsPresent = true;
    });
}

void MessageHistoryWindow::AppendTable(long id, std::shared_ptr<IMessageItemTablePart> table)
{
    WithItem(id, [&](MessageItem& item) { item.AppendTable(table); });
}

// ---- part factories

std::shared_ptr<IMessageItemTextPart> MessageHistoryWindow::CreateText(const wxString& text, bool highlighted)
{
    // The factories make parts that belong to no entry yet. The caller puts them together, for
    // example cells into a table, and hands the table over with AppendTable.
    return std::make_shared<MessageItemTextPart>(text, highlighted);
}

std::shared_ptr<IMessageItemEmojiPart> MessageHistoryWindow::CreateEmoji(const wxString& code)
{
    return std::make_shared<MessageItemEmojiPart>(code);
}

std::shared_ptr<IMessageItemWebAddressPart> MessageHistoryWindow::CreateWebAddress(const wxString& text,
                                                                                   const wxString& url,
                                                                                   bool singleLine)
{
    return std::make_shared<MessageItemWebAddressPart>(text, url, singleLine);
}

std::shared_ptr<IMessageItemBitmapPart> MessageHistoryWindow::CreateBitmap(const wxString& source,
                                                                           const wxBitmap& shown,
                                                                           const wxBitmap& full)
{
    return std::make_shared<MessageItemBitmapPart>(source, shown, full);
}

std::shared_ptr<IMessageItemTablePart> MessageHistoryWindow::CreateTable()
{
    return std::make_shared<MessageItemTablePart>();
}

std::shared_ptr<IMessageItemTableTr> MessageHistoryWindow::CreateTr()
{
    return std::make_shared<MessageItemTableTr>();
}

std::shared_ptr<IMessageItemTableTd> MessageHistoryWindow::CreateTd()
{
    return std::make_shared<MessageItemTableTd>();
}

// ---- images and parts by source

void MessageHistoryWindow::ReplaceBitmaps(const wxString& source, const wxBitmap& bitmap, const wxBitmap& bitmap2)
{
    // Only the entries that show the source are measured again: each picture's arrival laid
    // out the whole history once, and a message of a hundred pictures as many times.
    auto& entries = store.All();
    for (size_t index = 0; index < entries.size(); ++index)
    {
        MessageItem& item = *entries[index].item;
        int unused = 0;
        // Asked only to learn whether the entry shows the source; the type itself is not used.
        if (!item.GetReplaceBitmapSizeType(source, unused))
            continue;
        item.ReplaceBitmap(source, bitmap, bitmap2);
        store.MarkChanged(index);
    }
    RefreshAll();
}

void MessageHistoryWindow::ReplaceItemBitmaps(long id, const wxString& source, const wxBitmap& bitmap,
                                              const wxBitmap& bitmap2, size_t first, size_t count)
{
    WithItem(id, [&](MessageItem& item) { item.ReplaceBitmaps(source, bitmap, bitmap2, first, count); });
}

void MessageHistoryWindow::ReplaceAnimations(const wxString& source, wxString&, const wxAnimation& animation,
                                             const std::vector<int>& delays)
{
    auto& entries = store.All();
    for (size_t index = 0; index < entries.size(); ++index)
    {
        // The answer tells whether the entry took the animation, so entries without the source
        // keep their measured height.
        if (!entries[index].item->ReplaceAnimation(source, animation, delays))
            continue;
        animationsPresent = true;
        store.MarkChanged(index);
    }
    RefreshAll();
}

bool MessageHistoryWindow::GetReplaceBitmapSizeType(const wxString& source, int& type) const
{
    // The search runs from the top and stops at the first entry that answers true, and `type` is
    // what that entry set.
    return std::any_of(store.All().begin(), store.All().end(), [&](const MessageHistoryItemStore::Entry& entry) {
        return entry.item->GetReplaceBitmapSizeType(source, type);
    });
}

void MessageHistoryWindow::SetReplaceBitmapSizeType(const wxString& source, int type)
{
    // A tag the caller reads back; nothing of the layout depends on it.
    for (auto& entry : store.All())
        entry.item->SetReplaceBitmapSizeType(source, type);
}

void MessageHistoryWindow::SetNewestPictureSizeType(long id, int type)
{
    const std::shared_ptr<MessageItem> item = store.Find(id);
    if (item)
        item->SetNewestPictureSizeType(type);
}

void MessageHistoryWindow::SetItemMouseLeftDownCallback(const wxString& source,
                                                        std::function<void(MessageItemPartBase*)> callback,
                                                        int count, bool clickSelect)
{
    // Each entry gets its own copy of the callback, so it must not be moved here. Entries added
    // later do not have it.
    for (auto& entry : store.All())
        entry.item->SetMouseLeftDownCallback(source, callback, count, clickSelect);
}

void MessageHistoryWindow::SetItemPartMouseLeftDownCallback(long id, const wxString& source,
                                                            std::function<void(MessageItemPartBase*)> callback,
                                                            int count, bool clickSelect)
{
    const std::shared_ptr<MessageItem> item = store.Find(id);
    if (item)
        item->SetMouseLeftDownCallback(source, std::move(callback), count, clickSelect);
}

void MessageHistoryWindow::ProcessDownloadProgress(const wxString&, int, const wxString&)
{
}

// ---- send state and uploads

void MessageHistoryWindow::SetSendType(const wxString& uid, MessageItem::SENDTYPE type)
{
    // Entries without a uid all carry an empty one, so an empty uid would pick one of them by
    // chance.
    if (uid.empty())
        return;
    const std::shared_ptr<MessageItem> item = store.FindByUid(uid);
    if (!item)
        return;
    item->SetSendType(type);
    // The send state does not mark the height stale; a repaint shows it.
    Refresh();
}

MessageItem::SENDTYPE MessageHistoryWindow::GetSendType(const wxString& uid) const
{
    const std::shared_ptr<MessageItem> item = store.FindByUid(uid);
    // An unknown uid and an entry without a send state give the same answer.
    return item ? item->GetSendType() : MessageItem::SEND_NONE;
}

void MessageHistoryWindow::SetUploadCancelFlag(long id, bool flag)
{
    WithItem(id, [flag](MessageItem& item) { item.SetUploadCancelFlag(flag); });
}

// ---- text of the history

wxString MessageHistoryWindow::GetAsText() const
{
    wxString text;
    for (const auto& entry : store.All())
        text += entry.item->GetAsText(false);
    return text;
}

wxString MessageHistoryWindow::GetAsTextAfterHistory() const
{
    // Starts at the topmost history line and includes it: for A, line, B the text comes from the
    // line and B. Without a line it comes from all entries.
    const auto& entries = store.All();
    auto from = std::find_if(entries.begin(), entries.end(),
                             [](const MessageHistoryItemStore::Entry& entry) { return entry.item->IsHistoryLine(); });
    if (from == entries.end())
        from = entries.begin();
    wxString text;
    for (auto it = from; it != entries.end(); ++it)
        text += it->item->GetAsText(true);
    return text;
}

wxString MessageHistoryWindow::GetMessageContent(const wxString& uid) const
{
    const std::shared_ptr<MessageItem> item = store.FindByUid(uid);
    return item ? item->GetMessageContent() : wxString();
}

// ---- look and behaviour

void MessageHistoryWindow::SetShowType(ShowType type)
{
    if (args->showType == type)
        return;
    args->showType = type;
    // The new look applies to all entries, so each height is stale. The old heights stay in use
    // until the entries are measured again.
    store.ForgetHeights();
    RefreshAll();
}

void MessageHistoryWindow::SetMargins(int left, int top, int right, int bottom)
{
    args->leftMargin = left;
    args->topMargin = top;
    args->rightMargin = right;
    args->bottomMargin = bottom;
    // This setter, like others below, only marks the heights stale and asks for no paint. Several
    // can be called in a row, and then ReCalculateSize lays the history out with all of them.
    store.ForgetHeights();
}

void MessageHistoryWindow::SetHistoryLine(const wxString& text, const wxFont& font, const wxColour& colour)
{
    args->historyLineText = text;
    args->historyLineFont = font;
    args->historyLineColour = colour;
    wxMemoryDC dc;
    LayoutDc layout(dc);
    // Sets the font for the measuring below; without it the extent would belong to another font
    // than the one the line is drawn with.
    const LayoutFontScope scope(layout, font);
    args->historyLineSize = layout.Measurer().GetTextExtent(text);
    store.ForgetHeights();
}

void MessageHistoryWindow::SetBitmapSize(const wxSize& size)
{
    args->bitmapMaxSize = size;
    store.ForgetHeights();
}

void MessageHistoryWindow::SetDownloadBitmaps(const wxBitmap& first, const wxBitmap& second)
{
    args->downloadBitmaps[0] = first;
    args->downloadBitmaps[1] = second;
}

void MessageHistoryWindow::SetUploadingBitmaps(const wxBitmap& first, const wxBitmap& second)
{
    args->uploadingBitmaps[0] = first;
    args->uploadingBitmaps[1] = second;
}

void MessageHistoryWindow::SetBitmapViewText(const wxString& text, const wxFont& font, const wxColour& colour)
{
    args->bitmapViewText = text;
    args->bitmapViewFont = font;
    args->bitmapViewColour = colour;
}

void MessageHistoryWindow::ShowViewContext(bool show)
{
    // Setting the same value again must not cost a new measuring of the whole history.
    if (args->showViewContext == show)
        return;
    args->showViewContext = show;
    store.ForgetHeights();
    Refresh();
}

void MessageHistoryWindow::SetViewContextText(const wxString& text)
{
    args->viewContextText = text;
    // A text that is not shown needs no repaint.
    if (args->showViewContext)
        Refresh();
}

void MessageHistoryWindow::SetSystemMessageIcon(const wxBitmap& icon)
{
    args->systemMessageIcon = icon;
    store.ForgetHeights();
}

void MessageHistoryWindow::SetSystemMessageFont(const wxFont& font, const wxColour& colour)
{
    args->systemMessageFont = font;
    args->systemMessageColour = colour;
    store.ForgetHeights();
}

void MessageHistoryWindow::SetSystemMessagePaddings(int left, int top, int right, int bottom, int iconGap, int sixth)
{
    // The order here is the order in `args`, whose array needs room for all six values.
    const int paddings[] = {left, top, right, bottom, iconGap, sixth};
    std::copy(std::begin(paddings), std::end(paddings), args->systemMessagePaddings);
    store.ForgetHeights();
}

void MessageHistoryWindow::SetItemDefaultDrawingArgs(const MessageItemDrawingArgs& itemArgs)
{
    args->defaultItemArgs = itemArgs;
    store.ForgetHeights();
}

void MessageHistoryWindow::SetItemDrawingArgs(int kind, const MessageItemDrawingArgs& itemArgs)
{
    // Replaces the whole set for this kind; nothing is merged with the default set.
    args->itemArgsByKind[kind] = itemArgs;
    store.ForgetHeights();
}

void MessageHistoryWindow::SetDateDisplayType(DATE_DISPLAY_TYPE type)
{
    args->dateDisplayType = type;
    store.ForgetHeights();
}

void MessageHistoryWindow::SetItemSendingMsgAnition(wxAnimation& animation, std::vector<int> delays)
{
    args->sendingAnimation.SetAnimation(animation, delays);
    args->sendingAnimationSize = animation.GetSize();
}

void MessageHistoryWindow::ReCalculateSize()
{
    // The owner may have changed entries it holds through FindItem.
    store.ForgetHeights();
    RefreshAll();
}

// Moves the running animations on by one step and repaints only if one of them changed. While
// loading, the base class moves its own loading picture instead.
void MessageHistoryWindow::AdvanceMotion()
{
    if (isLoading)
    {
        OwnerDrawScrolledWindow::AdvanceMotion();
        return;
    }
    bool changed = false;
    auto& entries = store.All();
    // All entries being sent share one animation, so it is advanced once per step however many of
    // them there are, and not at all when there are none.
    const auto sending = std::find_if(entries.begin(), entries.end(), [](const MessageHistoryItemStore::Entry& entry) {
        return entry.item->GetSendType() == MessageItem::SEND_SENDING;
    });
    if (sending != entries.end())
        changed = args->sendingAnimation.Advance();
    if (animationsPresent)
    {
        const wxRect visible(wxPoint(0, 0), GetClientSize());
        // Animate stands before `changed` in the expression, because the other way round the first
        // moving entry would keep the later ones from being asked.
        for (const auto& item : drawn)
            changed = item->Animate(visible) || changed;
    }
    if (changed)
        Refresh();
}

// Only what the last paint drew counts: an entry scrolled out of sight moves no more.
bool MessageHistoryWindow::ShowsMotion() const
{
    if (isLoading)
        return OwnerDrawScrolledWindow::ShowsMotion();
    const wxRect visible(wxPoint(0, 0), GetClientSize());
    return std::any_of(drawn.begin(), drawn.end(), [&](const std::shared_ptr<MessageItem>& item) {
        // An entry being sent counts as motion by its state alone; other entries are asked only
        // once an animation was added.
        return item->GetSendType() == MessageItem::SEND_SENDING || (animationsPresent && item->Moves(visible));
    });
}

// ---- measuring and painting

int MessageHistoryWindow::DoCalculateTotalHeight(wxDC& dc, int width)
{
    LayoutDc layout(dc);
    // The base measures at the full client width first only to learn whether the scroll bar is
    // needed, and measures again at the narrower width when it is: that first answer needs to
    // go no further than the client height.
    const wxSize client = GetClientSize();
    // With a client width of 400 and a narrowed width of 388, the call with 400 is only probed and
    // the call with 388 is laid out. When both widths are the same there is no second call to wait
    // for, so the first one is laid out.
    if (width == client.GetWidth() && ScrollBarGeometry::NarrowContentWidth(width, barMargins) != width)
        return ProbeHeight(layout, width, client.GetHeight());
    return LayOutNewestFirst(layout, width);
}

// Adds up heights from the newest entry upwards and stops once they exceed `limit`. With a limit
// of 500 and heights 200, 200 and 150 from the bottom it returns 550 and leaves the older entries
// unread. Such a result is only good for the comparison with the client height, and nothing of it
// is stored.
int MessageHistoryWindow::ProbeHeight(LayoutDc& layout, int width, int limit)
{
    std::vector<int> measured;
    int total = 0;
    const auto& entries = store.All();
    for (size_t index = entries.size(); index-- > 0;)
    {
        // Compared with the width asked for, not with the store's layout width, which may still be
        // the old one.
        const bool known = entries[index].width == width;
        const int height =
            known ? store.Heights().HeightAt(index) : entries[index].item->CalculateHeight(layout, width, *args);
        measured.push_back(height);
        total += height;
        if (total > limit)
            return total;
    }
    // Everything fits at this width: these are the entries' heights, kept for the paint.
    store.SetLayoutWidth(width);
    // `measured` runs from the newest entry to the oldest, so its index is turned round: with 3
    // entries, measured[0] belongs to entry 2.
    for (size_t index = 0; index < measured.size(); ++index)
        store.SetMeasured(entries.size() - 1 - index, width, measured[index]);
    return total;
}

// Measures from the bottom upwards until the wanted screens are covered or nothing is waiting, and
// gives the total with estimates for the rest. The total can therefore still change, and OnIdle
// and PaintEntries correct it.
int MessageHistoryWindow::LayOutNewestFirst(LayoutDc& layout, int width)
{
    store.SetLayoutWidth(width);
    const auto& entries = store.All();
    // The newest screens are what the first paint and the first scroll steps show; each entry
    // laid out beyond them only delays that paint. A few changed entries are measured at once
    // wherever they are, so that the content's height follows them at once.
    const long long wanted = static_cast<long long>(ExactLayoutScreens) * std::max(GetClientSize().GetHeight(), 1);
    const bool fewWaiting = store.UnmeasuredCount() <= FewChangedEntries;
    long long covered = 0;
    for (size_t index = entries.size();
         index-- > 0 && store.UnmeasuredCount() > 0 && (fewWaiting || covered < wanted);)
    {
        if (!store.IsMeasured(index))
            store.SetMeasured(index, width, entries[index].item->CalculateHeight(layout, width, *args));
        // Entries that were up to date count as well, since it is the covered screens that matter
        // and not the number of measurements.
        covered += store.Heights().HeightAt(index);
    }
    // The rest keep the height they had or an estimate until idle time measures them.
    store.EstimateUnsized();
    // Idle measuring starts again at the newest entry, closest to what is usually in view.
    refineCursor = entries.size();
    return store.Heights().Total();
}

// Measures a few waiting entries at a time while the program has nothing else to do, and keeps the
// picture still while the heights above it change.
void MessageHistoryWindow::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // Heights are only worth measuring for the width in use. When the store's width differs from
    // contentWidth, a layout is still to come, and its result replaces anything done here.
    if (isLoading || store.UnmeasuredCount() == 0 || store.LayoutWidth() != contentWidth || contentWidth <= 0)
        return;
    wxMemoryDC dc;
    dc.SetFont(GetFont());
    LayoutDc layout(dc);
    // Found before anything is measured, since new heights move the entry that belongs to scrollY.
    const size_t firstShown = store.Heights().IndexAt(scrollY);
    const int oldTotal = store.Heights().Total();
    const int shiftAbove = MeasureInIdleTurn(layout, firstShown);
    const int total = store.Heights().Total();
    if (total != oldTotal)
    {
        // What is shown stays where it is: the content above it grew or shrank by `shiftAbove`.
        SetVirtualSize(contentWidth, total);
        const int clientHeight = GetClientSize().GetHeight();
        // At scrollY 1000, with the entries above grown by 30, the view moves to 1030. The limits
        // keep it within the content when the total shrank, and at 0 when everything fits.
        scrollY = std::max(0, std::min(scrollY + shiftAbove, total - clientHeight));
        Refresh();
    }
    // Without this the next idle event would come only after some other event, and the measuring
    // would stall in a quiet window.
    if (store.UnmeasuredCount() > 0)
        event.RequestMore();
}

// Works upwards from refineCursor and goes on there in the next turn. Returns by how much the
// entries before `firstShown` changed in height together.
int MessageHistoryWindow::MeasureInIdleTurn(LayoutDc& layout, size_t firstShown)
{
    const auto& entries = store.All();
    // Entries may have been removed since the last turn.
    refineCursor = std::min(refineCursor, entries.size());
    const unsigned long long shapedBefore = ShapedTextLine::CharactersShaped();
    unsigned long long entriesWork = 0;
    // Work is counted in shaped characters plus a fixed amount per entry, so that one long text
    // can fill a turn and many entries without text still end it.
    const auto workDone = [&] { return ShapedTextLine::CharactersShaped() - shapedBefore + entriesWork; };
    int shiftAbove = 0;
    // One round over the entries at most, whatever the count says.
    for (size_t visited = 0; workDone() < IdleTurnWork && store.UnmeasuredCount() > 0 && visited < entries.size();
         ++visited)
    {
        // Past the top it wraps to the newest: with 5 entries a cursor of 0 becomes 5, and entry 4
        // is next. This reaches entries that changed behind the cursor.
        if (refineCursor == 0)
            refineCursor = entries.size();
        const size_t index = --refineCursor;
        if (store.IsMeasured(index))
            continue;
        // Read before SetMeasured replaces it; the difference is what the view has to be shifted
        // by.
        const int before = store.Heights().HeightAt(index);
        store.SetMeasured(index, contentWidth, entries[index].item->CalculateHeight(layout, contentWidth, *args));
        // A change in the first shown entry or below it does not move the top of the view, so it
        // is not counted.
        if (index < firstShown)
            shiftAbove += store.Heights().HeightAt(index) - before;
        entriesWork += IdleWorkPerEntry;
    }
    return shiftAbove;
}

void MessageHistoryWindow::DoPaint(wxDC& dc)
{
    // The layout has to be settled first, because painting relies on contentWidth, scrollY and the
    // running heights.
    EnsureLayout();
    if (isLoading)
    {
        DrawLoading(dc, wxNullFont, wxNullColour);
        return;
    }
    PaintEntries(dc);
    // Drawn after the entries, so that the scroll bars and the hint lie on top of them.
    DrawScrollbars(dc);
    DrawHint(dc, args->hintHeight);
}

// Draws from the first visible entry down to the lower edge. Drawing also yields the true height
// of each entry, so estimates in view are corrected here without a measuring of their own.
void MessageHistoryWindow::PaintEntries(wxDC& dc)
{
    const int clientHeight = GetClientSize().GetHeight();
    args->clientHeight = clientHeight;
    args->visibleTop = 0;
    args->visibleBottom = clientHeight;
    LayoutDc layout(dc);
    store.SetLayoutWidth(contentWidth);
    const int oldTotal = store.Heights().Total();
    // The first entry shown is found from the running heights; the entries above it are not
    // touched, nor are those below the view.
    size_t index = store.Heights().IndexAt(std::max(scrollY, 0));
    // With entries of height 100 and scrollY 150 the first one shown is entry 1, which starts at
    // 100 - 150 = -50, partly above the view.
    int y = store.Heights().Above(index) - scrollY;
    std::vector<std::shared_ptr<MessageItem>> drawnNow;
    const auto& entries = store.All();
    for (; index < entries.size() && y <= args->visibleBottom; ++index)
    {
        const std::shared_ptr<MessageItem>& item = entries[index].item;
        // Draw answers the y below the entry, so next - y is the height it really took.
        const int next = item->Draw(layout, contentWidth, y, *args);
        // Storing only what is new or different keeps the running sums and the mean from being
        // updated on each paint.
        if (!store.IsMeasured(index) || store.Heights().HeightAt(index) != next - y)
            store.SetMeasured(index, contentWidth, next - y);
        if (item->GetHasDraw())
            drawnNow.push_back(item);
        y = next;
    }
    // Entries painted last time that are no longer in view lose their drawn flag; those above and
    // below the view are not visited otherwise.
    for (const auto& item : drawn)
    {
        if (std::find(drawnNow.begin(), drawnNow.end(), item) == drawnNow.end())
            item->SetHasDraw(false);
    }
    drawn = std::move(drawnNow);
    // Heights found while drawing may change the total, and the scroll range has to follow it.
    if (store.Heights().Total() != oldTotal)
        SetVirtualSize(contentWidth, store.Heights().Total());
}

// ---- mouse

void MessageHistoryWindow::DoMouseLeftDown(wxMouseEvent& event)
{
    if (isLoading)
        return;
    const wxPoint point = event.GetPosition();
    const long sinceDoubleClick = (wxDateTime::UNow() - lastDoubleClickTime).GetMilliseconds().ToLong();
    // A press soon after a recorded double click counts as the third click: with a system time of
    // 500 ms, one that comes 200 ms later does.
    tripleClick = sinceDoubleClick < wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    // A press on selected content starts a drag instead of a new selection. The third click skips
    // this, because the double click before it has just selected what lies under the pointer.
    if (!tripleClick && OnLeftDownMove(point))
        return;
    for (auto& entry : store.All())
    {
        int kind = MessageItem::HIT_BODY;
        if (!entry.item->HitTest(point, &kind))
        {
            // A press clears the selection of the entries it does not hit, so a new one starts
            // from nothing.
            entry.item->Unselect();
            continue;
        }
        Highlight(entry.item);
        if (tripleClick)
            PressOn(*entry.item, kind);
        else
        {
            // Cleared before ClickOn, which may select a picture again.
            entry.item->Unselect();
            ClickOn(*entry.item, kind, event);
        }
    }
    // The press point and the scroll position at that moment form the anchor from which Select
    // works.
    pressPoint = currentPoint = point;
    pressScrollY = currentScrollY = scrollY;
    // Capturing the mouse keeps the motion events coming when the pointer leaves the window, which
    // DragSelect needs for scrolling. wxWidgets stacks captures, so one already held must not be
    // taken again.
    if (!IsPopupShown() && !HasCapture())
        CaptureMouse();
    Refresh();
}

// At most one entry is highlighted. A press on the same entry again repaints its rectangle only,
// while a change repaints the window, as two entries look different then.
void MessageHistoryWindow::Highlight(const std::shared_ptr<MessageItem>& item)
{
    if (highlighted == item)
    {
        RefreshRect(item->GetBoundingRect());
        return;
    }
    if (highlighted)
        highlighted->Hilight(false);
    highlighted = item;
    highlighted->Hilight(true);
    Refresh();
}

// Serves the third click, which selects the whole name, the whole time or the whole content,
// depending on what was hit. Pictures and empty areas just lose their selection.
void MessageHistoryWindow::PressOn(MessageItem& item, int kind)
{
    switch (kind)
    {
    case MessageItem::HIT_NAME:
        item.SelectName();
        break;
    case MessageItem::HIT_TIME:
        item.SelectTime();
        break;
    case MessageItem::HIT_TEXT:
    case MessageItem::HIT_LINK:
        item.SelectAll();
        break;
    default:
        item.Unselect();
        break;
    }
}

void MessageHistoryWindow::ClickOn(MessageItem& item, int kind, const wxMouseEvent& event)
{
    switch (kind)
    {
    case MessageItem::HIT_VIEW_CONTEXT:
        QueueOwnEvent(new MessageHistoryWindowViewContextEvent(item.GetDateTime()));
        break;
    case MessageItem::HIT_IMAGE:
    case MessageItem::HIT_EMOJI:
    case MessageItem::HIT_ANIMATION:
        item.ClickSelect();
        item.DoMouseLeftDown(event);
        break;
    case MessageItem::HIT_LINK:
        // The marker address is not a page to open: it stands for the cancel link of an upload.
        if (item.GetHitUrl() == hyperlinkMarkerUrl)
            QueueOwnEvent(new MessageHistoryWindowCancelUploadEvent());
        else
            OpenLink(item.GetHitUrl());
        break;
    case MessageItem::HIT_RESEND:
        QueueOwnEvent(new MessageHistoryWindowReSendMsgEvent(item.GetMessageUid()));
        break;
    default:
        break;
    }
}

void MessageHistoryWindow::OpenLink(const wxString& url)
{
    const wxString address = HistoryLinkAddress(url);
    // An empty result means there is nothing to open, and the click has no effect.
    if (!address.empty())
        LaunchBrowser(address);
}

// Takes a heap-allocated event: QueueEvent owns it from then on and deletes it after handling, so
// the caller must not keep the pointer.
void MessageHistoryWindow::QueueOwnEvent(wxEvent* event)
{
    event->SetId(wxID_ANY);
    // Handlers run after the click is done with: a handler may delete or refill the history.
    GetEventHandler()->QueueEvent(event);
}

void MessageHistoryWindow::DoMouseMotion(wxMouseEvent& event)
{
    if (isLoading)
        return;
    // Over a scroll bar the pointer is not on the entries beneath it, so no hover or tooltip may
    // start there.
    if (hoverPart != ScrollBarGeometry::PartNone)
    {
        tooltipTimer.Stop();
        tooltipArmed = false;
        UnsetToolTip();
        return;
    }
    // The captured mouse means a selection is being dragged, and hovering is left alone until it
    // ends.
    if (HasCapture())
    {
        DragSelect(event.GetPosition());
        return;
    }
    StopScrollTimer();
    bool overSelection = false;
    bool contextChanged = false;
    for (auto& entry : store.All())
    {
        MessageItem& item = *entry.item;
        int kind = MessageItem::HIT_BODY;
        const bool hit = item.HitTest(event.GetPosition(), &kind);
        // The entry remembers whether the pointer was over it, so a repaint is asked for only when
        // the pointer enters or leaves an entry.
        if (hit != item.IsViewContext())
        {
            item.ShowViewContext(hit);
            contextChanged = true;
        }
        if (hit)
            HoverOn(item, kind, event, overSelection);
    }
    // The popup offers to copy the selection, so it goes away once the pointer has left it.
    if (!overSelection && IsPopupShown())
        DismissPopup();
    if (contextChanged && args->showViewContext)
        Refresh();
}

// Extends the selection to the pointer. Outside the window the point is held at the edge and the
// timer scrolls: with a height of 400, y 430 becomes 400 and the view scrolls down.
void MessageHistoryWindow::DragSelect(const wxPoint& point)
{
    const int clientHeight = GetClientSize().GetHeight();
    if (point.y < 0)
    {
        StartScrollTimer(ScrollUp);
        currentPoint = wxPoint(point.x, 0);
    }
    else if (point.y > clientHeight)
    {
        StartScrollTimer(ScrollDown);
        currentPoint = wxPoint(point.x, clientHeight);
    }
    else
    {
        StopScrollTimer();
        currentPoint = point;
    }
    // Select needs the scroll position that goes with currentPoint.
    currentScrollY = scrollY;
    Select();
}

void MessageHistoryWindow::HoverOn(MessageItem& item, int kind, const wxMouseEvent& event, bool& overSelection)
{
    HoverTooltip(kind);
    HoverCursor(item, kind, event);
    // With the button down the selection may still be changing, so the popup has to wait.
    if (event.LeftIsDown() || !IsOverSelection(item, kind))
        return;
    overSelection = true;
    SchedulePopup(event.GetPosition());
}

void MessageHistoryWindow::HoverTooltip(int kind)
{
    if (kind == MessageItem::HIT_IMAGE || kind == MessageItem::HIT_ANIMATION)
    {
        // The timer is started once on reaching a picture. Starting it again on each motion would
        // put the tooltip off for as long as the pointer moves.
        if (!tooltipArmed)
            tooltipTimer.StartOnce(tooltipPeriod);
        tooltipArmed = true;
        return;
    }
    tooltipTimer.Stop();
    tooltipArmed = false;
    UnsetToolTip();
}

void MessageHistoryWindow::HoverCursor(MessageItem& item, int kind, const wxMouseEvent& event)
{
    // Links get the hand. Pictures choose for themselves, since a callback set on them may make
    // them clickable.
    if (kind == MessageItem::HIT_VIEW_CONTEXT || kind == MessageItem::HIT_LINK)
        SetHandCursor();
    else if (IsHistoryImageKind(kind))
        item.DoMouseMotion(event);
    else
        SetNormalCursor();
}

// Tells whether the part hit belongs to a selection, which is asked per part: a selected name does
// not make the text count. For content it is enough that the entry has some selection; the exact
// characters are not compared.
bool MessageHistoryWindow::IsOverSelection(const MessageItem& item, int kind) const
{
    if (kind == MessageItem::HIT_NAME)
        return item.HasSelectName();
    if (kind == MessageItem::HIT_TIME)
        return item.HasSelectTime();
    return kind != MessageItem::HIT_BODY && item.HasSelectContent();
}

void MessageHistoryWindow::SchedulePopup(const wxPoint& point)
{
    if (dragging || IsPopupShown())
        return;
    popupPoint = point;
    // Starting it again on each motion restarts the wait, so the popup appears only after the
    // pointer has rested for a whole period.
    popupTimer.StartOnce(popupPeriod);
}

void MessageHistoryWindow::DoMouseLeftUp(wxMouseEvent&)
{
    dragging = false;
    if (isLoading)
        return;
    // Without scrolling, the last motion event has already brought the selection up to date. The
    // timer runs only when the pointer was held outside the window, and then the view may have
    // moved since.
    if (!autoScrollTimer.IsRunning())
        return;
    StopScrollTimer();
    // After a third click the whole part is selected, and a range from the press point would
    // replace that.
    if (!tripleClick)
        Select();
}

void MessageHistoryWindow::DoMouseLeftDClick(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    for (auto& entry : store.All())
    {
        MessageItem& item = *entry.item;
        int kind = MessageItem::HIT_BODY;
        if (!item.HitTest(point, &kind))
        {
            item.Unselect();
            continue;
        }
        if (kind == MessageItem::HIT_NAME || kind == MessageItem::HIT_TIME || kind == MessageItem::HIT_TEXT ||
            kind == MessageItem::HIT_LINK)
        {
            // Recorded for text only, so that the next press can be taken as a third click; after
            // a double click on a picture a third click has no meaning.
            lastDoubleClickTime = wxDateTime::UNow();
            wxMemoryDC memory;
            LayoutDc layout(memory);
            // Both ends are the same point, and the entry works out what a double click there
            // selects.
            item.Select(point, point, layout, *args);
        }
        else if (kind == MessageItem::HIT_IMAGE || kind == MessageItem::HIT_ANIMATION)
            ViewImage(item, kind);
    }
    Refresh();
}

void MessageHistoryWindow::ViewImage(MessageItem& item, int kind)
{
    // Without an image manager the viewer still shows the picture; it only lacks the file.
    const wxString path = remoteImageManager ? remoteImageManager->GetLocalPath(item.GetHitBitmapSource()) : wxString();
    // A still picture is handed over as a bitmap, while an animation needs its frames and their
    // delays.
    if (kind == MessageItem::HIT_IMAGE)
    {
        ViewBitmap(path, item.GetHitBitmap());
        return;
    }
    wxAnimation animation;
    std::vector<int> delays;
    item.GetHitAnimation(animation, delays);
    ViewAnimation(path, animation, delays);
}

void MessageHistoryWindow::ViewImageOf(const wxString& source)
{
    // There is no entry to take a bitmap from, so the file path is all the viewer gets, and
    // without an image manager nothing is opened.
    if (remoteImageManager)
        ViewBitmap(remoteImageManager->GetLocalPath(source), wxNullBitmap);
}

void MessageHistoryWindow::ViewBitmap(const wxString& path, const wxBitmap& bitmap)
{
    // One viewer serves all pictures, so opening another replaces what it shows. Raise brings it
    // forward when it is already open behind other windows.
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    viewer->SetBitmap(path, bitmap);
    viewer->Refresh();
    viewer->Show();
    viewer->Raise();
    viewer->CentreOnScreen();
}

void MessageHistoryWindow::ViewAnimation(const wxString& path, const wxAnimation& animation,
                                         const std::vector<int>& delays)
{
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    viewer->SetAnimation(path, animation, delays);
    viewer->Refresh();
    viewer->Show();
    viewer->Raise();
    viewer->CentreOnScreen();
}

void MessageHistoryWindow::DoMouseRightUp(wxMouseEvent& event)
{
    // A popup still waiting for its time would otherwise open on top of the menu.
    popupTimer.Stop();
    DismissPopup();
    wxMenu menu;
    const wxString copy = wxString::FromUTF8(HistoryCopyText);
    menu.Append(CopyMenuId, copy, copy);
    menu.Enable(CopyMenuId, HasSelection());
    // Returns once the menu is closed, so a menu on the stack lives long enough.
    PopupMenu(&menu, event.GetPosition());
}

void MessageHistoryWindow::OnMenuSelected(wxCommandEvent& event)
{
    if (event.GetId() != CopyMenuId)
        return;
    // Copy reads the selection, so it has to run before UnSelect clears it.
    Copy();
    UnSelect();
}

void MessageHistoryWindow::OnKeyDown(wxKeyEvent& event)
{
    // Ctrl alone counts; with Shift or Alt held as well the keys do nothing here.
    if (event.GetModifiers() != wxMOD_CONTROL)
        return;
    const int key = event.GetKeyCode();
    // Cutting copies like Ctrl+C, since nothing can be cut out of the history.
    if (key == 'C' || key == 'c' || key == 'X' || key == 'x')
        Copy();
}

void MessageHistoryWindow::OnSelectOptionClick(SelectOptionClickEvent&)
{
    // The same order as in OnMenuSelected, and the popup closes once its work is done.
    Copy();
    UnSelect();
    DismissPopup();
}

// ---- selection, copy and drag

bool MessageHistoryWindow::HasSelection() const
{
    return std::any_of(store.All().begin(), store.All().end(), [](const MessageHistoryItemStore::Entry& entry) {
        return entry.item->HasSelectContent() || entry.item->HasSelectName() || entry.item->HasSelectTime();
    });
}

// Collects the selection from top to bottom in the history's own form and as plain text. Either
// pointer may be null when the caller has no use for that part.
wxString MessageHistoryWindow::HistoryTextOfSelection(wxString* plainText, wxString* imageSource) const
{
    wxString history;
    wxString plain;
    wxString source;
    for (const auto& entry : store.All())
    {
        const wxString copied = entry.item->Copy();
        if (copied.empty())
            continue;
        // The line break goes between copied entries only: "a" and "b" give "a\nb", with none at
        // the start or the end.
        if (!history.empty())
        {
            history += "\n";
            plain += "\n";
        }
        history += copied;
        plain += entry.item->CopyAsText();
        // Overwritten for each copied entry, so it is the lowest one that decides the image
        // source.
        source = entry.item->GetHitBitmapSource();
    }
    if (plainText)
        *plainText = plain;
    if (imageSource)
        *imageSource = source;
    return history;
}

void MessageHistoryWindow::Copy()
{
    try
    {
        wxString plain;
        wxString source;
        const wxString history = HistoryTextOfSelection(&plain, &source);
        // The empty test comes first, so that copying without a selection leaves the clipboard
        // alone and unopened.
        if (history.empty() || !wxTheClipboard->Open())
            return;
        auto* composite = new wxDataObjectComposite;
        // The history's own format is the preferred one; the text or the file beside it serves
        // programs that do not know it.
        composite->Add(new MessageHistoryDataObject(history), true);
        // A file only for an image whose file is known: an empty name is no file at all.
        const wxString imageFile =
            source.empty() || !remoteImageManager ? wxString() : remoteImageManager->GetLocalPath(source);
        if (imageFile.empty())
            composite->Add(new wxTextDataObject(plain));
        else
        {
            auto* files = new wxFileDataObject;
            files->AddFile(imageFile);
            composite->Add(files);
        }
        // The clipboard takes ownership of the composite, and the composite owns the objects added
        // to it, so nothing is deleted here.
        wxTheClipboard->SetData(composite);
        wxTheClipboard->Close();
    }
    catch (...)
    {
    }
}

void MessageHistoryWindow::Select()
{
    // The anchor stays on the content the press was on while the view scrolls under it.
    const wxPoint anchor(pressPoint.x, pressPoint.y + pressScrollY - currentScrollY);
    wxMemoryDC memory;
    LayoutDc layout(memory);
    // All entries get the same two points, and each works out which part of itself lies between
    // them. This also clears entries the range no longer reaches.
    for (auto& entry : store.All())
        entry.item->Select(anchor, currentPoint, layout, *args);
    Refresh();
}

void MessageHistoryWindow::UnSelect()
{
    for (auto& entry : store.All())
        entry.item->Unselect();
    Refresh();
}

// Starts a drag when the press hits a selected part. True means the press is used up, so
// DoMouseLeftDown must not go on to change the selection.
bool MessageHistoryWindow::OnLeftDownMove(const wxPoint& point)
{
    const auto qualifies = [&](const MessageHistoryItemStore::Entry& entry) {
        int kind = MessageItem::HIT_BODY;
        return entry.item->HitTest(point, &kind) && IsOverSelection(*entry.item, kind);
    };
    if (std::none_of(store.All().begin(), store.All().end(), qualifies))
        return false;
    // Keeps SchedulePopup quiet until the button is released.
    dragging = true;
    DismissPopup();
    try
    {
        const wxString history = HistoryTextOfSelection(nullptr, nullptr);
        if (!history.empty())
        {
            MessageHistoryDataObject data(history);
            wxDropSource source(data, this);
            // Returns only when the drag is over, so the data object may live on the stack.
            source.DoDragDrop(wxDrag_AllowMove);
        }
    }
    catch (...)
    {
    }
    return true;
}

// ---- timers, cursor and popup

void MessageHistoryWindow::OnTimer(wxTimerEvent& event)
{
    switch (event.GetId())
    {
    case HistoryTooltipTimerId:
        SetToolTip(wxString::FromUTF8(HistoryImageTooltip));
        break;
    case HistoryAutoScrollTimerId:
        // A tick already under way when the timer was stopped finds no direction and does nothing.
        if (scrollDirection == ScrollNone)
            break;
        // The view scrolls first and the new position is read afterwards, so that Select moves the
        // anchor by the same distance. The pointer point stays at the edge, and the selection
        // grows with each tick.
        RequestScroll(this, scrollDirection == ScrollUp ? wxEVT_SCROLLWIN_LINEUP : wxEVT_SCROLLWIN_LINEDOWN);
        currentScrollY = scrollY;
        Select();
        break;
    case HistoryPopupTimerId:
        // The popup may be missing when its creation failed.
        if (optionPopup && !IsPopupShown())
        {
            wxPoint at = ClientToScreen(popupPoint);
            // Centres the popup on the pointer: at x 500 with a width of 80 it starts at 460.
            at.x -= optionPopup->GetSize().GetWidth() / 2;
            optionPopup->Move(at);
            optionPopup->Popup();
        }
        break;
    default:
        event.Skip();
    }
}

// The direction may change while the timer runs. It is not restarted, since steady motion outside
// the window would then keep putting the next tick off.
void MessageHistoryWindow::StartScrollTimer(ScrollDirection direction)
{
    scrollDirection = direction;
    if (!autoScrollTimer.IsRunning())
        autoScrollTimer.Start(autoScrollPeriod);
}

void MessageHistoryWindow::StopScrollTimer()
{
    autoScrollTimer.Stop();
    scrollDirection = ScrollNone;
}

void MessageHistoryWindow::SetHandCursor()
{
    // The flag spares a SetCursor call for each motion event over the same link.
    if (handCursor)
        return;
    handCursor = true;
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void MessageHistoryWindow::SetNormalCursor()
{
    if (!handCursor)
        return;
    handCursor = false;
    // The null cursor gives the choice back to the system's default.
    SetCursor(wxNullCursor);
}

bool MessageHistoryWindow::IsPopupShown() const
{
    return optionPopup && optionPopup->IsShown();
}

void MessageHistoryWindow::DismissPopup()
{
    if (IsPopupShown())
        optionPopup->Dismiss();
}
