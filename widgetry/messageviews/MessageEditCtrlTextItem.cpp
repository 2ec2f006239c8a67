/*
 * Lets a run of typed text take part in the editor's item protocol by passing layout, drawing and
 * selection on to its MultiLineText. Each draw takes the flow position from the EditDrawContext
 * and hands the advanced one back, so the next item goes on where this one ended. Line tests and
 * hits read the rectangles kept in the text, so they answer for the last draw.
 */
#include "MessageEditCtrlTextItem.h"

#include "CarriableText.h"
#include "EditDrawContext.h"
#include "MessageEditCtrlData.h"
#include "MessageEditDataObject.h"

#include <wx/debug.h>

#include <algorithm>

LineExtents MessageEditCtrlTextItem::CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth,
                                                    MessageEditCtrlData& style)
{
    return text.CalculateLines(dc, firstLineWidth, lineWidth, style.textFont);
}

void MessageEditCtrlTextItem::Draw(EditDrawContext& ctx)
{
    TextFlowContext flow(&ctx.dc, &ctx.lineHeights, &ctx.style.textFont, &ctx.style.textColour, &wxNullColour);
    flow.left = ctx.left;
    flow.top = ctx.top;
    flow.width = ctx.width;
    flow.x = ctx.x;
    flow.lineIndex = ctx.lineIndex;
    flow.drawCaret = ctx.drawCaret;
    text.DrawLines(flow, caret);
    // The next item starts from these three values, so they have to be copied back after the lines
    // are drawn.
    ctx.top = flow.top;
    ctx.x = flow.x;
    ctx.lineIndex = flow.lineIndex;
}

void MessageEditCtrlTextItem::SetCaretAtMousePosition(const wxPoint& p, LayoutDc& dc, const wxFont& font,
                                                      bool rowOnly)
{
    const int index = text.GetCaretIndexAt(p, dc, font, rowOnly);
    wxASSERT(index != (-1));
    caret = index;
}

void MessageEditCtrlTextItem::GetCaretPoint(wxPoint& point, int& height) const
{
    point = wxPoint(text.caretX, text.caretY);
    height = text.caretHeight;
}

bool MessageEditCtrlTextItem::IsOnLine(int y) const
{
    // The last row is excluded from the bottom edge: a line at y 10 with height 20 covers 10 to
    // 29, and 30 belongs to the line below.
    for (const wxRect& r : text.lineRects)
        if (r.y <= y && y <= r.y + r.height - 1)
            return true;
    return false;
}

std::shared_ptr<MessageEditCtrlItemBase> MessageEditCtrlTextItem::Split()
{
    if (caret < 0)
        return nullptr;
    // The tail is taken before the erase, which destroys it here: "hello" with the caret at 2
    // leaves "he" and gives "llo" to the new item.
    auto tail = std::make_shared<MessageEditCtrlTextItem>(text.GetText().Mid(caret));
    text.EraseText(static_cast<size_t>(caret), wxString::npos);
    text.ClearSelection();
    tail->caret = 0;
    caret = -1;
    return tail;
}

bool MessageEditCtrlTextItem::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    return text.Select(from, to, dc, font);
}

void MessageEditCtrlTextItem::SelectAll()
{
    if (text.GetText().empty())
        text.ClearSelection();
    else
        text.SelectAll();
}

bool MessageEditCtrlTextItem::DeleteSelection()
{
    size_t start = 0;
    if (!text.DeleteSelection(start))
        return false;
    // The caret goes to where the removed range began, since its old index may now lie past the
    // end.
    caret = static_cast<int>(start);
    return true;
}

bool MessageEditCtrlTextItem::HasSelection() const
{
    return text.selStart != wxString::npos && text.selEnd != wxString::npos && text.selStart != text.selEnd;
}

void MessageEditCtrlTextItem::CollapseSelection(bool toStart)
{
    if (!HasSelection())
        return;
    // The two ends may stand in either order, hence min and max: ends 5 and 2 collapse to 2 or to
    // 5.
    caret = static_cast<int>(toStart ? std::min(text.selStart, text.selEnd) : std::max(text.selStart, text.selEnd));
    text.ClearSelection();
}

bool MessageEditCtrlTextItem::HitTest(const wxPoint& p, int& hitKind) const
{
    for (const wxRect& r : text.lineRects)
        if (r.Contains(p))
        {
            hitKind = 1;
            return true;
        }
    hitKind = 0;
    return false;
}

void MessageEditCtrlTextItem::InsertText(const wxString& inserted)
{
    // Replacing keeps the length, so that the character limit and the caret count alike.
    const wxString s = CarriableText::From(inserted);
    if (text.GetText().empty())
    {
        text.SetText(s);
        caret = static_cast<int>(s.length());
        return;
    }
    // With no caret the text goes in at the front. "abcd" with the caret at 2 and "XY" inserted
    // gives "abXYcd" and caret 4.
    const size_t at = static_cast<size_t>(std::max(caret, 0));
    // In place: a long text is not copied for every typed character.
    text.InsertText(at, s);
    caret = static_cast<int>(at + s.length());
}

void MessageEditCtrlTextItem::InsertTextAndSelect(const wxString& s)
{
    // Taken before InsertText, which moves the caret behind the inserted text.
    const size_t from = static_cast<size_t>(std::max(caret, 0));
    InsertText(s);
    if (text.GetText().empty())
        return;
    text.selStart = std::min(from, text.GetText().length());
    text.selEnd = std::min(from + s.length(), text.GetText().length());
}

int MessageEditCtrlTextItem::NextCaretStop(int position, bool forward) const
{
    return static_cast<int>(text.NextCaretStop(static_cast<size_t>(std::max(position, 0)), forward));
}

void MessageEditCtrlTextItem::DeleteChar(bool forward)
{
    // A cluster goes whole, so the caret never stands inside what is left of it.
    const size_t at = static_cast<size_t>(caret);
    const size_t stop = text.NextCaretStop(at, forward);
    // Going back from 2 in "abc" stops at 1, erases one character and leaves the caret at 1; going
    // forward stops at 3 and leaves it at 2.
    const size_t from = std::min(at, stop);
    text.EraseText(from, std::max(at, stop) - from);
    caret = static_cast<int>(from);
}

wxString MessageEditCtrlTextItem::WriteToDataObject(MessageEditDataObject& obj) const
{
    const wxString selected = text.GetSelectedText();
    obj.AppendString(selected, MessageEditDataObject::TextRecord);
    return selected;
}
