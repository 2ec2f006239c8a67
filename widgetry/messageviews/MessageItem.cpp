/*
 * Measures, paints, hit-tests, selects and copies one entry of the chat history, whose content is
 * a list of parts or, for system entries, a text of its own. Draw first runs CalculateHeight,
 * which records the line heights and the widest line; the drawing methods then place header,
 * bubble and parts from those records and keep the rectangles they used. HitTest and Select work
 * on these rectangles, so they act only on an entry the last Draw found in view. HitTest also
 * stores what it hit, and the mouse methods and GetHit getters read that result afterwards.
 */
#include "MessageItem.h"

#include "CarriableText.h"
#include "EmojiProvider.h"
#include "IMessageItemTablePart.h"
#include "MessageItemBitmapPart.h"
#include "MessageItemEmojiPart.h"
#include "MessageItemTablePart.h"
#include "MessageItemTextPart.h"
#include "MessageItemWebAddressPart.h"
#include "ScaledBitmap.h"
#include "WidgetryTexts.h"

#include <wx/dc.h>

#include <algorithm>
#include <numeric>

namespace
{
// Indexes into the system-message paddings.
enum ItemSystemPadding
{
    SystemPadLeft = 0,
    SystemPadTop = 1,
    SystemPadRight = 2,
    SystemPadBottom = 3,
    SystemPadIconGap = 4,
};

wxSize MeasureItemText(LayoutDc& dc, const wxFont& font, const wxString& text)
{
    const LayoutFontScope scope(dc, font);
    return dc.Measurer().GetTextExtent(text);
}

// Characters of a sender's name a header measures at most: far more than a line shows.
constexpr size_t HeaderNameCharacters = 100;

// The sender's name as the header shows it: whole when it fits beside the time, else cut with
// "..." so the time stays in view. A search over the length: a few measures of a bounded text.
wxString FitHeaderName(LayoutDc& dc, const wxFont& font, const wxString& name, int available)
{
    const wxString bounded = name.Left(HeaderNameCharacters);
    if (bounded.length() == name.length() && MeasureItemText(dc, font, bounded).GetWidth() <= available)
        return name;
    // The cut to `fits` characters is known to fit, or is 0, and the cut to `tooLong` is known not
    // to fit or is out of range. A bounded name of 100 characters starts at 0 and 101, so at most
    // seven measures bring the two next to each other.
    size_t fits = 0;
    size_t tooLong = bounded.length() + 1;
    while (fits + 1 < tooLong)
    {
        const size_t middle = (fits + tooLong) / 2;
        if (MeasureItemText(dc, font, bounded.Left(middle) + "...").GetWidth() <= available)
            fits = middle;
        else
            tooLong = middle;
    }
    // With no room at all, even a negative `available`, `fits` stays 0 and the header shows just
    // "...".
    return bounded.Left(fits) + "...";
}

void UseSolidItemColour(wxDC& dc, const wxColour& colour, int penWidth)
{
    dc.SetPen(wxPen(colour, penWidth));
    dc.SetBrush(wxBrush(colour));
}

// The bubble's arrow: a filled triangle and a line along its inner side.
void DrawBubbleArrow(wxDC& dc, const wxColour& colour, const wxPoint& tip, const wxPoint& baseTop, const wxPoint& baseBottom)
{
    const wxPoint corners[] = {tip, baseTop, baseBottom};
    dc.DrawPolygon(3, corners);
    // The line needs a pen of its own because the caller's pen is as wide as the bubble border.
    // The thin pen stays selected on return.
    dc.SetPen(wxPen(colour, 1));
    dc.DrawLine(baseTop, baseBottom);
}
}

MessageItem::MessageItem(long id, Type type, const wxDateTime& time, int kind, const wxString& displayName)
    : id(id), type(type), time(time), kind(kind), displayName(CarriableText::From(displayName))
{
}

std::unique_ptr<MessageItem> MessageItem::CreateHistoryLine(long id)
{
    return CreateHistoryLine(id, wxDateTime::UNow());
}

std::unique_ptr<MessageItem> MessageItem::CreateHistoryLine(long id, const wxDateTime& time)
{
    return std::make_unique<MessageItem>(id, HISTORY_LINE, time, 0, wxString());
}

std::unique_ptr<MessageItem> MessageItem::CreateSystemMessage(long id, const wxString& text, const wxDateTime& time,
                                                              bool showTime)
{
    return CreateMessageType(SYSTEM_MESSAGE, id, text, time, showTime);
}

std::unique_ptr<MessageItem> MessageItem::CreateMessageType(Type type, long id, const wxString& text,
                                                            const wxDateTime& time, bool showTime)
{
    auto item = std::make_unique<MessageItem>(id, type, time, 0, wxString());
    item->SetSystemText(text, showTime);
    return item;
}

void MessageItem::SetDisplayName(const wxString& name)
{
    // The header text is not touched here: the next DrawOthers or DrawMe sees that the shown name
    // differs and rebuilds it.
    displayName = CarriableText::From(name);
}

void MessageItem::SetSystemText(const wxString& text, bool showTime)
{
    SystemText().SetText(CarriableText::From(text));
    if (!showTime)
        return;
    // The time joins the same text, and markFrom takes the length of the message as it was passed
    // in: for a message of 6 characters it is 6, where the two blanks before the bracket begin.
    // Without the time markFrom is not set here.
    SystemText().AppendText("  (" + GetTimeString() + ")");
    SystemText().markFrom = static_cast<int>(text.length());
}

