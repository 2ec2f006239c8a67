#pragma once

#include <vector>

#include <wx/string.h>

// What the distribution section shows and demands of the team's accounts.
class ShuntAccountRules
{
public:
    // One account of the distribution as the merchant left it.
    struct Account
    {
        wxString userJid;
        bool checked = false;
        bool preSale = false;
        bool afterSale = false;
    };

    // The nickname (after its first ":" when it has one), then "(售前)", "(售后)" or
    // "(售前+售后)" by the account's flags.
    static wxString Label(const wxString& nickname, bool preSale, bool afterSale);
    // Empty when the checked accounts hold a pre-sale and an after-sale account, else the text
    // that says what is missing. The flags decide, never the names.
    static wxString RuleFailure(const std::vector<Account>& accounts);
    // "userjids": each checked JID followed by ",", in the accounts' order.
    static wxString UserJids(const std::vector<Account>& accounts);
};
