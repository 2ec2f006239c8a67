// Where the chat window sends each HTTP answer.
#include <gtest/gtest.h>

#include "chat/flows/ChatAnswerRoute.h"
#include "chat/window/ChatDialogPeriods.h"

// Pins the route by bare request numbers, not by the names of the message types, so a renumbered
// constant shows up here. Numbers without a handler of their own, such as 0, 61 or -1, fall to the
// phrase panel, while 5, 27, 44 and 53 are routed to Ignored and must not reach it.
TEST(ChatAnswerRouteTest, EveryRequestOfTheWindowHasItsHandlerAndTheRestGoToThePhrasePanel)
{
    using H = ChatAnswerHandler;
    const std::pair<int, H> rows[] = {
        {1, H::SignatureUpdated}, {4, H::SuggestionSent},   {9, H::EndService},
        {13, H::FriendInserted},  {14, H::FriendUpdated},   {15, H::FriendDeleted},
        {16, H::ContactSearch},   {20, H::LastDevice},      {24, H::SellerAllocation},
        {25, H::BuyerByUserId},   {26, H::StarMarkUpdated}, {28, H::ToConversation},
        {29, H::ToConversation},  {30, H::ToConversation},  {35, H::ToConversation},
        {52, H::ServedInfo},      {54, H::ProductsInfo},    {55, H::HistoryPageCount},
        {57, H::HistoryPageCount}, {56, H::HistoryPage},    {58, H::HistoryPage},
        {59, H::LatestMessages},  {60, H::MoreMessages},    {62, H::MissingMessages},
        {63, H::PutShiftResult},  {64, H::TakeShiftResult}, {5, H::Ignored},
        {27, H::Ignored},         {44, H::Ignored},         {53, H::Ignored},
        {0, H::PhrasePanel},      {23, H::PhrasePanel},     {39, H::PhrasePanel},
        {51, H::PhrasePanel},     {61, H::PhrasePanel},     {-1, H::PhrasePanel},
    };
    for (const auto& [msgType, handler] : rows)
        EXPECT_EQ(ChatAnswerRoute::For(msgType), handler) << "request " << msgType;
}

TEST(ChatAnswerRouteTest, TheWindowsTimersHaveTheirDesktopPeriods)
{
    // Constructed without arguments, so these are the periods the struct has by default.
    const ChatDialogPeriods periods;
    // count() gives the bare number in the field's own unit, so changing the unit fails here just
    // as changing the period does.
    EXPECT_EQ(periods.inputTip.count(), 2000);
    EXPECT_EQ(periods.rowAnimation.count(), 100);
    EXPECT_EQ(periods.viewAnimation.count(), 10);
    EXPECT_EQ(periods.servedCount.count(), 300000);
}
