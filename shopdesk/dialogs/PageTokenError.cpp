/*
 * Reads a response code from a page title and, when it ends the session, logs it and passes it on
 * as an expired login.
 */
#include "dialogs/PageTokenError.h"

#include <wx/any.h>

#include "EncryptedLogger.h"
#include "PubTools.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"

long PageTokenError::CodeOf(const wxString& title)
{
    const wxString value = PubTools::FindParamValue(title, "responsecode");
    long code = 0;
    // The first character is dropped and the rest must be wholly numeric: "x505" gives 505, while
    // "x" or "x50a" gives 0, which ends no session.
    if (value.length() < 2 || !value.Mid(1).ToLong(&code))
        return 0;
    return code;
}

void PageTokenError::Report(const wxString& title, const EncryptedLogger& logger)
{
    const long code = CodeOf(title);
    if (!EndsSession(code))
        return;
    logger.Info(wxString::Format("Wrong Response Code is :%ld", code));
    MainUi::Instance()->GetSession().OnStateError(ERROR_LOGIN_EXPIRED, wxAny(static_cast<int>(code)));
}
