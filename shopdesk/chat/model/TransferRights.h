#pragma once

#include <map>
#include <memory>

#include <wx/string.h>

class UserInfo;

// Whether the merchant has a colleague who may take a buyer: some other member of the team
// sits in the pre-sale group "售前" or the after-sale group "售后". The merchant's own groups
// never count.
class TransferRights
{
public:
    static const wxString PreSaleGroup;
    static const wxString AfterSaleGroup;

    static TransferRights Of(const std::map<wxString, std::shared_ptr<UserInfo>>& users, const wxString& ownJid);

    bool HasPreSale() const { return preSale_; }
    bool HasAfterSale() const { return afterSale_; }
    bool HasAny() const { return preSale_ || afterSale_; }

private:
    bool preSale_ = false;
    bool afterSale_ = false;
};
