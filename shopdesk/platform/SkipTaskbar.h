#pragma once

class wxTopLevelWindow;

// Keeps a dialog off the desktop's task bar (a dialog has no wx style for it).
void SkipTaskbar(wxTopLevelWindow* window);
