#pragma once

// Where a text wider than its marquee stands, frame by frame: it rests at its start, moves left
// until its end shows, rests there, and starts over, so every character is seen in turn. A text
// that fits stays at its start.
class MarqueeScroll
{
public:
    static constexpr int RestFrames = 20;
    static constexpr int Step = 2;

    // A new text or width: back to the start.
    void Reset(int overflow);
    // The left shift of the next frame, in pixels; 0 for a text that fits.
    int NextFrame();
    // Whether frames move anything at all.
    bool Moves() const { return overflow_ > 0; }

private:
    int overflow_ = 0;
    int shift_ = 0;
    int rest_ = 0;
};
