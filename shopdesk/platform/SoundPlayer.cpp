/*
 * Keeps one player in a function-local slot, made on the first Instance call unless Replace has
 * filled it. Replacing with null empties the slot, so the next Instance call makes a
 * CanberraSoundPlayer again.
 */
#include "platform/SoundPlayer.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "platform/CanberraSoundPlayer.h"

namespace
{
std::unique_ptr<SoundPlayer>& SoundPlayerSlot()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}
}

SoundPlayer& SoundPlayer::Instance()
{
    std::unique_ptr<SoundPlayer>& player = SoundPlayerSlot();
    if (!player)
        player = std::make_unique<CanberraSoundPlayer>();
    return *player;
}

std::unique_ptr<SoundPlayer> SoundPlayer::Replace(std::unique_ptr<SoundPlayer> player)
{
    std::unique_ptr<SoundPlayer> previous = std::move(SoundPlayerSlot());
    SoundPlayerSlot() = std::move(player);
    return previous;
}

wxString SoundPlayer::NewMessageSound()
{
    // For a program at /opt/shop/app this gives /opt/shop/Sound/newmsg.wav.
    wxFileName file(wxStandardPaths::Get().GetExecutablePath());
    file.AppendDir("Sound");
    file.SetFullName("newmsg.wav");
    return file.GetFullPath();
}
