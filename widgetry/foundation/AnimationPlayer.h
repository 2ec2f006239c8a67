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

    const std::vector<int>& GetDelays() const { return delays; }
    int GetTotalDuration() const { return totalDuration; }
    int GetCurrentFrame() const { return currentFrame; }
    const wxImage& GetCurrentImage() const { return currentImage; }

    // Views centre the picture with these; the image viewer and the close list set the drawn
    // size directly instead of fitting it.
    int frameWidth = 0;
    int frameHeight = 0;
    int drawWidth = 0;
    int drawHeight = 0;

private:
    wxImage FramePicture(int frame) const;
    wxAnimationDisposal DisposalOf(int frame) const;
    wxPoint PositionOf(int frame) const;
    void ComposeNextFrame(wxAnimationDisposal leftFrameDisposal);

    Clock clock;
    wxAnimation animation;
    std::shared_ptr<const GifFrameLayout> layout;
    std::vector<int> delays;
    int totalDuration = 0;
    int currentFrame = 0;
    wxImage currentImage;
    int currentDelay = 0;
    bool frameStarted = false;
    wxLongLong frameStart;
};

// A copy of `image` with red, green and blue each replaced by 255 minus their value; alpha
// and mask stay as they were.
wxImage InvertImage(const wxImage& image);
