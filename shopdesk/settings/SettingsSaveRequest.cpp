/*
 * Turns a snapshot of the window's fields, the merchant, the keyword rows and the account boxes
 * into checks and request parameters. The constructor takes everything over by value and the
 * methods are const, so checks and requests read the same state. A failure method answers with a
 * text, empty for a pass. The parameter methods do not run these checks themselves, so a caller
 * has to ask first.
 */
#include "settings/SettingsSaveRequest.h"

#include "UserSettings.h"

// The position is the item index of the choice, so the order must follow the items: item 1 sends
// 2.
const std::vector<long> SettingsSaveRequest::PresenceNumbers = {1, 2, 3};
const std::vector<long> SettingsSaveRequest::MinuteNumbers = {5, 10, 30, 60};

SettingsSaveRequest::SettingsSaveRequest(Fields fields, Merchant merchant, KeywordRows keywords,
                                         std::vector<ShuntAccountRules::Account> shuntAccounts)
    : fields_(std::move(fields)), merchant_(std::move(merchant)), keywords_(std::move(keywords)),
      shuntAccounts_(std::move(shuntAccounts))
{
}

wxString SettingsSaveRequest::KeywordFailure() const
{
    return keywords_.AreValid() ? wxString() : wxString::FromUTF8("关键字和回复内容不匹配！");
}

wxString SettingsSaveRequest::ShuntFailure() const
{
    // With the distribution off, even a list without a checked account passes; switched on by an
    // administrator, the same list is refused.
    if (!merchant_.admin || !fields_.shunt)
        return wxString();
    return ShuntAccountRules::RuleFailure(shuntAccounts_);
}

wxString SettingsSaveRequest::Number(const std::vector<long>& numbers, int item)
{
    // For the minutes, item 2 gives "30", while -1 or 4 falls back to "5". The fallback reads
    // element 0, so a table must not be empty.
    const bool listed = item >= 0 && item < static_cast<int>(numbers.size());
    return wxString::Format("%ld", numbers[listed ? item : 0]);
}

SettingsSaveRequest::Params SettingsSaveRequest::UserSettings() const
{
    // A limit that is off goes out as "0", whatever number the field still holds.
    const wxString serviceTotal = fields_.serviceLimit ? wxString::Format("%d", fields_.serviceTotal) : wxString("0");
    return {{UserSettings::logonStatus, Number(PresenceNumbers, fields_.presenceItem)},
            {UserSettings::isBusySetting, Flag(fields_.busySetting)},
            {UserSettings::changeBusyMinutes, Number(MinuteNumbers, fields_.minutesItem)},
            {UserSettings::serviceTotal, serviceTotal},
            {UserSettings::isRemindType, fields_.remindOnAccess ? "1" : "2"},
            {UserSettings::isAudio, Flag(fields_.audio)},
            {UserSettings::signature, merchant_.signature},
            {UserSettings::isWelcome, Flag(fields_.welcome)},
            {UserSettings::welmsg, fields_.welcomeText},
            {UserSettings::isBusy, Flag(fields_.busyReply)},
            {UserSettings::busymsg, fields_.busyText},
            {UserSettings::isAway, Flag(fields_.awayReply)},
            {UserSettings::awaymsg, fields_.awayText},
            {UserSettings::isAskAbout, Flag(fields_.askAbout)},
            {UserSettings::isEscClose, Flag(fields_.escCloses)},
            {UserSettings::userjid, merchant_.userJid},
            {UserSettings::isAutoReply, Flag(fields_.autoReply)}};
}

bool SettingsSaveRequest::KeywordsChanged(const KeyWordReplyManager& table) const
{
    return keywords_.DifferFrom(table, fields_.autoReply);
}

SettingsSaveRequest::Params SettingsSaveRequest::Keywords() const
{
    return {{"userjid", merchant_.userJid}, {"replyMsgs", keywords_.SavedForm()}};
}

SettingsSaveRequest::Params SettingsSaveRequest::Notices(const wxString& savedChoices) const
{
    return {{"userJid", merchant_.userJid}, {"noticeSettingsList", savedChoices}};
}

SettingsSaveRequest::Params SettingsSaveRequest::Shunt() const
{
    // The checked accounts go along even with status "0", a case ShuntFailure lets through
    // unexamined, so the JID text may be empty.
    return {{"groupId", merchant_.foreignGroup},
            {"status", Flag(fields_.shunt)},
            {"userjids", ShuntAccountRules::UserJids(shuntAccounts_)}};
}
