/*
 * Runs the edits, layout and painting of a list of text and non-text items. An item's caret is -1
 * unless it holds the caret. Insertions remove the selection, find the caret's item and either add
 * to its text or split it around the new item; deletions end in Normalize, which joins
 * neighbouring texts again. LayOut wraps the items into lineHeights, and Draw runs it afresh
 * before the items paint themselves through one shared context. SetCaretAtPoint reads the line
 * heights and item positions left by this, so it needs a layout and a draw first.
 */
#include "MessageEditCtrlData.h"

#include "CachedTextMeasurer.h"
#include "EditDrawContext.h"
#include "LayoutDc.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlEmojiItem.h"
#include "MessageEditCtrlTextItem.h"
#include "MessageEditDataObject.h"

#include <wx/clipbrd.h>

#include <wx/debug.h>

#include <algorithm>
#include <numeric>

MessageEditCtrlData::MessageEditCtrlData()
{
    Reset();
}

void MessageEditCtrlData::Reset()
{
    items.clear();
    auto empty = std::make_shared<MessageEditCtrlTextItem>();
    empty->caret = 0;
    items.push_back(empty);
}

MessageEditCtrlTextItem* MessageEditCtrlData::TextAt(size_t index) const
{
    return dynamic_cast<MessageEditCtrlTextItem*>(items[index].get());
}

int MessageEditCtrlData::CaretHolder() const
{
    if (insertions.active)
    {
        // An insertion leaves the caret in the item it found it in, or in the text after the
        // one or two items it put in.
        const int known = insertions.caretHolder;
        for (const int near : {known, known + 1, known + 2, known - 1})
            if (near >= 0 && near < static_cast<int>(items.size()) && items[near]->caret != -1)
                return insertions.caretHolder = near;
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->caret != -1)
            return insertions.caretHolder = static_cast<int>(i);
    return -1;
}

void MessageEditCtrlData::BeginInsertions()
{
    insertions = InsertionCounts();
    insertions.chars = GetCharCount();
    insertions.bitmaps = GetBitmapCount();
    insertions.active = true;
}

void MessageEditCtrlData::EndInsertions()
{
    insertions = InsertionCounts();
}

unsigned int MessageEditCtrlData::GetCharCount() const
{
    if (insertions.active)
        return insertions.chars;
    unsigned int count = 0;
    for (const EditItemPtr& item : items)
        count += item->GetCharCount();
    return count;
}

int MessageEditCtrlData::GetBitmapCount() const
{
    if (insertions.active)
        return insertions.bitmaps;
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [](const EditItemPtr& item) { return item->IsBitmap(); }));
}

bool MessageEditCtrlData::IsEmpty() const
{
    return items.empty() || (GetCharCount() == 0 && GetBitmapCount() == 0);
}

bool MessageEditCtrlData::HasSelection() const
{
    return std::any_of(items.begin(), items.end(), [](const EditItemPtr& item) { return item->HasSelection(); });
}

void MessageEditCtrlData::SelectAll()
{
    for (const EditItemPtr& item : items)
        item->SelectAll();
}

void MessageEditCtrlData::UnselectAll()
{
    for (const EditItemPtr& item : items)
        item->Unselect();
}

unsigned int MessageEditCtrlData::CharRoom() const
{
    if (charLimit == Unlimited)
        return Unlimited;
    const unsigned int count = GetCharCount();
    // The counts are unsigned: with 120 characters under a limit of 100, a plain subtraction would
    // wrap to a huge room.
    return count >= charLimit ? 0 : charLimit - count;
}

template <typename InsertFn>
void MessageEditCtrlData::InsertAtCaret(const wxString& s, InsertFn insert)
{
    // Removing the selection first frees its characters for the room below, and it changes item
    // indexes, so the holder is looked up only afterwards.
    DeleteSelection();
    const int holder = CaretHolder();
    if (holder < 0)
        return;
    const wxString text = s.length() > CharRoom() ? s.Left(CharRoom()) : s;
    insertions.chars += static_cast<unsigned int>(text.length());
    if (MessageEditCtrlTextItem* textItem = TextAt(holder))
    {
        insert(*textItem, text);
        return;
    }
    // Split sets an image's caret to -1, so the side is read before it. For caret 0 the text goes
    // in at the image's own index and pushes the image back; for caret 1 it goes right after the
    // image.
    const bool before = items[holder]->caret == 0;
    auto split = std::static_pointer_cast<MessageEditCtrlTextItem>(items[holder]->Split());
    insert(*split, text);
    items.insert(items.begin() + holder + (before ? 0 : 1), split);
}

