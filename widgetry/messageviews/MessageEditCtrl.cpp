/*
 * Runs the message editor's window: keys, mouse, clipboard, drops and timers are turned into calls
 * on MessageEditCtrlData, which holds the items, the caret and the selection. A change usually
 * goes through one of the Replace methods, then ForceRefresh to measure and paint, then
 * NotifyContentChange to tell the owner. ChangeBatch groups several changes into one notification,
 * and insertionRun is such a batch kept open across separate emoji insertions until the queued
 * relayout or another command ends it. Mouse positions are client coordinates stored with the
 * scroll offset of their moment, so that a selection holds while the content scrolls.
 */
#include "MessageEditCtrl.h"

#include "BitmapViewDialog.h"
#include "EditDropTarget.h"
#include "ImeCaret.h"
#include "LayoutDc.h"
#include "LocalPictureFile.h"
#include "MessageComplexPartBase.h"
#include "MessageEditContentData.h"
#include "MessageEditCtrlAlternativeEnterEvent.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "MessageEditCtrlData.h"
#include "MessageEditDataObject.h"
#include "MessageEmojiPartBase.h"
#include "MessageHistoryDataObject.h"
#include "MessageImagePartBase.h"
#include "MessageNoProcessKeyEvent.h"
#include "MessageParserBase.h"
#include "MessageTextPartBase.h"
#include "MessageWebAddressPartBase.h"
#include "PastedPicture.h"
#include "PictureLimits.h"
#include "RemoteImageManagerBase.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
// The four timers share OnTimer, which tells them apart by these ids.
enum EditTimerId
{
    EditCaretTimerId = 1,
    EditDragScrollTimerId,
    EditTooltipTimerId,
    EditCaretEnsuranceTimerId
};

// Compared with the kind that an item's HitTest reports; callers start from 0, which is none of
// these.
enum EditHitKind
{
    EditHitText = 1,
    EditHitStill = 2,
    EditHitEmoji = 3,
    EditHitAnimation = 4
};

// A picture above the limit is refused like one that does not load: scaling it to its shown
// size alone would hold the editor for many seconds.
bool EditPictureWithinLimit(const wxSize& size)
{
    // Widened before multiplying: 65536 x 65536 is 2^32, which would overflow a 32-bit int.
    return static_cast<int64_t>(size.GetWidth()) * size.GetHeight() <= PictureLimits::MaxPixels;
}

void EditPresentViewer(BitmapViewDialog* viewer)
{
    viewer->Refresh();
    // The viewer's Show brings it to the front.
    viewer->Show();
    viewer->Centre(wxBOTH);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MessageEditCtrl, OwnerDrawScrolledWindow);

wxBEGIN_EVENT_TABLE(MessageEditCtrl, OwnerDrawScrolledWindow)
    EVT_TIMER(wxID_ANY, MessageEditCtrl::OnTimer)
    EVT_KEY_DOWN(MessageEditCtrl::OnKeyDown)
    EVT_CHAR(MessageEditCtrl::OnChar)
wxEND_EVENT_TABLE()

MessageEditCtrl::MessageEditCtrl()
{
    Init();
}

MessageEditCtrl::MessageEditCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

MessageEditCtrl::~MessageEditCtrl()
{
    // Nobody is left to hear of the run's change.
    changePending = false;
    // Released here, while data still exists: the batch's destructor calls EndInsertions on it.
    insertionRun.reset();
}

// Ends an open insertion run first, so that the caller gets the data with its insertions closed
// and the change event queued.
MessageEditCtrlData& MessageEditCtrl::Data()
{
    EndInsertionRun();
    return *data;
}

void MessageEditCtrl::Init()
{
    // Far in the past, so that the first press is never read as a third click.
    lastDoubleClickTime = wxDateTime(8, wxDateTime::Aug, 2008, 14, 58, 0);
    // Made before the window is, so the setters can be used between the default constructor and
    // Create.
    data = std::make_unique<MessageEditCtrlData>();
    Bind(wxEVT_MENU, &MessageEditCtrl::OnMenuSelected, this, PasteMenuId);
}

bool MessageEditCtrl::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    // The caller's border is dropped, since DoPaint draws its own. wxWANTS_CHARS keeps Enter and
    // similar keys from being taken for dialog navigation.
    const long ownStyle = (style & ~wxBORDER_MASK) | wxBORDER_NONE | wxWANTS_CHARS;
    if (!OwnerDrawScrolledWindow::Create(parent, id, pos, size, ownStyle, name))
        return false;
    // With this style the toolkit does not erase the background before a paint, which avoids
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    caretTimer.SetOwner(this, EditCaretTimerId);
    dragScrollTimer.SetOwner(this, EditDragScrollTimerId);
    tooltipTimer.SetOwner(this, EditTooltipTimerId);
    caretEnsuranceTimer.SetOwner(this, EditCaretEnsuranceTimerId);
    caretTimer.Start(caretPeriod);
    SetImeCaret(this, 0, 0, 0);
    // The window takes ownership of the drop target, so the captured this outlives the callback's
    // use.
    SetDropTarget(new EditDropTarget([this](const wxString& text) { PasteHistoryText(text); }));
    return true;
}

