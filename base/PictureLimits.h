#pragma once

#include <cstdint>

// What one picture from outside the program may cost. A buyer, another program's clipboard
// record or a pasted file decides a picture's size, and a small compressed file can declare
// a huge one, so every size is checked from the file's header before anything is decoded.
struct PictureLimits
{
    // Width times height: 50 megapixels hold any photo of a current phone camera.
    static constexpr int64_t MaxPixels = 50'000'000;
    // An animation shows its first frames only; the rest are dropped.
    static constexpr unsigned MaxAnimationFrames = 500;
    // The frames of one animation together: each decoded frame keeps a byte per pixel.
    static constexpr int64_t MaxAnimationPixels = 4 * MaxPixels;
    // A picture file read whole: one named on the clipboard or pasted as a file (pictures over
    // the upload limit still enter the editor, so that sending can say which one is too
    // large), or one downloaded for a chat.
    static constexpr uint64_t MaxPictureFileBytes = 20 * 1024 * 1024;
    // A format without a row-by-row reader here (BMP) is decoded whole only up to this size
    // when it is to be shown smaller.
    static constexpr int64_t MaxWholeDecodePixels = 4'000'000;
    // The largest picture a conversation's history shows: pictures are kept decoded at this
    // size, never at their own.
    static constexpr int ShownMaxWidth = 300;
    static constexpr int ShownMaxHeight = 200;
};
