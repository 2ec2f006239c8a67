/*
 * Stores a message's target, command and named texts; lookup uses find, so asking for a missing
 * key adds no entry.
 */
#include "bus/UiParam.h"

UiParam::UiParam(UiAddress address) : target_(address.GetTarget()), command_(address.GetCommand())
{
}

void UiParam::AddParam(const wxString& key, const wxString& value)
{
    params_.emplace(key, value);
}

wxString UiParam::GetParam(const wxString& key) const
{
    const auto found = params_.find(key);
    return found == params_.end() ? wxString() : found->second;
}
