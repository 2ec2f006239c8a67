/*
 * Adds a typed value to a bus message; a null value reads as an empty text.
 */
#include "bus/VariantUiParam.h"

VariantUiParam::VariantUiParam(UiAddress address, const wxVariant& value) : UiParam(address), value_(value)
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