// Creates the text on first use, so a chat entry that never gets one carries only a null pointer.
// Readers that must not create it use GetSystemText, which answers a shared empty text instead.
MultiLineText& MessageItem::SystemText()
{
    if (!systemText)
        systemText = std::make_unique<MultiLineText>();
    return *systemText;
}

const MultiLineText& MessageItem::GetSystemText() const
{
    static const MultiLineText none;
    return systemText ? *systemText : none;
}

MessageItem::HeaderTexts& MessageItem::Header()
{
    if (!header)
        header = std::make_unique<HeaderTexts>();
    return *header;
}

// Before the first draw or selection there is no header; the shared empty one lets hit tests and
// copying run without a null check and without creating one.
const MessageItem::HeaderTexts& MessageItem::ShownHeader() const
{
    static const HeaderTexts none;
    return header ? *header : none;
}

// A null part is dropped here, so the loops over `parts` can use each pointer unchecked.
void MessageItem::AppendPart(std::shared_ptr<MessageItemPartBase> part)
{
    if (part)
        parts.push_back(std::move(part));
}

void MessageItem::AppendText(const wxString& text, bool highlighted)
{
    // Text right after text of the same look joins it: a buyer's thousands of tokens shown as
    // text are then one run, measured and painted in one pass instead of one pass per token.
    auto* last = parts.empty() ? nullptr : dynamic_cast<MessageItemTextPart*>(parts.back().get());
    // Only the last part is looked at: a picture or link in between starts a new run, which keeps
    // the parts in reading order.
    if (last && last->TakesTextAfter(highlighted))
        last->AppendText(text);
    else
        AppendPart(std::make_shared<MessageItemTextPart>(text, highlighted));
}

void MessageItem::AppendEmoji(const wxString& code)
{
    // The pictures of one entry are bounded: past the bound, as for a code without a picture,
    // the token shows as the text it came as.
    if (emojiPictures < MaxEmojiPictures && EmojiProvider::Instance()->GetEmojiBitmap(code, true).IsOk())
    {
        // Only tokens that become a picture count against the bound. The ones shown as text go
        // through AppendText and can join the text before them.
        ++emojiPictures;
        AppendPart(std::make_shared<MessageItemEmojiPart>(code));
    }
    else
        AppendText("[emo:" + code + "]", false);
}

void MessageItem::AppendWebAddress(const wxString& text)
{
    AppendWebAddress(text, wxString());
}

void MessageItem::AppendWebAddress(const wxString& text, wxString url)
{
    // Past the bound the address is kept as ordinary text, so nothing the sender wrote is lost,
    // but it can no longer be clicked and its `url` is dropped.
    if (webAddresses >= MaxWebAddresses)
    {
        AppendText(text, false);
        return;
    }
    ++webAddresses;
    AppendPart(std::make_shared<MessageItemWebAddressPart>(text, url));
}

void MessageItem::AppendBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    ++pictures;
    AppendPart(std::make_shared<MessageItemBitmapPart>(source, shown, full));
}

void MessageItem::AppendAnimation(const wxString& source, wxString&, const wxAnimation& animation,
                                  const std::vector<int>& delays)
{
    ++pictures;
    // An animation lives in a picture part too. The part is made with this `source` and no
    // bitmaps, then takes the animation through the same call that later replaces one by source.
    auto part = std::make_shared<MessageItemBitmapPart>(source, wxNullBitmap, wxNullBitmap);
    part->ReplaceAnimation(source, animation, delays);
    AppendPart(part);
}

// Works on the last part, so it has to be called right after the picture was appended and before
// anything else is. Passing the part its own source makes the request match it.
void MessageItem::SetNewestPictureSizeType(int type)
{
    if (!parts.empty())
        parts.back()->SetReplaceBitmapSizeType(parts.back()->GetSource(), type);
}

void MessageItem::AppendTable(std::shared_ptr<IMessageItemTablePart> table)
{
    auto part = std::dynamic_pointer_cast<MessageItemTablePart>(table);
    if (!part)
        return;
    // The table's emoji draw on the same allowance as the entry's own. What is left in `room`
    // after the call gives the new count: with 3 used before and 5 of the remaining places taken
    // by the table, the count becomes 8.
    int room = MaxEmojiPictures - emojiPictures;
    part->BoundEmojiPictures(room);
    emojiPictures = MaxEmojiPictures - room;
    AppendPart(std::move(part));
}

// Keeps both places an entry can hold its words in step: the first part, if it is a text, and the
// system text. SetContent changes the system text alone.
void MessageItem::UpdateFirstContent(const wxString& text)
{
    if (!parts.empty())
    {
        if (auto* first = dynamic_cast<MessageItemTextPart*>(parts.front().get()))
            first->SetText(text);
    }
    SystemText().SetText(CarriableText::From(text));
}

void MessageItem::SetContent(const wxString& text)
{
    SystemText().SetText(CarriableText::From(text));
}

void MessageItem::setSecondTextIndex(int index)
{
    SystemText().markFrom = index;
}

bool MessageItem::IsChatMessage() const
{
    // Every type outside these three is laid out with header and parts, so a new type counts as a
    // chat message unless it is added here.
    return type != HISTORY_LINE && type != SYSTEM_MESSAGE && type != SYSTEM_MESSAGE_PROGRESS;
}

