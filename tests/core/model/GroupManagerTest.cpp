/*
 * Covers two small in-memory collections: groups found by name in one shared manager, and the
 * comment texts with their on/off switch. Both keep the first of equal entries and compare names
 * exactly.
 */
#include <gtest/gtest.h>

#include "AskCommentManager.h"
#include "GroupManager.h"

TEST(GroupManagerTest, FirstGroupOfANameStays)
{
    GroupManager* groups = GroupManager::Instance();
    EXPECT_EQ(groups, GroupManager::Instance());
    // The shared instance outlives a test, so this holds only while no earlier test in the process
    // adds the name.
    EXPECT_EQ(groups->GetGroup(L"客服"), nullptr);

    const auto first = std::make_shared<Group>(L"客服", 3);
    groups->AddGroup(first);
    groups->AddGroup(std::make_shared<Group>(L"客服", 4));
    groups->AddGroup(std::make_shared<Group>("Sales", 5));
    // A null group is ignored.
    groups->AddGroup(nullptr);

    EXPECT_EQ(groups->GetGroup(L"客服"), first);
    EXPECT_EQ(groups->GetGroup(L"客服")->GetGroupId(), 3);
    EXPECT_EQ(groups->GetGroup("Sales")->GetGroupId(), 5);
    EXPECT_EQ(groups->GetGroup("sales"), nullptr);
}

TEST(AskCommentManagerTest, KeepsExactTextsOnceInInsertionOrder)
{
    AskCommentManager comments;
    EXPECT_TRUE(comments.GetIsAskComment());
    EXPECT_EQ(comments.FindAskComment("Please rate"), -1);

    comments.InsertAskComment("Please rate");
    comments.InsertAskComment(L"请评价");
    comments.InsertAskComment("Please rate");
    comments.InsertAskComment("please rate");

    EXPECT_EQ(comments.GetAskComment(), (std::vector<wxString>{"Please rate", L"请评价", "please rate"}));
    EXPECT_EQ(comments.GetAskCommentSize(), 3);
    // The result is the position in insertion order, counted from 0.
    EXPECT_EQ(comments.FindAskComment(L"请评价"), 1);
    EXPECT_EQ(comments.FindAskComment("please rate"), 2);

    comments.SetIsAskComment(false);
    // Clearing drops the texts but leaves the switch as it was set.
    comments.Clear();
    EXPECT_EQ(comments.GetAskCommentSize(), 0);
    EXPECT_FALSE(comments.GetIsAskComment());
}
