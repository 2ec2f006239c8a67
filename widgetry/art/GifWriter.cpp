/*
 * Reduces each frame to the colours of one fixed palette and has wxGIFHandler write the frames as
 * an animation. Encode builds the palette once, and MapToPalette changes every pixel to either a
 * cube colour or the key colour. NearestCubeLevel and FixedPalette must agree on steps of 51, or
 * the frames would hold colours that the palette lacks.
 */
#include "GifWriter.h"

#include <wx/imaggif.h>
#include <wx/mstream.h>
#include <wx/palette.h>

namespace
{
// Not a member of the cube (its steps are multiples of 51), so it cannot collide with a drawn colour.
const unsigned char kKeyRed = 1;
const unsigned char kKeyGreen = 254;
const unsigned char kKeyBlue = 2;
const int kCubeSteps = 6;

unsigned char NearestCubeLevel(unsigned char value)
{
    // Adding 25 before the division rounds to the nearest step: 76 gives 51, 77 gives 102 and 255
    // stays 255.
    return static_cast<unsigned char>((value + 25) / 51 * 51);
}
}

bool GifWriter::Encode(const wxImageArray& frames, int delayMs, std::vector<unsigned char>& bytes)
{
    const wxPalette palette = FixedPalette();
    wxImageArray mapped;
    for (size_t i = 0; i < frames.GetCount(); ++i)
        mapped.Add(MapToPalette(frames[i], palette));
    wxMemoryOutputStream stream;
    // When saving fails, the caller's bytes are left untouched.
    if (!wxGIFHandler().SaveAnimation(mapped, &stream, false, delayMs))
        return false;
    bytes.resize(stream.GetLength());
    stream.CopyTo(bytes.data(), bytes.size());
    return true;
}

wxImage GifWriter::MapToPalette(const wxImage& frame, const wxPalette& palette)
{
    wxImage mapped(frame.GetSize(), false);
    const unsigned char* source = frame.GetData();
    const unsigned char* alpha = frame.HasAlpha() ? frame.GetAlpha() : nullptr;
    unsigned char* target = mapped.GetData();
    const int pixels = frame.GetWidth() * frame.GetHeight();
    for (int i = 0; i < pixels; ++i)
    {
        // A GIF pixel is either transparent or opaque, so alpha is cut at the middle: 127 becomes
        // the key colour, while 128 keeps its colour at full strength. A frame without alpha is
        // opaque throughout.
        const bool transparent = alpha && alpha[i] < 128;
        target[3 * i] = transparent ? kKeyRed : NearestCubeLevel(source[3 * i]);
        target[3 * i + 1] = transparent ? kKeyGreen : NearestCubeLevel(source[3 * i + 1]);
        target[3 * i + 2] = transparent ? kKeyBlue : NearestCubeLevel(source[3 * i + 2]);
    }
    mapped.SetPalette(palette);
    mapped.SetMaskColour(kKeyRed, kKeyGreen, kKeyBlue);
    return mapped;
}

wxPalette GifWriter::FixedPalette()
{
    // 216 cube colours and the key make 217 entries, within the 256 that a GIF palette can hold.
    const int count = kCubeSteps * kCubeSteps * kCubeSteps + 1;
    unsigned char red[count];
    unsigned char green[count];
    unsigned char blue[count];
    int i = 0;
    for (int r = 0; r < kCubeSteps; ++r)
        for (int g = 0; g < kCubeSteps; ++g)
            for (int b = 0; b < kCubeSteps; ++b, ++i)
            {
                red[i] = static_cast<unsigned char>(r * 51);
                green[i] = static_cast<unsigned char>(g * 51);
                blue[i] = static_cast<unsigned char>(b * 51);
            }
    // The loops leave i at 216, the last entry, which is kept for the key colour.
    red[i] = kKeyRed;
    green[i] = kKeyGreen;
    blue[i] = kKeyBlue;
    return wxPalette(count, red, green, blue);
}
