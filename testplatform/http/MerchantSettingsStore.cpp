/*
 * Holds the merchant settings as changeable copies of the data set's, and answers the requests
 * that read and save them. A save shows in later reads but never reaches the data set. The
 * list-saving methods check the whole form before they lock and change anything, so a refused
 * request leaves the settings as they were. mutex_ guards all the settings, and the plain getters
 * at the end return copies taken under it.
 */
#include "MerchantSettingsStore.h"

#include <set>

namespace
{
using web::json::value;

int StoreFlag(bool on)
{
    return on ? 1 : 0;
}

// The JSON array a form field holds; false when it is none.
bool SettingsStoreArray(const std::string& text, value& parsed)
{
    // The overload with an error code reports malformed text instead of throwing.
    std::error_code error;
    parsed = value::parse(text, error);
    return !error && parsed.is_array();
}

// A missing field, a value of another type and an entry that is no object all read as empty, so
// callers need to check only for that.
std::string SettingsStoreString(const value& entry, const char* name)
{
    if (!entry.is_object() || !entry.has_field(name) || !entry.at(name).is_string())
        return std::string();
    return entry.at(name).as_string();
}
} // namespace

// Distribution starts switched on exactly when the data set has shunt accounts. Only accounts with
// keyword replies of their own get an entry in accountKeywords_; the others share keywords_.
MerchantSettingsStore::MerchantSettingsStore(const TestDataSet& data)
    : keywords_(data.keywordReplies), notices_(data.noticeSettings), shunt_(data.shuntAccounts),
      shuntStatus_(!data.shuntAccounts.empty())
{
    for (const TestAccount& account : data.accounts)
    {
        if (!account.keywordReplies.empty())
            accountKeywords_[account.jid] = account.keywordReplies;
    }
}

// Returns a reference into the store, so the caller must hold mutex_ for as long as it uses it.
// For an account without its own list this is the shared one, and a save from it changes what the
// other such accounts read.
std::vector<TestKeywordReply>& MerchantSettingsStore::KeywordsOf(const RecordedRequest& request)
{
    const auto own = accountKeywords_.find(request.Field("userjid"));
    return own != accountKeywords_.end() ? own->second : keywords_;
}

// The message begins with the name of the offending field.
CannedReply MerchantSettingsStore::Refused(const std::string& what)
{
    return CannedReply::Envelope(400, value::null(), what + " 格式错误");
}

// Lists every shunt account, chosen or not; "sellerDistribute" tells them apart. Flags go out as
// the numbers 0 and 1.
CannedReply MerchantSettingsStore::ShuntInfo(const RecordedRequest&)
{
    std::lock_guard<std::mutex> lock(mutex_);
    value accounts = value::array();
    for (const TestShuntAccount& account : shunt_)
    {
        value entry = value::object();
        entry["sellerDistribute"] = value::number(StoreFlag(account.distribute));
        entry["userJid"] = value::string(account.userJid);
        entry["externalGroupId"] = value::string(account.externalGroupId);
        entry["userNickname"] = value::string(account.nickName);
        entry["preSale"] = value::number(StoreFlag(account.preSale));
        entry["afterSale"] = value::number(StoreFlag(account.afterSale));
        accounts[accounts.size()] = entry;
    }
    value reply = value::object();
    reply["status"] = value::number(StoreFlag(shuntStatus_));
    reply["accounts"] = accounts;
    return CannedReply::Envelope(200, reply);
}

CannedReply MerchantSettingsStore::SaveShuntInfo(const RecordedRequest& request)
{
    const std::string status = request.Field("status");
    if (status != "0" && status != "1")
        return Refused("status");
    // "a,b," names every chosen account, each followed by a comma.
    std::set<std::string> chosen;
    const std::string jids = request.Field("userjids");
    size_t start = 0;
    // For "a,b," this takes "a", then "b", and leaves start at 4, the length of the text. For
    // "a,b" it stops with start at 2 of 3, and the unfinished name is refused below. An empty
    // field is accepted and chooses nobody.
    for (size_t comma = jids.find(','); comma != std::string::npos; comma = jids.find(',', start))
    {
        chosen.insert(jids.substr(start, comma - start));
        start = comma + 1;
    }
    if (start != jids.size())
        return Refused("userjids");
    std::lock_guard<std::mutex> lock(mutex_);
    shuntStatus_ = status == "1";
    // The list is the complete choice: accounts it does not name are switched off, and names that
    // are not in shunt_ have no effect.
    for (TestShuntAccount& account : shunt_)
        account.distribute = chosen.count(account.userJid) != 0;
    return CannedReply::Envelope(200, value::boolean(true));
}

