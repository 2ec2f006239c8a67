/*
 * Maps numeric order states to display text and answers the order count of a state; both lookups
 * fall back to a default for an unlisted state.
 */
#include "ServiceOrderInfo.h"

wxString ServiceOrderInfo::OrderInfo::GetStateAsString() const
{
    return ServiceOrderInfo::GetStateAsString(state_);
}

wxString ServiceOrderInfo::GetStateAsString(int state)
{
    // Built once, on the first call. States 4 and 6, like 0, have no entry and give the fallback
    // text.
    static const std::map<int, wxString> texts = {
        {1, L"等待买家付款"},
        {2, L"买家已付款"},
        {3, L"卖家已发货"},
        {5, L"交易成功"},
        {7, L"交易关闭"},
    };
    const auto found = texts.find(state);
    return found != texts.end() ? found->second : wxString(L"未知");
}

int ServiceOrderInfo::GetStateCount(int state) const
{
    const auto found = stateCounts_.find(state);
    return found != stateCounts_.end() ? found->second : 0;
}
