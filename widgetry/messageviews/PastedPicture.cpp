#include "PastedPicture.h"

#include "GifAnimationLoader.h"
#include "GifStructure.h"
#include "LocalPictureFile.h"
#include "MessageEditCtrlBitmapItem.h"
#include "PictureHeader.h"
#include "PictureLimits.h"

#include <wx/log.h>
#include <wx/mstream.h>

PastedPicture PastedPicture::FromFile(const wxString& path)
{
    wxMemoryBuffer bytes;
    if (!LocalPictureFile::Read(path, PictureLimits::MaxPastedFileBytes, bytes))
        return PastedPicture();
    return FromBytes(bytes);
}

PastedPicture PastedPicture::FromBytes(const wxMemoryBuffer& bytes)
{
    return Decode(bytes, true);
}

PastedPicture PastedPicture::StillFromBytes(const wxMemoryBuffer& bytes)
{
    return Decode(bytes, false);
}

PastedPicture PastedPicture::Decode(const wxMemoryBuffer& bytes, bool animated)
{
    PastedPicture picture;
    const auto* data = static_cast<const unsigned char*>(bytes.GetData());
    const PictureHeader header = PictureHeader::Read(data, bytes.GetDataLen());
    if (!header.IsKnown() || header.Pixels() > PictureLimits::MaxPixels)
        return picture;
    GifStructure gif;
    const bool severalFrames = header.type == wxBITMAP_TYPE_GIF &&
                               GifStructure::Read(data, bytes.GetDataLen(), 1, gif) && gif.frameCount > 1;
    if (severalFrames && animated)
    {
        GifAnimationLoader::LoadBytes(bytes, picture.animation, picture.delays);
        return picture;
    }
    // The toolkit's GIF reader decodes every frame to give the first: it gets the first only.
    const wxMemoryBuffer decoded = severalFrames ? GifStructure::CutAfter(bytes, gif.frames.front()) : bytes;
    wxMemoryInputStream stream(decoded.GetData(), decoded.GetDataLen());
    wxLogNull quiet;
    // The decoder of the format whose header was read: another one could find another size.
    picture.still.LoadFile(stream, header.type);
    if (picture.still.IsOk() &&
        (picture.still.GetWidth() > header.size.x || picture.still.GetHeight() > header.size.y))
        picture.still = wxImage();
    return picture;
}

wxBitmap PastedPicture::ShownBitmap(const wxSize& maximum) const
{
    if (!IsStill())
        return wxBitmap();
    const wxSize fitted = MessageEditCtrlBitmapItem::FitSize(still.GetSize(), maximum);
    if (fitted.x <= 0 || fitted.y <= 0)
        return wxBitmap();
    if (fitted == still.GetSize())
        return wxBitmap(still);
    return wxBitmap(still.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH));
}