// A period of zero or less keeps the current one. Only a running caret timer is restarted; the
// other timers use their new period at their next start.
void MessageEditCtrl::SetTimerPeriods(int caretMs, int dragScrollMs, int ensureCaretMs)
{
    caretPeriod = caretMs > 0 ? caretMs : caretPeriod;
    dragScrollPeriod = dragScrollMs > 0 ? dragScrollMs : dragScrollPeriod;
    ensureCaretPeriod = ensureCaretMs > 0 ? ensureCaretMs : ensureCaretPeriod;
    if (caretTimer.IsRunning())
        caretTimer.Start(caretPeriod);
}

void MessageEditCtrl::SetMargins(int left, int top, int right, int bottom)
{
    data->leftMargin = left;
    data->topMargin = top;
    data->rightMargin = right;
    data->bottomMargin = bottom;
}

// The setters here only store a value; nothing is measured or painted again until something else
// asks for it.
void MessageEditCtrl::SetLineSpacing(int spacing) { data->lineSpacing = spacing; }
void MessageEditCtrl::SetTextFont(const wxFont& font) { data->textFont = font; }
void MessageEditCtrl::SetTextColor(const wxColour& colour) { data->textColour = colour; }
void MessageEditCtrl::SetBitmapSize(const wxSize& size) { data->bitmapSize = size; }
void MessageEditCtrl::SetBorderSize(int size) { data->borderSize = size; }
void MessageEditCtrl::SetBorderColor(const wxColour& colour) { data->borderColour = colour; }
void MessageEditCtrl::SetHintText(const wxString& text) { data->hintText = text; }
void MessageEditCtrl::SetHintTextColor(const wxColour& colour) { data->hintColour = colour; }
void MessageEditCtrl::SetHintTextFont(const wxFont& font) { data->hintFont = font; }
void MessageEditCtrl::SetCharLimits(unsigned int limit) { data->charLimit = limit; }
void MessageEditCtrl::SetBitmapLimits(unsigned int limit) { data->bitmapLimit = limit; }

// Takes over a heap-allocated event, as QueueEvent deletes it after handling. Propagation is
// switched on explicitly so that parent windows can handle events of these classes too.
void MessageEditCtrl::QueueOwnEvent(wxEvent* event)
{
    event->SetId(wxID_ANY);
    event->SetEventObject(this);
    event->ResumePropagation(wxEVENT_PROPAGATE_MAX);
    GetEventHandler()->QueueEvent(event);
}

// Inside a batch the change is only remembered; ChangeBatch's destructor sends one event for all
// of them.
void MessageEditCtrl::NotifyContentChange()
{
    if (changeBatchDepth > 0)
        changePending = true;
    else
        QueueOwnEvent(new MessageEditCtrlContentChangedEvent());
}

MessageEditCtrl::ChangeBatch::ChangeBatch(MessageEditCtrl& editor) : editor(editor)
{
    // Batches nest, as when a paste calls AddData-like helpers that open their own; only the
    // outermost one brackets the insertions.
    if (editor.changeBatchDepth++ == 0)
        editor.data->BeginInsertions();
}

MessageEditCtrl::ChangeBatch::~ChangeBatch()
{
    if (--editor.changeBatchDepth > 0)
        return;
    // By now the depth is 0, so NotifyContentChange below queues the event instead of marking it
    // pending again.
    editor.data->EndInsertions();
    if (editor.changePending)
    {
        editor.changePending = false;
        editor.NotifyContentChange();
    }
}

void MessageEditCtrl::StartCaretEnsuranceTimer()
{
    // Starting a running timer restarts it, so a burst of keys leads to one check,
    // ensureCaretPeriod after the last of them.
    caretEnsuranceTimer.StartOnce(ensureCaretPeriod);
}

// Pass true when the content changed, since the total height must then be measured again; false is
// enough for a moved caret or a new selection.
void MessageEditCtrl::ForceRefresh(bool relayout)
{
    if (relayout)
        CalculateTotalHeight();
    Refresh();
    StartCaretEnsuranceTimer();
}

int MessageEditCtrl::DoCalculateTotalHeight(wxDC& dc, int width)
{
    LayoutDc layout(dc);
    return data->topMargin + data->bottomMargin +
           data->CalculateLines(layout, width - data->leftMargin - data->rightMargin, data->lineSpacing);
}

