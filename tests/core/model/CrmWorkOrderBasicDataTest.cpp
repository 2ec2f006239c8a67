/*
 * Checks the category tables behind customer work orders, a tree that runs from work-order type
 * through main and secondary category down to third-level category, where an entry stores the id
 * of its parent. The fixture fills one table with repeated ids and dangling parents. The tests
 * first read it downwards, as lists filtered by parent and as unions over several levels, and then
 * upwards, from a category to its parents. At the end a work order is given just a third-level
 * category and derives the levels above it from the same table.
 */
#include <gtest/gtest.h>

#include "CrmWorkOrder.h"
#include "CrmWorkOrderBasicData.h"

namespace
{
using IdNames = CrmWorkOrderBasicData::IdNames;

// Two work-order types; main category 11 appears twice (the first wins); secondary 23 names a
// main category that does not exist; third-level 34 names a secondary that does not exist.
class CrmWorkOrderBasicDataTest : public ::testing::Test
{
protected:
    CrmWorkOrderBasicDataTest()
    {
        data.SetWorkOrderTypes({{1, L"订单相关"}, {2, L"咨询"}});
        // The last number is the parent's id: a work-order type here, a main category in the
        // secondary list.
        data.SetMainCategories({
            {11, "refund", 1},
            {12, "delivery", 1},
            {13, "question", 2},
            {11, "refund again", 2},
        });
        data.SetSecondaryCategories({
            {21, "refund only", 11},
            {22, "late parcel", 12},
            {23, "orphan", 99},
            {24, "size", 13},
            {21, "refund only again", 13},
        });
        // The third number is the revisit time type and the fourth the secondary category, so 31
        // has type 3 under 21. Its second entry sits under 24, so a lookup by id and a list
        // filtered by parent can give different names.
        data.SetThirdLevelCategories({
            {31, "money back", 3, 21},
            {32, "lost", 5, 22},
            {33, "under orphan", 1, 23},
            {34, "dangling", 2, 88},
            {35, "which size", 0, 24},
            {31, "money back again", 9, 24},
        });
    }

    CrmWorkOrderBasicData data;
};
}

TEST_F(CrmWorkOrderBasicDataTest, FilteredListsByLevel)
{
    EXPECT_EQ(data.GetMainCategoriesForWorkOrderType(1), (IdNames{{11, "refund"}, {12, "delivery"}}));
    // A filter by direct parent also sees later entries of an id: the second 11 is filed under
    // type 2 and appears with its own name. The unfiltered list keeps the first.
    EXPECT_EQ(data.GetMainCategoriesForWorkOrderType(2), (IdNames{{11, "refund again"}, {13, "question"}}));
    EXPECT_EQ(data.GetMainCategories(), (IdNames{{11, "refund"}, {12, "delivery"}, {13, "question"}}));
    EXPECT_TRUE(data.GetMainCategoriesForWorkOrderType(7).empty());

    EXPECT_EQ(data.GetSecondaryCategoriesForMain(13), (IdNames{{21, "refund only again"}, {24, "size"}}));
    EXPECT_EQ(data.GetSecondaryCategories(),
              (IdNames{{21, "refund only"}, {22, "late parcel"}, {23, "orphan"}, {24, "size"}}));
    EXPECT_EQ(data.GetThirdLevelCategoriesForSecondary(24), (IdNames{{31, "money back again"}, {35, "which size"}}));
    // Six entries, with 31 among them twice, leave five ids.
    EXPECT_EQ(data.GetThirdLevelCategories().size(), 5u);
}

TEST_F(CrmWorkOrderBasicDataTest, UnionsAcrossLevelsKeepTheFirstName)
{
    // Type 2 has main categories 11 and 13, taken in ascending order: 11 brings secondary 21
    // first, so 13's second entry of 21 loses its name.
    EXPECT_EQ(data.GetSecondaryCategoriesForWorkOrderType(2),
              (IdNames{{21, "refund only"}, {24, "size"}}));
    EXPECT_EQ(data.GetThirdLevelCategoriesForMain(12), (IdNames{{32, "lost"}}));
    // Main 13 owns secondaries 21 and 24. Secondary 21 comes first and brings 31 as "money back",
    // so the entry of 31 under 24 adds nothing and 24 contributes 35.
    EXPECT_EQ(data.GetThirdLevelCategoriesForMain(13), (IdNames{{31, "money back"}, {35, "which size"}}));
    // Third-level 33 stays out: its secondary 23 points to main 99, which no work-order type leads
    // to.
    EXPECT_EQ(data.GetThirdLevelCategoriesForWorkOrderType(1), (IdNames{{31, "money back"}, {32, "lost"}}));
}

TEST_F(CrmWorkOrderBasicDataTest, NamesAndRevisitTimeOfTheFirstEntry)
{
    EXPECT_EQ(data.GetMainCategoryName(11), "refund");
    EXPECT_EQ(data.GetSecondaryCategoryName(21), "refund only");
    EXPECT_EQ(data.GetThirdLevelCategoryName(31), "money back");
    EXPECT_TRUE(data.GetMainCategoryName(99).empty());
    EXPECT_TRUE(data.GetThirdLevelCategoryName(0).empty());
    EXPECT_EQ(data.GetRevisitTimeTypeForThirdLevelCategory(31), 3);
    // Category 35 exists with a stored type of 0, while 77 does not exist; each case has its own
    // constant.
    EXPECT_EQ(data.GetRevisitTimeTypeForThirdLevelCategory(35), CrmWorkOrderBasicData::UnknownRevisitTime);
    EXPECT_EQ(data.GetRevisitTimeTypeForThirdLevelCategory(77), CrmWorkOrderBasicData::UnspecifiedRevisitTime);
}