// Besides answering the height, this refreshes the line records the drawing methods read, so it
// must run at the same width right before them, as Draw does. maxLineWidth is cleared first
// because only chat messages set it.
int MessageItem::CalculateHeight(LayoutDc& dc, int width, MessageHistoryWindowDrawingArgs& args)
{
    maxLineWidth = 0;
    if (type == HISTORY_LINE)
        return HistoryLineHeight(args);
    if (!IsChatMessage())
        return SystemMessageHeight(dc, width, args);
    return ChatMessageHeight(dc, width, args);
}

int MessageItem::HistoryLineHeight(MessageHistoryWindowDrawingArgs& args) const
{
    const int margins = args.topMargin + args.bottomMargin;
    // An empty text leaves a bare rule one pixel high: with the default margins of 5 and 5 the
    // entry is 11 high. The text extent is the one stored in the settings, so nothing is measured
    // here.
    return margins + (args.historyLineText.empty() ? 1 : args.historyLineSize.GetHeight());
}

int MessageItem::SystemMessageHeight(LayoutDc& dc, int width, MessageHistoryWindowDrawingArgs& args)
{
    const int* pad = args.systemMessagePaddings;
    // This has to come to the same width DrawSystemMessage gives the text, or the lines would
    // break elsewhere than measured. With width 400, the default margins and paddings of 5 and an
    // icon 16 wide, both get 400 - 20 - 21 = 359.
    int available = width - pad[SystemPadRight] - pad[SystemPadLeft] - args.rightMargin - args.leftMargin;
    int iconHeight = 0;
    if (args.systemMessageIcon.IsOk())
    {
        iconHeight = args.systemMessageIcon.GetHeight();
        available -= pad[SystemPadIconGap] + args.systemMessageIcon.GetWidth();
    }
    lineHeights.clear();
    int sum = 0;
    for (const wxSize& line : SystemText().CalculateLines(dc, available, available, args.systemMessageFont))
    {
        AddLineHeight(line.GetHeight());
        sum += line.GetHeight();
    }
    // Icon and text stand side by side, so the taller of the two decides: a 16-high icon beside
    // two lines of 14 leaves 28.
    return args.topMargin + args.bottomMargin + std::max(iconHeight, sum) + pad[SystemPadBottom] + pad[SystemPadTop];
}

// Takes the fixed frame off the width, lets LayOutParts break the content in what is left, then
// adds the frame back to the summed line heights. What is subtracted or added here has its
// counterpart in DrawOthers and DrawMe; a change to one side needs the same change in the other.
int MessageItem::ChatMessageHeight(LayoutDc& dc, int width, MessageHistoryWindowDrawingArgs& args)
{
    MessageItemDrawingArgs& a = args.ItemArgs(kind);
    int available = width - args.leftMargin - args.rightMargin;
    // The place for the send mark is taken off whenever the kind has the icon, not just after a
    // failure, so a message does not rewrap when its send state changes.
    if (a.sendFailedIcon.IsOk())
        available -= a.spacing + a.sendFailedIcon.GetWidth();
    const wxSize avatar = a.avatar.IsOk() ? a.avatar.GetSize() : wxSize(0, 0);
    const bool bubbles = args.showType == 0;
    int top = 0;
    if (bubbles)
    {
        top = a.lineGap + a.borderWidth + a.contentTopPadding;
        available -= 2 * a.borderWidth + a.spacing + a.contentRightPadding + a.contentLeftPadding + avatar.GetWidth();
    }
    top += std::max(a.nameHeight, a.timeHeight) + a.lineGap;
    // The row is reserved for entries without a context link as well; DrawOthers moves its content
    // down by the same amount.
    if (args.showViewContext)
        top += a.linkHeight + a.lineGap;

    lineHeights.clear();
    lineWidths.clear();
    LayOutParts(dc, available, a, args);
    const int widest = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    // The bubble is as wide as its widest line but no wider than the room, so short messages get a
    // narrow bubble and an oversized part cannot stretch it.
    maxLineWidth = std::min(widest, available);
    int total = top + std::accumulate(lineHeights.begin(), lineHeights.end(), 0);
    if (bubbles)
        total += a.borderWidth + a.contentBottomPadding;
    // A one-line message beside a tall avatar takes the avatar's height: with an avatar of 40,
    // content of 30 and margins of 5 and 5 the entry is 50 high.
    return args.topMargin + args.bottomMargin + std::max(avatar.GetHeight(), total);
}

// Heights and widths are pushed in pairs, so both lists keep one value for each line.
void MessageItem::PushLine(int height, int width)
{
    AddLineHeight(height);
    AddLineWidth(width);
}

