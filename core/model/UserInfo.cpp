/*
 * Merges what several sources report about one user into a single record and answers questions
 * about names, presence and groups from it. Each Update overload copies the fields its source
 * knows and sets a bit in updateBits_ for that source; bits are added here, not cleared. Sources
 * overlap, so for shared fields such as the nickname and xmppShow_ the latest update wins. Group
 * membership is a list of names, and the queries classify a user by the spelling of those names.
 */
#include "UserInfo.h"

#include <map>

#include "AccountKind.h"
#include "PubTools.h"
#include "UserStatus.h"

// These names are compared character for character with the entries of groups_, so changing one
// changes how groups already stored under it are classified.
const wxString UserInfo::defaultGroupName(L"我的好友");
const wxString UserInfo::defalutTeamName(L"我的团队");
const wxString UserInfo::blacklistGroupName(L"黑名单");
// Starting value of both time fields, so that they hold a valid date before any update arrives.
const wxDateTime UserInfo::defaultDateTime(8, wxDateTime::Aug, 2008, 14, 58, 0);

namespace
{
const size_t anonymousNameTail = 5;

wxString JidUserPart(const wxString& jid)
{
    // Searches from the end, so "a@b@c" yields "a@b"; without an "@" the result is empty.
    const int at = jid.Find('@', true);
    return at == wxNOT_FOUND ? wxString() : jid.Left(at);
}
}

UserInfo::UserInfo(const wxString& userJid)
    : userName_(JidUserPart(userJid)),
      userJid_(userJid),
      lastChatTime_(defaultDateTime),
      xmppStatus_(L"离线"),
      lastTimeAskComment_(defaultDateTime)
{
}

void UserInfo::Update(const HttpLoginUserInfo& login)
{
    idType_ = login.GetIdType();
    cookie_ = login.GetCookie();
    nickName_ = PubTools::StripBidiControls(login.GetNickName());
    token_ = login.GetToken();
    imToken_ = login.GetIMToken();
    xmppHost_ = login.GetXmppHost();
    typePersonal_ = login.GetTypePersonal();
    foreignPersonal_ = login.GetForeignPersonal();
    // Replaces the whole list, including group ids that earlier team updates appended.
    typeGroup_ = login.GetTypeGroup();
    foreignGroup_ = login.GetForeignGroup();
    isAdmin_ = login.GetIsAdmin();
    hasLogin_ = login.GetHasLogin();
    bindPhoneNum_ = login.GetBindPhoneNum();
    isTwoMinsRemind_ = login.GetIsTwoMinsRemind();
    longTimeTag_ = login.GetLongTimeTag();
    notServiceTag_ = login.GetNotServiceTag();
    typeImport_ = login.GetTypeImport();
    foreignImport_ = login.GetForeignImport();
    updateBits_ |= UPDATE_LOGIN_USER;
}

void UserInfo::Update(const KorvexUserInfo& korvexUser)
{
    nickName_ = PubTools::StripBidiControls(korvexUser.GetNickName());
    updateBits_ |= UPDATE_KORVEX_USER;
}

void UserInfo::Update(const IMUserInfo& imUser)
{
    idType_ = imUser.GetIdType();
    userName_ = imUser.GetUserNameW();
    nickName_ = PubTools::StripBidiControls(imUser.GetNickName());
    uniqueKey_ = imUser.GetUniqueKey();
    uid_ = imUser.GetUid();
    signature_ = PubTools::StripBidiControls(imUser.GetSignature());
    comments_ = PubTools::StripBidiControls(imUser.GetComments());
    xmppHost_ = imUser.GetXmppHost();
    online_ = imUser.GetOnline();
    onlineStatus_ = imUser.GetOnlineStatus();
    userStatus_ = imUser.GetUserStatus();
    logonStatus_ = imUser.GetLogonStatus();
    busyTimeEnabled_ = imUser.GetBusyTimeEnabled();
    busyTime_ = imUser.GetBusyTime();
    isSound_ = imUser.GetIsSound();
    autoPopup_ = imUser.GetAutoPopup();
    welcome_ = imUser.GetWelcome();
    busyNote_ = imUser.GetBusyNote();
    awayNote_ = imUser.GetAwayNote();
    busyPeopleCount_ = imUser.GetBusyPeopleCount();
    isAskAbout_ = imUser.GetIsAskAbout();
    isWelmsg_ = imUser.GetIsWelmsg();
    isBusymsg_ = imUser.GetIsBusymsg();
    isAwaymsg_ = imUser.GetIsAwaymsg();
    roleType_ = imUser.GetRoleType();
    hasOrder_ = imUser.GetHasOrder();
    isEscClose_ = imUser.GetIsEscClose();
    userId_ = imUser.GetUserId();
    remindType_ = imUser.GetRemindType();
    // Goes through the mapping because this source's numbers differ from the show values.
    ApplyStatusFromUserCenter(imUser.GetStatusFromUserCenter());
    updateBits_ |= UPDATE_IM_USER;
}

