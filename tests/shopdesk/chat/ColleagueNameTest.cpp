// The name a person reads for a colleague: the login name only when nothing else is known.
#include <gtest/gtest.h>

#include "UserInfo.h"
#include "chat/model/ColleagueName.h"

TEST(ColleagueNameTest, TheDisplayNameComesBeforeTheTeamNameAndTheLoginName)
{
    struct Case
    {
        const char* name;
        const char* nick;
        const char* nameInTeam;
        const char* account;
        const char* expected;
    };
    const Case cases[] = {
        {"all known", "小美", "美美", "xiaomei", "小美"},
        {"the team's name", "", "小助手", "helper", "小助手"},
        {"only the login name, shop prefix dropped", "", "", "demo:shouhou", "shouhou"},
        {"nothing but the address", "", "", "", "who@im.korvex.test"},
    };
    for (const Case& c : cases)
    {
        UserInfo colleague("who@im.korvex.test");
        colleague.SetNickName(wxString::FromUTF8(c.nick));
        colleague.SetUserNameInTeam(wxString::FromUTF8(c.nameInTeam));
        colleague.SetUserAccount(wxString::FromUTF8(c.account));
        EXPECT_EQ(ColleagueName::Of(colleague), wxString::FromUTF8(c.expected)) << c.name;
    }
}
