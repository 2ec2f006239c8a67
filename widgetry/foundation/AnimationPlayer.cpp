/*
 * Plays an animation as two tracks in step: the given picture and, where the theme has one, its
 * version at twice the pixels. SetAnimation loads both and shows frame 0, Advance compares the
 * clock with the current frame's delay and composes the next frame on both tracks, and Draw picks
 * the track that suits the device. FitToSize, or the owner writing drawWidth and drawHeight, must
 * come between SetAnimation and Draw, because a draw size of 0 paints nothing.
 */
#include "AnimationPlayer.h"

#include "DoubledAnimations.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/time.h>

namespace
{
// GIF frames without a delay say 0; they play at 100 ms.
constexpr int DelayForUntimedFrame = 100;

// UTC time does not jump when the time zone or daylight saving changes, so frames keep their pace.
wxLongLong WallClockMilliseconds()
{
    return wxGetUTCTimeMillis();
}
}

AnimationPlayer::AnimationPlayer() : AnimationPlayer(WallClockMilliseconds)
{
}

// The clock must be callable: SetAnimation and Advance call it without a check.
AnimationPlayer::AnimationPlayer(Clock clock) : clock(std::move(clock))
{
}

void AnimationPlayer::SetAnimation(const wxAnimation& newAnimation, const std::vector<int>& newDelays)
{
    single.Start(newAnimation);
    doubled.Start(DoubledAnimations::Find(newAnimation));
    delays = newDelays;
    totalDuration = 0;
    for (int& delay : delays)
    {
        // Raising every delay to at least 1 also keeps totalDuration above 0 for a non-empty list,
        // which the modulo in Advance depends on.
        if (delay < 1)
            delay = DelayForUntimedFrame;
        totalDuration += delay;
    }
    currentFrame = 0;
    currentDelay = 0;
    // Clearing the draw size makes the next FitToSize measure again instead of returning the
    // previous animation's height.
    frameWidth = frameHeight = drawWidth = drawHeight = 0;
    frameStarted = false;
    if (delays.empty())
        return;

    single.image = single.FramePicture(0);
    doubled.image = doubled.FramePicture(0);
    if (single.image.IsOk())
    {
        frameWidth = single.image.GetWidth();
        frameHeight = single.image.GetHeight();
        // Timing starts only with a valid first picture; until then Advance answers false.
        frameStart = clock();
        frameStarted = true;
    }
}

bool AnimationPlayer::Advance()
{
    if (delays.empty() || !frameStarted)
        return false;
    const wxLongLong elapsed = clock() - frameStart;
    // The remainder keeps the sign of the elapsed time: a clock set backwards holds the frame.
    const wxLongLong remainder = elapsed % totalDuration;
    // With delays of 100 and 200 the total is 300: on frame 0's delay of 100, an elapsed 100
    // holds, 150 moves on, and 350 leaves a remainder of 50 and holds.
    if (remainder <= currentDelay)
        return false;

    // Read before currentFrame changes, since Compose needs to know how the frame being left is to
    // be removed.
    const wxAnimationDisposal leftFrameDisposal = single.DisposalOf(currentFrame);
    const wxAnimationDisposal leftDoubledDisposal = doubled.DisposalOf(currentFrame);
    currentFrame += 1;
    // Wraps at the shorter of the delay list and the frame count, so neither is indexed past its
    // end.
    if (currentFrame >= static_cast<int>(delays.size()) ||
        currentFrame >= static_cast<int>(single.animation.GetFrameCount()))
        currentFrame = 0;
    single.Compose(currentFrame, leftFrameDisposal);
    doubled.Compose(currentFrame, leftDoubledDisposal);
    currentDelay = delays[currentFrame];
    frameStart = clock();
    return true;
}

int AnimationPlayer::FitToSize(const wxSize& maxSize)
{
    // A height that is already set wins, whether it came from an earlier call or from the owner;
    // maxSize is then ignored until the next SetAnimation.
    if (drawHeight != 0)
        return drawHeight;
    if (frameWidth <= maxSize.GetWidth() && frameHeight <= maxSize.GetHeight())
    {
        drawWidth = frameWidth;
        drawHeight = frameHeight;
        return drawHeight;
    }
    // The larger ratio keeps the proportions and fits both sides: 400x200 into 100x100 gives a
    // scale of 4 and draws 100x50.
    const double scale = std::max(static_cast<double>(frameWidth) / maxSize.GetWidth(),
                                  static_cast<double>(frameHeight) / maxSize.GetHeight());
    drawWidth = static_cast<int>(frameWidth / scale);
    drawHeight = static_cast<int>(frameHeight / scale);
    return drawHeight;
}

