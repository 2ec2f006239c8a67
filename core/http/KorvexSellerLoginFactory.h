#pragma once

#include "KorvexUserLoginFactory.h"

// The seller's phone login "phone_login", sent directly to the platform server or, with the
// proxy flag, through the IM server's proxy route with every value encrypted.
class KorvexSellerLoginFactory : public KorvexUserLoginFactory
{
public:
    explicit KorvexSellerLoginFactory(bool useProxy) : useProxy_(useProxy) {}

    wxString BuildPathQueryFragment(const LoginUserInfo& user) const override;
    wxString BuildBody(const LoginUserInfo& user) const override;

private:
    wxString BuildProxyBody(const LoginUserInfo& user) const;
    static wxString BuildDirectBody(const LoginUserInfo& user);

    bool useProxy_;
};
