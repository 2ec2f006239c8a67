#pragma once

#include <memory>

#include <wx/string.h>

// The program's one way to play a sound: fire and forget, a new sound replacing one still
// playing. Tests put a recorder in its place.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Returns at once; a failure to play is logged, never shown.
    virtual void Play(const wxString& path) = 0;

    static SoundPlayer& Instance();
    // Answers the player it replaced.
    static std::unique_ptr<SoundPlayer> Replace(std::unique_ptr<SoundPlayer> player);
    // The new-message sound beside the program.
    static wxString NewMessageSound();
};