// Flows the parts into lines as words flow in a paragraph. `cw` is the width used on the open
// line, `ch` its height so far and `lw` the width that will be recorded for it. A line is pushed
// only once it is closed, because a later part on it can still make it taller.
void MessageItem::LayOutParts(LayoutDc& dc, int aw, MessageItemDrawingArgs& a, MessageHistoryWindowDrawingArgs& args)
{
    int cw = 0;
    int ch = 0;
    int lw = 0;
    for (const auto& part : parts)
    {
        LineExtents lines;
        if (auto* table = dynamic_cast<MessageItemTablePart*>(part.get()))
        {
            // A table is given the full width for its first line as well, not the rest of the open
            // line, and each of its rows counts as wide as the whole table so that the bubble
            // encloses it.
            lines = table->CalculateLines(dc, aw, aw, &a, &args);
            for (wxSize& line : lines)
                line.SetWidth(table->TableWidth());
        }
        else
            lines = part->CalculateLines(dc, aw - cw, aw, &a, &args);
        // A part that reports no lines takes no place and leaves the open line as it is.
        if (lines.empty())
            continue;
        if (lines.size() == 1)
        {
            const int w = lines[0].GetWidth();
            const int lh = lines[0].GetHeight();
            // Wider than a whole line: the open line is closed if it has any height, the part gets
            // a line to itself recorded at the full width, and the next part starts on a fresh
            // line.
            if (w > aw)
            {
                if (ch > 0)
                    PushLine(ch, lw);
                PushLine(lh, aw);
                cw = ch = lw = 0;
            }
            else if (cw + w > aw)
            {
                // The part fits a line but not the rest of this one. With 200 available, 150 used
                // and a part of 80, the open line is recorded at 150 and the part opens the next
                // at 80.
                PushLine(ch, lw);
                cw = lw = w;
                ch = lh;
            }
            else
            {
                cw += w;
                lw += w;
                // Parts on one line share the height of the tallest, so an emoji beside text
                // raises the whole line.
                ch = std::max(ch, lh);
            }
            continue;
        }
        PushLine(std::max(ch, lines.front().GetHeight()), lw + lines.front().GetWidth());
        for (size_t k = 1; k + 1 < lines.size(); ++k)
            PushLine(lines[k].GetHeight(), lines[k].GetWidth());
        cw = lw = lines.back().GetWidth();
        ch = lines.back().GetHeight();
    }
    // A text ending in a line feed still owns the empty line it opened.
    const bool endsWithText = !parts.empty() && dynamic_cast<MessageItemTextPart*>(parts.back().get());
    // An entry without parts still gets one line, of height 0. After a picture that filled its own
    // line `cw` is 0 and nothing is pushed, so no empty line trails it.
    if (cw != 0 || parts.empty() || endsWithText)
        PushLine(ch, lw);
}

// Answers the y where the next entry begins, for skipped entries too, so a caller can chain the
// calls from top to bottom.
int MessageItem::Draw(LayoutDc& dc, int width, int y, MessageHistoryWindowDrawingArgs& args)
{
    const int height = CalculateHeight(dc, width, args);
    if (y + height < args.visibleTop || y > args.visibleBottom)
    {
        // Out of view: with 100 to 500 visible, an entry at 40 of height 50 ends at 90 and is
        // skipped. Its rectangles are not refreshed then, and the cleared flag keeps HitTest,
        // Select, Animate and Moves from using them.
        hasDraw = false;
        return y + height;
    }
    hasDraw = true;
    if (type == HISTORY_LINE)
        DrawHistoryLine(dc, width, y, height, args);
    else if (!IsChatMessage())
        DrawSystemMessage(dc, width, y, height, args);
    else if (isMe)
        DrawMe(dc, width, y, height, args);
    else
        DrawOthers(dc, width, y, height, args);
    return y + height;
}

void MessageItem::DrawHistoryLine(LayoutDc& layout, int width, int y, int height,
                                  MessageHistoryWindowDrawingArgs& args)
{
    const int l = args.leftMargin;
    const int r = args.rightMargin;
    const int t = args.topMargin;
    boundingRect = wxRect(l, y, width - l - r, height);
    const wxString text = args.dateDisplayType == 1 ? GetDateString() : args.historyLineText;
    const wxSize extent = MeasureItemText(layout, args.historyLineFont, text);
    // Without a device context there is nothing to paint on, but the rectangle above is set all
    // the same. The other drawing methods also keep their placing apart from the painting for this
    // reason.
    wxDC* dc = layout.Dc();
    if (!dc)
        return;
    dc->SetPen(wxPen(args.historyLineColour, 1));
    if (text.empty())
    {
        dc->DrawLine(l, t + y, width - r, t + y);
        return;
    }
    const int tx = l + (width - extent.GetWidth()) / 2;
    dc->SetFont(args.historyLineFont);
    dc->SetTextForeground(args.historyLineColour);
    dc->DrawText(text, tx, t + y);
    // The rule runs at half the text height and stops at both ends of the text: with y 100, a top
    // margin of 5 and text 16 high it lies at 113.
    const int ly = t + y + extent.GetHeight() / 2;
    dc->DrawLine(l, ly, tx, ly);
    dc->DrawLine(tx + extent.GetWidth(), ly, width - r, ly);
}

void MessageItem::DrawSystemMessage(LayoutDc& layout, int width, int y, int height,
                                    MessageHistoryWindowDrawingArgs& args)
{
    const int* pad = args.systemMessagePaddings;
    const int l = args.leftMargin;
    const int r = args.rightMargin;
    const int b = args.bottomMargin;
    wxDC* dc = layout.Dc();
    if (dc)
    {
        UseSolidItemColour(*dc, args.systemMessageBackColour, 1);
        dc->DrawRoundedRectangle(l, y + b, width - l - r, height - args.topMargin - b, args.systemMessageCornerRadius);
    }
    int x = l + pad[SystemPadLeft];
    const int ty = y + b + pad[SystemPadTop];
    if (args.systemMessageIcon.IsOk())
    {
        if (dc)
            ScaledBitmap::Draw(*dc, args.systemMessageIcon, x, ty, true);
        x += args.systemMessageIcon.GetWidth() + pad[SystemPadIconGap];
    }
    // `x` already holds the left margin, padding, icon and gap, so this equals the width
    // SystemMessageHeight wrapped the text at.
    const int textWidth = width - pad[SystemPadRight] - r - x;
    // An upload that can be cancelled shows its parts, the second of which is the cancel link, in
    // place of the system text; only parts can be hit as links.
    if (type == SYSTEM_MESSAGE_PROGRESS && uploadCancel)
    {
        DrawContent(layout, x, ty, textWidth, height, args.ItemArgs(kind), args);
        return;
    }
    const wxColour noBack = wxNullColour;
    // The context is given addresses, among them that of `noBack`, so these have to be named
    // objects that outlive the drawing below.
    TextFlowContext flow(&layout, &lineHeights, &args.systemMessageFont, &args.systemMessageColour, &noBack);
    flow.left = x;
    flow.top = ty;
    flow.width = textWidth;
    flow.x = x;
    SystemText().DrawLines(flow, -1);
    boundingRect = wxRect(x, y, width - l - r, height);
}

