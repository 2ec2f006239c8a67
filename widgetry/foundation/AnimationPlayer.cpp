#include "AnimationPlayer.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/time.h>

namespace
{
// GIF frames without a delay say 0; they play at 100 ms.
constexpr int DelayForUntimedFrame = 100;

wxLongLong WallClockMilliseconds()
{
    return wxGetUTCTimeMillis();
}
}

AnimationPlayer::AnimationPlayer() : AnimationPlayer(WallClockMilliseconds)
{
}

AnimationPlayer::AnimationPlayer(Clock clock) : clock(std::move(clock))
{
}

void AnimationPlayer::SetAnimation(const wxAnimation& newAnimation, const std::vector<int>& newDelays)
{
    animation = newAnimation;
    layout = GifAnimationLoader::FindLayout(animation);
    delays = newDelays;
    totalDuration = 0;
    for (int& delay : delays)
    {
        if (delay < 1)
            delay = DelayForUntimedFrame;
        totalDuration += delay;
    }
    currentFrame = 0;
    currentDelay = 0;
    frameWidth = frameHeight = drawWidth = drawHeight = 0;
    frameStarted = false;
    currentImage = wxImage();
    if (delays.empty())
        return;

    currentImage = FramePicture(0);
    if (currentImage.IsOk())
    {
        frameWidth = currentImage.GetWidth();
        frameHeight = currentImage.GetHeight();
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
    if (remainder <= currentDelay)
        return false;

    const wxAnimationDisposal leftFrameDisposal = DisposalOf(currentFrame);
    currentFrame += 1;
    if (currentFrame >= static_cast<int>(delays.size()) ||
        currentFrame >= static_cast<int>(animation.GetFrameCount()))
        currentFrame = 0;
    ComposeNextFrame(leftFrameDisposal);
    currentDelay = delays[currentFrame];
    frameStart = clock();
    return true;
}

void AnimationPlayer::ComposeNextFrame(wxAnimationDisposal leftFrameDisposal)
{
    wxImage picture = FramePicture(currentFrame);
    if (leftFrameDisposal != wxANIM_DONOTREMOVE || currentFrame == 0 || !currentImage.IsOk())
    {
        currentImage = picture;
        return;
    }
    const wxPoint position = PositionOf(currentFrame);
    currentImage.Paste(picture, position.x, position.y);
}

int AnimationPlayer::FitToSize(const wxSize& maxSize)
{
    if (drawHeight != 0)
        return drawHeight;
    if (frameWidth <= maxSize.GetWidth() && frameHeight <= maxSize.GetHeight())
    {
        drawWidth = frameWidth;
        drawHeight = frameHeight;
        return drawHeight;
    }
    const double scale = std::max(static_cast<double>(frameWidth) / maxSize.GetWidth(),
                                  static_cast<double>(frameHeight) / maxSize.GetHeight());
    drawWidth = static_cast<int>(frameWidth / scale);
    drawHeight = static_cast<int>(frameHeight / scale);
    return drawHeight;
}

void AnimationPlayer::Draw(wxDC& dc, int x, int y, bool inverted)
{
    if (!currentImage.IsOk() || drawWidth <= 0 || drawHeight <= 0)
        return;
    if (drawWidth < currentImage.GetWidth() || drawHeight < currentImage.GetHeight())
    {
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

wxImage AnimationPlayer::FramePicture(int frame) const
{
    if (frame >= static_cast<int>(animation.GetFrameCount()))
        return wxImage();
    return animation.GetFrame(frame);
}

wxAnimationDisposal AnimationPlayer::DisposalOf(int frame) const
{
    // Without a recorded layout every frame stands alone, drawn over the whole picture.
    if (!layout || frame >= static_cast<int>(layout->disposals.size()))
        return wxANIM_UNSPECIFIED;
    return layout->disposals[frame];
}

wxPoint AnimationPlayer::PositionOf(int frame) const
{
    if (!layout || frame >= static_cast<int>(layout->positions.size()))
        return wxPoint(0, 0);
    return layout->positions[frame];
}

wxImage InvertImage(const wxImage& image)
{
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
