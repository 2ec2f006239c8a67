/*
 * Checks that parsing a user info reply has two effects: it fills the IMUserInfo that is returned,
 * and it writes many of the same values to the process-wide UserSettings. The key isAutoReply
 * takes a third way and calls whatever is connected to AutoReplySwitch. The fixture therefore
 * opens a user database and connects a listener before a test parses anything, and undoes its part
 * afterwards.
 */
#include <optional>
#include <vector>

#include "AutoReplySwitch.h"
#include "DatabaseTestFixture.h"
#include "HttpResultQueryUserInfo.h"
#include "UserSettings.h"

namespace
{
// Parsing touches singletons that outlive a test, so SetUp and TearDown mirror each other around
// the base fixture: the base is set up first and torn down last.
class HttpResultQueryUserInfoTest : public DatabaseTestFixture
{
protected:
    void SetUp() override
    {
        DatabaseTestFixture::SetUp();
        DatabaseManager::Instance()->OpenUserDatabase();
        // The lambda captures this, so it must be disconnected in TearDown, before the fixture
        // object is destroyed.
        AutoReplySwitch::Connect([this](bool on) { autoReply = on; });
    }

    void TearDown() override
    {
        AutoReplySwitch::Connect(nullptr);
        // Done ahead of the base TearDown, so that values mirrored by one test do not reach the
        // next through the singleton.
        UserSettings::Instance()->SaveAndClear();
        DatabaseTestFixture::TearDown();
    }

    // The settings and the switch are changed during ParseInternal, so some tests call this for
    // its side effects and drop the returned info.
    IMUserInfo Parsed(const char* data)
    {
        HttpResultQueryUserInfo parser;
        parser.ParseInternal(web::json::value::parse(data));
        return parser.GetUserInfo();
    }

    // Stays empty until the switch is called, which tells "switched off" from "not touched".
    std::optional<bool> autoReply;
};
}

