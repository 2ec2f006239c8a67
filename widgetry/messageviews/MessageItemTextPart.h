#pragma once

#include "IMessageItemTextPart.h"
#include "MessageItemPartBase.h"
#include "MultiLineText.h"

// A run of text in the content flow, or one line cut with "..." (a link in a table cell).
class MessageItemTextPart : public MessageItemPartBase, public IMessageItemTextPart
{
public:
    MessageItemTextPart(const wxString& text, bool highlighted, bool singleLine = false);

    void SetColor(wxColour colour) override;
    void SetText(const wxString& text);
    // Whether text appended after this part, `highlighted` or not, may join it: a plain flowing
    // run of the same highlight, not a link or a line of its own.
    bool TakesTextAfter(bool highlighted) const;
    void AppendText(const wxString& text);

    virtual wxFont GetFont(const wxFont& itemFont) const;
    virtual wxColour GetColor(const wxColour& itemColour) const;
    virtual int GetHitKind() const;

    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int width, MessageItemDrawingArgs* itemArgs,
                               MessageHistoryWindowDrawingArgs* windowArgs) override;
    void Draw(PartDrawContext& ctx) override;
    bool HitTest(const wxPoint& p, int* kind) override;
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) override;
    void SelectAll() override;
    void Unselect() override;
    bool HasSelectContent() const override;
    wxString GetSelectedText() const override;
    wxString GetText() const override;
    wxString GetPlainSelectedText() const override;

protected:
    // One text serves both looks: a flowing run and a single line are never the same part, and
    // a history holds many thousands of parts.
    MultiLineText text;
    bool highlighted = false;
    bool singleLine = false;
    wxColour ownColour;
};
