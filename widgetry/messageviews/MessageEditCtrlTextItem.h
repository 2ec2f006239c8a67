/*
 * Adapts one MultiLineText to the item interface, so that the editor can treat typed text like its
 * other items. The characters and the selection live in `text`, while the caret is an index kept
 * in the base class, so a method that changes the text also has to put the caret right.
 */
#pragma once

#include "MessageEditCtrlItemBase.h"
#include "MultiLineText.h"

// A run of typed text in the editor, wrapped per character.
class MessageEditCtrlTextItem : public MessageEditCtrlItemBase
{
public:
    explicit MessageEditCtrlTextItem(const wxString& text = wxString()) : text(text) {}

    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth,
                               MessageEditCtrlData& style) override;
    void Draw(EditDrawContext& ctx) override;
    // One stop before each character and one after the last: "abc" allows 0 to 3.
    int GetCaretMaxPosition() const override { return static_cast<int>(text.GetText().length()); }
    // Steps over whole clusters (a ligature, an emoji sequence) of the text as last laid out.
    int NextCaretStop(int position, bool forward) const override;
    void SetCaretAtMousePosition(const wxPoint& p, LayoutDc& dc, const wxFont& font, bool rowOnly) override;
    void GetCaretPoint(wxPoint& point, int& height) const override;
    bool IsOnLine(int y) const override;
    std::shared_ptr<MessageEditCtrlItemBase> Split() override;
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) override;
    void SelectAll() override;
    void Unselect() override { text.ClearSelection(); }
    bool DeleteSelection() override;
    bool HasSelection() const override;
    void CollapseSelection(bool toStart) override;
    wxString WriteToDataObject(MessageEditDataObject& obj) const override;
    bool HitTest(const wxPoint& p, int& hitKind) const override;
    wxString GetMessageText() const override { return text.GetText(); }
    unsigned int GetCharCount() const override { return static_cast<unsigned int>(text.GetText().length()); }

    void InsertText(const wxString& s);
    void InsertTextAndSelect(const wxString& s);
    // Needs a caret of 0 or more, because the index is cast to an unsigned size without a check.
    void DeleteChar(bool forward);
    const wxString& GetText() const { return text.GetText(); }
    wxString GetSelectedText() const { return text.GetSelectedText(); }

    // Calling its editing methods directly leaves the item's caret where it was.
    MultiLineText text;
};
