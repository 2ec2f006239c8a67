#pragma once

#include "protocol/HistoryPageCountResult.h"

// The page count of the history of a shop's conversation with a buyer.
class GroupMessageHistoryPageQueryResult : public HistoryPageCountResult
{
public:
    using HistoryPageCountResult::HistoryPageCountResult;
};