void UserInfo::ApplyStatusFromUserCenter(int statusFromUserCenter)
{
    // The user centre numbers presence 1 online, 2 busy, 3 away; the record keeps show values.
    static const std::map<int, int> showByCenterStatus = {
        {1, UserStatus::Online}, {2, UserStatus::DoNotDisturb}, {3, UserStatus::Away}};
    // A number outside the map leaves the earlier xmppShow_ in place rather than resetting it.
    const auto found = showByCenterStatus.find(statusFromUserCenter);
    if (found != showByCenterStatus.end())
        xmppShow_ = found->second;
}

void UserInfo::Update(const ContactUserInfo& contact, const ContactStoreState& stored)
{
    // Unread means the contact's sequence is ahead of the stored one and its last message is not
    // stored yet: stored "9" against 10 gives true, "10" against 10 false. The text is converted
    // first because as strings "9" would sort after "10".
    hasUnReadMsg_ = !stored.lastMessageStored && PubTools::WXStringToWXLongLong(stored.lastSeq) < contact.GetSeqId();
    lastSeq_ = stored.lastSeq;
    nickName_ = PubTools::StripBidiControls(contact.GetNickName());
    lastChatTime_ = contact.GetLastChatTime();
    lastChatSenderJid_ = contact.GetLastChatSenderJid();
    lastChatContent_ = contact.GetLastChatContent();
    starMark_ = contact.GetStarMark();
    // Service staff in the recent list are colleagues, not contacts of the merchant.
    if (contact.GetIdType() != AccountKind::Staff)
        updateBits_ |= UPDATE_RECENT_CONTACT;
}

void UserInfo::Update(const XmppPresenceInfo& presence)
{
    // The byte count is passed along, so the length does not depend on a terminating zero; invalid
    // UTF-8 gives an empty text.
    xmppStatus_ = wxString::FromUTF8(presence.GetStatus().c_str(), presence.GetStatus().size());
    xmppShow_ = presence.GetShow();
    updateBits_ |= UPDATE_ROSTER;
}

void UserInfo::UpdateStatus(const UserStatus& status)
{
    // Only the show value changes; the status text keeps what the last presence set.
    xmppShow_ = status.GetStatus();
    updateBits_ |= UPDATE_ROSTER;
}

// Runs once for each team the user belongs to. The single fields take the latest team's values,
// while foreignGroup_ and teamGroups_ grow with every call, with no check for a team already
// added: ids 3 and then 7 leave "3,7" if the list began empty.
void UserInfo::Update(const wxString& teamName, const TeamUserInfo& member)
{
    userJid_ = member.GetUserJid();
    userAccount_ = member.GetUserAccount();
    userNameInTeam_ = PubTools::StripBidiControls(member.GetuserName());
    role_ = PubTools::StripBidiControls(member.GetRole());
    identity_ = PubTools::StripBidiControls(member.GetIdentity());
    const wxString groupId = wxString::Format("%d", member.GetForeignGroupId());
    if (!foreignGroup_.empty())
        foreignGroup_ += ",";
    foreignGroup_ += groupId;
    SetGroup(defalutTeamName);
    teamGroupName_ = teamName;
    UserTeamInfo teamGroup;
    teamGroup.SetGroupName(teamName);
    teamGroup.SetServeType(member.GetServeType());
    teamGroup.SetGroupId(groupId);
    teamGroups_.push_back(teamGroup);
    updateBits_ |= UPDATE_TEAM;
}

void UserInfo::Update(const FriendUserInfo& friendUser)
{
    userName_ = friendUser.GetNickName();
    // The set is sorted and free of duplicates, so the first group, which GetGroup returns, is the
    // lowest in string order.
    const std::set<wxString> groups = friendUser.GetGroups();
    groups_.assign(groups.begin(), groups.end());
    updateBits_ |= UPDATE_ROSTER;
}

wxString UserInfo::GetDisplayName() const
{
    if (!nickName_.empty())
        return nickName_;
    // Without a nickname the end of the user name tells users apart: "buyer12345" contributes
    // "12345", while a name of five characters or fewer is used whole.
    const size_t length = userName_.length();
    const wxString tail = length > anonymousNameTail ? userName_.Right(anonymousNameTail) : userName_;
    // userName_ is stored unfiltered, so the control characters are removed here.
    return wxString(L"匿名用户") + PubTools::StripBidiControls(tail);
}

