#pragma once

// Where the chat window sends an HTTP answer, by the number of its request.
enum class ChatAnswerHandler
{
    Ignored,
    SignatureUpdated,
    SuggestionSent,
    EndService,
    FriendInserted,
    FriendUpdated,
    FriendDeleted,
    ContactSearch,
    LastDevice,
    SellerAllocation,
    BuyerByUserId,
    StarMarkUpdated,
    ToConversation,
    ServedInfo,
    ProductsInfo,
    HistoryPageCount,
    HistoryPage,
    LatestMessages,
    MoreMessages,
    MissingMessages,
    PutShiftResult,
    TakeShiftResult,
    PhrasePanel,
};

class ChatAnswerRoute
{
public:
    static ChatAnswerHandler For(int msgType);
};
