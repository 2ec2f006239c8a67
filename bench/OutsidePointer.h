#pragma once

#include <chrono>

struct _XDisplay;

// The real pointer of the X server, moved and pressed through the XTest extension from a
// connection of the benchmark's own: the events reach the program as a merchant's hand makes
// them, without a helper process started in between.
class OutsidePointer
{
public:
    OutsidePointer();
    ~OutsidePointer();
    OutsidePointer(const OutsidePointer&) = delete;
    OutsidePointer& operator=(const OutsidePointer&) = delete;

    void Click(int x, int y);
    // Double-clicks the left button at a point of the screen; answers when the second press
    // left for the server, the moment the toolkit makes a double click of it.
    std::chrono::steady_clock::time_point DoubleClick(int x, int y);

private:
    void Button(bool pressed);

    _XDisplay* display_;
};
