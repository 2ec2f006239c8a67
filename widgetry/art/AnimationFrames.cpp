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
        frames.Add(row.GetRecipe() == "spinner" ? SpinnerFrame(row.GetSize(), colour, frame, frameCount)
                                                      : TypingFrame(row.GetSize(), colour, frame));
    return true;
}

wxImage AnimationFrames::SpinnerFrame(const wxSize& size, const wxColour& colour, int frame, int frameCount)
{
    // GIF transparency is one bit, so the trail is drawn by dot size, not by fading.
    wxImage image = DrawnPicture::TransparentImage(size);
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(image));
    context->SetPen(wxNullGraphicsPen);
    context->SetBrush(context->CreateBrush(wxBrush(colour)));
    const double side = std::min(size.x, size.y);
    const double largest = side / 8.0;
    const double ring = side / 2.0 - largest;
    for (int dot = 0; dot < frameCount; ++dot)
    {
        const int age = (frame - dot + frameCount) % frameCount;
        const double radius = std::max(0.8, largest * (1.0 - 0.6 * age / double(frameCount)));
        const double angle = 2 * M_PI * dot / frameCount - M_PI / 2;
        const double x = size.x / 2.0 + ring * std::cos(angle);
        const double y = size.y / 2.0 + ring * std::sin(angle);
        context->DrawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
    }
    context.reset();
    return image;
}

wxImage AnimationFrames::TypingFrame(const wxSize& size, const wxColour& colour, int frame)
{
    wxImage image = DrawnPicture::TransparentImage(size);
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(image));
    context->SetPen(wxNullGraphicsPen);
    context->SetBrush(context->CreateBrush(wxBrush(colour)));
    const double pitch = size.x / 3.0;
    const double radius = std::min(pitch, double(size.y)) / 4.0;
    const double lift = size.y / 4.0;
    for (int dot = 0; dot < 3; ++dot)
    {
        const double x = pitch * (dot + 0.5);
        const double y = size.y / 2.0 + (dot == frame ? -lift : lift / 2);
        context->DrawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
    }
    context.reset();
    return image;
}
