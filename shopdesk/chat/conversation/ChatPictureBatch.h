#pragma once

#include <functional>
#include <set>

#include <wx/string.h>

#include "MessageEditContent.h"

// An editor content held back while its pictures are uploaded: each picture goes up as a
// temporary copy, and the message leaves once every copy has its remote name. One batch per
// conversation; upload results of other conversations name files it does not hold.
class ChatPictureBatch
{
public:
    enum class Outcome
    {
        NotOurs,
        Waiting,
        Complete,
        Failed
    };
    // Starts the upload of one copy.
    using Upload = std::function<void(const wxString& copy)>;

    bool IsPending() const { return !content_.IsEmpty(); }
    // Copies every local picture, starts its upload and keeps the content.
    void Start(MessageEditContent content, const Upload& upload);
    Outcome OnUploaded(bool succeeded, const wxString& remote, const wxString& copy);
    // The content, leaving the batch empty.
    MessageEditContent Take();
    wxString GetUploadingImage() const { return uploadingImage_; }

    // A copy in the temporary folder named by a fresh UUID with the source's extension; the
    // source itself when it cannot be read.
    static wxString CopyToTempFile(const wxString& path);

private:
    MessageEditContent content_;
    std::set<wxString> copies_;
    wxString uploadingImage_;
};
