/*
 * Checks a link as a whole and, if it passes, turns its two ids into a command for the quick-start
 * module. The same check serves AppInstanceManager before it builds a name from the seller id.
 */
#include "app/ProtocolLink.h"

#include "EncryptedLogger.h"
#include "PubTools.h"
#include "bus/BuyerLinkPayload.h"
#include "bus/QuickStartCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/MainUi.h"

const char* const ProtocolLink::Scheme = "korveximseller";

void ProtocolLink::HandleProtocolUrl(const wxString& link)
{
    if (!IsAccepted(link))
    {
        if (!link.empty())
            EncryptedLogger("ProtocolLink").Warn("a link that is not ours, or not well formed, was ignored");
        return;
    }
    MainUi* bus = MainUi::Instance();
    // The create goes ahead of the link, so that there is a module to receive it.
    bus->Send({UI_QUICK_START, UI_CMD_CREATE});
    UiParam chat(QUICK_START_CMD_BUYER_LINK);
    BuyerLinkPayload{GetUrlParam(link, "userid"), GetUrlParam(link, "sellerid")}.WriteTo(chat);
    bus->Dispatch(&chat);
}

wxString ProtocolLink::GetUrlParam(const wxString& text, const wxString& key)
{
    return PubTools::FindParamValue(text, key);
}

bool ProtocolLink::IsAccepted(const wxString& link)
{
    // The length is tested first, so an overlong text is refused before it is searched for
    // parameters.
    return link.length() <= MaxLength && link.StartsWith(Scheme) && IsDecimalId(GetUrlParam(link, "sellerid"))
        && IsDecimalId(GetUrlParam(link, "userid"));
}

bool ProtocolLink::IsDecimalId(const wxString& id)
{
    if (id.empty() || id.length() > MaxIdDigits)
        return false;
    for (const wxUniChar c : id)
    {
        // Comparing with the ASCII range refuses signs, spaces and digits of other scripts: "42"
        // passes, "-42" and "4 2" do not.
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}
