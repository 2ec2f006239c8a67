#pragma once

#include "IMessageItemPartBase.h"
#include "LayoutDc.h"
#include "PartDrawContext.h"
#include "SingleLineText.h"

#include <wx/animate.h>
#include <wx/bitmap.h>
#include <wx/event.h>

#include <functional>
#include <vector>

// Hit kinds the parts answer; the entry adds its own (MessageItem::HitKind).
enum MessageItemPartHitKind
{
    PartHitImage = 5,
    PartHitText = 6,
    PartHitLink = 7,
    PartHitEmoji = 8,
    PartHitAnimation = 9,
    PartHitTable = 10,
};

// One piece of a chat message's content: it measures itself into lines, draws into the flow
// its entry computed, answers hit tests, keeps its own selection and gives its text for copying.
class MessageItemPartBase : public IMessageItemPartBase
{
public:
    using Callback = std::function<void(MessageItemPartBase*)>;
    // Values of clickFlags.
    static constexpr int ClickRunsCallback = 1;
    static constexpr int ClickSelects = 2;

    virtual LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int width,
                                       MessageItemDrawingArgs* itemArgs,
                                       MessageHistoryWindowDrawingArgs* windowArgs) = 0;
    virtual void Draw(PartDrawContext& ctx) = 0;
    virtual bool HitTest(const wxPoint& p, int* kind);
    virtual void ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full);
    virtual bool ReplaceAnimation(const wxString& source, const wxAnimation& animation,
                                  const std::vector<int>& delays);
    virtual bool Animate(const wxRect& visible);
    // Whether the part plays an animation within `visible`.
    virtual bool Moves(const wxRect& visible) const;
    virtual bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) = 0;
    virtual void SelectAll() = 0;
    virtual void Unselect() = 0;
    virtual void ClickSelect();
    virtual bool HasSelectContent() const = 0;
    virtual wxString GetSelectedText() const = 0;
    virtual wxString GetText() const = 0;
    virtual void DoMouseLeftDown(const wxMouseEvent& event);
    virtual void DoMouseMotion(const wxMouseEvent& event);
    virtual wxString GetSource() const;
    virtual void SetMouseLeftDownCallback(const wxString& source, Callback callback, int count, bool clickSelect);
    virtual bool GetReplaceBitmapSizeType(const wxString& source, int& value) const;
    virtual void SetReplaceBitmapSizeType(const wxString& source, int value);
    // What a copy as plain text takes of this part: text and tables give their selection,
    // pictures nothing.
    virtual wxString GetPlainSelectedText() const;

    int GetClickFlags() const { return clickFlags; }

protected:
    Callback mouseLeftDownCallback;
    // Further clicks that run the callback; -1: every click.
    int callbackCount = 0;
    int clickFlags = ClickSelects;
    // Stored per image source for the caller, never read here.
    int replaceBitmapSizeType = 224;
};
