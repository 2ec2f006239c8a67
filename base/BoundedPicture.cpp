/*
 * Decodes pictures in two steps: the header gives format and size, and only a picture within the
 * limits reaches a decoder. DecodeWithin turns a pixel budget into a size and calls DecodeScaled,
 * which sends PNG, JPEG and GIF to their row decoders and falls back on DecodeStill for the rest.
 * An empty image is the one sign of failure, so callers test IsOk.
 */
#include "BoundedPicture.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "GifScaledDecoder.h"
#include "GifStructure.h"
#include "JpegScaledDecoder.h"
#include "PictureDownscaler.h"
#include "PngScaledDecoder.h"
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
    // One frame is enough to store, since Read goes on counting the frames it does not keep.
    return GifStructure::Read(BytesOf(bytes), bytes.GetDataLen(), 1, gif) && gif.frameCount > 1;
}
}

wxImage BoundedPicture::DecodeStill(const wxMemoryBuffer& bytes)
{
    const PictureHeader header = PictureHeader::Read(BytesOf(bytes), bytes.GetDataLen());
    // The pixel count is checked before decoding, because a few bytes of file can announce a huge
    // picture.
    if (!header.IsKnown() || header.Pixels() > PictureLimits::MaxPixels)
        return wxImage();
    GifStructure gif;
    const bool severalFrames = header.type == wxBITMAP_TYPE_GIF && ReadSeveralGifFrames(bytes, gif);
    // The toolkit's GIF reader decodes every frame to give the first: it gets the first only.
    const wxMemoryBuffer decoded = severalFrames ? GifStructure::CutAfter(bytes, gif.frames.front()) : bytes;
    wxMemoryInputStream stream(decoded.GetData(), decoded.GetDataLen());
    // Silences wx's log messages for as long as it lives, so it must be in place before LoadFile;
    // bad bytes are reported by the empty result instead.
    wxLogNull quiet;
    wxImage still;
    // The decoder of the format whose header was read: another one could find another size.
    still.LoadFile(stream, header.type);
    // The limit was checked against the header's size, so a decoder that comes out larger on
    // either side has gone past what was allowed.
    if (still.IsOk() && (still.GetWidth() > header.size.x || still.GetHeight() > header.size.y))
        return wxImage();
    return still;
}

wxImage BoundedPicture::DecodeScaled(const wxMemoryBuffer& bytes, const wxSize& bound)
{
    const unsigned char* data = BytesOf(bytes);
    const size_t length = bytes.GetDataLen();
    const PictureHeader header = PictureHeader::Read(data, length);
    if (!header.IsKnown() || header.Pixels() > PictureLimits::MaxPixels)
        return wxImage();
    // These three formats have decoders that shrink while reading, so they are not subject to the
    // whole-decode limit below.
    switch (header.type)
    {
    case wxBITMAP_TYPE_PNG:
        return PngScaledDecoder::Decode(data, length, bound);
    case wxBITMAP_TYPE_JPEG:
        return JpegScaledDecoder::Decode(data, length, bound);
    case wxBITMAP_TYPE_GIF:
        return GifScaledDecoder::Decode(data, length, bound);
    default:
        break;
    }
    // From here the full-size picture has to fit in memory before it is shrunk, hence a limit of
    // its own.
    if (header.Pixels() > PictureLimits::MaxWholeDecodePixels)
        return wxImage();
    wxImage whole = DecodeStill(bytes);
    if (!whole.IsOk())
        return whole;
    const wxSize fitted = PictureDownscaler::Fit(whole.GetSize(), bound);
    // A picture that already fits is returned as decoded, without a pass of resampling.
    if (fitted != whole.GetSize())
        whole.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_BOX_AVERAGE);
    return whole;
}

wxImage BoundedPicture::DecodeWithin(const wxMemoryBuffer& bytes, int64_t maxPixels)
{
    const PictureHeader header = PictureHeader::Read(BytesOf(bytes), bytes.GetDataLen());
    if (!header.IsKnown())
        return wxImage();
    return DecodeScaled(bytes, PictureDownscaler::FitPixels(header.size, maxPixels));
}

bool BoundedPicture::IsAnimatedGif(const wxMemoryBuffer& bytes)
{
    GifStructure gif;
    return ReadSeveralGifFrames(bytes, gif);
}