CannedReply MerchantSettingsStore::KeywordReplies(const RecordedRequest& request)
{
    // Held through the loop, because KeywordsOf hands out the stored list itself.
    std::lock_guard<std::mutex> lock(mutex_);
    value replies = value::array();
    for (const TestKeywordReply& reply : KeywordsOf(request))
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

CannedReply MerchantSettingsStore::SaveKeywordReplies(const RecordedRequest& request)
{
    value list;
    if (!SettingsStoreArray(request.Field("replyMsgs"), list))
        return Refused("replyMsgs");
    // Collected aside first, so a bad entry in the middle cannot leave a half-replaced list.
    std::vector<TestKeywordReply> saved;
    for (const value& entry : list.as_array())
    {
        const std::string keyword = SettingsStoreString(entry, "msg_key");
        const std::string reply = SettingsStoreString(entry, "msg_value");
        if (keyword.empty() || reply.empty())
            return Refused("replyMsgs");
        saved.push_back({keyword, reply});
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the list as a whole, so an empty array clears it. An account with its own list
    // keeps that entry even when empty and does not fall back to the shared one.
    KeywordsOf(request) = saved;
    return CannedReply::Envelope(200);
}

CannedReply MerchantSettingsStore::NoticeSettings(const RecordedRequest&)
{
    std::lock_guard<std::mutex> lock(mutex_);
    value settings = value::array();
    for (const TestNoticeSetting& setting : notices_)
    {
        value entry = value::object();
        entry["noticeDesc"] = value::string(setting.description);
        entry["noticeId"] = value::string(setting.noticeId);
        // Sent as the strings "0" and "1", the form SaveNoticeSettings accepts, unlike the numeric
        // shunt flags.
        entry["noticeResult"] = value::string(setting.on ? "1" : "0");
        settings[settings.size()] = entry;
    }
    value reply = value::object();
    reply["noticeSettings"] = settings;
    return CannedReply::Envelope(200, reply);
}

CannedReply MerchantSettingsStore::SaveNoticeSettings(const RecordedRequest& request)
{
    value list;
    if (!SettingsStoreArray(request.Field("noticeSettingsList"), list))
        return Refused("noticeSettingsList");
    // If an id occurs twice in the form, the later entry counts.
    std::map<std::string, bool> choices;
    for (const value& entry : list.as_array())
    {
        const std::string result = SettingsStoreString(entry, "noticeResult");
        if (result != "0" && result != "1")
            return Refused("noticeSettingsList");
        choices[SettingsStoreString(entry, "noticeId")] = result == "1";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (TestNoticeSetting& setting : notices_)
    {
        // Settings the form does not mention keep their state, and unknown ids are ignored.
        const auto found = choices.find(setting.noticeId);
        if (found != choices.end())
            setting.on = found->second;
    }
    return CannedReply::Envelope(200);
}

CannedReply MerchantSettingsStore::SaveUserSettings(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // This request's fields are kept apart from userSettings_, which may still hold a "userjid" or
    // "isAutoReply" from an earlier save; the check below must pair only values sent together.
    std::map<std::string, std::string> saved;
    for (const auto& field : request.Fields())
        saved[field.first] = field.second;
    // Merged in: fields of earlier saves stay unless this request sends them again.
    for (const auto& field : saved)
        userSettings_[field.first] = field.second;
    // Recorded per account only when both fields came. Any flag other than "1" is stored as 0.
    if (const auto jid = saved.find("userjid"), flag = saved.find("isAutoReply");
        jid != saved.end() && flag != saved.end())
        autoReplies_[jid->second] = flag->second == "1" ? 1 : 0;
    return CannedReply::Envelope(200);
}

// An empty result means no auto-reply choice was saved for the account, as distinct from a saved
// 0.
std::optional<int> MerchantSettingsStore::SavedAutoReply(const std::string& userJid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = autoReplies_.find(userJid);
    return found == autoReplies_.end() ? std::nullopt : std::optional<int>(found->second);
}

// The shared list only; lists that accounts have of their own are not included.
std::vector<TestKeywordReply> MerchantSettingsStore::Keywords()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return keywords_;
}

std::vector<TestNoticeSetting> MerchantSettingsStore::Notices()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return notices_;
}

std::vector<TestShuntAccount> MerchantSettingsStore::ShuntAccounts()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shunt_;
}

bool MerchantSettingsStore::ShuntStatus()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shuntStatus_;
}

// One map for all accounts, so each field shows the value saved last, whichever account sent it.
std::map<std::string, std::string> MerchantSettingsStore::UserSettings()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return userSettings_;
}