void AnimationPlayer::Draw(wxDC& dc, int x, int y, bool inverted)
{
    const wxImage& currentImage = single.image;
    if (!currentImage.IsOk() || drawWidth <= 0 || drawHeight <= 0)
        return;
    if (ShowsDoubled(dc))
    {
        wxBitmap picture(inverted ? InvertImage(doubled.image) : doubled.image);
        // A scale factor of 2 makes the doubled bitmap cover the same logical size as the single
        // one.
        picture.SetScaleFactor(2);
        dc.DrawBitmap(picture, x, y, true);
        return;
    }
    if (drawWidth < currentImage.GetWidth() || drawHeight < currentImage.GetHeight())
    {
        // Scaled before inverting, so that only the smaller picture's pixels are turned.
        wxImage scaled = currentImage.Scale(drawWidth, drawHeight, wxIMAGE_QUALITY_HIGH);
        if (inverted)
            scaled = InvertImage(scaled);
        dc.DrawBitmap(wxBitmap(scaled), x, y, true);
        return;
    }
    const wxBitmap picture(inverted ? InvertImage(currentImage) : currentImage);
    wxMemoryDC source;
    source.SelectObjectAsSource(picture);
    dc.StretchBlit(x, y, drawWidth, drawHeight, &source, 0, 0, picture.GetWidth(),
                   picture.GetHeight(), wxCOPY, true);
}

bool AnimationPlayer::ShowsDoubled(const wxDC& dc) const
{
    // The doubled picture is never rescaled, so the draw size must equal the frame size and its
    // pixels must be exactly twice the single picture's.
    return dc.GetContentScaleFactor() >= 2 && doubled.image.IsOk() && drawWidth == frameWidth &&
           drawHeight == frameHeight && doubled.image.GetSize() == single.image.GetSize() * 2;
}

void AnimationPlayer::Track::Start(const wxAnimation& played)
{
    animation = played;
    layout = GifAnimationLoader::FindLayout(animation);
    image = wxImage();
}

void AnimationPlayer::Track::Compose(int frame, wxAnimationDisposal leftFrameDisposal)
{
    wxImage picture = FramePicture(frame);
    // Only a left frame marked to stay is painted over. Otherwise, and whenever the loop restarts
    // at frame 0, the new frame replaces the whole picture.
    if (leftFrameDisposal != wxANIM_DONOTREMOVE || frame == 0 || !image.IsOk())
    {
        image = picture;
        return;
    }
    const wxPoint position = PositionOf(frame);
    image.Paste(picture, position.x, position.y);
}

wxImage AnimationPlayer::Track::FramePicture(int frame) const
{
    // The doubled track of an animation the theme did not give out plays nothing.
    if (!animation.IsOk() || frame >= static_cast<int>(animation.GetFrameCount()))
        return wxImage();
    return animation.GetFrame(frame);
}

wxAnimationDisposal AnimationPlayer::Track::DisposalOf(int frame) const
{
    // Without a recorded layout every frame stands alone, drawn over the whole picture.
    if (!layout || frame >= static_cast<int>(layout->disposals.size()))
        return wxANIM_UNSPECIFIED;
    return layout->disposals[frame];
}

wxPoint AnimationPlayer::Track::PositionOf(int frame) const
{
    if (!layout || frame >= static_cast<int>(layout->positions.size()))
        return wxPoint(0, 0);
    return layout->positions[frame];
}

wxImage InvertImage(const wxImage& image)
{
    // wxImage copies share their pixels, so a real copy is needed to leave the caller's image
    // unchanged.
    wxImage inverted = image.Copy();
    unsigned char* rgb = inverted.GetData();
    const long bytes = 3L * inverted.GetWidth() * inverted.GetHeight();
    for (long i = 0; i < bytes; ++i)
        rgb[i] = static_cast<unsigned char>(255 - rgb[i]);
    // The mask colour turns with the pixels, so that the same pixels stay transparent.
    if (inverted.HasMask())
        inverted.SetMaskColour(255 - image.GetMaskRed(), 255 - image.GetMaskGreen(),
                               255 - image.GetMaskBlue());
    return inverted;
}
