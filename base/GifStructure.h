#pragma once

#include <wx/animdecod.h>
#include <wx/buffer.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The block structure of a GIF, read without decoding a single pixel: the canvas size and
// where each frame lies, how it is left behind and where its data ends. It follows the
// toolkit's GIF decoder, so that the frames it finds are the frames that decoder makes.
class GifStructure
{
public:
    struct Frame
    {
        wxPoint position;
        wxSize size;
        wxAnimationDisposal disposal = wxANIM_UNSPECIFIED;
        // Offset just past the frame's picture data.
        size_t end = 0;
    };

    // False when the bytes are no GIF or a frame is one the decoder refuses. Frames after
    // `maxFrames` are counted but not listed.
    static bool Read(const unsigned char* data, size_t length, size_t maxFrames, GifStructure& structure);

    wxSize canvas;
    std::vector<Frame> frames;
    // Every frame of the file, the unlisted ones included.
    size_t frameCount = 0;

    int64_t CanvasPixels() const { return static_cast<int64_t>(canvas.x) * canvas.y; }
    // The file's bytes up to the end of the listed frame `last`, closed by a trailer, so that a
    // decoder never reads the frames after it.
    static wxMemoryBuffer CutAfter(const wxMemoryBuffer& bytes, const Frame& last);
};