TEST_F(HttpResultQueryUserInfoTest, FieldsAndMirroredSettings)
{
    // Every number differs, so a key read into the wrong field shows.
    const IMUserInfo info = Parsed(R"({
        "idtype": 2, "username": "shop1", "userjid": "shop1@im", "nickname": "小店", "uniqueKey": "k", "uid": "u",
        "signature": "签名", "comments": "备注", "tigasehost": "im.host", "online": 11, "onlinestatus": 12,
        "userstatus": 13, "isBusySetting": 14, "changeBusyMinutes": 15, "logonStatus": 16, "isAudio": 17,
        "isPopup": 18, "isWelmsg": 19, "welmsg": "欢迎", "isBusymsg": 20, "busymsg": "忙", "isAwaymsg": 21,
        "awaymsg": "离开", "serviceTotal": 80, "isAskAbout": 22, "userRoletype": 23, "isEsc": 24, "passportUid": "p",
        "remindType": 25
    })");
    EXPECT_EQ(info.GetIdType(), 2);
    EXPECT_EQ(info.GetUserNameW(), "shop1");
    EXPECT_EQ(info.GetUserJid(), "shop1@im");
    EXPECT_EQ(info.GetNickName(), wxString::FromUTF8("小店"));
    EXPECT_EQ(info.GetUniqueKey(), "k");
    EXPECT_EQ(info.GetUid(), "u");
    EXPECT_EQ(info.GetSignature(), wxString::FromUTF8("签名"));
    EXPECT_EQ(info.GetComments(), wxString::FromUTF8("备注"));
    EXPECT_EQ(info.GetXmppHost(), "im.host");
    EXPECT_EQ(info.GetOnline(), 11);
    EXPECT_EQ(info.GetOnlineStatus(), 12);
    EXPECT_EQ(info.GetUserStatus(), 13);
    // Keys and getters differ in name for several fields: isBusySetting is read by
    // GetBusyTimeEnabled, changeBusyMinutes by GetBusyTime and serviceTotal by GetBusyPeopleCount.
    EXPECT_EQ(info.GetBusyTimeEnabled(), 14);
    EXPECT_EQ(info.GetBusyTime(), 15);
    EXPECT_EQ(info.GetLogonStatus(), 16);
    EXPECT_EQ(info.GetIsSound(), 17);
    EXPECT_EQ(info.GetAutoPopup(), 18);
    EXPECT_EQ(info.GetIsWelmsg(), 19);
    EXPECT_EQ(info.GetWelcome(), wxString::FromUTF8("欢迎"));
    EXPECT_EQ(info.GetIsBusymsg(), 20);
    EXPECT_EQ(info.GetBusyNote(), wxString::FromUTF8("忙"));
    EXPECT_EQ(info.GetIsAwaymsg(), 21);
    EXPECT_EQ(info.GetAwayNote(), wxString::FromUTF8("离开"));
    EXPECT_EQ(info.GetBusyPeopleCount(), 80);
    EXPECT_EQ(info.GetIsAskAbout(), 22);
    EXPECT_EQ(info.GetRoleType(), 23);
    EXPECT_EQ(info.GetIsEscClose(), 24);
    EXPECT_EQ(info.GetUserId(), "p");
    EXPECT_EQ(info.GetRemindType(), 25);

    // The comments text has no setting of its own and leaves the signature alone.
    UserSettings& settings = *UserSettings::Instance();
    // Settings hold text, so the number 14 in the reply is expected back as "14". Fields such as
    // online or userRoletype have no row and are checked on the info alone.
    const std::vector<std::pair<wxString, const char*>> stored = {
        {UserSettings::signature, "签名"},     {UserSettings::isBusySetting, "14"}, {UserSettings::changeBusyMinutes, "15"},
        {UserSettings::logonStatus, "16"},    {UserSettings::isAudio, "17"},       {UserSettings::isPopup, "18"},
        {UserSettings::isWelcome, "19"},      {UserSettings::welmsg, "欢迎"},      {UserSettings::isBusy, "20"},
        {UserSettings::busymsg, "忙"},        {UserSettings::isAway, "21"},        {UserSettings::awaymsg, "离开"},
        {UserSettings::serviceTotal, "80"},   {UserSettings::isAskAbout, "22"},    {UserSettings::isEscClose, "24"},
        {UserSettings::isRemindType, "25"},
    };
    for (const auto& [key, value] : stored)
        EXPECT_EQ(settings.GetSetting(key), wxString::FromUTF8(value)) << key;
    // The large reply has no isAutoReply key, so the switch must not have been called.
    EXPECT_FALSE(autoReply.has_value());
}

TEST_F(HttpResultQueryUserInfoTest, AbsentKeysLeaveSettingsAlone)
{
    // Seeds a value, so that a parser writing an empty text for the absent key would be noticed.
    UserSettings::Instance()->SetSetting(UserSettings::welmsg, "old");
    Parsed(R"({"userjid": "shop1@im"})");
    EXPECT_EQ(UserSettings::Instance()->GetSetting(UserSettings::welmsg), "old");
    wxString signature;
    // This overload tells whether the key has a value at all; comparing the text alone could not
    // separate a missing signature from an empty one.
    EXPECT_FALSE(UserSettings::Instance()->GetSetting(UserSettings::signature, signature));
}

TEST_F(HttpResultQueryUserInfoTest, AutoReplySwitchFollowsTheReply)
{
    // The number 1 switches on and the other numbers switch off. Text or a missing key makes no
    // call, and the text "1" does not fail the parse either.
    const std::vector<std::pair<const char*, std::optional<bool>>> cases = {
        {R"({"isAutoReply": 1})", true},
        {R"({"isAutoReply": 0})", false},
        {R"({"isAutoReply": 2})", false},
        {R"({"isAutoReply": "1"})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& [reply, expected] : cases)
    {
        // Without the reset the row with the text "1" would still see the false left by the row
        // before it, which sent 2.
        autoReply.reset();
        Parsed(reply);
        EXPECT_EQ(autoReply, expected) << reply;
    }
}
