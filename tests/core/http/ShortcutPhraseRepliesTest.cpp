/*
 * Parses the replies to shortcut phrase requests straight from JSON text and checks the data each
 * parser exposes. The query reply holds three kinds of groups, each with its own phrases, while
 * the add and update replies describe a single item and the delete replies are a bare boolean.
 * Absent keys are tolerated where the tests leave them out, but a container or payload of the
 * wrong kind throws, and the reply then does not report success.
 */
#include <gtest/gtest.h>

#include "ShortcutGroupAddTaskResult.h"
#include "ShortcutGroupDeleteTaskResult.h"
#include "ShortcutGroupUpdateTaskResult.h"
#include "ShortcutPhraseAddTaskResult.h"
#include "ShortcutPhraseDeleteTaskResult.h"
#include "ShortcutPhraseQueryTaskResult.h"

namespace
{
using Type = ShortcutPhraseData::GROUP_TYPE;

// Reduces groups to their uids, so that one comparison checks number, identity and order together.
std::vector<wxString> Uids(const std::vector<PhraseGroup>& groups)
{
    std::vector<wxString> uids;
    for (const PhraseGroup& group : groups)
        uids.push_back(group.GetUid());
    return uids;
}
}

TEST(ShortcutPhraseRepliesTest, QueryKeepsTheReplyOrderOfGroupsAndPhrases)
{
    ShortcutPhraseQueryTaskResult reply;
    reply.ParseInternal(web::json::value::parse(R"({
        "personalGroup": [
            {"uid": "g2", "groupname": "问候", "createtime": "t1", "phrases": [
                {"phraseuid": "p9", "phrasecontent": "您好", "phraseremark": "r", "createtime": "t2"},
                {"phraseuid": "p1", "phrasecontent": "再见"}]},
            {"uid": "g1", "groupname": "售后"}],
        "groupGroup": [{"uid": "t1", "groupname": 5}],
        "importGroup": [{"uid": "i1"}]})"));

    ShortcutPhraseData data = reply.GetPhraseData();
    // The reply lists g2 before g1 and that order is kept; sorting by uid would turn it round.
    EXPECT_EQ(Uids(data.GetGroups(Type::PERSONAL_GROUP)), (std::vector<wxString>{"g2", "g1"}));
    const PhraseGroup first = data.GetGroups(Type::PERSONAL_GROUP)[0];
    EXPECT_EQ(first.GetGroupname(), wxString::FromUTF8("问候"));
    EXPECT_EQ(first.GetCreatetime(), "t1");
    ASSERT_EQ(first.GetPhraseContents().size(), 2u);
    EXPECT_EQ(first.GetPhraseContents()[0].GetPhraseuid(), "p9");
    EXPECT_EQ(first.GetPhraseContents()[0].GetPhrasecontent(), wxString::FromUTF8("您好"));
    EXPECT_EQ(first.GetPhraseContents()[0].GetCreatetime(), "t2");
    EXPECT_EQ(first.GetPhraseContents()[1].GetPhraseuid(), "p1");
    // Group g1 has no "phrases" key at all, which gives an empty list and does not fail the parse.
    EXPECT_TRUE(data.GetGroups(Type::PERSONAL_GROUP)[1].GetPhraseContents().empty());
    // A name that is not a text is left out, the group is kept.
    EXPECT_EQ(data.GetGroupName(Type::GROUP_GROUP, "t1"), "");
    EXPECT_EQ(Uids(data.GetGroups(Type::IMPORT_GROUP)), std::vector<wxString>{"i1"});
    EXPECT_TRUE(reply.IsHttpOk());
}

TEST(ShortcutPhraseRepliesTest, QueryWithoutImportedGroupsYieldsEmptyLists)
{
    ShortcutPhraseQueryTaskResult reply;
    // "importGroup" is absent, unlike the two empty arrays, and must still give an empty list.
    reply.ParseInternal(web::json::value::parse(R"({"personalGroup": [], "groupGroup": []})"));
    ShortcutPhraseData data = reply.GetPhraseData();
    EXPECT_TRUE(data.GetGroups(Type::PERSONAL_GROUP).empty());
    EXPECT_TRUE(data.GetGroups(Type::GROUP_GROUP).empty());
    EXPECT_TRUE(data.GetGroups(Type::IMPORT_GROUP).empty());
    // Group lists that are present but empty do not count as data.
    EXPECT_FALSE(data.GetHasData());
}

TEST(ShortcutPhraseRepliesTest, ValuesOfTheWrongKindFailTheParse)
{
    ShortcutPhraseQueryTaskResult query;
    EXPECT_THROW(query.ParseInternal(web::json::value::parse(R"([])")), web::json::json_exception);
    // An object in place of the group array throws, whereas a missing "importGroup" in the test
    // above does not.
    EXPECT_THROW(query.ParseInternal(web::json::value::parse(R"({"personalGroup": {}})")), web::json::json_exception);
    EXPECT_FALSE(query.IsHttpOk());
    ShortcutGroupDeleteTaskResult deleted;
    // The payload has to be the boolean itself; an object wrapping one throws and leaves the flag
    // at false.
    EXPECT_THROW(deleted.ParseInternal(web::json::value::parse(R"({"data": true})")), web::json::json_exception);
    EXPECT_FALSE(deleted.GetIsDeleted());
}

TEST(ShortcutPhraseRepliesTest, ChangeRepliesCarryTheNewUidsAndTheDeletionFlag)
{
    ShortcutGroupAddTaskResult added;
    added.ParseInternal(web::json::value::parse(R"({"groupuid": "g7", "groupname": "新组"})"));
    EXPECT_EQ(added.GetGroupInfo().GetUid(), "g7");
    EXPECT_EQ(added.GetGroupInfo().GetGroupname(), wxString::FromUTF8("新组"));
    ShortcutGroupUpdateTaskResult updated;
    updated.ParseInternal(web::json::value::parse(R"({"groupuid": "g7"})"));
    EXPECT_EQ(updated.GetGroupInfo().GetUid(), "g7");
    // The reply has no "groupname", which reads as an empty text and not as an error.
    EXPECT_EQ(updated.GetGroupInfo().GetGroupname(), "");

    ShortcutPhraseAddTaskResult phrase;
    phrase.ParseInternal(web::json::value::parse(
        R"({"groupuid": "g7", "phraseuid": "p3", "phrasecontent": "稍等", "phraseremark": "r", "createtime": "t"})"));
    EXPECT_EQ(phrase.GetGroupUid(), "g7");
    EXPECT_EQ(phrase.GetPhraseContent().GetPhraseuid(), "p3");
    EXPECT_EQ(phrase.GetPhraseContent().GetPhraseremark(), "r");
    // The add reply carries a "createtime" of "t", yet the phrase is left without one; the query
    // parser does read that key.
    EXPECT_EQ(phrase.GetPhraseContent().GetCreatetime(), "");

    ShortcutGroupDeleteTaskResult groupDeleted;
    // The flag is false before any parse, so the true below can come only from the reply.
    EXPECT_FALSE(groupDeleted.GetIsDeleted());
    groupDeleted.ParseInternal(web::json::value::boolean(true));
    EXPECT_TRUE(groupDeleted.GetIsDeleted());
    ShortcutPhraseDeleteTaskResult phraseDeleted;
    phraseDeleted.ParseInternal(web::json::value::boolean(false));
    EXPECT_FALSE(phraseDeleted.GetIsDeleted());
    // A false reply is still a successful parse, so the deletion flag and IsHttpOk have to be read
    // separately.
    EXPECT_TRUE(phraseDeleted.IsHttpOk());
}
