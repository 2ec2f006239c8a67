#pragma once

#include "IMessageItemTablePart.h"
#include "MessageItemPartList.h"
#include "MessageItemTableTr.h"

#include <memory>

// Rows of cells holding further parts; it draws only its parts, no grid.
class MessageItemTablePart : public MessageItemPartBase, public IMessageItemTablePart
{
public:
    void AppendTr(std::shared_ptr<IMessageItemTableTr> row) override;

    // The widest row; every line of the table counts this wide in its entry's flow.
    int TableWidth() const;
    // Keeps at most `room` emoji pictures in the cells and takes those kept from `room`.
    void BoundEmojiPictures(int& room);
    // The part the last hit test found, and its kind.
    std::shared_ptr<MessageItemPartBase> GetHitPart() const { return hitPart; }
    int GetHitKind() const { return hitKind; }

    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int width, MessageItemDrawingArgs* itemArgs,
                               MessageHistoryWindowDrawingArgs* windowArgs) override;
    void Draw(PartDrawContext& ctx) override;
    bool HitTest(const wxPoint& p, int* kind) override;
    void ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full) override;
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) override;
    void SelectAll() override;
    void Unselect() override;
    bool HasSelectContent() const override;
    wxString GetSelectedText() const override;
    wxString GetText() const override;
    wxString GetPlainSelectedText() const override;
    void DoMouseLeftDown(const wxMouseEvent& event) override;
    void DoMouseMotion(const wxMouseEvent& event) override;
    void SetMouseLeftDownCallback(const wxString& source, Callback callback, int count, bool clickSelect) override;
    bool GetReplaceBitmapSizeType(const wxString& source, int& value) const override;
    void SetReplaceBitmapSizeType(const wxString& source, int value) override;

private:
    MessageItemPartList<MessageItemTableTr> rows;
    std::shared_ptr<MessageItemPartBase> hitPart;
    int hitKind = 0;
};