void MessageEditCtrlData::InsertText(const wxString& s)
{
    InsertAtCaret(s, [](MessageEditCtrlTextItem& item, const wxString& text) { item.InsertText(text); });
}

void MessageEditCtrlData::InsertTextAndSelect(const wxString& s)
{
    insertions.unselected = false;
    InsertAtCaret(s, [](MessageEditCtrlTextItem& item, const wxString& text) { item.InsertTextAndSelect(text); });
}

void MessageEditCtrlData::ReplaceWithItem(const EditItemPtr& item)
{
    DeleteSelection();
    // Checked after the selection is gone, so that a selected image makes room for its
    // replacement.
    if (bitmapLimit != Unlimited && static_cast<unsigned int>(GetBitmapCount()) >= bitmapLimit)
        return;
    const int holder = CaretHolder();
    if (holder < 0)
        return;
    // For an image with caret 0 the pair goes in at its index, giving new item, text, old image.
    // Otherwise it goes after the holder, giving old item, new item, text. In both cases the text
    // from Split follows the new item directly.
    const bool beforeImage = items[holder]->caret == 0 && TextAt(holder) == nullptr;
    EditItemPtr split = items[holder]->Split();
    wxASSERT(split != nullptr);
    if (!split)
        return;
    const size_t at = holder + (beforeImage ? 0 : 1);
    items.insert(items.begin() + at, {item, split});
    insertions.chars += item->GetCharCount();
    insertions.bitmaps += item->IsBitmap() ? 1 : 0;
}

bool MessageEditCtrlData::InsertEmoji(const wxString& code)
{
    if (CharRoom() < code.length() + 6)
        return false;
    ReplaceWithItem(std::make_shared<MessageEditCtrlEmojiItem>(code));
    return true;
}

void MessageEditCtrlData::InsertBitmap(int kind, const wxBitmap& bitmap, const wxString& name)
{
    auto item = std::make_shared<MessageEditCtrlBitmapItem>(kind);
    item->displayBitmap = MessageEditCtrlBitmapItem::ScaleBitmapToFit(bitmap, bitmapSize);
    // A local picture's full size stays in its file: the viewer reads it from there.
    if (kind != MessageEditCtrlBitmapItem::LocalKind)
        item->fullBitmap = bitmap;
    item->displaySize = item->displayBitmap.IsOk() ? item->displayBitmap.GetSize() : wxSize(0, 0);
    if (kind == MessageEditCtrlBitmapItem::LocalKind)
        item->localPath = name;
    if (kind == MessageEditCtrlBitmapItem::RemoteKind)
        item->remoteName = name;
    // 10 is what GetCharCount of an image item returns. With 91 of 100 characters used the room is
    // 9, and the new item is dropped.
    if (CharRoom() >= 10)
        ReplaceWithItem(item);
}

void MessageEditCtrlData::InsertAnimation(int kind, const wxAnimation& animation, const wxString& name)
{
    auto item = std::make_shared<MessageEditCtrlBitmapItem>(kind);
    item->SetAnimation(animation);
    if (kind == MessageEditCtrlBitmapItem::LocalKind)
        item->localPath = name;
    if (kind == MessageEditCtrlBitmapItem::RemoteKind)
        item->remoteName = name;
    if (CharRoom() >= 10)
        ReplaceWithItem(item);
}

void MessageEditCtrlData::ClearCarets()
{
    for (const EditItemPtr& item : items)
        item->caret = -1;
}

void MessageEditCtrlData::GiveCaretTo(size_t index, int position)
{
    ClearCarets();
    items[index]->SetCaretPosition(position);
}

// Needs a selected item: without one find_if returns the end, which must not be dereferenced. The
// carets are cleared before CollapseSelection sets the new one, and UnselectAll comes last because
// an image ignores CollapseSelection once it is unselected.
void MessageEditCtrlData::CollapseFirstSelected()
{
    auto first = std::find_if(items.begin(), items.end(), [](const EditItemPtr& i) { return i->HasSelection(); });
    ClearCarets();
    (*first)->CollapseSelection(true);
    UnselectAll();
}

void MessageEditCtrlData::CollapseLastSelected()
{
    auto last = std::find_if(items.rbegin(), items.rend(), [](const EditItemPtr& i) { return i->HasSelection(); });
    ClearCarets();
    (*last)->CollapseSelection(false);
    UnselectAll();
}

