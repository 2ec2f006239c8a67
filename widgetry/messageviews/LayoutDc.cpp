#include "LayoutDc.h"

#include "DcTextMeasurer.h"

#include <wx/dc.h>

LayoutDc::LayoutDc(wxDC& dc)
    : dc(&dc), ownMeasurer(std::make_shared<DcTextMeasurer>(dc)), measurer(ownMeasurer.get())
{
}

LayoutDc::LayoutDc(const TextMeasurer& measurer) : measurer(&measurer)
{
}

LayoutDc::LayoutDc(wxDC* dc, const TextMeasurer& measurer) : dc(dc), measurer(&measurer)
{
}

void LayoutDc::SetFont(const wxFont& font)
{
    // Setting a font makes the device build its own font again, even the one it holds; a
    // content of many items sets the same font for each.
    if (dc && font.IsOk() && !dc->GetFont().IsSameAs(font))
        dc->SetFont(font);
}

wxFont LayoutDc::GetFont() const
{
    return dc ? dc->GetFont() : wxFont();
}

LayoutFontScope::LayoutFontScope(LayoutDc& dc, const wxFont& font)
    : dc(dc), previous(std::make_unique<wxFont>(dc.GetFont()))
{
    dc.SetFont(font);
}

LayoutFontScope::~LayoutFontScope()
{
    dc.SetFont(*previous);
}
