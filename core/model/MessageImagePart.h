#pragma once

#include "MessageImagePartBase.h"

// An image, written "[img:" remote address "]" in message text; the local path is known only
// once the image has been downloaded or was sent from this machine.
class MessageImagePart : public MessageImagePartBase
{
public:
    explicit MessageImagePart(const wxString& remote = wxString(), const wxString& local = wxString());
    MessageImagePart(const MessageImagePart&) = default;
    MessageImagePart& operator=(const MessageImagePart&) = default;
    ~MessageImagePart() override = default;

    wxString ToString() const override;
    wxString ToDisplayString() const override;
    wxString GetRemote() const override;
    wxString GetLocal() const override;

    void SetLocal(const wxString& local);
    void SetRemote(const wxString& remote);

private:
    wxString local_;
    wxString remote_;
};
