/*
 * Maps the number of an HTTP request to the handler for its answer, through one constant table
 * that is built on the first call.
 */
#include "chat/flows/ChatAnswerRoute.h"

#include <map>

ChatAnswerHandler ChatAnswerRoute::For(int msgType)
{
    // Several numbers may share a handler: 55 and 57 both give HistoryPageCount, 56 and 58 both
    // HistoryPage. An answer to be dropped needs its own Ignored entry, because leaving the number
    // out does not drop it.
    static const std::map<int, ChatAnswerHandler> routes = {
        {1, ChatAnswerHandler::SignatureUpdated},
        {4, ChatAnswerHandler::SuggestionSent},
        {5, ChatAnswerHandler::Ignored},
        {9, ChatAnswerHandler::EndService},
        {13, ChatAnswerHandler::FriendInserted},
        {14, ChatAnswerHandler::FriendUpdated},
        {15, ChatAnswerHandler::FriendDeleted},
        {16, ChatAnswerHandler::ContactSearch},
        {20, ChatAnswerHandler::LastDevice},
        {24, ChatAnswerHandler::SellerAllocation},
        {25, ChatAnswerHandler::BuyerByUserId},
        {26, ChatAnswerHandler::StarMarkUpdated},
        {27, ChatAnswerHandler::Ignored},
        {28, ChatAnswerHandler::ToConversation},
        {29, ChatAnswerHandler::ToConversation},
        {30, ChatAnswerHandler::ToConversation},
        {35, ChatAnswerHandler::ToConversation},
        {44, ChatAnswerHandler::Ignored},
        {52, ChatAnswerHandler::ServedInfo},
        {53, ChatAnswerHandler::Ignored},
        {54, ChatAnswerHandler::ProductsInfo},
        {55, ChatAnswerHandler::HistoryPageCount},
        {56, ChatAnswerHandler::HistoryPage},
        {57, ChatAnswerHandler::HistoryPageCount},
        {58, ChatAnswerHandler::HistoryPage},
        {59, ChatAnswerHandler::LatestMessages},
        {60, ChatAnswerHandler::MoreMessages},
        {62, ChatAnswerHandler::MissingMessages},
        {63, ChatAnswerHandler::PutShiftResult},
        {64, ChatAnswerHandler::TakeShiftResult},
    };
    const auto found = routes.find(msgType);
    // A number without an entry goes to the phrase panel: 5 is listed and gives Ignored, while 6
    // is not and gives PhrasePanel.
    return found == routes.end() ? ChatAnswerHandler::PhrasePanel : found->second;
}
