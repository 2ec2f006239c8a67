#pragma once

#include <wx/gdicmn.h>

// The places a window passes while it shakes for attention: three rounds of a small square
// (right, up-right, up, home) around where it stood. One place per timer tick, so the event
// loop keeps running between the moves.
class WindowShake
{
public:
    static constexpr int Offset = 5;
    static constexpr int Rounds = 3;
    static constexpr int MovesPerRound = 4;
    // The pause between two moves, in milliseconds.
    static constexpr int MovePeriodMs = 40;

    void Start(const wxPoint& home);
    bool IsRunning() const { return next_ < Rounds * MovesPerRound; }
    // The next place; the home place once every move was made.
    wxPoint Next();

private:
    wxPoint home_;
    int next_ = Rounds * MovesPerRound;
};
