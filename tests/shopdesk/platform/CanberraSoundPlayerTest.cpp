// The sound player on the desktop's sound library, with ALSA pointed at its null device in
// the case's own HOME, so nothing is heard and no sound server is needed.
#include <gtest/gtest.h>

#include <canberra.h>

#include "TestFolders.h"
#include "platform/CanberraSoundPlayer.h"

namespace
{
void SilenceAlsa()
{
    TestFolders::WriteFile(TestFolders::Root() + "/.asoundrc",
                           "pcm.!default { type null }\nctl.!default { type null }\n");
}

std::string ShippedSound()
{
    return TestFolders::ProgramFolder() + "/Sound/newmsg.wav";
}
}

TEST(CanberraSoundPlayerTest, TheShippedSoundPlaysAndAMissingFileIsReported)
{
    SilenceAlsa();
    CanberraSoundPlayer player;
    EXPECT_EQ(player.PlayNow(wxString::FromUTF8(ShippedSound().c_str())), CA_SUCCESS);
    // A new sound replaces the one playing.
    EXPECT_EQ(player.PlayNow(wxString::FromUTF8(ShippedSound().c_str())), CA_SUCCESS);
    EXPECT_EQ(player.PlayNow(wxString::FromUTF8((TestFolders::Root() + "/missing.wav").c_str())), CA_ERROR_NOTFOUND);
}

TEST(CanberraSoundPlayerTest, PlayingReturnsAtOnceAndStopsWithThePlayer)
{
    SilenceAlsa();
    {
        CanberraSoundPlayer player;
        player.Play(wxString::FromUTF8(ShippedSound().c_str()));
        player.Play(wxString::FromUTF8((TestFolders::Root() + "/missing.wav").c_str()));
    }
    SUCCEED();  // the player's thread was joined without a hang or a crash
}
