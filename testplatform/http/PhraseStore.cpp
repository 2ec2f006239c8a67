/*
 * Keeps a separate set of phrase groups for each account, told apart by its im_token and copied
 * from the data set when the token is first used. The request methods and the import lock the
 * mutex, find the account's groups, change them in place and answer with an envelope. The helpers
 * take no lock and expect the caller to hold it; calling a locking method from inside another
 * would deadlock. A phrase belongs to a group, and a group to one of three kinds, numbered 0 to 2.
 */
#include "PhraseStore.h"

#include <algorithm>

namespace
{
using web::json::value;

// Indexed by a group's kind, so the order matters: kind 2 is listed under "importGroup".
const char* const StoreGroupKeys[] = {"personalGroup", "groupGroup", "importGroup"};
// Must equal the number of keys above, as loops and lookups use it as the limit.
constexpr int StoreKinds = 3;
// The envelope code for a request that is refused and leaves the phrases unchanged.
constexpr int StoreRefused = 400;

CannedReply StoreRefusal(const std::string& why)
{
    return CannedReply::Envelope(StoreRefused, value::null(), why);
}

// The creation times are constant, so replies do not depend on when a test runs.
value StoreGroupJson(const TestPhraseGroup& group)
{
    value phrases = value::array();
    for (const TestPhrase& phrase : group.phrases)
    {
        value entry = value::object();
        entry["phraseuid"] = value::string(phrase.uid);
        entry["phrasecontent"] = value::string(phrase.content);
        entry["phraseremark"] = value::string(phrase.remark);
        entry["createtime"] = value::string("2025-12-01 09:00:00");
        phrases[phrases.size()] = entry;
    }
    value entry = value::object();
    entry["uid"] = value::string(group.uid);
    entry["groupname"] = value::string(group.name);
    entry["createtime"] = value::string("2025-12-01 09:00:00");
    entry["phrases"] = phrases;
    return entry;
}
} // namespace

PhraseStore::PhraseStore(const TestDataSet& data) : initial_(data.phraseGroups) {}

// Even a plain query creates the account's copy, so the caller needs the lock for reading too.
// Later changes touch this copy and leave initial_ alone for the next new token.
PhraseStore::Groups_& PhraseStore::AccountGroups(const std::string& imToken)
{
    auto found = accounts_.find(imToken);
    if (found == accounts_.end())
        found = accounts_.emplace(imToken, initial_).first;
    return found->second;
}

PhraseStore::Groups_& PhraseStore::AccountGroups(const RecordedRequest& request)
{
    return AccountGroups(request.Field("im_token"));
}

// Returns a copy, which the caller can read after the lock is released.
std::vector<TestPhraseGroup> PhraseStore::Groups(const std::string& imToken)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return AccountGroups(imToken);
}

// Groups and phrases draw from one counter: with 7 next, a phrase that needs a new group gets
// group "G-7" and phrase "PH-8".
std::string PhraseStore::NewUid(const char* prefix)
{
    return prefix + std::to_string(nextUid_++);
}

// Compares text, so "1" gives 1, while "", "3" and "01" give -1, which callers must check before
// using the kind as an index.
int PhraseStore::KindOf(const std::string& phraseType)
{
    for (int kind = 0; kind < StoreKinds; ++kind)
        if (phraseType == std::to_string(kind))
            return kind;
    return -1;
}

// The pointer leads into the container, so adding or erasing groups can leave it dangling.
TestPhraseGroup* PhraseStore::FindGroup(Groups_& groups, const std::string& uid)
{
    auto found = std::find_if(groups.begin(), groups.end(), [&](const TestPhraseGroup& g) { return g.uid == uid; });
    return found == groups.end() ? nullptr : &*found;
}

// Phrases without a group live in a group with an empty name, one per kind, made when first
// needed. Any group of that kind whose name is empty serves as such. Creating one can move the
// others in memory, so pointers from FindGroup must not be used afterwards.
TestPhraseGroup& PhraseStore::UngroupedOf(Groups_& groups, int kind)
{
    for (TestPhraseGroup& group : groups)
        if (group.type == kind && group.name.empty())
            return group;
    groups.push_back(TestPhraseGroup{NewUid("G-"), "", kind, {}});
    return groups.back();
}

// Looks through all groups, since the request need not name the one that holds the phrase.
bool PhraseStore::RemovePhrase(Groups_& groups, const std::string& phraseuid)
{
    for (TestPhraseGroup& group : groups)
    {
        auto found = std::find_if(group.phrases.begin(), group.phrases.end(),
                                  [&](const TestPhrase& phrase) { return phrase.uid == phraseuid; });
        if (found != group.phrases.end())
        {
            // The erase ends the search at once, so at most one phrase is removed.
            group.phrases.erase(found);
            return true;
        }
    }
    return false;
}

// Carries the uid of the group the phrase really landed in, which can differ from the one
// requested.
CannedReply PhraseStore::PhraseReply(const std::string& groupUid, const TestPhrase& phrase)
{
    value reply = value::object();
    reply["groupuid"] = value::string(groupUid);
    reply["phraseuid"] = value::string(phrase.uid);
    reply["phrasecontent"] = value::string(phrase.content);
    reply["phraseremark"] = value::string(phrase.remark);
    return CannedReply::Envelope(200, reply);
}

CannedReply PhraseStore::Find(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    value reply = value::object();
    // All three lists are set up first, so a kind without groups is answered as an empty list and
    // not as a missing key.
    for (int kind = 0; kind < StoreKinds; ++kind)
        reply[StoreGroupKeys[kind]] = value::array();
    for (const TestPhraseGroup& group : AccountGroups(request))
    {
        // The type is used as an index unchecked; KindOf assures it for added groups, and the data
        // set's groups must keep to 0 to 2 as well.
        value& list = reply[StoreGroupKeys[group.type]];
        list[list.size()] = StoreGroupJson(group);
    }
    return CannedReply::Envelope(200, reply);
}

