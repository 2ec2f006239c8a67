#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

#include "settings/KeywordRows.h"
#include "settings/ShuntAccountRules.h"

class KeyWordReplyManager;

// A save of the settings window, built from what its fields hold: whether the save may go,
// which areas it sends and the parameters of each request. No window is needed to ask it.
class SettingsSaveRequest
{
public:
    using Params = std::vector<std::pair<wxString, wxString>>;

    // Item numbers of the presence choice (3 is read as away by the login) and the minutes
    // choice.
    static const std::vector<long> PresenceNumbers;
    static const std::vector<long> MinuteNumbers;

    // What the fields hold at the save; a choice without a selection counts as its first item.
    struct Fields
    {
        int presenceItem = -1;
        bool busySetting = false;
        int minutesItem = -1;
        bool serviceLimit = false;
        int serviceTotal = 0;
        bool remindOnAccess = false;
        bool audio = false;
        bool welcome = false;
        wxString welcomeText;
        bool busyReply = false;
        wxString busyText;
        bool awayReply = false;
        wxString awayText;
        bool askAbout = false;
        bool escCloses = false;
        bool autoReply = false;
        bool shunt = false;
    };

    // The merchant who saves; without a logged-in one the texts stay empty.
    struct Merchant
    {
        wxString userJid;
        wxString signature;
        wxString foreignGroup;
        bool admin = false;
    };

    SettingsSaveRequest(Fields fields, Merchant merchant, KeywordRows keywords,
                        std::vector<ShuntAccountRules::Account> shuntAccounts);

    // The text that stops the save before anything is written; empty when the rows may go.
    wxString KeywordFailure() const;
    // The text that stops an administrator's save before any request; empty when it may go.
    wxString ShuntFailure() const;

    // The personal settings go with every save.
    Params UserSettings() const;
    bool KeywordsChanged(const KeyWordReplyManager& table) const;
    Params Keywords() const;
    Params Notices(const wxString& savedChoices) const;
    // Only an administrator may change the distribution.
    bool SendsShunt() const { return merchant_.admin; }
    Params Shunt() const;

    const KeywordRows& GetKeywords() const { return keywords_; }
    bool GetAutoReply() const { return fields_.autoReply; }

private:
    static wxString Flag(bool on) { return on ? "1" : "0"; }
    static wxString Number(const std::vector<long>& numbers, int item);

    Fields fields_;
    Merchant merchant_;
    KeywordRows keywords_;
    std::vector<ShuntAccountRules::Account> shuntAccounts_;
};
