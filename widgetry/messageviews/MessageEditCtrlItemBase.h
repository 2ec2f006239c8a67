#pragma once

#include "SingleLineText.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

class LayoutDc;
class MessageEditCtrlData;
class MessageEditDataObject;
struct EditDrawContext;

// One run of the editor's content: text, an image or an emoji. An item holds the caret at a
// position from 0 to GetCaretMaxPosition, or -1 when the caret is elsewhere. Geometry queries
// read what the last Draw recorded.
class MessageEditCtrlItemBase
{
public:
    virtual ~MessageEditCtrlItemBase() = default;

    virtual LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth,
                                       MessageEditCtrlData& style) = 0;
    virtual void Draw(EditDrawContext& ctx) = 0;
    virtual int GetCaretMaxPosition() const { return 0; }
    // The caret position one step from `position`, forward or back.
    virtual int NextCaretStop(int position, bool forward) const { return position + (forward ? 1 : -1); }
    virtual void SetCaretAtMousePosition(const wxPoint& p, LayoutDc& dc, const wxFont& font, bool rowOnly);
    virtual void GetCaretPoint(wxPoint& point, int& height) const = 0;
    virtual bool IsOnLine(int y) const = 0;
    // Hands what follows the caret to a new text item that takes the caret; null without caret.
    virtual std::shared_ptr<MessageEditCtrlItemBase> Split() = 0;
    virtual bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) = 0;
    virtual void SelectAll() = 0;
    virtual void Unselect() = 0;
    virtual bool DeleteSelection() = 0;
    virtual bool HasSelection() const = 0;
    virtual void CollapseSelection(bool toStart) = 0;
    // Appends this item's selected part as records; answers its plain text.
    virtual wxString WriteToDataObject(MessageEditDataObject& obj) const = 0;
    virtual bool HitTest(const wxPoint& p, int& hitKind) const;
    virtual wxString GetMessageText() const = 0;
    virtual unsigned int GetCharCount() const { return 0; }
    virtual bool IsBitmap() const { return false; }
    virtual bool Animate(const wxRect& visible);
    // Whether the item plays an animation within `visible`.
    virtual bool Moves(const wxRect&) const { return false; }

    void SetCaretPosition(int pos);

    int caret = -1;
};

using EditItemPtr = std::shared_ptr<MessageEditCtrlItemBase>;