// The caller sets the rectangle first: the text is painted at its corner, and hit tests later read
// the same rectangle.
void MessageItem::DrawHeaderText(LayoutDc& layout, SingleLineText& text, const wxFont& font, const wxColour& colour)
{
    text.Draw(layout, text.rect.x, text.rect.y, font, colour);
}

// Places everything from the left edge: avatar, header with the name before the time, the optional
// context link, then the bubble with its arrow on the left. DrawMe is the mirror image and works
// from the right edge.
void MessageItem::DrawOthers(LayoutDc& layout, int width, int y, int height, MessageHistoryWindowDrawingArgs& args)
{
    MessageItemDrawingArgs& a = args.ItemArgs(kind);
    wxDC* dc = layout.Dc();
    const int l = args.leftMargin;
    const int r = args.rightMargin;
    int left = l;
    const int y1 = args.topMargin + y;
    if (a.avatar.IsOk())
    {
        if (dc)
            ScaledBitmap::Draw(*dc, a.avatar, l, y1, false);
        left += a.avatar.GetWidth() + a.spacing;
    }
    const int hh = std::max(a.nameHeight, a.timeHeight);
    const wxString shownTime = args.dateDisplayType == 1 ? GetOnlyTimeString() : GetTimeString();
    const wxSize timeSize = MeasureItemText(layout, a.timeFont, shownTime);
    // The time keeps its full width and the name gets the rest. With width 400, right margin 5,
    // content starting at 55, spacing 5 and a time of 130, the name may take 400 - 5 - 55 - 10 -
    // 130 = 200.
    const wxString shownName =
        FitHeaderName(layout, a.nameFont, displayName, width - r - left - 2 * a.spacing - timeSize.GetWidth());
    HeaderTexts& shown = Header();
    // A new text object has no selection, so it is made only when the words change; rebuilding it
    // on each paint would wipe what the user has marked. The time below follows the same rule.
    if (shown.name.GetText() != shownName)
        shown.name = SingleLineText(shownName);
    const int nw = MeasureItemText(layout, a.nameFont, shownName).GetWidth();
    shown.name.rect = wxRect(left, y1, std::max(nw, width - 2 * a.spacing - r - a.timeWidth - left), a.nameHeight);
    DrawHeaderText(layout, shown.name, a.nameFont, a.nameColour);

    if (shown.time.GetText() != shownTime)
        shown.time = SingleLineText(shownTime);
    shown.time.rect = wxRect(wxPoint(left + nw + 2 * a.spacing, y1), timeSize);
    DrawHeaderText(layout, shown.time, a.timeFont, a.timeColour);

    int yc = y1 + a.lineGap + hh;
    if (args.showViewContext)
    {
        if (viewContext)
        {
            if (!viewContextText)
                viewContextText = std::make_unique<SingleLineText>();
            viewContextText->SetText(args.viewContextText);
            const wxSize extent = MeasureItemText(layout, a.linkFont, args.viewContextText);
            // Right-aligned: the measured width is taken off the right edge, and the rectangle
            // covers exactly the words, which is the area HitTest answers HIT_VIEW_CONTEXT for.
            viewContextText->rect = wxRect(wxPoint(width - r - extent.GetWidth(), yc), extent);
            DrawHeaderText(layout, *viewContextText, a.linkFont, a.linkColour);
        }
        else
            viewContextText.reset();
        // Applied with or without a link, to match the row ChatMessageHeight reserved.
        yc += a.linkHeight + a.lineGap;
    }
    left += a.arrowWidth;
    if (args.showType == 0)
    {
        if (dc)
        {
            UseSolidItemColour(*dc, a.othersBubbleColour, a.borderWidth);
            dc->DrawRoundedRectangle(left, yc, a.contentRightPadding + maxLineWidth + a.borderWidth + a.contentLeftPadding,
                                     height - args.topMargin - a.arrowWidth - a.lineGap - args.bottomMargin - hh,
                                     a.bubbleRadius);
            if (a.arrowWidth > 0 && a.arrowHeight > 0)
                DrawBubbleArrow(*dc, a.othersBubbleColour, wxPoint(left - a.arrowWidth, yc), wxPoint(left, yc + 5),
                          wxPoint(left, yc + 5 + a.arrowHeight));
        }
        // The content starts inside border and padding and gets maxLineWidth, the width of the
        // widest line found when measuring, which the bubble above was sized by.
        DrawContent(layout, left + a.borderWidth + a.contentLeftPadding, yc + a.lineGap, maxLineWidth, height, a, args);
    }
    else
        DrawContent(layout, left, yc, width - r - left, height, a, args);
    boundingRect = wxRect(l, y, width - l - r, height);
}

