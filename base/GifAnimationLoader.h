#pragma once

#include <wx/animate.h>
#include <wx/animdecod.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class GifStructure;
class wxInputStream;

// How each frame of a GIF is placed and left behind, which the toolkit's animation object no
// longer tells.
struct GifFrameLayout
{
    std::vector<wxAnimationDisposal> disposals;
    std::vector<wxPoint> positions;
};

// Every GIF of the library is loaded here. On GTK a plain wxAnimation loads a GIF without
// any frame, so the generic implementation is used; the frame layout is read from the file's
// block structure and kept beside the animation, where the animation player finds it.
// A GIF is decoded once, and only within PictureLimits: a canvas above the pixel limit is
// refused, and frames past the frame limit (or past the pixel budget of all frames) are
// dropped with a log line.
class GifAnimationLoader
{
public:
    // Answers false, leaving `animation` and `delays` as they were, when the file is not a
    // readable GIF or its canvas is too large.
    static bool LoadFile(const wxString& path, wxAnimation& animation, std::vector<int>& delays);
    static bool Load(wxInputStream& stream, wxAnimation& animation, std::vector<int>& delays);
    static bool LoadBytes(const wxMemoryBuffer& bytes, wxAnimation& animation, std::vector<int>& delays);

    // How many GIFs this process has decoded, for checks that a picture is decoded once.
    static unsigned long DecodeCount();

    // For an animation loaded elsewhere (the engine's image store): records the layout from
    // the file it was loaded from.
    static bool RecordLayout(const wxAnimation& animation, const wxString& path);

    // The recorded layout of `animation` or of any copy of it; null when none was recorded.
    static std::shared_ptr<const GifFrameLayout> FindLayout(const wxAnimation& animation);

private:
    static std::shared_ptr<const GifFrameLayout> LayoutOf(const GifStructure& structure);
    static void Remember(const wxAnimation& animation, std::shared_ptr<const GifFrameLayout> layout);
};
