#pragma once

#include <chrono>
#include <functional>
#include <vector>

struct _XDisplay;

// A rectangle of the screen as the X server holds it, read from a connection of its own whenever
// the server reports drawing there (the Damage extension, on the root window): how a benchmark
// sees, from outside the program, that something was drawn there, without keeping the server
// busy with reads while the program draws.
class ScreenStrip
{
public:
    // 0xRRGGBB, row by row.
    using Pixels = std::vector<unsigned long>;

    ScreenStrip(int x, int y, int width, int height);
    ~ScreenStrip();
    ScreenStrip(const ScreenStrip&) = delete;
    ScreenStrip& operator=(const ScreenStrip&) = delete;

    // The rectangle's pixels now; empty when the server gave none.
    Pixels Read() const;
    // Reads the rectangle now and after each drawing the server reports in it, until `drawn`
    // accepts it; answers when that was first seen, or false after the time-out.
    bool WaitFor(const std::function<bool(const Pixels&)>& drawn, std::chrono::milliseconds timeout,
                 std::chrono::steady_clock::time_point& seen) const;

    // Text is dark (each channel below half of full) on the chat's pale backgrounds; a few
    // characters' worth counts, a caret or a border does not.
    static bool HoldsText(const Pixels& pixels);
    // A grey horizontal rule across two thirds of the rectangle's width: a separator line, which
    // neither text nor the pale message bubbles make.
    bool HoldsRule(const Pixels& pixels) const;

private:
    bool Intersects(int x, int y, int width, int height) const;
    // Waits for drawing in the rectangle, at most until `until`; false after the time-out.
    bool WaitForDrawing(std::chrono::steady_clock::time_point until) const;

    _XDisplay* display_;
    unsigned long damage_ = 0;
    int damageEvent_ = 0;
    int x_;
    int y_;
    int width_;
    int height_;
};
