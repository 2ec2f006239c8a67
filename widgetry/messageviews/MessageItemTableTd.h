#pragma once

#include "IMessageItemTableTd.h"
#include "MessageItemPartList.h"

#include <memory>

// One cell of a table row: its parts flow within the cell's width.
class MessageItemTableTd : public IMessageItemTableTd, public MessageItemPartList<MessageItemPartBase>
{
public:
    static constexpr int DefaultWidth = 150;

    // Parts not made by this library are left out: nothing could measure or draw them.
    void AppendWebAddress(std::shared_ptr<IMessageItemWebAddressPart> part) override;
    void AppendText(std::shared_ptr<IMessageItemTextPart> part) override;
    void AppendEmoji(std::shared_ptr<IMessageItemEmojiPart> part) override;
    void AppendBitmap(std::shared_ptr<IMessageItemBitmapPart> part) override;
    void AppendTable(std::shared_ptr<IMessageItemTablePart> part) override;
    void AppendPart(std::shared_ptr<IMessageItemPartBase> part) override;
    void SetWidth(int pixels) override;
    void SetAutoWidth(bool autoWidth) override;
    // Keeps at most `room` emoji pictures in the cell and its tables and takes those kept from
    // `room`; the emoji after them become the text they came as.
    void BoundEmojiPictures(int& room);

    int GetWidth() const { return width; }
    bool IsAutoWidth() const { return autoWidth; }
    int GetUsedWidth() const { return usedWidth; }

    LineExtents CalculateLines(LayoutDc& dc, int cellWidth, MessageItemDrawingArgs* itemArgs,
                               MessageHistoryWindowDrawingArgs* windowArgs);
    void Draw(PartDrawContext& ctx);
    std::shared_ptr<MessageItemPartBase> HitTest(const wxPoint& p, int* kind);
    void ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full);
    wxString GetSelectedText() const;
    wxString GetText() const;
    wxString GetPlainSelectedText() const;

private:
    int width = DefaultWidth;
    bool autoWidth = false;
    int usedWidth = 0;
};
