/*
 * Checks the store of phrase groups, which keeps a separate list for each group type, with phrases
 * inside the groups. Groups and phrases are found by uid within the given type, and an operation
 * that finds nothing leaves the data alone. The helpers build groups and phrases, and flatten a
 * group's phrases into texts so that one comparison covers fields and order.
 */
#include <gtest/gtest.h>

#include "ShortcutPhraseData.h"

namespace
{
using Type = ShortcutPhraseData::GROUP_TYPE;

PhraseGroup PhraseGroupNamed(const wxString& uid, const wxString& name)
{
    PhraseGroup group;
    group.SetUid(uid);
    group.SetGroupname(name);
    return group;
}

PhraseContent Phrase(const wxString& uid, const wxString& content, const wxString& remark = wxString())
{
    PhraseContent phrase(uid);
    phrase.SetPhrasecontent(content);
    phrase.SetPhraseremark(remark);
    // The creation time is derived from the uid, so an update that overwrote it would be visible.
    phrase.SetCreatetime("created-" + uid);
    return phrase;
}

// Gives one "uid:content:remark:created" text per phrase; an empty remark leaves two colons
// together, as in "p3:c::created-p3".
std::vector<wxString> Contents(const PhraseGroup& group)
{
    std::vector<wxString> contents;
    for (const PhraseContent& phrase : group.GetPhraseContents())
        contents.push_back(phrase.GetPhraseuid() + ":" + phrase.GetPhrasecontent() + ":" + phrase.GetPhraseremark() +
                           ":" + phrase.GetCreatetime());
    return contents;
}
}

TEST(ShortcutPhraseDataTest, PhrasesAreAddedUpdatedAndDeletedByExactUid)
{
    ShortcutPhraseData data;
    data.AddGroup(Type::PERSONAL_GROUP, PhraseGroupNamed("g1", "one"));
    data.AddPhrase(Type::PERSONAL_GROUP, "g1", Phrase("p1", "a"));
    data.AddPhrase(Type::PERSONAL_GROUP, "g1", Phrase("p2", "b"));
    data.AddPhrase(Type::PERSONAL_GROUP, "g1", Phrase("p3", "c"));

    PhraseContent change = Phrase("p2", "B", "note");
    // The update takes content and remark from the change but keeps the stored creation time: the
    // result is "created-p2", not "later".
    change.SetCreatetime("later");
    data.UpdatePhrase(Type::PERSONAL_GROUP, "g1", change);
    // Uids are compared with their case, so "P2" matches nothing and is not added either.
    data.UpdatePhrase(Type::PERSONAL_GROUP, "g1", Phrase("P2", "wrong case"));
    data.DeletePhrase(Type::PERSONAL_GROUP, "g1", "p1");
    data.DeletePhrase(Type::PERSONAL_GROUP, "g1", "missing");
    // Operations on a group that is not there, or on the wrong kind, change nothing.
    data.AddPhrase(Type::GROUP_GROUP, "g1", Phrase("p4", "d"));
    data.DeletePhrase(Type::PERSONAL_GROUP, "g9", "p2");

    EXPECT_EQ(Contents(data.GetGroups(Type::PERSONAL_GROUP)[0]),
              (std::vector<wxString>{"p2:B:note:created-p2", "p3:c::created-p3"}));
    EXPECT_TRUE(data.GetGroups(Type::GROUP_GROUP).empty());
}

TEST(ShortcutPhraseDataTest, GroupsAreFoundByTheFirstUidOfTheirKind)
{
    ShortcutPhraseData data;
    data.AddGroup(Type::GROUP_GROUP, PhraseGroupNamed("g1", "first"));
    data.AddGroup(Type::GROUP_GROUP, PhraseGroupNamed("g2", "other"));
    // A second group with the uid "g1" is accepted. Rename and delete act on the first match, so
    // after the delete this one remains, with its own name.
    data.AddGroup(Type::GROUP_GROUP, PhraseGroupNamed("g1", "second"));

    data.UpdateGroup(Type::GROUP_GROUP, "g1", "renamed");
    EXPECT_EQ(data.GetGroupName(Type::GROUP_GROUP, "g1"), "renamed");
    data.DeleteGroup(Type::GROUP_GROUP, "g1");
    const auto groups = data.GetGroups(Type::GROUP_GROUP);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].GetGroupname(), "other");
    EXPECT_EQ(groups[1].GetGroupname(), "second");
    // An unknown uid gives an empty name, and so does "g2" when asked for under another type.
    EXPECT_EQ(data.GetGroupName(Type::GROUP_GROUP, "g3"), "");
    EXPECT_EQ(data.GetGroupName(Type::PERSONAL_GROUP, "g2"), "");

    data.SetGroups(Type::IMPORT_GROUP, {PhraseGroupNamed("i1", "imported")});
    // The copy must own its groups: deleting from the original may not reach it.
    ShortcutPhraseData copy = data;
    data.DeleteGroup(Type::IMPORT_GROUP, "i1");
    EXPECT_EQ(copy.GetGroupName(Type::IMPORT_GROUP, "i1"), "imported");
}
