#include "bus/VariantUiParam.h"

VariantUiParam::VariantUiParam(int target, int command, const wxVariant& value)
    : UiParam(target, command), value_(value)
{
}

wxString VariantUiParam::GetValueType() const
{
    return value_.GetType();
}

wxString VariantUiParam::GetValueString() const
{
    return value_.IsNull() ? wxString() : value_.MakeString();
}
