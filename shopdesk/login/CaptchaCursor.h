#pragma once

class wxMouseEvent;
class wxWindow;

// The captcha picture's cursor: a hand over it, the pressed hand while the button is down.
class CaptchaCursor
{
public:
    // Sets the cursor for the event; true for the release that asks for a new picture.
    static bool Follow(wxWindow& picture, const wxMouseEvent& event);
};
