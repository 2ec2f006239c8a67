#include <optional>
#include <vector>

#include "AutoReplySwitch.h"
#include "DatabaseTestFixture.h"
#include "HttpResultQueryUserInfo.h"
#include "UserSettings.h"

namespace
{
class HttpResultQueryUserInfoTest : public DatabaseTestFixture
{
protected:
    void SetUp() override
    {
        DatabaseTestFixture::SetUp();
        DatabaseManager::Instance()->OpenUserDatabase();
        AutoReplySwitch::Connect([this](bool on) { autoReply = on; });
    }

    void TearDown() override
    {
        AutoReplySwitch::Connect(nullptr);
        UserSettings::Instance()->SaveAndClear();
        DatabaseTestFixture::TearDown();
    }

    IMUserInfo Parsed(const char* data)
    {
        HttpResultQueryUserInfo parser;
        parser.ParseInternal(web::json::value::parse(data));
        return parser.GetUserInfo();
    }

    std::optional<bool> autoReply;
};
}

TEST_F(HttpResultQueryUserInfoTest, FieldsAndMirroredSettings)
{
    const IMUserInfo info = Parsed(R"({
        "idtype": 2, "username": "shop1", "userjid": "shop1@im", "nickname": "小店", "uniqueKey": "k", "uid": "u",
        "signature": "签名", "comments": "备注", "tigasehost": "im.host", "online": 1, "onlinestatus": 2,
        "userstatus": 3, "isBusySetting": 1, "changeBusyMinutes": 15, "logonStatus": 2, "isAudio": 1, "isPopup": 0,
        "isWelmsg": 1, "welmsg": "欢迎", "isBusymsg": 1, "busymsg": "忙", "isAwaymsg": 0, "awaymsg": "离开",
        "serviceTotal": 80, "isAskAbout": 1, "userRoletype": 2, "isEsc": 1, "passportUid": "p", "remindType": 2
    })");
    EXPECT_EQ(info.GetIdType(), 2);
    EXPECT_EQ(info.GetUserNameW(), "shop1");
    EXPECT_EQ(info.GetUserJid(), "shop1@im");
    EXPECT_EQ(info.GetNickName(), wxString::FromUTF8("小店"));
    EXPECT_EQ(info.GetUniqueKey(), "k");
    EXPECT_EQ(info.GetUid(), "u");
    EXPECT_EQ(info.GetComments(), wxString::FromUTF8("备注"));
    EXPECT_EQ(info.GetXmppHost(), "im.host");
    EXPECT_EQ(info.GetOnlineStatus(), 2);
    EXPECT_EQ(info.GetUserStatus(), 3);
    EXPECT_EQ(info.GetBusyTime(), 15);
    EXPECT_EQ(info.GetBusyPeopleCount(), 80);
    EXPECT_EQ(info.GetWelcome(), wxString::FromUTF8("欢迎"));
    EXPECT_EQ(info.GetRoleType(), 2);
    EXPECT_EQ(info.GetIsEscClose(), 1);
    EXPECT_EQ(info.GetUserId(), "p");
    EXPECT_EQ(info.GetRemindType(), 2);

    UserSettings& settings = *UserSettings::Instance();
    const std::vector<std::pair<wxString, const char*>> stored = {
        {UserSettings::signature, "签名"},    {UserSettings::isBusySetting, "1"}, {UserSettings::changeBusyMinutes, "15"},
        {UserSettings::logonStatus, "2"},    {UserSettings::isAudio, "1"},       {UserSettings::isPopup, "0"},
        {UserSettings::isWelcome, "1"},      {UserSettings::welmsg, "欢迎"},     {UserSettings::isBusy, "1"},
        {UserSettings::busymsg, "忙"},       {UserSettings::isAway, "0"},        {UserSettings::awaymsg, "离开"},
        {UserSettings::serviceTotal, "80"},  {UserSettings::isAskAbout, "1"},    {UserSettings::isEscClose, "1"},
        {UserSettings::isRemindType, "2"},
    };
    for (const auto& [key, value] : stored)
        EXPECT_EQ(settings.GetSetting(key), wxString::FromUTF8(value)) << key;
    EXPECT_FALSE(autoReply.has_value());
}

TEST_F(HttpResultQueryUserInfoTest, AbsentKeysLeaveSettingsAlone)
{
    UserSettings::Instance()->SetSetting(UserSettings::welmsg, "old");
    Parsed(R"({"userjid": "shop1@im"})");
    EXPECT_EQ(UserSettings::Instance()->GetSetting(UserSettings::welmsg), "old");
    wxString signature;
    EXPECT_FALSE(UserSettings::Instance()->GetSetting(UserSettings::signature, signature));
}

TEST_F(HttpResultQueryUserInfoTest, AutoReplySwitchFollowsTheReply)
{
    const std::vector<std::pair<const char*, std::optional<bool>>> cases = {
        {R"({"isAutoReply": 1})", true},
        {R"({"isAutoReply": 0})", false},
        {R"({"isAutoReply": 2})", false},
        {R"({"isAutoReply": "1"})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& [reply, expected] : cases)
    {
        autoReply.reset();
        Parsed(reply);
        EXPECT_EQ(autoReply, expected) << reply;
    }
}
