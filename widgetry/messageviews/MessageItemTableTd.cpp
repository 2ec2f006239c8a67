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

void MessageItemTableTd::Keep(std::shared_ptr<MessageItemPartBase> part)
{
    if (part)
        parts.push_back(std::move(part));
}

void MessageItemTableTd::AppendWebAddress(std::shared_ptr<IMessageItemWebAddressPart> part)
{
    Keep(std::dynamic_pointer_cast<MessageItemWebAddressPart>(part));
}

void MessageItemTableTd::AppendText(std::shared_ptr<IMessageItemTextPart> part)
{
    Keep(std::dynamic_pointer_cast<MessageItemTextPart>(part));
}

void MessageItemTableTd::AppendEmoji(std::shared_ptr<IMessageItemEmojiPart> part)
{
    Keep(std::dynamic_pointer_cast<MessageItemEmojiPart>(part));
}

void MessageItemTableTd::AppendBitmap(std::shared_ptr<IMessageItemBitmapPart> part)
{
    Keep(std::dynamic_pointer_cast<MessageItemBitmapPart>(part));
}

void MessageItemTableTd::AppendTable(std::shared_ptr<IMessageItemTablePart> part)
{
    Keep(std::dynamic_pointer_cast<MessageItemTablePart>(part));
}

void MessageItemTableTd::AppendPart(std::shared_ptr<IMessageItemPartBase> part)
{
    Keep(std::dynamic_pointer_cast<MessageItemPartBase>(part));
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
    for (const auto& part : parts)
    {
        const LineExtents partLines = part->CalculateLines(dc, a - cx, a, itemArgs, windowArgs);
        if (partLines.empty())
            continue;
        if (partLines.size() >= 2)
        {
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
            cx += line.GetWidth();
            ch = std::max(ch, line.GetHeight());
            usedWidth = std::max(usedWidth, cx);
        }
    }
    lines.emplace_back(a, ch);
    return lines;
}

void MessageItemTableTd::Draw(PartDrawContext& ctx)
{
    for (const auto& part : parts)
        part->Draw(ctx);
}

std::shared_ptr<MessageItemPartBase> MessageItemTableTd::HitTest(const wxPoint& p, int* kind)
{
    for (const auto& part : parts)
    {
        if (part->HitTest(p, kind))
            return part;
    }
    return nullptr;
}

void MessageItemTableTd::ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    const wxBitmap scaled = shown.IsOk() && width > 0
                                ? wxBitmap(shown.ConvertToImage().Scale(width, width, wxIMAGE_QUALITY_NORMAL))
                                : shown;
    for (const auto& part : parts)
        part->ReplaceBitmap(source, scaled, full);
}

bool MessageItemTableTd::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    bool any = false;
    for (const auto& part : parts)
        any = part->Select(from, to, dc, font) || any;
    return any;
}

void MessageItemTableTd::SelectAll()
{
    for (const auto& part : parts)
        part->SelectAll();
}

void MessageItemTableTd::Unselect()
{
    for (const auto& part : parts)
        part->Unselect();
}

bool MessageItemTableTd::HasSelectContent() const
{
    return std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part->HasSelectContent(); });
}

wxString MessageItemTableTd::GetSelectedText() const
{
    wxString text;
    for (const auto& part : parts)
        text += part->GetSelectedText();
    return text;
}

wxString MessageItemTableTd::GetText() const
{
    wxString text;
    for (const auto& part : parts)
        text += part->GetText();
    return text;
}

wxString MessageItemTableTd::GetPlainSelectedText() const
{
    wxString text;
    for (const auto& part : parts)
        text += part->GetPlainSelectedText();
    return text;
}

void MessageItemTableTd::SetMouseLeftDownCallback(const wxString& source, MessageItemPartBase::Callback callback,
                                                  int count, bool clickSelect)
{
    for (const auto& part : parts)
        part->SetMouseLeftDownCallback(source, callback, count, clickSelect);
}

bool MessageItemTableTd::GetReplaceBitmapSizeType(const wxString& source, int& value) const
{
    return std::any_of(parts.begin(), parts.end(),
                       [&](const auto& part) { return part->GetReplaceBitmapSizeType(source, value); });
}

void MessageItemTableTd::SetReplaceBitmapSizeType(const wxString& source, int value)
{
    for (const auto& part : parts)
        part->SetReplaceBitmapSizeType(source, value);
}
