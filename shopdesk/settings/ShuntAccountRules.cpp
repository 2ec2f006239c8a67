/*
 * Stateless text rules for the distribution accounts: how a box is labelled, whether the checked
 * accounts suffice, and how they are listed in the request.
 */
#include "settings/ShuntAccountRules.h"

#include "PubTools.h"

namespace
{
} // namespace

wxString ShuntAccountRules::Label(const wxString& nickname, bool preSale, bool afterSale)
{
    // Only the first colon cuts: "a:b:c" becomes "b:c".
    const int colon = nickname.Find(':');
    wxString label = colon == wxNOT_FOUND ? nickname : nickname.Mid(colon + 1);
    if (!preSale && !afterSale)
        return label;
    label = PubTools::IsolatedName(label) + "(";
    if (preSale)
        label += wxString::FromUTF8("售前");
    if (preSale && afterSale)
        label += "+";
    if (afterSale)
        label += wxString::FromUTF8("售后");
    return label + ")";
}

wxString ShuntAccountRules::RuleFailure(const std::vector<Account>& accounts)
{
    // The two flags are gathered independently, so one checked account that is both pre-sale and
    // after-sale satisfies the rule alone.
    bool pre = false;
    bool after = false;
    for (const Account& account : accounts)
    {
        if (!account.checked)
            continue;
        pre = pre || account.preSale;
        after = after || account.afterSale;
    }
    if (pre && after)
        return wxString();
    if (pre)
        return wxString::FromUTF8("分流账号必须包含售后账号！");
    if (after)
        return wxString::FromUTF8("分流账号必须包含售前账号！");
    return wxString::FromUTF8("分流账号必须包含一个售前账号和一个售后账号！");
}

wxString ShuntAccountRules::UserJids(const std::vector<Account>& accounts)
{
    // The comma also follows the last JID: two checked accounts give "a,b,", none gives an empty
    // text.
    wxString jids;
    for (const Account& account : accounts)
        if (account.checked)
            jids += account.userJid + ",";
    return jids;
}
