/*
 * Keeps the stored text sizes of a message look in step with its fonts. Each setter without a DC
 * borrows a temporary one and forwards to its overload, which stores the font and measures a
 * sample in it. The constructors supply starting sizes for use before a font is set.
 */
#include "MessageItemDrawingArgs.h"

#include "LayoutDc.h"

#include <wx/dcmemory.h>

namespace
{
// The widest time text a header shows.
const char* const ItemArgsTimeSample = "(2008-08-14 14:58:00)";
const char* const ItemArgsHeightSample = "A";

// `scope` has to be a named local: as a temporary it would end before the text is measured.
wxSize MeasureItemArgsSample(LayoutDc& dc, const wxFont& font, const wxString& sample)
{
    const LayoutFontScope scope(dc, font);
    return dc.Measurer().GetTextExtent(sample);
}

// `memory` and `dc` end with this call, so a setter must not keep a reference to the DC.
template <typename Setter>
void WithItemArgsMemoryDc(Setter setter)
{
    wxMemoryDC memory;
    LayoutDc dc(memory);
    setter(dc);
}
}

MessageItemDrawingArgs::MessageItemDrawingArgs()
{
    WithItemArgsMemoryDc([this](LayoutDc& dc) { *this = MessageItemDrawingArgs(dc); });
}

MessageItemDrawingArgs::MessageItemDrawingArgs(LayoutDc& dc)
{
    // No font is chosen here, so one height, say 16, goes to name, time, content and link alike
    // and holds until the matching setter gets a valid font.
    const wxSize time = dc.Measurer().GetTextExtent(ItemArgsTimeSample);
    timeWidth = time.GetWidth();
    timeHeight = time.GetHeight();
    nameHeight = time.GetHeight();
    contentHeight = time.GetHeight();
    linkHeight = time.GetHeight();
}

void MessageItemDrawingArgs::SetNameFont(const wxFont& font)
{
    WithItemArgsMemoryDc([&](LayoutDc& dc) { SetNameFont(font, dc); });
}

void MessageItemDrawingArgs::SetTimeFont(const wxFont& font)
{
    WithItemArgsMemoryDc([&](LayoutDc& dc) { SetTimeFont(font, dc); });
}

void MessageItemDrawingArgs::SetLinkFont(const wxFont& font)
{
    WithItemArgsMemoryDc([&](LayoutDc& dc) { SetLinkFont(font, dc); });
}

void MessageItemDrawingArgs::SetContentFont(const wxFont& font)
{
    WithItemArgsMemoryDc([&](LayoutDc& dc) { SetContentFont(font, dc); });
}

void MessageItemDrawingArgs::SetNameFont(const wxFont& font, LayoutDc& dc)
{
    // Returning before either assignment keeps nameFont and nameHeight a matching pair; writing
    // the field directly would leave the height of the old font.
    if (!font.IsOk())
        return;
    nameFont = font;
    nameHeight = MeasureItemArgsSample(dc, font, ItemArgsHeightSample).GetHeight();
}

void MessageItemDrawingArgs::SetTimeFont(const wxFont& font, LayoutDc& dc)
{
    if (!font.IsOk())
        return;
    timeFont = font;
    // Only the time stores a width as well, so its whole sample is measured rather than one
    // letter.
    const wxSize time = MeasureItemArgsSample(dc, font, ItemArgsTimeSample);
    timeWidth = time.GetWidth();
    timeHeight = time.GetHeight();
}

void MessageItemDrawingArgs::SetLinkFont(const wxFont& font, LayoutDc& dc)
{
    if (!font.IsOk())
        return;
    linkFont = font;
    linkHeight = MeasureItemArgsSample(dc, font, ItemArgsHeightSample).GetHeight();
}

void MessageItemDrawingArgs::SetContentFont(const wxFont& font, LayoutDc& dc)
{
    if (!font.IsOk())
        return;
    contentFont = font;
    contentHeight = MeasureItemArgsSample(dc, font, ItemArgsHeightSample).GetHeight();
}