// Works from the right edge inwards: `right` gives up the avatar first, then name, time and bubble
// are placed by subtracting their widths from it. Only this method draws the send marks.
void MessageItem::DrawMe(LayoutDc& layout, int width, int y, int height, MessageHistoryWindowDrawingArgs& args)
{
    MessageItemDrawingArgs& a = args.ItemArgs(kind);
    wxDC* dc = layout.Dc();
    const int l = args.leftMargin;
    int right = width - args.rightMargin;
    const int y1 = args.topMargin + y;
    if (a.avatar.IsOk())
    {
        if (dc)
            ScaledBitmap::Draw(*dc, a.avatar, right - a.avatar.GetWidth(), y1, false);
        right -= a.spacing + a.avatar.GetWidth();
    }
    const int hh = std::max(a.nameHeight, a.timeHeight);
    // The user's own header keeps the full date whatever the date display type.
    const wxString shownTime = GetTimeString();
    const wxSize timeSize = MeasureItemText(layout, a.timeFont, shownTime);
    const wxString shownName =
        FitHeaderName(layout, a.nameFont, displayName, right - l - 2 * a.spacing - timeSize.GetWidth());
    HeaderTexts& shown = Header();
    if (shown.name.GetText() != shownName)
        shown.name = SingleLineText(shownName);
    const int nw = MeasureItemText(layout, a.nameFont, shownName).GetWidth();
    shown.name.rect = wxRect(right - nw, y1, std::max(nw, right - nw - 2 * a.spacing - l - a.timeWidth), a.nameHeight);
    DrawHeaderText(layout, shown.name, a.nameFont, a.nameColour);

    if (shown.time.GetText() != shownTime)
        shown.time = SingleLineText(shownTime);
    shown.time.rect = wxRect(wxPoint(right - 2 * a.spacing - timeSize.GetWidth() - nw, y1), timeSize);
    DrawHeaderText(layout, shown.time, a.timeFont, a.timeColour);

    const int yc = y1 + a.lineGap + hh;
    // The bubble hugs the right edge, so its left side follows from its width. With `right` at
    // 350, paddings of 8 and 8, a border of 1, a widest line of 120 and an arrow of 6 it starts at
    // 207.
    const int bx = right - (a.contentRightPadding + a.borderWidth + a.contentLeftPadding + maxLineWidth + a.arrowWidth);
    // The history viewer shows the bare content, without bubble, arrow or send mark.
    if (args.showType != 0)
    {
        DrawContent(layout, bx, yc, width - args.rightMargin - bx, height, a, args);
        boundingRect = wxRect(l, y, width - l - args.rightMargin, height);
        return;
    }
    if (a.sendFailedIcon.IsOk())
    {
        const wxSize icon = a.sendFailedIcon.GetSize();
        // One place serves both marks, the running animation and the failure icon, and the icon's
        // size defines it; a kind without the icon shows neither. The rectangle is set in every
        // send state, so HitTest checks for SEND_FAILED before it reports a resend.
        resendRect = wxRect(wxPoint(bx - a.spacing - icon.GetWidth(), yc + 2 * a.arrowWidth), icon);
        if (dc && sendType == SEND_SENDING && args.sendingAnimation.frameWidth > 0)
            args.sendingAnimation.Draw(*dc, resendRect.x, resendRect.y, false);
        else if (dc && sendType == SEND_FAILED)
            ScaledBitmap::Draw(*dc, a.sendFailedIcon, resendRect.GetPosition(), false);
    }
    const int yb = yc + a.arrowWidth;
    if (dc)
    {
        UseSolidItemColour(*dc, a.ownBubbleColour, a.borderWidth);
        dc->DrawRoundedRectangle(bx, yb, a.contentRightPadding + a.contentLeftPadding + maxLineWidth + a.borderWidth,
                                 height - a.arrowWidth - args.bottomMargin - args.topMargin - a.lineGap - hh,
                                 a.bubbleRadius);
        if (a.arrowWidth > 0 && a.arrowHeight > 0)
            DrawBubbleArrow(*dc, a.ownBubbleColour, wxPoint(right - a.borderWidth, yb),
                      wxPoint(right - a.borderWidth - a.arrowWidth, yb + 5),
                      wxPoint(right - a.borderWidth - a.arrowWidth, yb + 5 + a.arrowHeight));
    }
    DrawContent(layout, bx + a.borderWidth + a.contentLeftPadding, yb + a.lineGap, maxLineWidth, height, a, args);
    boundingRect = wxRect(l, y, width - l - args.rightMargin, height);
}

void MessageItem::DrawContent(LayoutDc& dc, int x, int y, int width, int, MessageItemDrawingArgs& itemArgs,
                              MessageHistoryWindowDrawingArgs& args)
{
    // Without recorded line heights the parts could not be placed, so nothing is drawn before the
    // entry has been measured.
    if (parts.empty() || lineHeights.empty())
        return;
    PartDrawContext ctx;
    ctx.dc = &dc;
    ctx.left = x;
    ctx.top = y;
    ctx.width = width;
    ctx.lineHeights = &lineHeights;
    ctx.x = x;
    ctx.itemArgs = &itemArgs;
    ctx.windowArgs = &args;
    // One context goes through the parts in the order LayOutParts measured them, which is the
    // order the recorded line heights stand in. Drawing them in another order would pair parts
    // with the wrong lines.
    for (const auto& part : parts)
        part->Draw(ctx);
}

