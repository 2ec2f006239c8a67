#pragma once

#include <wx/string.h>

class ServiceProductsInfo;
class ServiceServeInfo;

// What the answers to the chat window's requests show in its right column, for the peer of
// the current conversation.
class IInfoColumn
{
public:
    virtual ~IInfoColumn() = default;

    virtual void ShowServedInfo(const wxString& peerJid, const ServiceServeInfo& info) = 0;
    virtual void LoadProductPage(const ServiceProductsInfo& info) = 0;
};
