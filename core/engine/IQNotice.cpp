#include "IQNotice.h"

void IQNotice::From(const wxString& kind, const wxString& data)
{
    type_ = kind;
    data_ = data;
}

wxString IQNotice::To() const
{
    return data_;
}
