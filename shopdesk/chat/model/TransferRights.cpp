/*
 * Folds the team groups of the other users into two flags. Once set, a flag stays set, so the
 * order of the users does not matter. A null record is skipped, and an empty registry leaves both
 * flags false.
 */
#include "chat/model/TransferRights.h"

#include "UserInfo.h"

const wxString TransferRights::PreSaleGroup = wxString::FromUTF8("售前");
const wxString TransferRights::AfterSaleGroup = wxString::FromUTF8("售后");

TransferRights TransferRights::Of(const std::map<wxString, std::shared_ptr<UserInfo>>& users, const wxString& ownJid)
{
    TransferRights rights;
    for (const auto& [jid, user] : users)
    {
        if (!user || jid == ownJid)
            continue;
        for (const UserTeamInfo& group : user->GetTeamGroups())
        {
            rights.preSale_ = rights.preSale_ || group.GetGroupName() == PreSaleGroup;
            rights.afterSale_ = rights.afterSale_ || group.GetGroupName() == AfterSaleGroup;
        }
    }
    return rights;
}
