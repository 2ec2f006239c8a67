/*
 * Compares a notice's sender, in lower case, with the user's bare JID and domain as the
 * constructor stored them.
 */
#include "IqNoticeSenderCheck.h"

#include "JidParts.h"

IqNoticeSenderCheck::IqNoticeSenderCheck(const wxString& ownJid)
{
    const JidParts own = JidParts::Split(ownJid);
    // JID node and domain compare without case.
    ownBare_ = own.GetBare().Lower();
    domain_ = own.GetDomain().Lower();
}

bool IqNoticeSenderCheck::Accepts(const wxString& from) const
{
    if (from.empty())
        return true;
    // Without an own JID only an empty sender passes. Otherwise "/x", whose bare part is empty,
    // would equal the empty ownBare_.
    if (ownBare_.empty())
        return false;
    const wxString sender = from.Lower();
    return sender == domain_ || JidParts::Split(sender).GetBare() == ownBare_;
}
