#include "BoundedPicture.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "GifStructure.h"
#include "PictureHeader.h"
#include "PictureLimits.h"

namespace
{
const unsigned char* BytesOf(const wxMemoryBuffer& bytes)
{
    return static_cast<const unsigned char*>(bytes.GetData());
}

// The first frame's structure when the bytes are a GIF of several frames.
bool ReadSeveralGifFrames(const wxMemoryBuffer& bytes, GifStructure& gif)
{
    return GifStructure::Read(BytesOf(bytes), bytes.GetDataLen(), 1, gif) && gif.frameCount > 1;
}
}

wxImage BoundedPicture::DecodeStill(const wxMemoryBuffer& bytes)
{
    const PictureHeader header = PictureHeader::Read(BytesOf(bytes), bytes.GetDataLen());
    if (!header.IsKnown() || header.Pixels() > PictureLimits::MaxPixels)
        return wxImage();
    GifStructure gif;
    const bool severalFrames = header.type == wxBITMAP_TYPE_GIF && ReadSeveralGifFrames(bytes, gif);
    // The toolkit's GIF reader decodes every frame to give the first: it gets the first only.
    const wxMemoryBuffer decoded = severalFrames ? GifStructure::CutAfter(bytes, gif.frames.front()) : bytes;
    wxMemoryInputStream stream(decoded.GetData(), decoded.GetDataLen());
    wxLogNull quiet;
    wxImage still;
    // The decoder of the format whose header was read: another one could find another size.
    still.LoadFile(stream, header.type);
    if (still.IsOk() && (still.GetWidth() > header.size.x || still.GetHeight() > header.size.y))
        return wxImage();
    return still;
}

bool BoundedPicture::IsAnimatedGif(const wxMemoryBuffer& bytes)
{
    GifStructure gif;
    return ReadSeveralGifFrames(bytes, gif);
}
