/*
 * Swaps the local pictures of a message for temporary copies, uploads them and tracks which still
 * lack a remote name. Start fills the batch, OnUploaded is fed each result, and after Complete the
 * content stays here until Take removes it. A non-empty content is what marks the batch as
 * pending.
 */
#include "chat/conversation/ChatPictureBatch.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "PubTools.h"

void ChatPictureBatch::Start(MessageEditContent content, const Upload& upload)
{
    content_ = std::move(content);
    copies_.clear();
    for (const wxString& path : content_.GetLocalFiles())
    {
        const wxString copy = CopyToTempFile(path);
        uploadingImage_ = copy;
        // The copy is recorded and named in the content before its upload starts, so that even a
        // result reported from within that call is recognised.
        copies_.insert(copy);
        content_.UpdateLocalFileName(path, copy);
        upload(copy);
    }
}

ChatPictureBatch::Outcome ChatPictureBatch::OnUploaded(bool succeeded, const wxString& remote, const wxString& copy)
{
    if (!IsPending() || copies_.count(copy) == 0)
        return Outcome::NotOurs;
    if (!succeeded)
    {
        // One failure drops the whole batch; results of its other copies then come back as
        // NotOurs.
        Take();
        return Outcome::Failed;
    }
    return content_.SetCorrespondingRemote(copy, remote) == 0 ? Outcome::Complete : Outcome::Waiting;
}

MessageEditContent ChatPictureBatch::Take()
{
    copies_.clear();
    MessageEditContent taken(std::move(content_));
    // A moved-from content is not guaranteed to be empty, and IsPending depends on that.
    content_ = MessageEditContent();
    return taken;
}

wxString ChatPictureBatch::CopyToTempFile(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt();
    wxString name;
    do
        name = wxFileName::GetTempDir() + wxFileName::GetPathSeparator() + PubTools::GenerateUUID() + "." + extension;
    while (wxFileExists(name));
    // Silences the wx error messages of a failed open or write; the caller gets the source path
    // instead.
    wxLogNull quiet;
    wxFileInputStream source(path);
    if (!source.IsOk())
        return path;
    wxFileOutputStream target(name);
    if (!target.IsOk())
        return path;
    source.Read(target);
    return target.Close() ? name : path;
}
