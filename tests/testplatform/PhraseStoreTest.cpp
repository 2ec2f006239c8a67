/*
 * Calls the phrase store directly with hand-made requests, without a server, and reads the outcome
 * both from the JSON reply and from the groups the store then lists. The im_token in a form or
 * query selects the account, and each account works on its own copy of the demo phrases. Every
 * test builds a fresh store, so uids such as PH-1 and G-1 can be relied on at its start.
 */
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include "PhraseStore.h"

namespace
{
RecordedRequest StoreRequest(const std::string& path, const std::string& form)
{
    RecordedRequest request;
    request.method = "POST";
    request.path = path;
    request.body = form;
    return request;
}

// Throws when the reply has no data field, which fails the calling test instead of comparing
// against nothing.
web::json::value StoreData(const CannedReply& reply)
{
    return web::json::value::parse(reply.body).at("data");
}

std::vector<std::string> StoreUids(const TestPhraseGroup& group)
{
    std::vector<std::string> uids;
    for (const TestPhrase& phrase : group.phrases)
        uids.push_back(phrase.uid);
    return uids;
}
} // namespace

TEST(PhraseStoreTest, ChangesApplyPerAccountAndAMoveKeepsThePhraseUid)
{
    PhraseStore store(TestDataSet::Demo());
    const std::string mine = "im_token=a&";

    const auto added = StoreData(store.AddGroup(StoreRequest("im/phrasegroup/addPhraseGroup",
                                                             mine + "phraseType=1&groupname=%E6%96%B0")));
    // The store chooses the uid of a new group, so the later steps take it from the reply.
    const std::string group = added.at("groupuid").as_string();
    // Naming another groupuid in an update is what moves the phrase: PH-1 leaves G-1 and turns up
    // in the new group under the same uid.
    store.UpdatePhrase(StoreRequest("im/phrase/updatePhrase", mine + "phraseType=1&phraseuid=PH-1&phraseContent=x&groupuid=" + group));
    store.DeletePhrase(StoreRequest("im/phrase/deletePhrase", mine + "phraseuid=PH-3"));
    store.RenameGroup(StoreRequest("im/phrasegroup/updatePhraseGroup", mine + "groupuid=G-1&groupname=a"));

    const std::vector<TestPhraseGroup> groups = store.Groups("a");
    // Three groups come from the data set and the added one is last, at index 3. The indexes below
    // depend on this order.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].name, "a");
    EXPECT_EQ(StoreUids(groups[0]), std::vector<std::string>{"PH-2"});
    EXPECT_TRUE(groups[1].phrases.empty());
    EXPECT_EQ(groups[3].uid, group);
    EXPECT_EQ(groups[3].type, 1);
    EXPECT_EQ(StoreUids(groups[3]), std::vector<std::string>{"PH-1"});
    // Another account still has the data set's phrases.
    EXPECT_EQ(StoreUids(store.Groups("b")[0]), (std::vector<std::string>{"PH-1", "PH-2"}));
}

TEST(PhraseStoreTest, PhrasesWithoutAGroupOfTheirKindGoToItsUnnamedGroupAndUnknownGroupsAreRefused)
{
    // These forms carry no im_token, so the changes land in the account with the empty token,
    // which Groups("") reads back.
    PhraseStore store(TestDataSet::Demo());
    const auto first = StoreData(store.AddPhrase(StoreRequest("im/phrase/addPhrase", "phraseType=0&phraseContent=a&groupuid=")));
    // G-3 is a team group: a personal phrase does not go there.
    const auto second = StoreData(store.AddPhrase(StoreRequest("im/phrase/addPhrase", "phraseType=0&phraseContent=b&groupuid=G-3")));
    // Equal uids show that the second phrase joins the group the first one went to instead of
    // opening another.
    EXPECT_EQ(first.at("groupuid").as_string(), second.at("groupuid").as_string());
    EXPECT_EQ(store.Groups("").back().name, "");

    const auto refused = web::json::value::parse(
        store.RenameGroup(StoreRequest("im/phrasegroup/updatePhraseGroup", "groupuid=G-404&groupname=x")).body);
    // The code has one leading character before its number, as in x200, so the comparison starts
    // at the second one.
    EXPECT_FALSE(refused.at("responsecode").as_string().substr(1) == "200");
    EXPECT_FALSE(StoreData(store.DeleteGroup(StoreRequest("im/phrasegroup/deletePhraseGroup", "groupuid=G-404"))).as_bool());
}

TEST(PhraseStoreTest, AnImportJoinsOrReplacesThePhrasesOfItsKind)
{
    struct Case
    {
        const char* name;
        const char* query;
        std::vector<std::string> groupsAfter;
    };
    // G-1 and G-2 hold personal phrases and G-3 the team's. Replacing type 1 therefore removes G-3
    // alone and puts the imported group at the end, while type 9 matches no group and removes
    // none, although isOverride is set.
    const Case cases[] = {
        {"added to the personal phrases", "phraseType=0&isOverride=0&im_token=a", {"G-1", "G-2", "G-3", "new"}},
        {"replacing the team's phrases", "phraseType=1&isOverride=1&im_token=a", {"G-1", "G-2", "new"}},
        {"an unknown kind changes nothing", "phraseType=9&isOverride=1&im_token=a", {"G-1", "G-2", "G-3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhraseStore store(TestDataSet::Demo());
        store.Import(c.query);
        std::vector<std::string> uids;
        // Uids given to imported groups are not fixed, so any that starts with G-5 is reduced to
        // "new" before the lists are compared.
        for (const TestPhraseGroup& group : store.Groups("a"))
            uids.push_back(group.uid.rfind("G-5", 0) == 0 ? "new" : group.uid);
        EXPECT_EQ(uids, c.groupsAfter);
        // The other account keeps what it had.
        EXPECT_EQ(store.Groups("b").size(), 3u);
    }
}
