#pragma once

// Where a docked window stands; also what its owner is told when it went out of sight or
// came back.
enum ACTIVITY_STATE : int
{
    AS_HIDING = 0,     // sliding up, or waiting to start
    AS_HIDDEN = 1,     // out of sight; only the strip shows
    AS_SHOWING = 2,    // sliding down because the pointer came onto the strip, or waiting to start
    AS_RESTORING = 3,  // sliding down because the owner showed the window
    AS_SHOWN = 4,      // in view after a slide, or after a pending hide was cancelled
    AS_RESTORED = 5,   // in view after the owner showed it
    AS_FREE = 6,       // not docked: at first, and after every move by the user
};
