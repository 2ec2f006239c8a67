#pragma once

#include "IMessageItemTableTr.h"
#include "MessageItemTableTd.h"

#include <memory>
#include <vector>

// One row of a table: fixed cells keep their width, automatic ones share what is left, and
// the last cell takes the rest of the row.
class MessageItemTableTr : public IMessageItemTableTr, public MessageItemPartList<MessageItemTableTd>
{
public:
    void AppendTd(std::shared_ptr<IMessageItemTableTd> cell) override;

    const std::vector<ChildPtr>& GetCells() const { return Children(); }
    void BoundEmojiPictures(int& room);

    // `cellGap` lies on each side of every cell.
    LineExtents CalculateLines(LayoutDc& dc, int rowWidth, int cellGap, MessageItemDrawingArgs* itemArgs,
                               MessageHistoryWindowDrawingArgs* windowArgs);
    void Draw(PartDrawContext& ctx, int cellGap);
    // Width of all cells but the last plus what the last one used.
    int RowWidth() const;
    std::shared_ptr<MessageItemPartBase> HitTest(const wxPoint& p, int* kind);
    void ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full);
    wxString GetSelectedText() const;
    wxString GetText() const;
    wxString GetPlainSelectedText() const;

private:
    void ShareAutomaticWidths(int rowWidth, int cellGap);
    // A row's text ends in a line feed unless it is empty.
    static wxString EndRow(const wxString& text);
};
