/*
 * Holds one run of message text and shows it either flowing over several lines or as a single
 * line. Draw records the rectangles that HitTest and Select work on, so a part has to be drawn
 * before it can be hit. GetFont, GetColor and GetHitKind are the hooks by which a derived part
 * changes its look while sharing the rest.
 */
#include "MessageItemTextPart.h"

#include "CarriableText.h"
#include "CombiningMarkRuns.h"
#include "MessageItemDrawingArgs.h"

#include <typeinfo>

MessageItemTextPart::MessageItemTextPart(const wxString& text, bool highlighted, bool singleLine)
    : highlighted(highlighted), singleLine(singleLine)
{
    this->text.SetText(CombiningMarkRuns::Bound(CarriableText::From(text)));
}

void MessageItemTextPart::SetColor(wxColour colour)
{
    ownColour = colour;
}

void MessageItemTextPart::SetText(const wxString& text)
{
    this->text.SetText(CombiningMarkRuns::Bound(CarriableText::From(text)));
    // The old selection holds indices into the text just replaced and could point past the end of
    // the new one.
    this->text.ClearSelection();
}

bool MessageItemTextPart::TakesTextAfter(bool highlighted) const
{
    // The exact type is compared, so a derived part such as a link refuses: text joined to it
    // would take on its look and its hit kind. An own colour refuses too, as it covers the whole
    // part.
    return typeid(*this) == typeid(MessageItemTextPart) && !singleLine && !ownColour.IsOk() &&
           highlighted == this->highlighted;
}

void MessageItemTextPart::AppendText(const wxString& text)
{
    this->text.AppendText(CombiningMarkRuns::Bound(CarriableText::From(text)));
}

wxFont MessageItemTextPart::GetFont(const wxFont& itemFont) const
{
    return itemFont;
}

wxColour MessageItemTextPart::GetColor(const wxColour& itemColour) const
{
    return itemColour;
}

int MessageItemTextPart::GetHitKind() const
{
    return PartHitText;
}

LineExtents MessageItemTextPart::CalculateLines(LayoutDc& dc, int firstLineWidth, int width,
                                                MessageItemDrawingArgs* itemArgs, MessageHistoryWindowDrawingArgs*)
{
    // The font must come from the same hook as in Draw, or the lines measured here would not match
    // those drawn.
    const wxFont font = GetFont(itemArgs->contentFont);
    if (singleLine)
        return {SingleLineText::CalculateSingleLine(dc, firstLineWidth, font)};
    return text.CalculateLines(dc, firstLineWidth, width, font);
}

void MessageItemTextPart::Draw(PartDrawContext& ctx)
{
    const wxFont font = GetFont(ctx.itemArgs->contentFont);
    const wxColour colour = ownColour.IsOk() ? ownColour : GetColor(ctx.itemArgs->contentColour);
    const wxColour back = highlighted ? ctx.itemArgs->highlightColour : wxNullColour;
    if (singleLine)
    {
        // The line takes the rest of its row, after the parts before it in the same cell (an
        // order number's link after its label); a row already full starts it afresh.
        const int rowEnd = ctx.left + ctx.width;
        // With left 10, width 100 and x at 40, the line runs from 40 to 110; with x at 110 it
        // starts at 10 again.
        const int start = ctx.x > ctx.left && ctx.x < rowEnd ? ctx.x : ctx.left;
        text.rect = wxRect(start, ctx.top, rowEnd - start, ctx.LineHeight());
        text.Draw(*ctx.dc, start, ctx.top, font, colour);
        ctx.x = rowEnd;
        return;
    }
    // An invalid `back` means no background. The flow starts where the part before ended, and its
    // end goes back into `ctx`, so that the next part can go on in the same line.
    TextFlowContext flow(ctx.dc, ctx.lineHeights, &font, &colour, &back);
    flow.left = ctx.left;
    flow.top = ctx.top;
    flow.width = ctx.width;
    flow.x = ctx.x;
    flow.lineIndex = ctx.lineIndex;
    text.DrawLines(flow, -1);
    ctx.top = flow.top;
    ctx.x = flow.x;
    ctx.lineIndex = flow.lineIndex;
}

bool MessageItemTextPart::HitTest(const wxPoint& p, int* kind)
{
    bool hit = singleLine && text.rect.Contains(p);
    for (const wxRect& line : text.lineRects)
        hit = hit || (!singleLine && line.Contains(p));
    // `kind` may be null and is left untouched on a miss.
    if (hit && kind)
        *kind = GetHitKind();
    return hit;
}

bool MessageItemTextPart::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    // A single line selects as a line; the flow's own selection follows the lines it drew.
    if (singleLine)
        return text.SingleLineText::Select(from, to, dc, GetFont(font));
    return text.Select(from, to, dc, GetFont(font));
}

void MessageItemTextPart::SelectAll()
{
    text.SelectAll();
}

void MessageItemTextPart::Unselect()
{
    text.ClearSelection();
}

bool MessageItemTextPart::HasSelectContent() const
{
    // A selection can be set and still have no length, as when a lone line feed is selected; that
    // does not count as content.
    return text.HasSelection() && text.selStart != text.selEnd;
}

wxString MessageItemTextPart::GetSelectedText() const
{
    return text.GetSelectedText();
}

wxString MessageItemTextPart::GetText() const
{
    return text.GetText();
}

wxString MessageItemTextPart::GetPlainSelectedText() const
{
    return GetSelectedText();
}
