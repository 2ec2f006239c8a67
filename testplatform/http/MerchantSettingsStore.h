#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CannedReply.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The merchant settings the IM server keeps: keyword replies, notice choices, the team's
// distribution and the user settings, starting from the data set. Every accepted save is
// applied, so the next query answers it; a save whose form the server cannot read is refused
// with an error envelope and changes nothing. Thread-safe: the server's pool answers requests.
class MerchantSettingsStore
{
public:
    explicit MerchantSettingsStore(const TestDataSet& data);
    MerchantSettingsStore(const MerchantSettingsStore&) = delete;
    MerchantSettingsStore& operator=(const MerchantSettingsStore&) = delete;

    CannedReply ShuntInfo(const RecordedRequest& request);
    CannedReply SaveShuntInfo(const RecordedRequest& request);
    CannedReply KeywordReplies(const RecordedRequest& request);
    CannedReply SaveKeywordReplies(const RecordedRequest& request);
    CannedReply NoticeSettings(const RecordedRequest& request);
    CannedReply SaveNoticeSettings(const RecordedRequest& request);
    CannedReply SaveUserSettings(const RecordedRequest& request);

    std::vector<TestKeywordReply> Keywords();
    std::vector<TestNoticeSetting> Notices();
    std::vector<TestShuntAccount> ShuntAccounts();
    bool ShuntStatus();
    // The fields of the last accepted user-settings save.
    std::map<std::string, std::string> UserSettings();
    // The auto-reply switch the account last saved, none before its first save.
    std::optional<int> SavedAutoReply(const std::string& userJid);

private:
    static CannedReply Refused(const std::string& what);
    // The table of the account a request names by "userjid": an account with replies of its
    // own keeps them apart from the team's.
    std::vector<TestKeywordReply>& KeywordsOf(const RecordedRequest& request);

    std::mutex mutex_;
    std::vector<TestKeywordReply> keywords_;
    std::map<std::string, std::vector<TestKeywordReply>> accountKeywords_;
    std::vector<TestNoticeSetting> notices_;
    std::vector<TestShuntAccount> shunt_;
    bool shuntStatus_;
    std::map<std::string, std::string> userSettings_;
    std::map<std::string, int> autoReplies_;
};
