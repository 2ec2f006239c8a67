/*
 * Draws a translucent shadow in a separate window behind a top-level window and keeps it in step
 * with that parent. MakeShadow reduces the parent's outline to one span per row, shrinks it to a
 * solid core, blurs the core's edge and cuts the parent's own area out. Create attaches to the
 * parent and does nothing unless Initialize ran before. From then on the parent's events and the
 * look setters lead to UpdateVisibility, Rebuild or a plain move, all working from the shared
 * look, shape and parent pointer, until Detach undoes the attachment.
 */
#include "CWndShadow.h"

#include "ShadowWindow.h"

#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// One row of a shape: columns left up to right, exclusive. An empty row is (width, 0).
struct ShadowSpan
{
    int left;
    int right;
};

using ShadowSpans = std::vector<ShadowSpan>;

// Calls the shape once per pixel and keeps the first and last hit of each row, so a gap inside a
// row counts as filled.
ShadowSpans ParentRowSpans(const CWndShadow::ParentShape& shape, const wxSize& parentSize)
{
    const ShadowSpan empty{parentSize.x, 0};
    ShadowSpans rows(parentSize.y, empty);
    for (int y = 0; y < parentSize.y; ++y)
    {
        for (int x = 0; x < parentSize.x; ++x)
        {
            if (!shape(parentSize, wxPoint(x, y)))
                continue;
            if (rows[y].right == 0)
                rows[y].left = x;
            rows[y].right = x + 1;
        }
    }
    return rows;
}

// Each pass narrows every span by one pixel on each side and by its neighbours' extent.
ShadowSpans ShrinkShadowSpans(const ShadowSpans& spans, const ShadowSpan& empty)
{
    ShadowSpans shrunk(spans.size(), empty);
    // The outermost rows stay empty, so callers must pad the shape by one row at each end. Rows
    // 10-20, 8-22 and 8-22 give 11-19 for the middle one; an empty neighbour (width, 0) makes the
    // row empty too, which is how the top and bottom wear away.
    for (size_t j = 1; j + 1 < spans.size(); ++j)
    {
        shrunk[j].left = std::max({spans[j - 1].left, spans[j].left, spans[j + 1].left}) + 1;
        shrunk[j].right = std::min({spans[j - 1].right, spans[j].right, spans[j + 1].right}) - 1;
    }
    return shrunk;
}

// A pixel as the layered window took it: alpha in the top byte, colour premultiplied below.
uint32_t ShadowPixel(const wxColour& colour, unsigned alpha)
{
    return alpha << 24 | (colour.Red() * alpha / 255) << 16 | (colour.Green() * alpha / 255) << 8
           | (colour.Blue() * alpha / 255);
}

class ShadowCanvas
{
public:
    ShadowCanvas(int width, int height) : width(width), height(height), pixels(size_t(width) * height, 0) {}

    void Set(int x, int y, uint32_t value)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * width + x] = value;
    }
    void Raise(int x, int y, uint32_t value)
    {
        // All pixels share one colour and alpha is the top byte, so the larger value is the more
        // opaque one. Overlapping stamps keep the strongest alpha instead of adding up.
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * width + x] = std::max(pixels[size_t(y) * width + x], value);
    }
    void Fill(int from, int to, int y, uint32_t value)
    {
        for (int x = from; x < to; ++x)
            Set(x, y, value);
    }
    wxImage ToImage(const wxColour& colour) const
    {
        wxImage image(width, height);
        // wxImage holds colour that is not premultiplied, so the plain colour goes in and only the
        // alpha byte is taken from the pixels.
        image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
        image.InitAlpha();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetAlpha(x, y, pixels[size_t(y) * width + x] >> 24);
        return image;
    }

    const int width;
    const int height;

private:
    std::vector<uint32_t> pixels;
};
}

bool CWndShadow::s_initialized = false;

bool CWndShadow::Initialize()
{
    if (s_initialized)
        return false;
    s_initialized = true;
    return true;
}

