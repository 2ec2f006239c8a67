#pragma once

#include <wx/animate.h>
#include <wx/bitmap.h>
#include <wx/buffer.h>
#include <wx/image.h>

#include <vector>

// A picture that reaches the editor from outside the program: a file named by a clipboard
// record or pasted as a file, or the bytes of an image record. Its header is read first; a
// picture of an unknown format or above PictureLimits::MaxPixels is refused without being
// decoded, and anything else is decoded once.
class PastedPicture
{
public:
    // A GIF of several frames comes out as an animation, anything else as a still picture.
    static PastedPicture FromFile(const wxString& path);
    static PastedPicture FromBytes(const wxMemoryBuffer& bytes);
    // The first picture only, for records that carry a still image.
    static PastedPicture StillFromBytes(const wxMemoryBuffer& bytes);

    bool IsStill() const { return still.IsOk(); }
    bool IsAnimation() const { return animation.IsOk(); }
    // The still picture fitted into `maximum` as the editor shows it, scaled once, before it
    // becomes a bitmap.
    wxBitmap ShownBitmap(const wxSize& maximum) const;

    wxImage still;
    wxAnimation animation;
    std::vector<int> delays;

private:
    static PastedPicture Decode(const wxMemoryBuffer& bytes, bool animated);
};