void MessageEditCtrl::DoPaint(wxDC& dc)
{
    if (data->borderColour.IsOk())
    {
        dc.SetPen(wxPen(data->borderColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.DrawRectangle(GetClientRect());
    }
    // The hint stands in place of the content, so this branch returns before the items and
    // scrollbars are drawn. It goes away as soon as the editor has the focus, even while still
    // empty.
    if (!HasFocus() && !data->hintText.empty() && data->GetCharCount() == 0)
    {
        if (data->hintFont.IsOk())
            dc.SetFont(data->hintFont);
        if (data->hintColour.IsOk())
            dc.SetTextForeground(data->hintColour);
        dc.DrawText(data->hintText, data->leftMargin, data->topMargin);
        return;
    }
    LayoutDc layout(dc);
    // The content starts scrollY pixels above the window's top, hence the negated offset.
    data->Draw(layout, contentWidth, -scrollY, caretVisible);
    DrawScrollbars(dc);
}

// Tells the input method where the caret is without scrolling to it, unlike EnsureCaretVisible.
void MessageEditCtrl::MoveImeCaret()
{
    wxPoint point(0, 0);
    int height = 0;
    data->GetCaretPoint(point, height);
    SetImeCaret(this, point.x, point.y, height);
}

void MessageEditCtrl::EnsureCaretVisible()
{
    wxPoint point(0, 0);
    int height = 0;
    data->GetCaretPoint(point, height);
    SetImeCaret(this, point.x, point.y, height);
    const int clientHeight = GetClientSize().y;
    const int bottom = point.y + height;
    if (point.y >= 0 && bottom <= clientHeight)
        return;
    int change = 0;
    // Aligns the caret's bottom with the window's bottom, also for a caret wholly above the window
    // or taller than it. With a window 100 high and a caret from 110 to 130, change is 30 and the
    // caret ends up at 80 to 100.
    if (bottom < 0 || bottom > clientHeight || height > clientHeight)
        change = bottom - clientHeight;
    else if (point.y < 0)
        change = point.y;
    if (change == 0)
        return;
    // Clamped like every other scroll, so the caret never scrolls the content out of range.
    SetScrollY(scrollY + change);
    Refresh();
}

void MessageEditCtrl::OnTimer(wxTimerEvent& event)
{
    switch (event.GetId())
    {
    case EditCaretTimerId:
        caretVisible = !caretVisible;
        Refresh();
        break;
    case EditTooltipTimerId:
        SetToolTip(wxString::FromUTF8("双击查看原图"));
        break;
    case EditDragScrollTimerId:
        // A tick may already be waiting when StopScrollTimer runs; it must not scroll any more.
        if (scrollDirection == ScrollNone)
            break;
        // Scrolls by one character height a tick and selects again, so the selection grows even
        // while the mouse is held still outside the window.
        SetScrollY(scrollY + (scrollDirection == ScrollUp ? -1 : 1) * GetCharHeight());
        currentScrollY = scrollY;
        Select();
        break;
    case EditCaretEnsuranceTimerId:
        EnsureCaretVisible();
        break;
    default:
        event.Skip();
    }
}

// Only Ctrl alone counts as ctrl; Ctrl+Shift+Enter acts like plain Enter. With needProcessKey off,
// Enter without Ctrl is handed to the owner as an event and changes no text.
void MessageEditCtrl::OnEnterKey(wxKeyEvent& event)
{
    const bool ctrl = event.GetModifiers() == wxMOD_CONTROL;
    if (!needProcessKey && !ctrl)
    {
        QueueOwnEvent(new MessageNoProcessKeyEvent(event.GetKeyCode()));
        return;
    }
    // The two modes mirror each other: under EnterSends, Ctrl+Enter adds a line and Enter asks to
    // send; otherwise Enter adds the line and Ctrl+Enter asks to send.
    const bool lineFeed = enterMode == EnterSends ? ctrl : !ctrl;
    if (lineFeed)
        ReplaceWithText("\n", true);
    else
        QueueOwnEvent(new MessageEditCtrlAlternativeEnterEvent());
}

// Handles commands and leaves text to OnChar. A return without Skip swallows the key, so no
// character event follows; keys that reach the end are skipped and may come back as characters.
void MessageEditCtrl::OnKeyDown(wxKeyEvent& event)
{
    // A command has to find the emoji insertions before it closed, so the run ends before any key
    // is looked at.
    EndInsertionRun();
    const int m = event.GetModifiers();
    const bool ctrl = m == wxMOD_CONTROL;
    const bool shift = m == wxMOD_SHIFT || m == (wxMOD_CONTROL | wxMOD_SHIFT);
    const int key = event.GetKeyCode();
    switch (key)
    {
    case WXK_BACK:
    case WXK_DELETE:
        data->Delete(key == WXK_DELETE);
        ForceRefresh(true);
        NotifyContentChange();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        OnEnterKey(event);
        // The key goes on and may arrive in OnChar, which ignores it as a control character, so no
        // second line feed is added.
        event.Skip();
        return;
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case 'V':
    case 'v':
    case 'X':
    case 'x':
        // Without Ctrl these are ordinary letters: they leave the switch, are skipped and reach
        // OnChar as text.
        if (!ctrl)
            break;
        if (key == 'A' || key == 'a')
            SelectAll();
        else if (key == 'C' || key == 'c')
            Copy();
        else if (key == 'V' || key == 'v')
            Paste();
        else
            Cut();
        return;
    case WXK_HOME:
    case WXK_END:
        if (shift && m != wxMOD_CONTROL)
            return;
        if (ctrl)
            key == WXK_HOME ? data->MoveCaretToStart() : data->MoveCaretToEnd();
        ForceRefresh(false);
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
        if (m == wxMOD_SHIFT)
            return;
        key == WXK_LEFT ? data->MoveCaretLeft() : data->MoveCaretRight();
        ForceRefresh(false);
        return;
    case WXK_UP:
    case WXK_DOWN:
        if (m == wxMOD_SHIFT)
            return;
        // The owner gets Up and Down as events and the caret stays where it is.
        if (!needProcessKey)
        {
            QueueOwnEvent(new MessageNoProcessKeyEvent(key));
            return;
        }
        // Up and Down do not move by line; they collapse the selection to its start or its end.
        key == WXK_UP ? data->CollapseSelectionToStart() : data->CollapseSelectionToEnd();
        ForceRefresh(false);
        return;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        if (m != wxMOD_SHIFT)
            ForceRefresh(false);
        return;
    default:
        break;
    }
    event.Skip();
}

void MessageEditCtrl::OnChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    // Keys without a character and control characters such as tab or escape insert nothing; space,
    // 32, is the first one taken.
    if (c == WXK_NONE || c < 32)
        return;
    EndInsertionRun();
    data->InsertText(wxString(c));
    ForceRefresh(true);
    NotifyContentChange();
}

// Places the caret or frames a picture, and remembers the point as the anchor of a possible drag.
// Items that were not hit lose their selection and caret in the same loop, so one press leaves a
// single place active.
void MessageEditCtrl::DoMouseLeftDown(wxMouseEvent& event)
{
    EndInsertionRun();
    const wxPoint p = event.GetPosition();
    const long sinceDoubleClick = (wxDateTime::UNow() - lastDoubleClickTime).GetMilliseconds().ToLong();
    // A third click is a press that comes within the system's double-click time after
    // DoMouseLeftDClick noted a double click on text or an emoji.
    tripleClick = sinceDoubleClick < wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    // No bitmap is selected into it: it serves only to measure text while looking for the
    // character under the mouse.
    wxMemoryDC memory;
    LayoutDc layout(memory);
    bool placed = false;
    for (const EditItemPtr& item : data->items)
    {
        int kind = 0;
        if (!item->HitTest(p, kind))
        {
            item->Unselect();
            item->caret = -1;
            continue;
        }
        // Returns before the anchor is set and the mouse captured, so that a following movement
        // does not start a drag that would replace the full selection.
        if (tripleClick && kind == EditHitText)
        {
            data->SelectAll();
            Refresh();
            return;
        }
        if (tripleClick)
            continue;
        if (kind == EditHitText)
        {
            item->Unselect();
            item->SetCaretAtMousePosition(p, layout, data->textFont, false);
        }
        else
        {
            // The cast is unchecked: it relies on every hit of a kind other than text coming from
            // a MessageEditCtrlBitmapItem.
            static_cast<MessageEditCtrlBitmapItem&>(*item).selectState = MessageEditCtrlBitmapItem::Framed;
            item->caret = -1;
        }
        placed = true;
    }
    // The press fell beside the items, so the data picks a caret place from the point and the
    // scroll offset.
    if (!placed)
        data->SetCaretAtPoint(p, scrollY, layout);
    anchor = current = p;
    anchorScrollY = currentScrollY = scrollY;
    // With the capture, movement outside the window is still reported, which drag scrolling needs.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void MessageEditCtrl::DoMouseMotion(wxMouseEvent& event)
{
    if (hoverPart != ScrollBarGeometry::PartNone)
    {
        UnsetToolTip();
        tooltipTimer.Stop();
        SetCursor(wxNullCursor);
    }
    else
        SetCursor(wxCursor(wxCURSOR_IBEAM));
    const wxPoint p = event.GetPosition();
    // While dragging, current is held to the window's edge and the timer does the scrolling: in a
    // window 200 high, a mouse at 230 selects up to 200 and scrolls down. Back inside, the timer
    // stops.
    if (HasCapture())
    {
        const int clientHeight = GetClientSize().y;
        if (p.y < 0)
        {
            StartScrollTimer(ScrollUp);
            current = wxPoint(p.x, 0);
        }
        else if (p.y > clientHeight)
        {
            StartScrollTimer(ScrollDown);
            current = wxPoint(p.x, clientHeight);
        }
        else
        {
            StopScrollTimer();
            current = p;
        }
        currentScrollY = scrollY;
        Select();
        return;
    }
    StopScrollTimer();
    int kind = 0;
    for (const EditItemPtr& item : data->items)
        if (item->HitTest(p, kind))
            break;
    // Only pictures offer the tooltip about the full-size view; emoji and text do not.
    if (kind == EditHitStill || kind == EditHitAnimation)
    {
        // Armed once for each stay over a picture: starting the timer at every movement would put
        // the tooltip off for as long as the mouse moves.
        if (!tooltipArmed)
            tooltipTimer.StartOnce(400);
        tooltipArmed = true;
        return;
    }
    tooltipTimer.Stop();
    tooltipArmed = false;
    UnsetToolTip();
}

void MessageEditCtrl::StartScrollTimer(ScrollDirection direction)
{
    scrollDirection = direction;
    // A running timer only takes the new direction; restarting it with every mouse movement would
    // delay its next tick.
    if (!dragScrollTimer.IsRunning())
        dragScrollTimer.Start(dragScrollPeriod);
}

void MessageEditCtrl::StopScrollTimer()
{
    dragScrollTimer.Stop();
    scrollDirection = ScrollNone;
}

void MessageEditCtrl::Select()
{
    EndInsertionRun();
    // Moves the anchor with the content: pressed at y 50 with a scroll of 100 and now at 130, it
    // lies at 50 + 100 - 130 = 20. currentScrollY must therefore be set before Select is called.
    const wxPoint from(anchor.x, anchor.y + anchorScrollY - currentScrollY);
    wxMemoryDC memory;
    LayoutDc layout(memory);
    for (const EditItemPtr& item : data->items)
        item->Select(from, current, layout, data->textFont);
    Refresh();
}

void MessageEditCtrl::SelectAll()
{
    EndInsertionRun();
    data->SelectAll();
    ForceRefresh(false);
}

void MessageEditCtrl::DoMouseLeftUp(wxMouseEvent&)
{
    if (dragScrollTimer.IsRunning())
    {
        StopScrollTimer();
        // The last selection follows the final scroll position, but a third click's full selection
        // must not be cut down to the drag.
        if (!tripleClick)
            Select();
    }
    MoveImeCaret();
}

// Opens the viewer for a still or animated picture. On text or an emoji it notes the time instead,
// from which DoMouseLeftDown recognises a third click; on text it also selects, with anchor and
// current at the same point.
void MessageEditCtrl::DoMouseLeftDClick(wxMouseEvent& event)
{
    EndInsertionRun();
    const wxPoint p = event.GetPosition();
    for (const EditItemPtr& item : data->items)
    {
        int kind = 0;
        if (!item->HitTest(p, kind))
            continue;
        auto image = dynamic_cast<MessageEditCtrlBitmapItem*>(item.get());
        if (kind == EditHitStill && image)
            ViewBitmap(image->localPath, image->GetFullBitmap());
        else if (kind == EditHitAnimation && image)
        {
            wxAnimation animation;
            std::vector<int> delays;
            image->GetAnimation(animation, delays);
            ViewAnimation(image->localPath, animation, delays);
        }
        if (kind == EditHitText || kind == EditHitEmoji)
            lastDoubleClickTime = wxDateTime::UNow();
        if (kind == EditHitText)
        {
            anchor = current = p;
            anchorScrollY = currentScrollY = scrollY;
            Select();
        }
    }
    Refresh();
}

void MessageEditCtrl::ViewBitmap(const wxString& localPath, const wxBitmap& bitmap)
{
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    viewer->SetBitmap(localPath, bitmap);
    EditPresentViewer(viewer);
}

void MessageEditCtrl::ViewAnimation(const wxString& localPath, const wxAnimation& animation,
                                    const std::vector<int>& delays)
{
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    viewer->SetAnimation(localPath, animation, delays);
    EditPresentViewer(viewer);
}

void MessageEditCtrl::DoMouseRightUp(wxMouseEvent& event)
{
    wxMenu menu;
    const wxString paste = wxString::FromUTF8("粘贴");
    menu.Append(PasteMenuId, paste, paste);
    // The clipboard is looked at when the menu opens, so Paste is grey if it holds none of the
    // formats HasPasteData knows.
    menu.Enable(PasteMenuId, HasPasteData());
    PopupMenu(&menu, event.GetPosition());
}

void MessageEditCtrl::OnMenuSelected(wxCommandEvent&)
{
    Paste();
}

void MessageEditCtrl::DoEnterWindow(wxMouseEvent&)
{
    SetCursor(wxCursor(wxCURSOR_IBEAM));
}

void MessageEditCtrl::DoLeaveWindow(wxMouseEvent&)
{
    SetCursor(wxNullCursor);
}

void MessageEditCtrl::AddText(const wxString& text)
{
    ReplaceWithText(text, true);
}

void MessageEditCtrl::AddTextAndSelect(const wxString& text)
{
    ReplaceWidthSelectText(text, true);
}

// Pass update as false when inserting several pieces, then call ForceRefresh(true) once at the
// end; measuring the whole content for each piece would be wasted. The change is announced, or
// held by a batch, either way.
void MessageEditCtrl::ReplaceWithText(const wxString& text, bool update)
{
    data->InsertText(text);
    if (update)
        ForceRefresh(true);
    NotifyContentChange();
}

void MessageEditCtrl::ReplaceWidthSelectText(const wxString& text, bool update)
{
    data->InsertTextAndSelect(text);
    if (update)
        ForceRefresh(true);
    NotifyContentChange();
}

void MessageEditCtrl::ReplaceWithEmoji(const wxString& code, bool update)
{
    // Single emoji insertions join a run, so that many in a row share one relayout and one event.
    // With update false the caller's own batch and refresh do that.
    if (update)
        ContinueInsertionRun();
    // A refused emoji is neither laid out nor announced.
    if (!data->InsertEmoji(code))
        return;
    if (update)
        QueueRelayout();
    NotifyContentChange();
}

void MessageEditCtrl::ContinueInsertionRun()
{
    // Inside another batch no run is opened, since that batch already groups the changes.
    if (!insertionRun && changeBatchDepth == 0)
        insertionRun = std::make_unique<ChangeBatch>(*this);
}

// Destroying the batch closes the insertions and queues the change event it held back; without an
// open run this does nothing.
void MessageEditCtrl::EndInsertionRun()
{
    insertionRun.reset();
}

// Puts the layout off until the event loop runs again: five emoji inserted before that cause one
// relayout and one change event.
void MessageEditCtrl::QueueRelayout()
{
    if (relayoutQueued)
        return;
    relayoutQueued = true;
    CallAfter([this] {
        // Cleared first, so that an insertion after this point can queue a relayout of its own.
        relayoutQueued = false;
        // The insertions must be closed before ForceRefresh measures them.
        EndInsertionRun();
        ForceRefresh(true);
    });
}

void MessageEditCtrl::ReplaceWithMemoryBitmap(const wxBitmap& bitmap, bool update)
{
    // An invalid bitmap has no size to check, so IsOk is asked first and such a bitmap goes to
    // InsertBitmap as it is.
    if (!bitmap.IsOk() || EditPictureWithinLimit(bitmap.GetSize()))
        data->InsertBitmap(MessageEditCtrlBitmapItem::MemoryKind, bitmap, wxString());
    if (update)
        ForceRefresh(true);
    NotifyContentChange();
}

// The item gets a bitmap made for the shown size, while path keeps the link to the full file. A
// file that is neither an animation nor a still picture inserts nothing.
void MessageEditCtrl::ReplaceWithLocalBitmap(const wxString& path, bool update)
{
    const PastedPicture picture = PastedPicture::FromFile(path);
    if (picture.IsAnimation())
        data->InsertAnimation(MessageEditCtrlBitmapItem::LocalKind, picture.animation, path);
    else if (picture.IsStill())
        data->InsertBitmap(MessageEditCtrlBitmapItem::LocalKind, picture.ShownBitmap(data->bitmapSize), path);
    if (update)
        ForceRefresh(true);
    NotifyContentChange();
}

void MessageEditCtrl::ReplaceWithLocalBitmaps(const wxArrayString& paths)
{
    const ChangeBatch batch(*this);
    bool taken = false;
    for (const wxString& path : paths)
    {
        // Files are judged by extension before being opened, so other files among the dropped or
        // copied ones are passed over.
        if (!LocalPictureFile::HasPictureExtension(path))
            continue;
        ReplaceWithLocalBitmap(path, false);
        taken = true;
    }
    // One relayout serves all pictures, and none is made if no file qualified.
    if (taken)
        ForceRefresh(true);
}

void MessageEditCtrl::ReplaceWithRemoteBitmap(const wxString& remoteName, bool update)
{
    // Without a manager the name cannot be turned into a picture, so nothing changes and no event
    // is sent.
    if (!remoteImageManager)
        return;
    if (remoteImageManager->IsAnimation(remoteName))
    {
        wxString localPath;
        wxAnimation animation;
        std::vector<int> delays;
        remoteImageManager->GetAnimation(remoteName, localPath, animation, delays);
        if (animation.IsOk())
            data->InsertAnimation(MessageEditCtrlBitmapItem::RemoteKind, animation, remoteName);
    }
    else
    {
        const wxImage image = remoteImageManager->GetImage(remoteName, -1, -1);
        if (image.IsOk() && EditPictureWithinLimit(image.GetSize()))
            data->InsertBitmap(MessageEditCtrlBitmapItem::RemoteKind, wxBitmap(image), remoteName);
    }
    if (update)
        ForceRefresh(true);
    NotifyContentChange();
}

// Parses a message and inserts its parts in order at the caret. The first matching cast decides,
// so a web address is tested before plain text; parts of other classes are left out. An empty text
// or a missing parser changes nothing.
void MessageEditCtrl::AddData(const wxString& messageText)
{
    if (messageText.empty() || !parser)
        return;
    const ChangeBatch batch(*this);
    for (const auto& part : parser->Parse(messageText))
    {
        if (auto web = dynamic_cast<MessageWebAddressPartBase*>(part.get()))
            ReplaceWithText(web->GetAddress(), false);
        else if (auto text = dynamic_cast<MessageTextPartBase*>(part.get()))
            ReplaceWithText(text->GetText(), false);
        else if (auto emoji = dynamic_cast<MessageEmojiPartBase*>(part.get()))
            ReplaceWithEmoji(emoji->GetText(), false);
        else if (auto image = dynamic_cast<MessageImagePartBase*>(part.get()))
            ReplaceWithRemoteBitmap(image->GetRemote(), false);
    }
    // Measured while the batch is still open; the single change event is queued when batch goes
    // out of scope after this.
    ForceRefresh(true);
}

// Works like AddData but also takes complex parts, which come in as their plain text. Both pasting
// and dropping from a history end here.
void MessageEditCtrl::PasteHistoryText(const wxString& text)
{
    if (text.empty() || !parser)
        return;
    const ChangeBatch batch(*this);
    for (const auto& part : parser->Parse(text))
    {
        if (auto web = dynamic_cast<MessageWebAddressPartBase*>(part.get()))
            ReplaceWithText(web->GetAddress(), false);
        else if (auto plain = dynamic_cast<MessageTextPartBase*>(part.get()))
            ReplaceWithText(plain->GetText(), false);
        else if (auto emoji = dynamic_cast<MessageEmojiPartBase*>(part.get()))
            ReplaceWithEmoji(emoji->GetText(), false);
        else if (auto image = dynamic_cast<MessageImagePartBase*>(part.get()))
            ReplaceWithRemoteBitmap(image->GetRemote(), false);
        else if (auto complex = dynamic_cast<MessageComplexPartBase*>(part.get()))
            ReplaceWithText(complex->GetText(), false);
    }
    ForceRefresh(true);
}

// Measures once after all deletions, however large count is.
void MessageEditCtrl::Delete(int count, bool forward)
{
    EndInsertionRun();
    for (int i = 0; i < count; ++i)
        data->Delete(forward);
    ForceRefresh(true);
}

void MessageEditCtrl::Clear()
{
    EndInsertionRun();
    data->Reset();
    ForceRefresh(true);
    NotifyContentChange();
}

void MessageEditCtrl::MoveCaretToTail()
{
    EndInsertionRun();
    data->MoveCaretToEnd();
    ForceRefresh(false);
}

MessageEditContent MessageEditCtrl::GetContent() const
{
    auto contentData = new MessageEditContentData;
    // Copies the pointers, not the items, so the content and the editor share the item objects
    // until one of them replaces its pointer.
    contentData->items = data->items;
    // The content takes ownership of contentData and deletes it.
    return MessageEditContent(contentData);
}

bool MessageEditCtrl::IsEmpty() const
{
    return data->IsEmpty();
}

unsigned int MessageEditCtrl::GetCharCount() const
{
    return data->GetCharCount();
}

unsigned int MessageEditCtrl::GetBitmapCount() const
{
    return static_cast<unsigned int>(data->GetBitmapCount());
}

void MessageEditCtrl::GetCaretPosition(wxPoint& point) const
{
    int height = 0;
    data->GetCaretPoint(point, height);
    point = ClientToScreen(point);
}

void MessageEditCtrl::Copy()
{
    EndInsertionRun();
    data->Copy();
}

void MessageEditCtrl::Cut()
{
    EndInsertionRun();
    // Without a selection the clipboard keeps what it had, and no change is announced.
    if (!data->HasSelection())
        return;
    data->Copy();
    data->DeleteSelection();
    NotifyContentChange();
}

// Inserts the editor's own records in their order, text and pictures mixed. The clipboard must
// already be open, as Paste leaves it.
void MessageEditCtrl::PasteRecords()
{
    MessageEditDataObject records;
    if (!wxTheClipboard->GetData(records))
        return;
    while (records.GetNextType() != 0)
    {
        const int type = records.GetNextType();
        if (type == MessageEditDataObject::ImageRecord)
        {
            wxBitmap bitmap;
            if (records.GetBitmap(bitmap))
                ReplaceWithMemoryBitmap(bitmap, false);
            continue;
        }
        wxString text;
        // Records other than images are read as a text: the characters, an emoji code, a remote
        // name or a path. A failed read ends the loop, and what was inserted before it stays.
        if (!records.GetAsText(text))
            break;
        if (type == MessageEditDataObject::TextRecord)
            ReplaceWithText(text, false);
        else if (type == MessageEditDataObject::EmojiRecord)
            ReplaceWithEmoji(text, false);
        else if (type == MessageEditDataObject::RemoteImageRecord)
            ReplaceWithRemoteBitmap(text, false);
        else if (type == MessageEditDataObject::LocalImageRecord)
            ReplaceWithLocalBitmap(text, false);
    }
    ForceRefresh(true);
}

// Takes the first format present, the richest first: editor records, history text, files, a
// bitmap, then plain text. A clipboard with both a file and its name as text therefore gives the
// picture. With mixDisplay off only plain text is taken.
void MessageEditCtrl::Paste()
{
    EndInsertionRun();
    if (!wxTheClipboard->Open())
        return;
    // Covers whichever branch runs, so a paste of many parts sends one change event, after the
    // clipboard has been closed.
    const ChangeBatch batch(*this);
    const wxDataFormat recordsFormat = MessageEditDataObject().GetFormat();
    const wxDataFormat historyFormat = MessageHistoryDataObject().GetFormat();
    if (mixDisplay && wxTheClipboard->IsSupported(recordsFormat))
        PasteRecords();
    else if (mixDisplay && wxTheClipboard->IsSupported(historyFormat))
    {
        MessageHistoryDataObject history;
        if (wxTheClipboard->GetData(history))
            PasteHistoryText(history.GetText());
    }
    else if (mixDisplay && wxTheClipboard->IsSupported(wxDF_FILENAME))
    {
        wxFileDataObject files;
        if (wxTheClipboard->GetData(files))
            ReplaceWithLocalBitmaps(files.GetFilenames());
    }
    else if (mixDisplay && wxTheClipboard->IsSupported(wxDF_BITMAP))
    {
        wxBitmapDataObject bitmap;
        if (wxTheClipboard->GetData(bitmap))
            ReplaceWithMemoryBitmap(bitmap.GetBitmap(), true);
    }
    else if (IsTextOnClipboard())
    {
        wxTextDataObject text;
        // An empty text is passed over, so it does not replace anything or announce a change.
        if (wxTheClipboard->GetData(text) && !text.GetText().empty())
            ReplaceWithText(text.GetText(), true);
    }
    wxTheClipboard->Close();
}

// Many programs offer text only as UTF-8, without the Latin-1 format beside it; either will do.
bool MessageEditCtrl::IsTextOnClipboard()
{
    return wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
}

// Opens and closes the clipboard itself, so it must not be called while Paste holds it open. A
// clipboard that cannot be opened counts as empty.
bool MessageEditCtrl::HasPasteData() const
{
    if (!wxTheClipboard->Open())
        return false;
    const bool any = wxTheClipboard->IsSupported(MessageEditDataObject().GetFormat()) ||
                     wxTheClipboard->IsSupported(MessageHistoryDataObject().GetFormat()) ||
                     wxTheClipboard->IsSupported(wxDF_FILENAME) || wxTheClipboard->IsSupported(wxDF_BITMAP) ||
                     IsTextOnClipboard();
    wxTheClipboard->Close();
    return any;
}

void MessageEditCtrl::AdvanceMotion()
{
    const wxRect visible(wxPoint(0, 0), GetClientSize());
    bool changed = false;
    // Animate stands before the || so that it runs for every item; the other way round, the first
    // change would keep the later items from moving on.
    for (const EditItemPtr& item : data->items)
        changed = item->Animate(visible) || changed;
    if (changed)
        Refresh();
}

// Asks without advancing anything and stops at the first item that moves within the visible area.
bool MessageEditCtrl::ShowsMotion() const
{
    const wxRect visible(wxPoint(0, 0), GetClientSize());
    return std::any_of(data->items.begin(), data->items.end(),
                       [&](const EditItemPtr& item) { return item->Moves(visible); });
}
