#pragma once

#include <memory>

class wxImage;
class wxWindow;

// A cursor made from a picture with a given number of pixels to a unit of the window's length,
// shown by the X server pixel for pixel. The toolkit enlarges the cursors it makes from
// pictures to the desktop's scale, which blurred them on a doubled desktop.
class PixelCursor
{
public:
    // No cursor: a window shown it takes its default one.
    PixelCursor() = default;
    // The hot spot is the picture's own (in pixels); an invalid picture makes no cursor.
    PixelCursor(const wxImage& picture, int pixelsPerUnit);

    bool IsOk() const { return m_cursor != nullptr; }
    // Only while the window exists; the window keeps it until told another.
    void ShowOn(wxWindow* window) const;

private:
    std::shared_ptr<void> m_cursor;
};
