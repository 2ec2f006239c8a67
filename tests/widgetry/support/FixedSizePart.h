#pragma once

#include "MessageItemPartBase.h"

// A content part of a fixed size that records nothing; stands for an image in layout tests.
class FixedSizePart : public MessageItemPartBase
{
public:
    explicit FixedSizePart(wxSize size) : size(size) {}

    LineExtents CalculateLines(LayoutDc&, int, int, MessageItemDrawingArgs*, MessageHistoryWindowDrawingArgs*) override
    {
        return {size};
    }
    void Draw(PartDrawContext& ctx) override { ctx.x += size.GetWidth(); }
    bool Select(const wxPoint&, const wxPoint&, LayoutDc&, const wxFont&) override { return false; }
    void SelectAll() override {}
    void Unselect() override {}
    bool HasSelectContent() const override { return false; }
    wxString GetSelectedText() const override { return wxString(); }
    wxString GetText() const override { return wxString(); }

private:
    wxSize size;
};
