/*
 * Reads stored settings behind a login check: without a successful login the store is not even
 * asked, and Of returns the fallback.
 */
#include "chat/model/SignedInSetting.h"

#include "IMClient.h"
#include "UserSettings.h"

bool SignedInSetting::Read(const wxString& key, wxString& value)
{
    return IMClient::Instance()->IsLoginSucceeded() && UserSettings::Instance()->GetSetting(key, value);
}

wxString SignedInSetting::Of(const wxString& key, const wxString& fallback)
{
    wxString value;
    return Read(key, value) ? value : fallback;
}