void MessageItem::TakeHit(const std::shared_ptr<MessageItemPartBase>& found, int hitKind)
{
    if (hitKind == HIT_IMAGE || hitKind == HIT_ANIMATION || hitKind == HIT_EMOJI)
    {
        hitPart = found;
        // The cast is unchecked: a part that reports one of these three kinds has to be a
        // MessageItemBitmapPart or derive from it.
        auto* image = static_cast<MessageItemBitmapPart*>(found.get());
        if (hitKind == HIT_ANIMATION && image->GetPlayer())
            hitAnimation = image->GetPlayer();
        else
            // A picture kept only at its shown size has no full bitmap: the viewer decodes its
            // file and shows the small one meanwhile.
            hitBitmap = image->GetFullBitmap().IsOk() ? image->GetFullBitmap() : image->GetShownBitmap();
    }
    else if (hitKind == HIT_LINK)
        hitUrl = static_cast<MessageItemWebAddressPart*>(found.get())->GetUrl();
}

// Finds what lies under `p` and keeps it for the calls that follow: the parts first, then header,
// context link and resend mark, and last the entry's whole area. `kind` may be null and is written
// only on a hit.
bool MessageItem::HitTest(const wxPoint& p, int* kind)
{
    if (!hasDraw || (type == SYSTEM_MESSAGE_PROGRESS && !uploadCancel))
        return false;
    hitUrl.clear();
    hitBitmap = wxNullBitmap;
    hitAnimation = nullptr;
    hitPart = nullptr;
    int found = HIT_BODY;
    for (const auto& part : parts)
    {
        if (!part->HitTest(p, &found))
            continue;
        std::shared_ptr<MessageItemPartBase> inner = part;
        // A table answers for its cells, so the search steps into it until the part is no longer a
        // table; a table inside a cell takes one more turn. The stored hit is thus the innermost
        // part.
        while (found == PartHitTable)
        {
            auto* table = static_cast<MessageItemTablePart*>(inner.get());
            found = table->GetHitKind();
            inner = table->GetHitPart();
        }
        TakeHit(inner, found);
        if (kind)
            *kind = found;
        return true;
    }
    // These areas lie within the entry's own rectangle, so they are asked before it; a point that
    // is in none of them but inside the entry stays HIT_BODY.
    if (ShownHeader().name.rect.Contains(p))
        found = HIT_NAME;
    else if (ShownHeader().time.rect.Contains(p))
        found = HIT_TIME;
    else if (viewContextText && viewContextText->rect.Contains(p))
        found = HIT_VIEW_CONTEXT;
    else if (sendType == SEND_FAILED && resendRect.Contains(p))
        found = HIT_RESEND;
    else if (!boundingRect.Contains(p))
        return false;
    if (kind)
        *kind = found;
    return true;
}

void MessageItem::GetHitAnimation(wxAnimation& animation, std::vector<int>& delays) const
{
    if (!hitAnimation)
    {
        // With no animation under the last tested point both results are emptied, so a caller's
        // earlier values do not survive.
        animation = wxAnimation();
        delays.clear();
        return;
    }
    animation = hitAnimation->GetAnimation();
    delays = hitAnimation->GetDelays();
}

wxString MessageItem::GetHitBitmapSource() const
{
    return dynamic_cast<MessageItemBitmapPart*>(hitPart.get()) ? hitPart->GetSource() : wxString();
}

// Goes to the part the last HitTest stored, so the caller tests the point first. Over plain body
// or header there is no such part and the event ends here.
void MessageItem::DoMouseLeftDown(const wxMouseEvent& event)
{
    if (hitPart)
        hitPart->DoMouseLeftDown(event);
}

void MessageItem::DoMouseMotion(const wxMouseEvent& event)
{
    if (hitPart)
        hitPart->DoMouseMotion(event);
}

void MessageItem::ClickSelect()
{
    if (hitPart)
        hitPart->ClickSelect();
}

// Marks what lies between the two points in header and parts. Each text is given the font it was
// drawn with, since the points are matched to characters by measured widths. An entry that was not
// drawn keeps its selection unchanged.
bool MessageItem::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, MessageHistoryWindowDrawingArgs& args)
{
    if (!hasDraw)
        return true;
    MessageItemDrawingArgs& a = args.ItemArgs(kind);
    HeaderTexts& shown = Header();
    shown.name.Select(from, to, dc, a.nameFont);
    shown.time.Select(from, to, dc, a.timeFont);
    for (const auto& part : parts)
        part->Select(from, to, dc, a.contentFont);
    return true;
}

// Takes the content only; name and time are marked separately through SelectName and SelectTime.
void MessageItem::SelectAll()
{
    for (const auto& part : parts)
        part->SelectAll();
}

void MessageItem::SelectName()
{
    Header().name.SelectAll();
}

void MessageItem::SelectTime()
{
    Header().time.SelectAll();
}

void MessageItem::Unselect()
{
    // Asks for the header directly rather than through Header(), which would create one just to
    // clear it.
    if (header)
    {
        header->name.ClearSelection();
        header->time.ClearSelection();
    }
    for (const auto& part : parts)
        part->Unselect();
}