// A known type wins, with 0 counting as unknown. Otherwise the number before the first underscore
// of the JID's user part is taken: "7_1001@host" gives 7. With no underscore, or with text there
// that is not wholly a number, as in "shop_5@host", the answer is Buyer.
int UserInfo::GetGuessedIdType() const
{
    if (idType_ != 0)
        return idType_;
    const wxString userPart = userJid_.BeforeFirst('@');
    const int underscore = userPart.Find('_');
    if (underscore == wxNOT_FOUND)
        return AccountKind::Buyer;
    long idType = 0;
    if (userPart.Left(underscore).ToLong(&idType))
        return static_cast<int>(idType);
    return AccountKind::Buyer;
}

wxString UserInfo::GetIdTypeAsString(int idType)
{
    switch (idType)
    {
    case AccountKind::Buyer: return L"买家";
    case AccountKind::Seller: return L"卖家";
    case AccountKind::Staff: return L"客服";
    default: return L"未知类型";
    }
}

wxString UserInfo::GetStatusDescription(int show)
{
    switch (show)
    {
    case UserStatus::ExtendedAway:
    case UserStatus::Away: return L"离开";
    case UserStatus::DoNotDisturb: return L"忙碌";
    case UserStatus::Online:
    case UserStatus::FreeForChat: return L"在线";
    // Any value not listed above counts as offline.
    default: return L"离线";
    }
}

wxString UserInfo::GetGroup() const
{
    return groups_.empty() ? wxString() : groups_.front();
}

// Replaces the first group only; further groups stay in the list.
void UserInfo::SetGroup(const wxString& group)
{
    if (groups_.empty())
        groups_.push_back(group);
    else
        groups_.front() = group;
}

wxString UserInfo::GetGroups() const
{
    wxString text;
    // Each name gets a comma, the last one too: groups a and b give "a,b,".
    for (const wxString& group : groups_)
        text += group + ",";
    return text;
}

void UserInfo::SetGroups(const wxString& groups)
{
    groups_.clear();
    if (groups.empty())
        return;
    // Each comma ends a name, and whatever follows the last comma is added as well. So "a,b" gives
    // two entries, and "a,b," gives a third, empty one, which InAnonymousGroup passes over.
    size_t start = 0;
    for (;;)
    {
        const size_t comma = groups.find(',', start);
        if (comma == wxString::npos)
        {
            groups_.push_back(groups.substr(start));
            return;
        }
        groups_.push_back(groups.substr(start, comma - start));
        start = comma + 1;
    }
}

bool UserInfo::Blacklisted() const
{
    for (const wxString& group : groups_)
        if (IsBlacklistGroup(group))
            return true;
    return false;
}

bool UserInfo::InSpecialGroup() const
{
    for (const wxString& group : groups_)
        if (IsSpecialGroup(group))
            return true;
    return false;
}

// True for a user without groups, and for one whose names are all empty or start with "__", since
// such names are neither special, normal nor the blacklist. Empty names must be skipped first
// because IsNormalGroup accepts them.
bool UserInfo::InAnonymousGroup() const
{
    for (const wxString& group : groups_)
        if (!group.empty() && (IsBlacklistGroup(group) || IsSpecialGroup(group) || IsNormalGroup(group)))
            return false;
    return true;
}

bool UserInfo::InDefaultFriendGroup() const
{
    for (const wxString& group : groups_)
    {
        if (IsBlacklistGroup(group))
            return false;
        if (IsDefaultGroup(group))
            return true;
    }
    return false;
}

bool UserInfo::ContainTeamGroup(const wxString& groupName) const
{
    for (const UserTeamInfo& teamGroup : teamGroups_)
        if (teamGroup.GetGroupName() == groupName)
            return true;
    return false;
}

bool UserInfo::IsBlacklistGroup(const wxString& group)
{
    return group == blacklistGroupName;
}

bool UserInfo::IsDefaultGroup(const wxString& group)
{
    return group == defaultGroupName;
}

bool UserInfo::IsSpecialGroup(const wxString& group)
{
    // One leading underscore marks a special group, two do not: "_vip" matches, "__vip" fails.
    return group.StartsWith("_") && !group.StartsWith("__");
}

bool UserInfo::IsNormalGroup(const wxString& group)
{
    // The default friend and team names count as normal too, as neither starts with an underscore.
    return !group.StartsWith("_") && !IsBlacklistGroup(group);
}
