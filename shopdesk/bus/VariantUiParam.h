#pragma once

#include <wx/variant.h>

#include "bus/UiParam.h"

// A message that carries one typed value besides its texts.
class VariantUiParam : public UiParam
{
public:
    explicit VariantUiParam(UiAddress address, const wxVariant& value = wxVariant());

    const wxVariant& GetValue() const { return value_; }
    void SetValue(const wxVariant& value) { value_ = value; }
    virtual wxString GetValueType() const;
    wxString GetValueString() const;

private:
    wxVariant value_;
};
