#include "SettingsReplies.h"

namespace
{
using web::json::value;

int SettingsFlag(bool on)
{
    return on ? 1 : 0;
}
}

void SettingsReplies::Install(HttpTestServer& imServer, const TestDataSet& data)
{
    imServer.SetDefaultHandler("im/sellerDistribute/getDistributeData",
                               [&data](const RecordedRequest&) { return ShuntInfo(data); });
    imServer.SetDefaultHandler("im/replyMsg/getReplyMsgInfo",
                               [&data](const RecordedRequest& request) { return KeywordReplies(data, request); });
    imServer.SetDefaultHandler("im/notice/getNoticeSettings",
                               [&data](const RecordedRequest&) { return NoticeSettings(data); });
    imServer.SetDefaultHandler("im/sellerDistribute/updateDistributeData",
                               [](const RecordedRequest&) { return CannedReply::Envelope(200, value::boolean(true)); });
    for (const char* path : {"im/user/updateUserSetting", "im/replyMsg/saveReplyMsgInfo", "im/notice/saveNoticeSettings"})
        imServer.SetDefaultHandler(path, [](const RecordedRequest&) { return CannedReply::Envelope(200); });
}

CannedReply SettingsReplies::ShuntInfo(const TestDataSet& data)
{
    value accounts = value::array();
    for (const TestShuntAccount& account : data.shuntAccounts)
    {
        value entry = value::object();
        entry["sellerDistribute"] = value::number(SettingsFlag(account.distribute));
        entry["userJid"] = value::string(account.userJid);
        entry["externalGroupId"] = value::string(account.externalGroupId);
        entry["userNickname"] = value::string(account.nickName);
        entry["preSale"] = value::number(SettingsFlag(account.preSale));
        entry["afterSale"] = value::number(SettingsFlag(account.afterSale));
        accounts[accounts.size()] = entry;
    }
    value reply = value::object();
    reply["status"] = value::number(SettingsFlag(!data.shuntAccounts.empty()));
    reply["accounts"] = accounts;
    return CannedReply::Envelope(200, reply);
}

CannedReply SettingsReplies::KeywordReplies(const TestDataSet& data, const RecordedRequest& request)
{
    const std::vector<TestKeywordReply>* table = &data.keywordReplies;
    for (const TestAccount& account : data.accounts)
    {
        if (account.jid == request.Field("userjid") && !account.keywordReplies.empty())
            table = &account.keywordReplies;
    }
    value replies = value::array();
    for (const TestKeywordReply& reply : *table)
    {
        value entry = value::object();
        entry["msg_key"] = value::string(reply.keyword);
        entry["msg_value"] = value::string(reply.reply);
        replies[replies.size()] = entry;
    }
    value reply = value::object();
    reply["replymsgs"] = replies;
    return CannedReply::Envelope(200, reply);
}

CannedReply SettingsReplies::NoticeSettings(const TestDataSet& data)
{
    value settings = value::array();
    for (const TestNoticeSetting& setting : data.noticeSettings)
    {
        value entry = value::object();
        entry["noticeDesc"] = value::string(setting.description);
        entry["noticeId"] = value::string(setting.noticeId);
        entry["noticeResult"] = value::string(setting.on ? "1" : "0");
        settings[settings.size()] = entry;
    }
    value reply = value::object();
    reply["noticeSettings"] = settings;
    return CannedReply::Envelope(200, reply);
}
