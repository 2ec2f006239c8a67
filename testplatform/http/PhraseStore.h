#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "CannedReply.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's shortcut phrases, one copy of the data set's groups per account (told apart
// by the request's IM token): every change a request asks for is applied, so a later query
// answers it. Uids the store makes up are "G-<n>" and "PH-<n>". Thread-safe: the server's
// pool answers requests.
class PhraseStore
{
public:
    // The phrase kinds the login names for the personal, team and imported sources; they are
    // the data set's group types as text.
    static constexpr const char* PersonalType = "0";
    static constexpr const char* TeamType = "1";
    static constexpr const char* ImportType = "2";

    explicit PhraseStore(const TestDataSet& data);
    PhraseStore(const PhraseStore&) = delete;
    PhraseStore& operator=(const PhraseStore&) = delete;

    CannedReply Find(const RecordedRequest& request);
    CannedReply AddGroup(const RecordedRequest& request);
    CannedReply RenameGroup(const RecordedRequest& request);
    CannedReply DeleteGroup(const RecordedRequest& request);
    CannedReply AddPhrase(const RecordedRequest& request);
    CannedReply UpdatePhrase(const RecordedRequest& request);
    CannedReply DeletePhrase(const RecordedRequest& request);

    // A spreadsheet import as the server applies it: the canned imported phrases join the
    // phrases of the query's "phraseType" in a new group, after the phrases of that kind are
    // dropped when "isOverride" is "1". The account is the query's "im_token".
    void Import(const std::string& query);
    static const std::vector<TestPhrase>& ImportedPhrases();

    // What the account of that IM token holds now.
    std::vector<TestPhraseGroup> Groups(const std::string& imToken);

private:
    using Groups_ = std::vector<TestPhraseGroup>;

    Groups_& AccountGroups(const RecordedRequest& request);
    Groups_& AccountGroups(const std::string& imToken);
    std::string NewUid(const char* prefix);
    static int KindOf(const std::string& phraseType);
    static TestPhraseGroup* FindGroup(Groups_& groups, const std::string& uid);
    // The group a phrase without a group goes to: one per kind, without a name.
    TestPhraseGroup& UngroupedOf(Groups_& groups, int kind);
    static bool RemovePhrase(Groups_& groups, const std::string& phraseuid);
    static CannedReply PhraseReply(const std::string& groupUid, const TestPhrase& phrase);

    const std::vector<TestPhraseGroup> initial_;
    std::mutex mutex_;
    std::map<std::string, Groups_> accounts_;
    int nextUid_ = 5000;
};
