/*
 * Builds an IncomingMessagePolicy from a snapshot of the stored settings, so a changed setting
 * counts only for a policy made later. Only the reminder has a non-empty fallback, the struct's
 * own "1".
 */
#include "chat/model/StoredIncomingPolicy.h"

#include "UserSettings.h"
#include "chat/model/SignedInSetting.h"

IncomingMessagePolicy StoredIncomingPolicy::Make()
{
    IncomingMessagePolicy::Settings settings;
    settings.remindType = SignedInSetting::Of(UserSettings::isRemindType, settings.remindType);
    settings.audio = SignedInSetting::Of(UserSettings::isAudio);
    settings.busyReplyOn = SignedInSetting::Of(UserSettings::isBusy);
    settings.awayReplyOn = SignedInSetting::Of(UserSettings::isAway);
    settings.busyText = SignedInSetting::Of(UserSettings::busymsg);
    settings.awayText = SignedInSetting::Of(UserSettings::awaymsg);
    return IncomingMessagePolicy(settings);
}
