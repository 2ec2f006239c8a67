#pragma once

#include <wx/string.h>

// One line of an order as the order card shows it.
struct OrderProduct
{
    wxString productId;
    wxString productName;
    wxString currentPrice;
    int count = 0;
    wxString imageUrl;
    wxString productUrl;
};