TEST_F(CrmWorkOrderBasicDataTest, ParentLookupsWithAndWithoutName)
{
    // secondaryWithoutName is the answer to a null name pointer; the other columns hold for calls
    // that ask for the name too.
    struct Case { int thirdLevel; int secondaryWithoutName; int secondary; const char* secondaryName;
                  int main; const char* mainName; int workOrderType; };
    const Case cases[] = {
        {31, 21, 21, "refund only", 11, "refund", 1},
        {32, 22, 22, "late parcel", 12, "delivery", 1},
        // Secondary 23 exists but its main category does not.
        {33, 23, 23, "orphan", 0, "", 0},
        // Without a name the stored id comes back even though no secondary 88 exists.
        {34, 88, 0, "", 0, "", 0},
        {35, 24, 24, "size", 13, "question", 2},
        {77, 0, 0, "", 0, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.thirdLevel);
        EXPECT_EQ(data.GetSecondaryCategoryFromThridLevelCategory(c.thirdLevel, nullptr), c.secondaryWithoutName);
        // The old text shows that a failed lookup empties the name instead of leaving it as it
        // was.
        wxString name = "stale";
        EXPECT_EQ(data.GetSecondaryCategoryFromThridLevelCategory(c.thirdLevel, &name), c.secondary);
        EXPECT_EQ(name, c.secondaryName);
        name = "stale";
        EXPECT_EQ(data.GetMainCategoryFromThirdLevelCategory(c.thirdLevel, &name), c.main);
        EXPECT_EQ(name, c.mainName);
        EXPECT_EQ(data.GetWorkOrderTypeFromThirdLevelCategory(c.thirdLevel), c.workOrderType);
    }

    // Without a name the stored parent id is returned unchecked; asking for the name needs the
    // entry itself, so the same lookup then gives 0.
    EXPECT_EQ(data.GetMainCategoryFromSecondaryCategory(23, nullptr), 99);
    wxString name = "stale";
    EXPECT_EQ(data.GetMainCategoryFromSecondaryCategory(23, &name), 0);
    EXPECT_TRUE(name.empty());
    // Without a name the main id is answered even when the main category is unknown.
    EXPECT_EQ(data.GetMainCategoryFromThirdLevelCategory(33, nullptr), 99);
}

TEST_F(CrmWorkOrderBasicDataTest, WorkOrderTypesAppendAndAnswerTheFirstName)
{
    // A second call adds to the types already set: 3 is new, and 1 keeps its first name and stays
    // order related.
    data.SetWorkOrderTypes({{1, "renamed"}, {2, L"咨询"}, {3, L"投诉"}});
    EXPECT_EQ(data.GetWorkOrderTypes(), (IdNames{{1, L"订单相关"}, {2, L"咨询"}, {3, L"投诉"}}));
    EXPECT_TRUE(data.IsOrderRelated(1));
    EXPECT_FALSE(data.IsOrderRelated(2));

    // No type here has the name that type 1 has in the fixture. Id 0, the answer for an unknown
    // type, must not count as order related either.
    CrmWorkOrderBasicData empty;
    empty.SetWorkOrderTypes({{5, L"咨询"}});
    EXPECT_FALSE(empty.IsOrderRelated(5));
    EXPECT_FALSE(empty.IsOrderRelated(0));
}

TEST(CrmWorkOrderBasicDataSourceTest, SourceTypes)
{
    const CrmWorkOrderBasicData data;
    EXPECT_EQ(data.GetSourceTypes(), (IdNames{{1, "PC"}, {2, L"客户端"}}));
    EXPECT_EQ(data.GetSourceType(L"客户端"), 2);
    EXPECT_EQ(data.GetSourceType("PC"), 1);
    // The match is case-sensitive, and 0 means no such source.
    EXPECT_EQ(data.GetSourceType("pc"), 0);
    EXPECT_EQ(data.GetSourceType(""), 0);
}

TEST_F(CrmWorkOrderBasicDataTest, WorkOrderDerivesItsUpperLevels)
{
    CrmWorkOrder order;
    EXPECT_TRUE(order.IsNew());
    EXPECT_EQ(order.GetRevisitTime(), -1);
    for (int number : {order.GetSource(), order.GetCustomerType(), order.GetUrgentType(), order.GetThirdLevelCategory(),
                       order.GetStatus(), order.GetCreator(), order.GetAssignee(), order.GetOperator()})
        EXPECT_EQ(number, 0);
    EXPECT_EQ(order.GetWorkOrderType(data), 0);

    order.SetId(8);
    EXPECT_FALSE(order.IsNew());
    order.SetThirdLevelCategory(35);
    EXPECT_EQ(order.GetSecondaryCategory(data), 24);
    EXPECT_EQ(order.GetMainCategory(data), 13);
    EXPECT_EQ(order.GetWorkOrderType(data), 2);
    // The stored secondary id 88 is passed on although no such entry exists; the chain breaks
    // there, so the main category is 0.
    order.SetThirdLevelCategory(34);
    EXPECT_EQ(order.GetSecondaryCategory(data), 88);
    EXPECT_EQ(order.GetMainCategory(data), 0);
}