wxImage CWndShadow::MakeShadow(const ParentShape& shape, const wxSize& parentSize, const Look& look)
{
    const int w = parentSize.x;
    const int h = parentSize.y;
    const int s = look.size;
    const int sharpness = static_cast<int>(look.sharpness);
    const int W = w + 2 * s;
    const int H = h + 2 * s;
    // A negative size can use up a small parent: 30 pixels wide with size -15 leaves a width of 0.
    // The result is then an invalid image.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return wxImage();
    // k is the blur's reach and c the radius that stays fully dark. Size 6 with sharpness 8 gives
    // k = 8 and c = 0; size 10 with sharpness 8 gives k = 10 and c = 2.
    const int k = std::max(sharpness, s);
    const int c = std::max(0, s - sharpness);
    const ShadowSpan empty{w, 0};

    const ShadowSpans parentRows = ParentRowSpans(shape, parentSize);
    const int n = std::max(h, H);
    ShadowSpans spans(n + 2, empty);
    for (int y = 0; y < h; ++y)
    {
        const ShadowSpan& row = parentRows[y];
        // Moves the parent's rows into picture coordinates, after one padding row. For a negative
        // size the rows stay put and imageRow skips the first -s of them instead.
        spans[y + 1 + std::max(0, s)] = row.right == 0 ? row : ShadowSpan{row.left + s, row.right + s};
    }
    // Shrinking by sharpness - size makes the blur end at the picture's edge: size 6 and sharpness
    // 8 pull the core in by 2, and a reach of 8 then ends 6 pixels outside the parent.
    for (int pass = 0; pass < sharpness - s; ++pass)
        spans = ShrinkShadowSpans(spans, empty);
    auto imageRow = [&](int i) { return spans[i + 1 + std::max(0, -s)]; };

    const uint32_t solid = ShadowPixel(look.colour, look.darkness);
    const int side = 2 * k + 1;
    std::vector<uint32_t> kernel(size_t(side) * side, 0);
    for (int dy = -k; dy <= k; ++dy)
    {
        for (int dx = -k; dx <= k; ++dx)
        {
            // Alpha falls linearly with distance. With darkness 40, sharpness 8 and c = 0 it is 40
            // at the centre, 22 at distance 4 and 4 at distance 8. Dividing by sharpness + 1 keeps
            // it above zero at the rim and allows a sharpness of 0.
            const double d = std::sqrt(double(dx * dx + dy * dy));
            uint32_t value = 0;
            if (d < c)
                value = solid;
            else if (d <= k)
                value = ShadowPixel(look.colour, unsigned((1 - (d - c) / (sharpness + 1)) * look.darkness));
            kernel[size_t(dy + k) * side + dx + k] = value;
        }
    }

    ShadowCanvas canvas(W, H);
    auto stamp = [&](int x, int y) {
        for (int dy = -k; dy <= k; ++dy)
            for (int dx = -k; dx <= k; ++dx)
                canvas.Raise(x + dx, y + dy, kernel[size_t(dy + k) * side + dx + k]);
    };
    // Stamps the kernel on edge pixels only, as the inside is filled solid below. In a row 10-20
    // beside a row 13-17, columns 10 to 13 and 16 to 19 are stamped; next to an empty row the
    // whole row is.
    for (int i = k; i < H - k; ++i)
    {
        const ShadowSpan row = imageRow(i);
        const ShadowSpan previous = imageRow(i - 1);
        const ShadowSpan following = imageRow(i + 1);
        int x = row.left;
        for (; x < std::min(row.right, std::max(previous.left, following.left) + 1); ++x)
            stamp(x, i);
        for (x = std::max(x, std::min(previous.right, following.right) - 1); x < row.right; ++x)
            stamp(x, i);
    }

    // The range covers the core's rows and the parent's rows in the picture. It must run after the
    // stamping, because Fill overwrites the blur that spilled inwards.
    const int y0 = std::min(k, std::max(0, s - look.yOffset));
    const int y1 = std::max(H - k, std::min(H, h + s - look.yOffset));
    for (int i = y0; i < y1; ++i)
    {
        const ShadowSpan row = imageRow(i);
        // The parent row lying over picture row i, matching ShadowRectFor: with size 6 and yOffset
        // 2, picture row 4 is parent row 0.
        const int p = i + look.yOffset - s;
        if (p < 0 || p >= h)
        {
            canvas.Fill(row.left, row.right, i, solid);
            continue;
        }
        const int parentLeft = parentRows[p].left + s - look.xOffset;
        const int parentRight = parentRows[p].right + s - look.xOffset;
        canvas.Fill(row.left, std::min(row.right, parentLeft), i, solid);
        canvas.Fill(std::max(0, parentLeft), std::min(W, parentRight), i, 0);
        canvas.Fill(std::max(row.left, parentRight), row.right, i, solid);
    }
    return canvas.ToImage(look.colour);
}