CannedReply PhraseStore::AddGroup(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int kind = KindOf(request.Field("phraseType"));
    if (kind < 0)
        return StoreRefusal("未知的短语类型");
    // Made only after the kind is accepted, so a refused request uses up no uid. The store gets a
    // copy, and the reply is written from the local group.
    TestPhraseGroup group{NewUid("G-"), request.Field("groupname"), kind, {}};
    AccountGroups(request).push_back(group);
    value reply = value::object();
    reply["groupuid"] = value::string(group.uid);
    reply["groupname"] = value::string(group.name);
    return CannedReply::Envelope(200, reply);
}

CannedReply PhraseStore::RenameGroup(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    TestPhraseGroup* group = FindGroup(AccountGroups(request), request.Field("groupuid"));
    if (!group)
        return StoreRefusal("分组不存在");
    // Only the name changes; uid, kind and phrases stay.
    group->name = request.Field("groupname");
    value reply = value::object();
    reply["groupuid"] = value::string(group->uid);
    reply["groupname"] = value::string(group->name);
    return CannedReply::Envelope(200, reply);
}

// The group's phrases go with it. An unknown uid is not refused: the answer is 200 with false,
// unlike DeletePhrase.
CannedReply PhraseStore::DeleteGroup(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Groups_& groups = AccountGroups(request);
    const std::string uid = request.Field("groupuid");
    const auto end = std::remove_if(groups.begin(), groups.end(), [&](const TestPhraseGroup& g) { return g.uid == uid; });
    // Has to be worked out before the erase, which invalidates `end`.
    const bool deleted = end != groups.end();
    groups.erase(end, groups.end());
    return CannedReply::Envelope(200, value::boolean(deleted));
}

CannedReply PhraseStore::AddPhrase(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int kind = KindOf(request.Field("phraseType"));
    if (kind < 0)
        return StoreRefusal("未知的短语类型");
    Groups_& groups = AccountGroups(request);
    TestPhraseGroup* group = FindGroup(groups, request.Field("groupuid"));
    // An unknown group, or one of another kind than the request names, sends the phrase to the
    // ungrouped ones of the requested kind.
    if (!group || group->type != kind)
        group = &UngroupedOf(groups, kind);
    const TestPhrase phrase{NewUid("PH-"), request.Field("phraseContent"), request.Field("phraseRemark")};
    group->phrases.push_back(phrase);
    return PhraseReply(group->uid, phrase);
}

// A move to another group or kind keeps the phrase's uid.
CannedReply PhraseStore::UpdatePhrase(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked before the phrase is taken out below, so a refusal cannot lose it.
    const int kind = KindOf(request.Field("phraseType"));
    if (kind < 0)
        return StoreRefusal("未知的短语类型");
    Groups_& groups = AccountGroups(request);
    const TestPhrase phrase{request.Field("phraseuid"), request.Field("phraseContent"), request.Field("phraseRemark")};
    // An update is a removal and a new insertion under the same uid, so the phrase ends up last in
    // its group even when the group stays the same. Content and remark are both replaced by the
    // request's fields.
    if (!RemovePhrase(groups, phrase.uid))
        return StoreRefusal("短语不存在");
    TestPhraseGroup* group = FindGroup(groups, request.Field("groupuid"));
    if (!group || group->type != kind)
        group = &UngroupedOf(groups, kind);
    group->phrases.push_back(phrase);
    return PhraseReply(group->uid, phrase);
}

CannedReply PhraseStore::DeletePhrase(const RecordedRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const bool deleted = RemovePhrase(AccountGroups(request), request.Field("phraseuid"));
    if (!deleted)
        return StoreRefusal("短语不存在");
    return CannedReply::Envelope(200, value::boolean(true));
}

// The phrases an import yields, whatever file was uploaded. Their uids are empty here and are
// given by Import.
const std::vector<TestPhrase>& PhraseStore::ImportedPhrases()
{
    static const std::vector<TestPhrase> phrases = {
        {"", "亲，已为您备注，请放心。", "导入"},
        {"", "本店客服在线时间为 9:00-22:00。", "导入"},
    };
    return phrases;
}

// Applies an upload by its query fields alone and gives no reply; an unknown phraseType is
// silently ignored.
void PhraseStore::Import(const std::string& query)
{
    const std::map<std::string, std::string> fields = RecordedRequest::DecodeForm(query);
    const auto field = [&fields](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    std::lock_guard<std::mutex> lock(mutex_);
    const int kind = KindOf(field("phraseType"));
    if (kind < 0)
        return;
    Groups_& groups = AccountGroups(field("im_token"));
    // Overriding drops all the account's groups of this kind, the ungrouped one included, and
    // keeps the other kinds.
    if (field("isOverride") == "1")
        groups.erase(std::remove_if(groups.begin(), groups.end(), [kind](const TestPhraseGroup& g) { return g.type == kind; }),
                     groups.end());
    // A new group is made for each import, so two imports without override leave two groups of the
    // same name.
    TestPhraseGroup imported{NewUid("G-"), "批量导入", kind, {}};
    // Taken by value, so the uid goes into the copy and the shared list stays without uids for the
    // next import.
    for (TestPhrase phrase : ImportedPhrases())
    {
        phrase.uid = NewUid("PH-");
        imported.phrases.push_back(phrase);
    }
    groups.push_back(imported);
}
