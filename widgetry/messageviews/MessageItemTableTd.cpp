/*
 * Holds the parts of one table cell and lays them out as a flow: CalculateLines takes them in
 * order, keeps the open line's width and height in cx and ch, and leaves the content width in
 * usedWidth. Drawing and text output follow the same order. BoundEmojiPictures may swap children
 * for text, so lines calculated before it no longer fit.
 */
#include "MessageItemTableTd.h"

#include "MessageItemBitmapPart.h"
#include "MessageItemEmojiPart.h"
#include "MessageItemTablePart.h"
#include "MessageItemTextPart.h"
#include "MessageItemWebAddressPart.h"

#include <wx/image.h>

#include <algorithm>

namespace
{
// Height of the line an over-wide part leaves behind in a cell.
constexpr int CellLineAfterWidePart = 20;
}

void MessageItemTableTd::AppendWebAddress(std::shared_ptr<IMessageItemWebAddressPart> part)
{
    // A part of another class becomes null in the cast and is not added; AppendPart takes any part
    // derived from MessageItemPartBase.
    Append(std::dynamic_pointer_cast<MessageItemWebAddressPart>(part));
}

void MessageItemTableTd::AppendText(std::shared_ptr<IMessageItemTextPart> part)
{
    Append(std::dynamic_pointer_cast<MessageItemTextPart>(part));
}

void MessageItemTableTd::AppendEmoji(std::shared_ptr<IMessageItemEmojiPart> part)
{
    Append(std::dynamic_pointer_cast<MessageItemEmojiPart>(part));
}

void MessageItemTableTd::AppendBitmap(std::shared_ptr<IMessageItemBitmapPart> part)
{
    Append(std::dynamic_pointer_cast<MessageItemBitmapPart>(part));
}

void MessageItemTableTd::AppendTable(std::shared_ptr<IMessageItemTablePart> part)
{
    Append(std::dynamic_pointer_cast<MessageItemTablePart>(part));
}

void MessageItemTableTd::AppendPart(std::shared_ptr<IMessageItemPartBase> part)
{
    Append(std::dynamic_pointer_cast<MessageItemPartBase>(part));
}

void MessageItemTableTd::BoundEmojiPictures(int& room)
{
    std::vector<ChildPtr> bounded;
    bounded.reserve(Children().size());
    for (const ChildPtr& child : Children())
    {
        // A nested table draws on the same budget, in reading order, and itself stays in the cell.
        if (auto* table = dynamic_cast<MessageItemTablePart*>(child.get()))
            table->BoundEmojiPictures(room);
        const bool emoji = dynamic_cast<MessageItemEmojiPart*>(child.get()) != nullptr;
        // With room 1 and two emojis, the first is kept and takes room to 0; the second is
        // replaced by its `[emo:...]` text. Other parts are kept whatever the room.
        if (!emoji || room > 0)
        {
            room -= emoji ? 1 : 0;
            bounded.push_back(child);
            continue;
        }
        // Text after text joins one run, as in the entry itself.
        auto* last = bounded.empty() ? nullptr : dynamic_cast<MessageItemTextPart*>(bounded.back().get());
        // Joining changes the text part already in the cell, not a copy of it.
        if (last && last->TakesTextAfter(false))
            last->AppendText(child->GetText());
        else
            bounded.push_back(std::make_shared<MessageItemTextPart>(child->GetText(), false));
    }
    ReplaceChildren(std::move(bounded));
}

void MessageItemTableTd::SetWidth(int pixels)
{
    width = pixels;
}

void MessageItemTableTd::SetAutoWidth(bool automatic)
{
    autoWidth = automatic;
}

LineExtents MessageItemTableTd::CalculateLines(LayoutDc& dc, int a, MessageItemDrawingArgs* itemArgs,
                                               MessageHistoryWindowDrawingArgs* windowArgs)
{
    usedWidth = 0;
    int cx = 0;
    int ch = 0;
    LineExtents lines;
    for (const auto& part : Children())
    {
        // The first line may use only what the open line has left: with a = 100 and cx = 30 that
        // is 70.
        const LineExtents partLines = part->CalculateLines(dc, a - cx, a, itemArgs, windowArgs);
        if (partLines.empty())
            continue;
        if (partLines.size() >= 2)
        {
            // The last line is held back as the open one, so the next part can go on beside it.
            lines.insert(lines.end(), partLines.begin(), partLines.end() - 1);
            cx = partLines.back().GetWidth();
            ch = partLines.back().GetHeight();
            usedWidth = a;
            continue;
        }
        const wxSize line = partLines.front();
        if (line.GetWidth() > a)
        {
            lines.push_back(line);
            cx = 0;
            ch = CellLineAfterWidePart;
            usedWidth = a;
        }
        else if (cx + line.GetWidth() > a)
        {
            lines.push_back(line);
            cx = line.GetWidth();
            ch = line.GetHeight();
            usedWidth = a;
        }
        else
        {
            // The part fits: 30 x 16 and then 40 x 20 in a width of 100 give cx = 70, ch = 20 and
            // usedWidth = 70.
            cx += line.GetWidth();
            ch = std::max(ch, line.GetHeight());
            usedWidth = std::max(usedWidth, cx);
        }
    }
    // The open line is closed at full width a, not cx; a cell without parts still yields one line,
    // of height 0.
    lines.emplace_back(a, ch);
    return lines;
}

void MessageItemTableTd::Draw(PartDrawContext& ctx)
{
    for (const auto& part : Children())
        part->Draw(ctx);
}

std::shared_ptr<MessageItemPartBase> MessageItemTableTd::HitTest(const wxPoint& p, int* kind)
{
    for (const auto& part : Children())
    {
        // The first part that reports a hit wins, and it fills in `kind` itself.
        if (part->HitTest(p, kind))
            return part;
    }
    return nullptr;
}

void MessageItemTableTd::ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    // Converting needs a valid bitmap and scaling a positive size; otherwise `shown` goes on
    // unchanged. `full` is not resized.
    const wxBitmap scaled = shown.IsOk() && width > 0
                                ? wxBitmap(shown.ConvertToImage().Scale(width, width, wxIMAGE_QUALITY_NORMAL))
                                : shown;
    for (const auto& part : Children())
        part->ReplaceBitmap(source, scaled, full);
}

wxString MessageItemTableTd::GetSelectedText() const
{
    return Joined(&MessageItemPartBase::GetSelectedText);
}

wxString MessageItemTableTd::GetText() const
{
    return Joined(&MessageItemPartBase::GetText);
}

wxString MessageItemTableTd::GetPlainSelectedText() const
{
    return Joined(&MessageItemPartBase::GetPlainSelectedText);
}
