/*
 * Caches the user's settings in memory and writes changed ones back. The public reads and writes
 * first make sure the table is loaded, then work on the map under the lock. Saving takes a
 * snapshot of the marked entries, writes it with the lock released, and then clears the marks
 * whose values are still the same. SaveAndClear ends the cycle by emptying the cache, after which
 * the next access loads again.
 */
#include "UserSettings.h"

#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "SqlException.h"
#include "SqlSavepoint.h"
#include "UserDatabaseWriter.h"
#include "UserManager.h"

const wxString UserSettings::userjid("userjid");
const wxString UserSettings::isBusySetting("isBusySetting");
const wxString UserSettings::changeBusyMinutes("changeBusyMinutes");
const wxString UserSettings::logonStatus("logonStatus");
const wxString UserSettings::isAudio("isAudio");
const wxString UserSettings::isPopup("isPopup");
const wxString UserSettings::signature("signature");
const wxString UserSettings::welmsg("welmsg");
const wxString UserSettings::busymsg("busymsg");
const wxString UserSettings::awaymsg("awaymsg");
const wxString UserSettings::serviceTotal("serviceTotal");
const wxString UserSettings::isAskAbout("isAskAbout");
// Here the constant's name and its text differ, as they do for isBusy, isAway, isEscClose and
// isRemindType. Changing a text would leave rows already saved under the old one unread.
const wxString UserSettings::isWelcome("isWelmsg");
const wxString UserSettings::isBusy("isBusymsg");
const wxString UserSettings::isAway("isAwaymsg");
const wxString UserSettings::isEscClose("isEsc");
const wxString UserSettings::isRemindType("remindType");
const wxString UserSettings::isAutoReply("isAutoReply");

namespace
{
const EncryptedLogger& UserSettingsLog()
{
    static const EncryptedLogger log("UserSettings");
    return log;
}

// The leading decimal digits of the text; 0 when there are none.
int UserSettingsLeadingNumber(const wxString& text)
{
    int number = 0;
    for (const wxUniChar c : text)
    {
        // Only ASCII digits pass, so the subtraction below gives 0 to 9. A sign or a leading blank
        // stops the loop at once: "-1" gives 0 and "2x7" gives 2.
        if (c < '0' || c > '9')
            break;
        number = number * 10 + static_cast<int>(c.GetValue() - '0');
    }
    return number;
}
}

UserSettings* UserSettings::Instance()
{
    static UserSettings instance;
    return &instance;
}

void UserSettings::Initialize()
{
    // Once loaded, calls return here without taking the lock; this needs loaded_ to be atomic.
    if (loaded_)
        return;
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // Another thread may have finished loading while this one waited for the lock.
    if (loaded_)
        return;
    SqlResultSet rows = DatabaseManager::Instance()->GetUserSettings();
    // emplace keeps an entry that already exists, so rows left from a load that broke off midway
    // do no harm when it is repeated.
    while (rows.NextRow())
        entries_.emplace(rows.GetString("name"), Entry{rows.GetString("value"), false});
    // Set last: a thread that sees true without the lock must find the map filled, and an
    // exception above must leave it false.
    loaded_ = true;
}

bool UserSettings::GetSetting(const wxString& key, wxString& value)
{
    Initialize();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return false;
    value = found->second.value;
    return true;
}

wxString UserSettings::GetSetting(const wxString& key)
{
    wxString value;
    // The result is ignored because value stays empty on a miss; use the other overload to tell a
    // missing key from a stored empty text.
    GetSetting(key, value);
    return value;
}

void UserSettings::SetSetting(const wxString& key, const wxString& value)
{
    Initialize();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const auto found = entries_.find(key);
    // Leaves the mark as it is, so an unsaved entry set again to the same value is still written.
    // Going from "1" to "2" and back to "1" also ends marked.
    if (found != entries_.end() && found->second.value == value)
        return;
    entries_[key] = Entry{value, true};
}

bool UserSettings::UpdateDatabase()
{
    // A load failure throws from here, outside the try block of WriteEntries, and so reaches the
    // caller.
    Initialize();
    const std::map<wxString, wxString> changes = ChangedEntries();
    if (!changes.empty())
    {
        if (!WriteEntries(changes))
            return false;
        ClearMarks(changes);
    }
    // Runs even when no entry changed, but not after a failed write, which has already returned.
    SaveLoginStatus();
    return true;
}

bool UserSettings::SaveAndClear()
{
    bool written = false;
    try
    {
        written = UpdateDatabase();
    }
    catch (const SqlException& error)
    {
        UserSettingsLog().Warn(wxString::Format("Settings not loaded at logout, code=%d", error.GetErrorCode()));
    }
    // Clearing happens whether or not the write succeeded, so changes that could not be saved are
    // dropped here.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    entries_.clear();
    loaded_ = false;
    return written;
}

std::map<wxString, wxString> UserSettings::ChangedEntries()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    std::map<wxString, wxString> changes;
    for (const auto& entry : entries_)
        if (entry.second.dirty)
            changes[entry.first] = entry.second.value;
    return changes;
}

void UserSettings::ClearMarks(const std::map<wxString, wxString>& written)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    for (const auto& change : written)
    {
        // An entry changed again while it was being written keeps its mark for the next write.
        const auto found = entries_.find(change.first);
        // If "5" was written while the user set "10", the values differ and the mark stays. The
        // key may also be gone if the cache was cleared meanwhile.
        if (found != entries_.end() && found->second.value == change.second)
            found->second.dirty = false;
    }
}

bool UserSettings::WriteEntries(const std::map<wxString, wxString>& changes)
{
    try
    {
        // Behind the messages queued before, on the one connection that writes.
        UserDatabaseWriter::Instance().Run([&changes](SqlDatabase& db) {
            SqlSavepoint allOrNothing(db);
            // REPLACE overwrites the old row only if name is a unique key of Setting.
            SqlStatement statement = db.PrepareStatement("INSERT OR REPLACE INTO Setting (name, value) VALUES (?, ?)");
            for (const auto& change : changes)
            {
                statement.Bind(1, change.first);
                statement.Bind(2, change.second);
                statement.ExecuteUpdate();
            }
            // Reached only when every row went in; an exception in the loop skips it.
            allOrNothing.Release();
        });
        return true;
    }
    catch (const SqlException& error)
    {
        UserSettingsLog().Warn(wxString::Format("UpdateDatabase failed, code=%d", error.GetErrorCode()));
        return false;
    }
}

void UserSettings::SaveLoginStatus()
{
    const int status = UserSettingsLeadingNumber(GetSetting(logonStatus));
    const std::shared_ptr<UserInfo>& currentUser = UserManager::Instance()->GetCurrentUser();
    // A missing or non-numeric status reads as 0 and is not saved, so the account keeps its
    // earlier one.
    if (status == 0 || !currentUser)
        return;
    DatabaseManager::Instance()->UpdateUserLoginStatus(currentUser->GetLoginName(), status);
}
