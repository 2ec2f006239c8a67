#pragma once

#include "GifAnimationLoader.h"

#include <wx/animate.h>
#include <wx/image.h>
#include <wx/longlong.h>

#include <functional>
#include <memory>
#include <vector>

class wxDC;

// Plays an animated picture inside an owner-drawn view: the owner calls Advance from its own
// timer, repaints when it answers true and draws with Draw. The player keeps one composed
// picture of the frame on show and picks frames by wall-clock time and per-frame delays.
class AnimationPlayer
{
public:
    // Wall-clock time in milliseconds; injected so that tests can move time by hand.
    using Clock = std::function<wxLongLong()>;

    AnimationPlayer();
    explicit AnimationPlayer(Clock clock);

    void SetAnimation(const wxAnimation& animation, const std::vector<int>& delays);
    bool Advance();
    int FitToSize(const wxSize& maxSize);
    void Draw(wxDC& dc, int x, int y, bool inverted);

    const wxAnimation& GetAnimation() const { return single.animation; }
    const std::vector<int>& GetDelays() const { return delays; }
    int GetTotalDuration() const { return totalDuration; }
    int GetCurrentFrame() const { return currentFrame; }
    const wxImage& GetCurrentImage() const { return single.image; }

    // Views centre the picture with these; the image viewer and the close list set the drawn
    // size directly instead of fitting it.
    int frameWidth = 0;
    int frameHeight = 0;
    int drawWidth = 0;
    int drawHeight = 0;

private:
    // One animation with the picture of the frame on show.
    struct Track
    {
        wxAnimation animation;
        std::shared_ptr<const GifFrameLayout> layout;
        wxImage image;

        void Start(const wxAnimation& played);
        wxImage FramePicture(int frame) const;
        wxAnimationDisposal DisposalOf(int frame) const;
        wxPoint PositionOf(int frame) const;
        void Compose(int frame, wxAnimationDisposal leftFrameDisposal);
    };

    // Whether the picture made at twice the pixels shows, unscaled, on `dc`.
    bool ShowsDoubled(const wxDC& dc) const;

    Clock clock;
    Track single;
    // The theme's animation at twice the pixels, played frame for frame beside the single
    // one for a doubled desktop; empty for any other animation.
    Track doubled;
    std::vector<int> delays;
    int totalDuration = 0;
    int currentFrame = 0;
    int currentDelay = 0;
    bool frameStarted = false;
    wxLongLong frameStart;
};

// A copy of `image` with red, green and blue each replaced by 255 minus their value; alpha
// and mask stay as they were.
wxImage InvertImage(const wxImage& image);