void MessageEditCtrlData::MoveCaretLeft()
{
    if (items.front()->caret == 0)
        return;
    if (HasSelection())
    {
        CollapseFirstSelected();
        return;
    }
    const int holder = CaretHolder();
    if (holder < 0)
        return;
    MessageEditCtrlItemBase& item = *items[holder];
    if (item.caret > 0)
    {
        item.SetCaretPosition(item.NextCaretStop(item.caret, false));
        return;
    }
    // Position 0 of an item and the end of the one before it are the same place to the user, so
    // the caret goes one stop further in. Empty texts have no stop to offer and are skipped.
    for (int i = holder - 1; i >= 0; --i)
        if (items[i]->GetCaretMaxPosition() != 0)
        {
            GiveCaretTo(i, items[i]->NextCaretStop(items[i]->GetCaretMaxPosition(), false));
            return;
        }
}

void MessageEditCtrlData::MoveCaretRight()
{
    if (HasSelection())
    {
        CollapseLastSelected();
        return;
    }
    const int holder = CaretHolder();
    if (holder < 0)
        return;
    MessageEditCtrlItemBase& item = *items[holder];
    const bool last = static_cast<size_t>(holder) + 1 == items.size();
    if (item.caret == item.GetCaretMaxPosition())
    {
        for (size_t i = holder + 1; i < items.size(); ++i)
            if (items[i]->GetCaretMaxPosition() != 0)
            {
                GiveCaretTo(i, items[i]->NextCaretStop(0, true));
                return;
            }
        return;
    }
    item.SetCaretPosition(item.NextCaretStop(item.caret, true));
    // A caret that reaches the end of an item passes to the start of the next one: in "ab"
    // followed by an image, moving right from 1 ends at the image's position 0, not at the text's
    // 2.
    if (item.caret == item.GetCaretMaxPosition() && !last)
        GiveCaretTo(holder + 1, 0);
}

void MessageEditCtrlData::CollapseSelectionToStart()
{
    if (HasSelection() && items.front()->caret != 0)
        CollapseFirstSelected();
}

void MessageEditCtrlData::CollapseSelectionToEnd()
{
    if (HasSelection() && items.back()->caret != items.back()->GetCaretMaxPosition())
        CollapseLastSelected();
}

void MessageEditCtrlData::MoveCaretToStart()
{
    if (items.front()->caret != 0)
        GiveCaretTo(0, 0);
}

void MessageEditCtrlData::MoveCaretToEnd()
{
    const int max = items.back()->GetCaretMaxPosition();
    if (items.back()->caret != max)
        GiveCaretTo(items.size() - 1, max);
}

void MessageEditCtrlData::SetCaretAtPoint(const wxPoint& p, int scrollY, LayoutDc& dc)
{
    const int top = topMargin - scrollY;
    const int total = std::accumulate(lineHeights.begin(), lineHeights.end(), 0);
    // Brings a click above or below the content to its edge. With topMargin 5 and scrollY 40 the
    // content starts at -35.
    const wxPoint at(p.x, std::clamp(p.y, top, top + total));
    int taken = -1;
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (!items[i]->IsOnLine(at.y))
            continue;
        if (taken >= 0)
            items[taken]->caret = -1;
        items[i]->SetCaretAtMousePosition(at, dc, textFont, true);
        taken = static_cast<int>(i);
    }
    if (taken < 0)
        GiveCaretTo(items.size() - 1, items.back()->GetCaretMaxPosition());
}

void MessageEditCtrlData::GetCaretPoint(wxPoint& point, int& height) const
{
    const int holder = CaretHolder();
    if (holder >= 0)
        items[holder]->GetCaretPoint(point, height);
}

void MessageEditCtrlData::RemoveAt(size_t index)
{
    items.erase(items.begin() + index);
}

void MessageEditCtrlData::DeleteForward(size_t i)
{
    MessageEditCtrlItemBase& holder = *items[i];
    const bool last = i + 1 == items.size();
    if (holder.caret == holder.GetCaretMaxPosition())
    {
        if (last)
            return;
        if (MessageEditCtrlTextItem* next = TextAt(i + 1))
        {
            if (next->GetText().empty())
                return;
            GiveCaretTo(i + 1, 0);
            next->DeleteChar(true);
        }
        else
            RemoveAt(i + 1);
        return;
    }
    if (MessageEditCtrlTextItem* text = TextAt(i))
    {
        text->DeleteChar(true);
        return;
    }
    if (last)
    {
        // Only a non-text item gets here. Replacing it with an empty text instead of erasing it
        // leaves the caret a place and the list at least one item.
        items[i] = std::make_shared<MessageEditCtrlTextItem>();
        items[i]->caret = 0;
        return;
    }
    RemoveAt(i);
    GiveCaretTo(i, 0);
}

