#pragma once

class wxTopLevelWindow;

// Keeps a window off the desktop's task bar (a dialog has no wx style for it, and GTK reads a
// frame's style only when the window is made); `skip` false lets it show there again.
void SkipTaskbar(wxTopLevelWindow* window, bool skip = true);
