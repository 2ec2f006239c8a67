#pragma once

#include "AnimationPlayer.h"
#include "IMessageItemBitmapPart.h"
#include "MessageItemPartBase.h"

#include <memory>

// A still or animated image, fitted into the window's maximum image size; it can be replaced
// by its source name later, carry a click callback and be selected.
class MessageItemBitmapPart : public MessageItemPartBase, public IMessageItemBitmapPart
{
public:
    // Values of the selection state.
    static constexpr int NotSelected = 0;
    static constexpr int ClickSelected = 1;
    static constexpr int RangeSelected = 2;

    MessageItemBitmapPart(const wxString& source, const wxBitmap& shown, const wxBitmap& full);

    // `size` fitted into `maximum` keeping its aspect ratio; a maximum of 0 x 0 or less keeps it.
    static wxSize FitIntoMaximum(const wxSize& size, const wxSize& maximum);

    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int width, MessageItemDrawingArgs* itemArgs,
                               MessageHistoryWindowDrawingArgs* windowArgs) override;
    void Draw(PartDrawContext& ctx) override;
    bool HitTest(const wxPoint& p, int* kind) override;
    void ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full) override;
    bool ReplaceAnimation(const wxString& source, const wxAnimation& animation,
                          const std::vector<int>& delays) override;
    bool Animate(const wxRect& visible) override;
    bool Moves(const wxRect& visible) const override;
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) override;
    void SelectAll() override;
    void Unselect() override;
    void ClickSelect() override;
    bool HasSelectContent() const override;
    wxString GetSelectedText() const override;
    wxString GetText() const override;
    void DoMouseLeftDown(const wxMouseEvent& event) override;
    void DoMouseMotion(const wxMouseEvent& event) override;
    wxString GetSource() const override;
    void SetMouseLeftDownCallback(const wxString& source, Callback callback, int count, bool clickSelect) override;
    bool GetReplaceBitmapSizeType(const wxString& source, int& value) const override;
    void SetReplaceBitmapSizeType(const wxString& source, int value) override;

    AnimationPlayer* GetPlayer() const { return player.get(); }
    const wxBitmap& GetFullBitmap() const { return fullBitmap; }
    const wxBitmap& GetShownBitmap() const { return shownBitmap; }
    const wxRect& GetDrawRect() const { return drawRect; }
    int GetSelectState() const { return selectState; }

protected:
    static wxSize NaturalSize(const wxBitmap& shown, const wxBitmap& full);
    wxSize DrawnSize() const;
    void PaintImage(wxDC& dc) const;
    // The picture to paint on a desktop of `scale`: the shown one unless the part has one made
    // for that scale.
    virtual wxBitmap ShownForScale(double scale) const;

    int selectState = NotSelected;
    wxSize layoutSize;
    wxRect drawRect;
    std::unique_ptr<AnimationPlayer> player;
    wxString source;
    wxBitmap shownBitmap;
    wxBitmap fullBitmap;
};