void MessageEditCtrlData::DeleteBackward(size_t i)
{
    MessageEditCtrlItemBase& holder = *items[i];
    if (holder.caret > 0)
    {
        if (MessageEditCtrlTextItem* text = TextAt(i))
        {
            text->DeleteChar(false);
            return;
        }
        if (i == 0)
        {
            items[0] = std::make_shared<MessageEditCtrlTextItem>();
            items[0]->caret = 0;
            return;
        }
        RemoveAt(i);
        GiveCaretTo(i - 1, items[i - 1]->GetCaretMaxPosition());
        return;
    }
    if (i == 0)
        return;
    // The caret is at the start of item i, so what is to be deleted lies before it: an image goes
    // as a whole, a text loses a character at its end, and an empty text is stepped over to the
    // image before it. In image, empty text, image with the caret at 0 of the last, the first
    // image is removed.
    MessageEditCtrlTextItem* previous = TextAt(i - 1);
    if (!previous)
        RemoveAt(i - 1);
    else if (!previous->GetText().empty())
    {
        GiveCaretTo(i - 1, previous->GetCaretMaxPosition());
        previous->DeleteChar(false);
    }
    else if (i > 1 && !TextAt(i - 2))
        RemoveAt(i - 2);
}

void MessageEditCtrlData::Delete(bool forward)
{
    if (DeleteSelection())
        return;
    const int holder = CaretHolder();
    if (holder < 0)
        return;
    if (forward)
        DeleteForward(holder);
    else
        DeleteBackward(holder);
    Normalize();
}

bool MessageEditCtrlData::DeleteSelection()
{
    if (!insertions.active)
        return DeleteSelectionNow();
    // Only the first insertion of a batch can find a selection to remove; the counts are taken
    // again after it.
    if (insertions.unselected)
        return false;
    insertions.active = false;
    const bool removed = DeleteSelectionNow();
    BeginInsertions();
    // Set after BeginInsertions, which resets the flag.
    insertions.unselected = true;
    return removed;
}

// Text items stay with what is left of them, even if that is nothing, while other items go once
// their DeleteSelection reports true. The first text that lost something keeps its caret value,
// and the rest are set to -1 so that there is one holder.
bool MessageEditCtrlData::DeleteSelectionNow()
{
    std::vector<EditItemPtr> kept;
    const MessageEditCtrlItemBase* caretKeeper = nullptr;
    bool removed = false;
    for (const EditItemPtr& item : items)
    {
        const bool deleted = item->DeleteSelection();
        removed = removed || deleted;
        const bool isText = dynamic_cast<MessageEditCtrlTextItem*>(item.get()) != nullptr;
        if (deleted && !isText)
            continue;
        if (deleted && !caretKeeper)
            caretKeeper = item.get();
        kept.push_back(item);
    }
    if (!removed)
        return false;
    for (const EditItemPtr& item : kept)
        if (item.get() != caretKeeper)
            item->caret = -1;
    const bool caretKept = caretKeeper != nullptr;
    items = kept;
    // Other methods call items.front() and items.back() unchecked, so an emptied list is refilled
    // at once.
    if (items.empty())
        Reset();
    else if (!caretKept)
        GiveCaretTo(items.size() - 1, items.back()->GetCaretMaxPosition());
    Normalize();
    return true;
}

// Rebuilds the list so that no two texts are neighbours and each non-text item, except one that
// leads the list, has a text before it, empty if need be. An empty text at the end is dropped
// unless it holds the caret. A list of texts alone becomes one text, which gets the caret at its
// end if it had none.
void MessageEditCtrlData::Normalize()
{
    std::vector<EditItemPtr> result;
    // The first text item of a run takes the others in: it keeps what it knows of its text's
    // measurements, and a long text is not copied again for every key.
    std::shared_ptr<MessageEditCtrlTextItem> run;
    for (const EditItemPtr& item : items)
    {
        if (auto text = std::dynamic_pointer_cast<MessageEditCtrlTextItem>(item))
        {
            if (!run)
            {
                run = text;
                run->text.ClearSelection();
                continue;
            }
            // Computed before AppendText, while the length is still that of the text in front:
            // "ab" and "cd" with caret 1 in the second give 2 + 1 = 3 in "abcd".
            if (text->caret >= 0)
                run->caret = static_cast<int>(run->text.GetText().length()) + text->caret;
            run->text.AppendText(text->GetText());
            continue;
        }
        if (!result.empty() || item != items.front())
            result.push_back(run ? run : std::make_shared<MessageEditCtrlTextItem>());
        result.push_back(item);
        run.reset();
    }
    if (result.empty())
    {
        if (!run)
            run = std::make_shared<MessageEditCtrlTextItem>();
        if (run->caret < 0)
            run->caret = run->GetCaretMaxPosition();
        result.push_back(run);
    }
    else if (run && (!run->GetText().empty() || run->caret >= 0))
        result.push_back(run);
    items = result;
}

