/*
 * Pairs an image's remote address with a local one, which can be set separately.
 */
#include "MessageImagePart.h"

MessageImagePart::MessageImagePart(const wxString& remote, const wxString& local)
    : local_(local)
    , remote_(remote)
{
}

wxString MessageImagePart::ToString() const
{
    // Only the remote address goes into message text; the local one is lost when that text is
    // parsed again.
    return "[img:" + remote_ + "]";
}

wxString MessageImagePart::ToDisplayString() const
{
    return wxString::FromUTF8("[图片]");
}

wxString MessageImagePart::GetRemote() const
{
    return remote_;
}

wxString MessageImagePart::GetLocal() const
{
    return local_;
}

void MessageImagePart::SetLocal(const wxString& local)
{
    local_ = local;
}

void MessageImagePart::SetRemote(const wxString& remote)
{
    remote_ = remote;
}