wxImage CWndShadow::MakeShadowForScale(const ParentShape& shape, const wxSize& parentSize, const Look& look,
                                       int scale)
{
    if (scale <= 1)
        return MakeShadow(shape, parentSize, look);
    // Darkness is an opacity, not a length, so it stays unscaled. Scaled values may pass the
    // setters' limits.
    Look pixels = look;
    pixels.size *= scale;
    pixels.sharpness *= static_cast<unsigned>(scale);
    pixels.xOffset *= scale;
    pixels.yOffset *= scale;
    // The shape is still asked in units: at scale 2, pixels 200 and 201 both ask about column 100.
    const auto shapeInPixels = [&](const wxSize&, const wxPoint& pixel) {
        return shape(parentSize, wxPoint(pixel.x / scale, pixel.y / scale));
    };
    return MakeShadow(shapeInPixels, parentSize * scale, pixels);
}

CWndShadow::CWndShadow()
{
    m_shape = [](const wxSize& size, const wxPoint& pixel) { return wxRect(size).Contains(pixel); };
    m_settleTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Rebuild(); });
}

CWndShadow::~CWndShadow()
{
    Detach();
}

// The parent must not be null. A second call while attached is ignored.
void CWndShadow::Create(wxTopLevelWindow* parent)
{
    if (!s_initialized || m_parent)
        return;
    m_parent = parent;
    m_window = std::make_unique<ShadowWindow>(parent, [this] { UpdateVisibility(); });
    // Set before the size handler is bound, so the first size event has a real size to compare
    // with.
    m_lastParentSize = parent->GetSize();
    parent->Bind(wxEVT_MOVE, &CWndShadow::OnParentMove, this);
    parent->Bind(wxEVT_SIZE, &CWndShadow::OnParentSize, this);
    parent->Bind(wxEVT_SHOW, &CWndShadow::OnParentStateChange, this);
    parent->Bind(wxEVT_ICONIZE, &CWndShadow::OnParentStateChange, this);
    parent->Bind(wxEVT_MAXIMIZE, &CWndShadow::OnParentStateChange, this);
    parent->Bind(wxEVT_DESTROY, &CWndShadow::OnParentDestroy, this);
    UpdateVisibility();
}

// May run twice, from the parent's destroy event and from the destructor; the second run finds no
// parent. The handlers must go before this object does, since they hold a pointer to it.
void CWndShadow::Detach()
{
    m_settleTimer.Stop();
    if (!m_parent)
        return;
    m_parent->Unbind(wxEVT_MOVE, &CWndShadow::OnParentMove, this);
    m_parent->Unbind(wxEVT_SIZE, &CWndShadow::OnParentSize, this);
    m_parent->Unbind(wxEVT_SHOW, &CWndShadow::OnParentStateChange, this);
    m_parent->Unbind(wxEVT_ICONIZE, &CWndShadow::OnParentStateChange, this);
    m_parent->Unbind(wxEVT_MAXIMIZE, &CWndShadow::OnParentStateChange, this);
    m_parent->Unbind(wxEVT_DESTROY, &CWndShadow::OnParentDestroy, this);
    m_window.reset();
    m_parent = nullptr;
}

bool CWndShadow::SetSize(int size)
{
    // A refused value leaves the look unchanged, here as in the other range-checked setters.
    if (size < -OffsetLimit || size > OffsetLimit)
        return false;
    m_look.size = size;
    FollowParent();
    return true;
}

