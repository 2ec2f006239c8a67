/*
 * Draws the frames of an animated recipe, one image each. Render takes the frame count and colour
 * from the row, and RenderFrame paints each frame through its own Cairo context, leaving the
 * geometry to the spinner or the typing routine. No frame builds on an earlier one; the frame
 * index alone makes them differ.
 */
#include "AnimationFrames.h"

#include "DrawnPicture.h"

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>

bool AnimationFrames::IsAnimationRecipe(const wxString& recipe)
{
    return recipe == "spinner" || recipe == "typing";
}

bool AnimationFrames::Render(const ArtRow& row, wxImageArray& frames, wxString& error)
{
    const int frameCount = row.Number("frames", 8);
    if (frameCount < 1)
    {
        error = "an animation needs frames";
        return false;
    }
    const wxColour colour = row.Colour("fg", DefaultForeground);
    frames.Clear();
    for (int frame = 0; frame < frameCount; ++frame)
        frames.Add(RenderFrame(row, colour, frame, frameCount));
    return true;
}

wxImage AnimationFrames::RenderFrame(const ArtRow& row, const wxColour& colour, int frame, int frameCount)
{
    wxImage image = DrawnPicture::TransparentImage(row.GetPixelSize());
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(image));
    // The frames measure in the window's units, like the still pictures.
    context->Scale(row.GetScale(), row.GetScale());
    context->SetPen(wxNullGraphicsPen);
    context->SetBrush(context->CreateBrush(wxBrush(colour)));
    if (row.GetRecipe() == "spinner")
        DrawSpinnerFrame(*context, row.GetSize(), frame, frameCount);
    else
        DrawTypingFrame(*context, row.GetSize(), frame);
    // The context writes its surface back into the image when it is destroyed.
    context.reset();
    return image;
}

void AnimationFrames::DrawSpinnerFrame(wxGraphicsContext& context, const wxSize& size, int frame, int frameCount)
{
    // GIF transparency is one bit, so the trail is drawn by dot size, not by fading.
    const double side = std::min(size.x, size.y);
    const double largest = side / 8.0;
    // The ring is drawn in by the largest radius, so that the biggest dot just touches the edge: a
    // side of 32 gives radius 4 and ring 12.
    const double ring = side / 2.0 - largest;
    for (int dot = 0; dot < frameCount; ++dot)
    {
        // Frames since this dot was the largest; adding frameCount keeps the remainder from going
        // negative. With 8 frames, frame 1 and dot 7 give age 2, so a largest radius of 4 shrinks
        // to 3.4.
        const int age = (frame - dot + frameCount) % frameCount;
        const double radius = std::max(0.8, largest * (1.0 - 0.6 * age / double(frameCount)));
        // The quarter turn taken off puts dot 0 at the top.
        const double angle = 2 * M_PI * dot / frameCount - M_PI / 2;
        const double x = size.x / 2.0 + ring * std::cos(angle);
        const double y = size.y / 2.0 + ring * std::sin(angle);
        context.DrawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
    }
}

void AnimationFrames::DrawTypingFrame(wxGraphicsContext& context, const wxSize& size, int frame)
{
    const double pitch = size.x / 3.0;
    const double radius = std::min(pitch, double(size.y)) / 4.0;
    const double lift = size.y / 4.0;
    for (int dot = 0; dot < 3; ++dot)
    {
        const double x = pitch * (dot + 0.5);
        // From frame 3 on no dot matches and all three rest. At height 16 the raised dot sits at
        // 4, the others at 10.
        const double y = size.y / 2.0 + (dot == frame ? -lift : lift / 2);
        context.DrawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
    }
}
