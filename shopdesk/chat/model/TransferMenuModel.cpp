/*
 * Turns the registry's users into a numbered menu tree. Build walks the users in the map's jid
 * order, files each colleague under its team groups and copies the finished entry twice: into the
 * group, for drawing, and into colleagues_, where Find resolves a chosen id. A colleague in two
 * groups therefore appears twice, under two ids.
 */
#include "chat/model/TransferMenuModel.h"

#include "PubTools.h"
#include "UserInfo.h"
#include "UserStatus.h"
#include "chat/model/ColleagueName.h"
#include "chat/model/TransferRights.h"

TransferMenuModel TransferMenuModel::Build(const std::map<wxString, std::shared_ptr<UserInfo>>& users,
                                           const wxString& ownJid)
{
    TransferMenuModel model;
    int nextId = FirstId;
    for (const auto& [jid, user] : users)
    {
        if (!user || jid == ownJid)
            continue;
        for (const UserTeamInfo& team : user->GetTeamGroups())
        {
            // Ids above the handled range would name nothing: a team that large is cut there.
            if (team.GetGroupName().empty() || nextId + 1 > LastId)
                continue;
            // A new group takes its id before its first colleague does: the first group gets 12000
            // and its first colleague 12001, which is why the check above asks for two free ids.
            // The reference holds only until the next GroupNamed call, which may grow the vector.
            Group& group = model.GroupNamed(team.GetGroupName(), nextId);
            Colleague colleague;
            colleague.id = nextId++;
            colleague.label = ColleagueLabel(ColleagueName::Of(*user), user->GetXmppShow());
            colleague.enabled = IsPresent(user->GetXmppShow());
            colleague.jid = jid;
            colleague.groupId = team.GetGroupId();
            colleague.serveType = team.GetServeType();
            // One present member is enough to make the group open.
            group.enabled = group.enabled || colleague.enabled;
            group.colleagues.push_back(colleague);
            model.colleagues_[colleague.id] = colleague;
        }
    }
    if (!model.HasGroup(TransferRights::PreSaleGroup) && nextId <= LastId)
        model.preSaleId_ = nextId++;
    if (!model.HasGroup(TransferRights::AfterSaleGroup) && nextId <= LastId)
        model.afterSaleId_ = nextId++;
    return model;
}

TransferMenuModel::Group& TransferMenuModel::GroupNamed(const wxString& name, int& nextId)
{
    for (Group& group : groups_)
        if (group.name == name)
            return group;
    Group group;
    group.id = nextId++;
    group.name = name;
    groups_.push_back(group);
    return groups_.back();
}

bool TransferMenuModel::HasGroup(const wxString& name) const
{
    for (const Group& group : groups_)
        if (group.name == name)
            return true;
    return false;
}

const TransferMenuModel::Colleague* TransferMenuModel::Find(int id) const
{
    const auto found = colleagues_.find(id);
    return found == colleagues_.end() ? nullptr : &found->second;
}

bool TransferMenuModel::IsPresent(int show)
{
    return show == UserStatus::DoNotDisturb || show == UserStatus::Online || show == UserStatus::FreeForChat;
}

wxString TransferMenuModel::ColleagueLabel(const wxString& account, int show)
{
    const int colon = account.Find(':');
    // The cut is at the first colon: "shop:anna" becomes "anna", and an account without a colon
    // stays whole.
    const wxString name = colon == wxNOT_FOUND ? account : account.Mid(colon + 1);
    const char* word = show == UserStatus::DoNotDisturb ? "忙碌" : IsPresent(show) ? "在线" : "离开";
    return PubTools::IsolatedName(name) + wxString::FromUTF8(" 【") + wxString::FromUTF8(word) + wxString::FromUTF8("】");
}
