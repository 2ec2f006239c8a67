#pragma once

#include <string>

// The picture the platform login server hands out as its captcha: a small PNG.
class CaptchaPicture
{
public:
    static constexpr int Width = 4;
    static constexpr int Height = 2;
    // The PNG file's bytes.
    static std::string Png();
};
