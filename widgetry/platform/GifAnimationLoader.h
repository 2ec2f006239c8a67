#pragma once

#include <wx/animate.h>
#include <wx/animdecod.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxInputStream;

// How each frame of a GIF is placed and left behind, which the toolkit's animation object no
// longer tells.
struct GifFrameLayout
{
    std::vector<wxAnimationDisposal> disposals;
    std::vector<wxPoint> positions;
};

// Every GIF of the library is loaded here. On GTK a plain wxAnimation loads a GIF without
// any frame, so the generic implementation is used; the frame layout is read with the GIF
// decoder and kept beside the animation, where the animation player finds it.
class GifAnimationLoader
{
public:
    // Answers false, leaving `animation` and `delays` as they were, when the file is not a
    // readable GIF.
    static bool LoadFile(const wxString& path, wxAnimation& animation, std::vector<int>& delays);
    static bool Load(wxInputStream& stream, wxAnimation& animation, std::vector<int>& delays);

    // For an animation loaded elsewhere (the engine's image store): records the layout from
    // the file it was loaded from.
    static bool RecordLayout(const wxAnimation& animation, const wxString& path);

    // The recorded layout of `animation` or of any copy of it; null when none was recorded.
    static std::shared_ptr<const GifFrameLayout> FindLayout(const wxAnimation& animation);

private:
    static bool LoadBytes(const wxMemoryBuffer& bytes, wxAnimation& animation,
                          std::vector<int>& delays);
    static std::shared_ptr<const GifFrameLayout> ReadLayout(const wxMemoryBuffer& bytes);
    static void Remember(const wxAnimation& animation, std::shared_ptr<const GifFrameLayout> layout);
};