bool CWndShadow::SetSharpness(unsigned sharpness)
{
    if (sharpness > SharpnessLimit)
        return false;
    m_look.sharpness = sharpness;
    FollowParent();
    return true;
}

bool CWndShadow::SetDarkness(unsigned darkness)
{
    // 255 is the largest alpha that fits a pixel's top byte.
    if (darkness > 255)
        return false;
    m_look.darkness = darkness;
    FollowParent();
    return true;
}

bool CWndShadow::SetPosition(int x, int y)
{
    if (x < -OffsetLimit || x > OffsetLimit || y < -OffsetLimit || y > OffsetLimit)
        return false;
    m_look.xOffset = x;
    m_look.yOffset = y;
    FollowParent();
    return true;
}

bool CWndShadow::SetColor(const wxColour& colour)
{
    m_look.colour = colour;
    FollowParent();
    return true;
}

bool CWndShadow::IsShown() const
{
    return m_window && m_window->IsShown();
}

wxRect CWndShadow::GetShadowRect() const
{
    return m_window ? m_window->GetScreenRect() : wxRect();
}

// A hidden shadow needs no redraw here: UpdateVisibility rebuilds it with the current look before
// showing it.
void CWndShadow::FollowParent()
{
    if (IsShown())
        Rebuild();
}

// Must agree with the picture size in MakeShadow. A 200x150 parent at (100, 100) with size 6 and
// no offset gives 212x162 at (94, 94).
wxRect CWndShadow::ShadowRectFor(const wxRect& parentRect) const
{
    return wxRect(parentRect.x + m_look.xOffset - m_look.size, parentRect.y + m_look.yOffset - m_look.size,
                  parentRect.width + 2 * m_look.size, parentRect.height + 2 * m_look.size);
}

// X11 can show the soft edge only through a compositing manager; without one the shadow
// would be an opaque dark frame.
bool CWndShadow::ShouldShow() const
{
    return m_parent && ShadowWindow::IsCompositing() && m_parent->IsShown() && !m_parent->IsIconized()
           && !m_parent->IsMaximized();
}

void CWndShadow::UpdateVisibility()
{
    if (!m_window)
        return;
    const bool show = ShouldShow();
    // Rebuilt before showing, because moves and look changes are not followed while the shadow is
    // hidden.
    if (show)
        Rebuild();
    m_window->Show(show);
}

void CWndShadow::Rebuild()
{
    if (!m_window)
        return;
    const wxRect parentRect = m_parent->GetScreenRect();
    // An enlarged picture would blur the parent's outline and the soft edge on a doubled desktop.
    const int scale = m_window->PixelsPerUnit();
    m_window->SetPicture(MakeShadowForScale(m_shape, parentRect.GetSize(), m_look, scale), ShadowRectFor(parentRect));
}

void CWndShadow::OnParentMove(wxMoveEvent& event)
{
    event.Skip();
    // The picture does not depend on the position, so moving the window is enough.
    if (IsShown())
        m_window->Move(ShadowRectFor(m_parent->GetScreenRect()).GetPosition());
}

// A shrinking parent is rebuilt at once; a growing one once its size has rested, since every
// rebuild scans the whole outline.
void CWndShadow::OnParentSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = event.GetSize();
    // Growth in either direction counts: 200x100 to 210x90 waits for the timer, which each further
    // growth restarts.
    const bool grew = size.x > m_lastParentSize.x || size.y > m_lastParentSize.y;
    m_lastParentSize = size;
    if (!ShouldShow())
    {
        UpdateVisibility();
        return;
    }
    // Brings back a shadow that was hidden, for example when the parent leaves the maximized state
    // with a size change.
    if (!IsShown())
        UpdateVisibility();
    else if (grew)
        m_settleTimer.StartOnce(m_settleDelayMs);
    else
        Rebuild();
}

void CWndShadow::OnParentStateChange(wxEvent& event)
{
    event.Skip();
    UpdateVisibility();
}

void CWndShadow::OnParentDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events of child windows propagate up to the parent as well and must not detach the
    // shadow.
    if (event.GetEventObject() == m_parent)
        Detach();
}
