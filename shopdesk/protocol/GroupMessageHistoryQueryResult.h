#pragma once

#include "protocol/HistoryPageResult.h"

// One page of the history of a shop's conversation with a buyer.
class GroupMessageHistoryQueryResult : public HistoryPageResult
{
public:
    using HistoryPageResult::HistoryPageResult;
};