bool MessageItem::HasSelectContent() const
{
    return std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part->HasSelectContent(); });
}

bool MessageItem::HasSelectName() const
{
    const SingleLineText& name = ShownHeader().name;
    // A selection that starts and ends at the same character marks nothing and does not count.
    return name.HasSelection() && name.selStart != name.selEnd;
}

bool MessageItem::HasSelectTime() const
{
    const SingleLineText& time = ShownHeader().time;
    return time.HasSelection() && time.selStart != time.selEnd;
}

wxString MessageItem::HeaderSelection() const
{
    wxString text = ShownHeader().name.GetSelectedText();
    const wxString selectedTime = ShownHeader().time.GetSelectedText();
    if (!selectedTime.empty())
    {
        // The blank is put only between two non-empty pieces: a name alone or a time alone comes
        // out without one.
        if (!text.empty())
            text += " ";
        text += selectedTime;
    }
    return text;
}

// The parts answer in the history's own clipboard format here and in plain text in CopyAsText. The
// line feed is added only when a part gave something, so a selected name alone stays on one line.
wxString MessageItem::Copy() const
{
    wxString content;
    for (const auto& part : parts)
        content += part->GetSelectedText();
    return HeaderSelection() + (content.empty() ? content : content + "\n");
}

wxString MessageItem::CopyAsText() const
{
    wxString content;
    for (const auto& part : parts)
        content += part->GetPlainSelectedText();
    return HeaderSelection() + (content.empty() ? content : content + "\n");
}

wxString MessageItem::GetAsText(bool withSystemText) const
{
    if (type == HISTORY_LINE)
        return wxString();
    // Uses the stored name and the full date and time, whatever the header shows, so a name cut to
    // fit appears whole. Each piece ends with a line feed, and a history line adds nothing at all.
    wxString text = displayName + "\n" + GetTimeString() + "\n";
    if (type == SYSTEM_MESSAGE)
        text += withSystemText ? GetSystemText().GetText() : wxString();
    else
    {
        for (const auto& part : parts)
            text += part->GetText();
    }
    return text + "\n";
}

void MessageItem::ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    for (const auto& part : parts)
        part->ReplaceBitmap(source, shown, full);
}

void MessageItem::ReplaceBitmaps(const wxString& source, const wxBitmap& shown, const wxBitmap& full, size_t first,
                                 size_t count)
{
    size_t seen = 0;
    for (const auto& part : parts)
    {
        auto* picture = dynamic_cast<MessageItemBitmapPart*>(part.get());
        if (!picture || picture->GetSource() != source)
            continue;
        // `seen` numbers the matching pictures from 0. With `first` 1 and `count` 2 the second and
        // third are replaced. Subtracting after the first check avoids the sum of `first` and
        // `count`, which could overflow for a very large count.
        if (seen >= first && seen - first < count)
            picture->ReplaceBitmap(source, shown, full);
        ++seen;
    }
}

bool MessageItem::ReplaceAnimation(const wxString& source, const wxAnimation& animation, const std::vector<int>& delays)
{
    bool taken = false;
    // The call stands before `|| taken` on purpose: the other way round, the first part that took
    // the animation would keep the rest from being asked. Animate does the same.
    for (const auto& part : parts)
        taken = part->ReplaceAnimation(source, animation, delays) || taken;
    return taken;
}

bool MessageItem::Animate(const wxRect& visible)
{
    if (!hasDraw)
        return false;
    bool changed = false;
    for (const auto& part : parts)
        changed = part->Animate(visible) || changed;
    return changed;
}

bool MessageItem::Moves(const wxRect& visible) const
{
    // Only asks whether a part would move, without advancing it, and can therefore stop at the
    // first yes.
    return hasDraw && std::any_of(parts.begin(), parts.end(), [&](const auto& part) { return part->Moves(visible); });
}

void MessageItem::SetMouseLeftDownCallback(const wxString& source, std::function<void(MessageItemPartBase*)> callback,
                                           int count, bool clickSelect)
{
    for (const auto& part : parts)
        part->SetMouseLeftDownCallback(source, callback, count, clickSelect);
}

bool MessageItem::GetReplaceBitmapSizeType(const wxString& source, int& value) const
{
    // The first part that knows the source answers and sets `value`; the rest are not asked.
    return std::any_of(parts.begin(), parts.end(),
                       [&](const auto& part) { return part->GetReplaceBitmapSizeType(source, value); });
}

void MessageItem::SetReplaceBitmapSizeType(const wxString& source, int value)
{
    for (const auto& part : parts)
        part->SetReplaceBitmapSizeType(source, value);
}

void MessageItem::SetUploadCancelFlag(bool flag)
{
    if (parts.size() < 2)
        return;
    // The flag is taken only by an entry whose second part is the cancel link; on others the call
    // does nothing. Once set, it makes a progress entry draw its parts and answer hit tests.
    const auto* link = dynamic_cast<MessageItemWebAddressPart*>(parts[1].get());
    if (link && link->GetText() == WidgetryTexts::CancelUploadLink)
        uploadCancel = flag;
}

wxString MessageItem::GetTimeString() const
{
    return time.Format("%Y-%m-%d %H:%M:%S");
}

wxString MessageItem::GetDateString() const
{
    return time.Format("%Y-%m-%d");
}

// For the headers of others when dates stand on the history lines, which take theirs from
// GetDateString.
wxString MessageItem::GetOnlyTimeString() const
{
    return time.Format("%H:%M:%S");
}
