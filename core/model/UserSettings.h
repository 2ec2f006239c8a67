#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include <wx/string.h>

// The logged-in user's settings: a cache of the Setting table, loaded on first use and
// written back in one transaction, only the changed entries. Every value is text; a missing
// key has no default here. The key texts are also those of the server's user-info reply and
// of the settings save request.
class UserSettings
{
public:
    static const wxString userjid;
    static const wxString isBusySetting;
    static const wxString changeBusyMinutes;
    static const wxString logonStatus;
    static const wxString isAudio;
    static const wxString isPopup;
    static const wxString signature;
    static const wxString welmsg;
    static const wxString busymsg;
    static const wxString awaymsg;
    static const wxString serviceTotal;
    static const wxString isAskAbout;
    static const wxString isWelcome;
    static const wxString isBusy;
    static const wxString isAway;
    static const wxString isEscClose;
    static const wxString isRemindType;
    static const wxString isAutoReply;

    static UserSettings* Instance();

    // Loads the Setting table once; a database error reaches the caller and the next call
    // tries again.
    void Initialize();
    // False, and `value` untouched, when the key is absent.
    bool GetSetting(const wxString& key, wxString& value);
    // Empty when the key is absent.
    wxString GetSetting(const wxString& key);
    // Marks the entry changed unless it already holds this value.
    void SetSetting(const wxString& key, const wxString& value);
    // Writes the changed entries, then the login status into the saved account; false when
    // writing the entries failed (they stay marked for the next call).
    bool UpdateDatabase();
    // At logout: writes the changes back once more and forgets the account's settings, so
    // that the next account reads its own.
    bool SaveAndClear();

private:
    struct Entry
    {
        wxString value;
        bool dirty = false;
    };

    UserSettings() = default;

    std::map<wxString, wxString> ChangedEntries();
    void ClearMarks(const std::map<wxString, wxString>& written);
    bool WriteEntries(const std::map<wxString, wxString>& changes);
    void SaveLoginStatus();

    std::map<wxString, Entry> entries_;
    std::recursive_mutex lock_;
    std::atomic<bool> loaded_{false};
};
