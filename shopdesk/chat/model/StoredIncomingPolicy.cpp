#include "chat/model/StoredIncomingPolicy.h"

#include "IMClient.h"
#include "UserSettings.h"

namespace
{
// The merchant's settings exist only once someone signed in; before that every key is absent.
wxString StoredSetting(const wxString& key, const wxString& fallback = wxString())
{
    wxString value;
    if (IMClient::Instance()->IsLoginSucceeded() && UserSettings::Instance()->GetSetting(key, value))
        return value;
    return fallback;
}
}

IncomingMessagePolicy StoredIncomingPolicy::Make()
{
    IncomingMessagePolicy::Settings settings;
    settings.remindType = StoredSetting(UserSettings::isRemindType, settings.remindType);
    settings.audio = StoredSetting(UserSettings::isAudio);
    settings.busyReplyOn = StoredSetting(UserSettings::isBusy);
    settings.awayReplyOn = StoredSetting(UserSettings::isAway);
    settings.busyText = StoredSetting(UserSettings::busymsg);
    settings.awayText = StoredSetting(UserSettings::awaymsg);
    return IncomingMessagePolicy(settings);
}
