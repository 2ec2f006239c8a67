#pragma once

#include "TextMeasurer.h"

#include <memory>

class wxDC;
class wxFont;

// What the message views measure and draw with. Measuring always goes through a TextMeasurer;
// painting goes to a device context when there is one. Without a device context the layout is
// computed and recorded exactly as when painting, so geometry can be checked without a display.
class LayoutDc
{
public:
    // Measures with the fonts set on `dc` and paints into it.
    explicit LayoutDc(wxDC& dc);
    // Measures only; `measurer` must outlive this object.
    explicit LayoutDc(const TextMeasurer& measurer);
    // Paints into `dc` when there is one and measures through `measurer`, which must outlive
    // this object.
    LayoutDc(wxDC* dc, const TextMeasurer& measurer);

    const TextMeasurer& Measurer() const { return *measurer; }
    // Null when measuring only.
    wxDC* Dc() const { return dc; }

    // Fonts only change measurements taken through a device context.
    void SetFont(const wxFont& font);
    wxFont GetFont() const;

private:
    wxDC* dc = nullptr;
    std::shared_ptr<const TextMeasurer> ownMeasurer;
    const TextMeasurer* measurer = nullptr;
};

// Sets a font for the lifetime of the scope and puts the previous one back.
class LayoutFontScope
{
public:
    LayoutFontScope(LayoutDc& dc, const wxFont& font);
    ~LayoutFontScope();
    LayoutFontScope(const LayoutFontScope&) = delete;
    LayoutFontScope& operator=(const LayoutFontScope&) = delete;

private:
    LayoutDc& dc;
    std::unique_ptr<wxFont> previous;
};
