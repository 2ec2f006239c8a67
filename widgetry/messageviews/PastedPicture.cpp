/*
 * Turns the bytes of a picture, handed in or read from a file within a size limit, into an
 * animation with its frame delays or into a still image. The entry points all end in Decode, which
 * fills one of the two members; a failed read gives an object that is neither.
 */
#include "PastedPicture.h"

#include "BoundedPicture.h"
#include "GifAnimationLoader.h"
#include "LocalPictureFile.h"
#include "MessageEditCtrlBitmapItem.h"
#include "PictureLimits.h"

#include <wx/log.h>
#include <wx/mstream.h>

PastedPicture PastedPicture::FromFile(const wxString& path)
{
    wxMemoryBuffer bytes;
    if (!LocalPictureFile::Read(path, PictureLimits::MaxPictureFileBytes, bytes))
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
    if (animated && BoundedPicture::IsAnimatedGif(bytes))
        GifAnimationLoader::LoadBytes(bytes, picture.animation, picture.delays);
    else
        picture.still = BoundedPicture::DecodeStill(bytes);
    return picture;
}

wxBitmap PastedPicture::ShownBitmap(const wxSize& maximum) const
{
    // An animation or a failed decoding has no still picture, and the caller gets an invalid
    // bitmap.
    if (!IsStill())
        return wxBitmap();
    const wxSize fitted = MessageEditCtrlBitmapItem::FitSize(still.GetSize(), maximum);
    if (fitted.x <= 0 || fitted.y <= 0)
        return wxBitmap();
    // A picture that keeps its size is converted as it is, without a pass through the scaler.
    if (fitted == still.GetSize())
        return wxBitmap(still);
    return wxBitmap(still.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH));
}
