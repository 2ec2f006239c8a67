#include "CombiningMarkRuns.h"

#include <glib.h>

wxString CombiningMarkRuns::Bound(const wxString& text)
{
    wxString kept;
    bool copying = false;
    size_t run = 0;
    size_t index = 0;
    // Nearly every text has no long run: it is copied only from the first mark past the bound.
    for (auto it = text.begin(); it != text.end(); ++it, ++index)
    {
        const bool mark = g_unichar_ismark(static_cast<gunichar>((*it).GetValue()));
        run = mark ? run + 1 : 0;
        if (run > MaxRun && !copying)
        {
            kept.reserve(text.length());
            kept.append(text, 0, index);
            copying = true;
        }
        if (copying && run <= MaxRun)
            kept.append(*it);
    }
    return copying ? kept : text;
}