// The width is used as the line width as it stands, whereas Draw takes the side margins off first,
// so both wrap alike only if the caller leaves the margins out here. The height returned does not
// include the top and bottom margins either.
int MessageEditCtrlData::CalculateLines(LayoutDc& dc, int width, int spacing)
{
    const CachedTextMeasurer measurer(dc.Measurer(), extentCache);
    LayoutDc cached(dc.Dc(), measurer);
    const int height = LayOut(cached, width, spacing);
    extentCache.EndLayout();
    return height;
}

// x and height describe the line still open. An item of one segment is placed whole: at width 300
// and spacing 2, segments of 202x150 and 122x60 do not fit side by side, so 152 is stored for the
// first line and 62 for the second, 214 in total.
int MessageEditCtrlData::LayOut(LayoutDc& dc, int width, int spacing)
{
    LayoutFontScope font(dc, textFont);
    lineHeights.clear();
    int x = 0;
    int height = 0;
    for (const EditItemPtr& item : items)
    {
        const LineExtents segments = item->CalculateLines(dc, width - x, width, *this);
        if (segments.empty())
            continue;
        if (segments.size() == 1)
        {
            const wxSize& s = segments.front();
            if (s.x > width)
            {
                if (height > 0)
                    lineHeights.push_back(spacing + height);
                lineHeights.push_back(spacing + s.y);
                x = 0;
                height = 0;
            }
            else if (x + s.x > width)
            {
                lineHeights.push_back(spacing + height);
                x = s.x;
                height = s.y;
            }
            else
            {
                x += s.x;
                height = std::max(height, s.y);
            }
            continue;
        }
        // With several segments the first ends the open line, the middle ones are whole lines and
        // the last opens a new one. With an open height of 14, spacing 2 and segment heights 16,
        // 14 and 14, this stores 18 and 16 and leaves 14 open.
        lineHeights.push_back(spacing + std::max(height, segments.front().y));
        for (size_t k = 1; k + 1 < segments.size(); ++k)
            lineHeights.push_back(spacing + segments[k].y);
        x = segments.back().x;
        height = segments.back().y;
    }
    // Stored even when nothing is on the line, so lineHeights ends up with at least one entry.
    lineHeights.push_back(spacing + height);
    return std::accumulate(lineHeights.begin(), lineHeights.end(), 0);
}

void MessageEditCtrlData::Draw(LayoutDc& dc, int width, int yOffset, bool drawCaret)
{
    const CachedTextMeasurer measurer(dc.Measurer(), extentCache);
    LayoutDc cached(dc.Dc(), measurer);
    LayoutFontScope font(cached, textFont);
    const int lineWidth = width - leftMargin - rightMargin;
    LayOut(cached, lineWidth, lineSpacing);
    if (!lineHeights.empty())
        DrawItems(cached, yOffset, lineWidth, drawCaret);
    extentCache.EndLayout();
}

void MessageEditCtrlData::DrawItems(LayoutDc& dc, int yOffset, int lineWidth, bool drawCaret)
{
    EditDrawContext ctx(dc, *this, lineHeights);
    ctx.left = leftMargin;
    ctx.top = yOffset + topMargin;
    ctx.width = lineWidth;
    ctx.lineSpacing = lineSpacing;
    ctx.x = ctx.left;
    ctx.drawCaret = drawCaret;
    // Each item moves the context's position on for the next, so they must be drawn in list order,
    // and none may be left out for being out of view.
    for (const EditItemPtr& item : items)
        item->Draw(ctx);
}

void MessageEditCtrlData::Copy() const
{
    if (!HasSelection())
        return;
    auto records = new MessageEditDataObject;
    wxString plain;
    for (const EditItemPtr& item : items)
        if (item->HasSelection())
            plain += item->WriteToDataObject(*records);
    auto composite = new wxDataObjectComposite;
    composite->Add(records, true);
    composite->Add(new wxTextDataObject(plain));
    if (!wxTheClipboard->Open())
    {
        // The composite owns the objects added to it, so this frees them too. After SetData the
        // clipboard owns the composite, and it must not be deleted here.
        delete composite;
        return;
    }
    wxTheClipboard->SetData(composite);
    wxTheClipboard->Close();
}
