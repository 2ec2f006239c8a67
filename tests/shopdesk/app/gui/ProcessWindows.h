#pragma once

// Whether another process of this display shows a window: a viewable child of the root window
// (there is no window manager to wrap it) whose _NET_WM_PID names the process.
bool ProcessShowsAWindow(long pid);
