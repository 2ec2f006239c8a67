#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class ShadowWindow;
class wxTopLevelWindow;

// A soft drop shadow behind a top-level window. X11 shows alpha only through a compositing
// manager, so the shadow shows only while one runs; it follows the parent's move, size, show,
// iconize and maximize events and detaches itself when destroyed.
class CWndShadow
{
public:
    // Whether a pixel of a parent of the given size belongs to the parent's shape.
    using ParentShape = std::function<bool(const wxSize& parentSize, const wxPoint& pixel)>;

    struct Look
    {
        int size = 6;
        unsigned sharpness = 8;
        unsigned darkness = 40;
        int xOffset = 0;
        int yOffset = 0;
        wxColour colour = *wxBLACK;
    };

    static constexpr int OffsetLimit = 20;
    static constexpr unsigned SharpnessLimit = 20;

    // Once per process before the first Create; true only for the call that enabled shadows.
    static bool Initialize();
    // The shadow picture of a parent of `parentSize`: (parent + 2 * size) square, colour with
    // alpha, transparent where the parent lies.
    static wxImage MakeShadow(const ParentShape& shape, const wxSize& parentSize, const Look& look);
    // The same shadow made in the device pixels of a desktop that has `scale` of them to a unit:
    // every length of the look, and the parent, `scale` times longer.
    static wxImage MakeShadowForScale(const ParentShape& shape, const wxSize& parentSize, const Look& look,
                                      int scale);

    CWndShadow();
    virtual ~CWndShadow();
    CWndShadow(const CWndShadow&) = delete;
    CWndShadow& operator=(const CWndShadow&) = delete;

    // The parent's outline; the whole rectangle unless set.
    void SetParentShape(ParentShape shape) { m_shape = std::move(shape); }
    // Attaches to `parent`; does nothing before Initialize.
    void Create(wxTopLevelWindow* parent);

    bool SetSize(int size);
    bool SetSharpness(unsigned sharpness);
    bool SetDarkness(unsigned darkness);
    bool SetPosition(int x, int y);
    bool SetColor(const wxColour& colour);
    const Look& GetLook() const { return m_look; }

    bool IsShown() const;
    // Where the shadow window is on the screen.
    wxRect GetShadowRect() const;
    // How long a size change must rest before a grown parent's shadow is rebuilt.
    void SetSettleDelay(int milliseconds) { m_settleDelayMs = milliseconds; }

private:
    void Detach();
    void FollowParent();
    wxRect ShadowRectFor(const wxRect& parentRect) const;
    bool ShouldShow() const;
    void UpdateVisibility();
    void Rebuild();
    void OnParentMove(wxMoveEvent& event);
    void OnParentSize(wxSizeEvent& event);
    void OnParentStateChange(wxEvent& event);
    void OnParentDestroy(wxWindowDestroyEvent& event);

    static bool s_initialized;

    wxTopLevelWindow* m_parent = nullptr;
    std::unique_ptr<ShadowWindow> m_window;
    Look m_look;
    ParentShape m_shape;
    wxSize m_lastParentSize;
    wxTimer m_settleTimer;
    int m_settleDelayMs = 100;
};
