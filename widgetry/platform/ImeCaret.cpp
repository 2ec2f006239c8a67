#include "ImeCaret.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace
{
void SetGtkImeCaret(wxWindow* window, int x, int y, int height)
{
    if (!window || !window->m_imContext)
        return;
    // Without this an input method may show its pre-edit text only inside the window, which
    // the owner-drawn editor cannot draw; its own window at the caret is what users expect.
    gtk_im_context_set_use_preedit(window->m_imContext, FALSE);
    GdkRectangle area{x, y, 1, height};
    gtk_im_context_set_cursor_location(window->m_imContext, &area);
}

ImeCaretSetter& CurrentImeCaretSetter()
{
    static ImeCaretSetter setter = &SetGtkImeCaret;
    return setter;
}
} // namespace

void SetImeCaret(wxWindow* window, int x, int y, int height)
{
    CurrentImeCaretSetter()(window, x, y, height);
}

ImeCaretSetter ReplaceImeCaretSetter(ImeCaretSetter setter)
{
    ImeCaretSetter previous = CurrentImeCaretSetter();
    CurrentImeCaretSetter() = setter;
    return previous;
}
