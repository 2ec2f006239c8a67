/*
 * Picks the corner by move number modulo four: moves 3, 7 and 11, counted from 0, land home.
 */
#include "chat/model/WindowShake.h"

void WindowShake::Start(const wxPoint& home)
{
    home_ = home;
    next_ = 0;
}

wxPoint WindowShake::Next()
{
    if (!IsRunning())
        return home_;
    const wxPoint square[MovesPerRound] = {
        {home_.x + Offset, home_.y}, {home_.x + Offset, home_.y - Offset}, {home_.x, home_.y - Offset}, home_};
    return square[next_++ % MovesPerRound];
}
