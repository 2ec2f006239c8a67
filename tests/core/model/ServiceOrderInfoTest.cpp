/*
 * Checks the plain data holders for orders and products: state numbers turned into texts, counts
 * per state, and lists that keep the order of adding. Orders and products are reused and changed
 * after being added, which shows that the lists hold copies.
 */
#include <gtest/gtest.h>

#include "ServiceOrderInfo.h"
#include "ServiceProductsInfo.h"

TEST(ServiceOrderInfoTest, StateTexts)
{
    struct Case { int state; const wchar_t* text; };
    // The known states have gaps: 4 and 6 lie between known numbers and still give the unknown
    // text, as do 0, 8 and -1.
    const Case cases[] = {
        {1, L"等待买家付款"}, {2, L"买家已付款"}, {3, L"卖家已发货"}, {5, L"交易成功"}, {7, L"交易关闭"},
        {0, L"未知"}, {4, L"未知"}, {6, L"未知"}, {8, L"未知"}, {-1, L"未知"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ServiceOrderInfo::GetStateAsString(c.state), wxString(c.text)) << c.state;
        // The order's own text must agree with the static lookup for the same number.
        ServiceOrderInfo::OrderInfo order;
        order.SetState(c.state);
        EXPECT_EQ(order.GetStateAsString(), wxString(c.text)) << c.state;
    }
}

TEST(ServiceOrderInfoTest, StateCountsAreReplacedAsAWhole)
{
    ServiceOrderInfo info;
    EXPECT_EQ(info.GetStateCount(1), 0);
    info.SetStateCountMap({{1, 3}, {5, 2}});
    EXPECT_EQ(info.GetStateCount(1), 3);
    EXPECT_EQ(info.GetStateCount(5), 2);
    EXPECT_EQ(info.GetStateCount(4), 0);
    // The new map replaces the old one instead of merging with it: states 1 and 5 fall back to 0,
    // the answer for a state without an entry.
    info.SetStateCountMap({{7, 1}});
    EXPECT_EQ(info.GetStateCount(1), 0);
    EXPECT_EQ(info.GetStateCount(5), 0);
    EXPECT_EQ(info.GetStateCount(7), 1);
}

TEST(ServiceOrderInfoTest, OrdersAreCopiesInTheOrderAdded)
{
    ServiceOrderInfo info;
    ServiceOrderInfo::OrderInfo order;
    order.SetId("A1");
    order.SetProductNames({"cup", "plate"});
    info.AddOrderInfo(order);
    // The same object is changed and added again. If the list held references, both entries would
    // end up with the id "changed later".
    order.SetId("B2");
    info.AddOrderInfo(order);
    order.SetId("changed later");

    const auto orders = info.GetOrderInfos();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].GetId(), "A1");
    EXPECT_EQ(orders[1].GetId(), "B2");
    EXPECT_EQ(orders[1].GetProductNames(), (std::vector<wxString>{"cup", "plate"}));
    // State and product count were not set on the order, so these are the defaults.
    EXPECT_EQ(orders[0].GetState(), 0);
    EXPECT_EQ(orders[0].GetProductCount(), 0);
}

TEST(ServiceProductsInfoTest, ProductsInTheOrderAddedAndAnEmptyFirstWhenNone)
{
    ServiceProductsInfo info;
    EXPECT_FALSE(info.IsOk());
    EXPECT_FALSE(info.HasProducts());
    // GetProduct may be called without products: it answers an empty one, so HasProducts is what
    // tells the two situations apart.
    EXPECT_TRUE(info.GetProduct().GetProductTitle().empty());

    ServiceProductInfo product;
    product.SetProductTitle("first");
    info.AddProduct(product);
    product.SetProductTitle("second");
    info.AddProduct(product);

    EXPECT_TRUE(info.HasProducts());
    EXPECT_EQ(info.GetProduct().GetProductTitle(), "first");
    ASSERT_EQ(info.GetProducts().size(), 2u);
    EXPECT_EQ(info.GetProducts()[1].GetProductTitle(), "second");
}
