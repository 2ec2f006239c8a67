#pragma once

#include "MessageEditCtrlItemBase.h"

#include <wx/animate.h>
#include <wx/bitmap.h>

#include <memory>
#include <vector>

class AnimationPlayer;

// An image in the editor: a local file (kind 1), a picture held in memory (kind 2) or one known
// by its remote name (kind 3). Caret 0 is before the image, 1 after it.
class MessageEditCtrlBitmapItem : public MessageEditCtrlItemBase
{
public:
    enum Kind
    {
        EmojiKind = 0,
        LocalKind = 1,
        MemoryKind = 2,
        RemoteKind = 3
    };
    enum SelectState
    {
        NotSelected = 0,
        Framed = 1,
        Selected = 2
    };

    explicit MessageEditCtrlBitmapItem(int kind);
    ~MessageEditCtrlBitmapItem() override;

    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth,
                               MessageEditCtrlData& style) override;
    void Draw(EditDrawContext& ctx) override;
    int GetCaretMaxPosition() const override { return 1; }
    void SetCaretAtMousePosition(const wxPoint& p, LayoutDc& dc, const wxFont& font, bool rowOnly) override;
    void GetCaretPoint(wxPoint& point, int& height) const override;
    bool IsOnLine(int y) const override;
    std::shared_ptr<MessageEditCtrlItemBase> Split() override;
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) override;
    void SelectAll() override { selectState = Selected; }
    void Unselect() override { selectState = NotSelected; }
    bool DeleteSelection() override { return selectState != NotSelected; }
    bool HasSelection() const override { return selectState != NotSelected; }
    void CollapseSelection(bool toStart) override;
    wxString WriteToDataObject(MessageEditDataObject& obj) const override;
    bool HitTest(const wxPoint& p, int& hitKind) const override;
    wxString GetMessageText() const override;
    unsigned int GetCharCount() const override { return 10; }
    bool IsBitmap() const override { return true; }
    bool Animate(const wxRect& visible) override;
    bool Moves(const wxRect& visible) const override;
    virtual int GetHitKind() const;

    void SetAnimation(const wxAnimation& animation);
    void GetAnimation(wxAnimation& animation, std::vector<int>& delays) const;
    bool IsAnimation() const { return player != nullptr; }
    // The picture at its full size: a local picture's is read from its file again, since the
    // item keeps only the shown size of it.
    wxBitmap GetFullBitmap() const;

    static wxSize FitSize(const wxSize& size, const wxSize& maximum);
    static wxBitmap ScaleBitmapToFit(const wxBitmap& bitmap, const wxSize& maximum);
    static wxBitmap InvertBitmap(const wxBitmap& bitmap);
    // The picture to paint on a desktop of `scale`: the displayed one unless the item has one
    // made for that scale.
    virtual wxBitmap DisplayedForScale(double scale) const;

    int kind = LocalKind;
    int selectState = NotSelected;
    wxSize displaySize;
    wxRect slotRect;
    wxRect imageRect;
    std::unique_ptr<AnimationPlayer> player;
    wxString localPath;
    wxString remoteName;
    wxBitmap displayBitmap;
    wxBitmap fullBitmap;

private:
    wxSize DrawnSize() const;
    void Paint(EditDrawContext& ctx, int imageTop, const wxSize& size) const;
    std::vector<int> delays;
};
