#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

#include "LoginUserInfo.h"

// Builds the platform login request of one kind of account. The base answers a POST with an
// empty path and body: only sellers have a login request of their own.
class KorvexUserLoginFactory
{
public:
    KorvexUserLoginFactory(const KorvexUserLoginFactory&) {}
    KorvexUserLoginFactory& operator=(const KorvexUserLoginFactory&) { return *this; }
    virtual ~KorvexUserLoginFactory() = default;

    virtual std::wstring GetMethod() const { return L"POST"; }
    virtual wxString BuildPathQueryFragment(const LoginUserInfo& user) const { return wxString(); }
    virtual wxString BuildBody(const LoginUserInfo& user) const { return wxString(); }

    // Sellers get the phone login (through the IM server's proxy route with `useProxy`);
    // service staff and every other kind the base behaviour.
    static std::shared_ptr<KorvexUserLoginFactory> Create(IMType type, bool useProxy);

protected:
    KorvexUserLoginFactory() = default;
};
