/*
 * Wraps the UserSettings singleton so that its standard exceptions become return values. Write
 * hands a value to the singleton; Save is the separate step that updates the database.
 */
#include "settings/StoredSettings.h"

#include <exception>

#include "EncryptedLogger.h"
#include "UserSettings.h"

namespace
{
const EncryptedLogger& StoredSettingsLogger()
{
    static const EncryptedLogger logger("StoredSettings");
    return logger;
}
} // namespace

std::optional<wxString> StoredSettings::Read(const wxString& key)
{
    try
    {
        wxString value;
        // An absent key and an exception both end in nullopt; only the exception is logged.
        if (UserSettings::Instance()->GetSetting(key, value))
            return value;
    }
    catch (const std::exception&)
    {
        StoredSettingsLogger().Warn("the stored settings cannot be read");
    }
    return std::nullopt;
}

bool StoredSettings::Write(const wxString& key, const wxString& value)
{
    try
    {
        UserSettings::Instance()->SetSetting(key, value);
        return true;
    }
    catch (const std::exception&)
    {
        StoredSettingsLogger().Warn("the stored settings cannot be reached");
        return false;
    }
}

bool StoredSettings::Save()
{
    try
    {
        // False comes either from the update's own answer or from an exception.
        return UserSettings::Instance()->UpdateDatabase();
    }
    catch (const std::exception&)
    {
        return false;
    }
}
