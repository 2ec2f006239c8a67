/*
 * Carries an editor's items through sending: pictures go to files, files to upload names, upload
 * names to remote names, and the result becomes one message text. The object owns its data and
 * deletes it, while the items are shared pointers. Memory images have to be saved before
 * GetLocalFiles runs, because the list it builds is kept once it holds a path. MoveFirst starts a
 * walk over the items and drops the upload bookkeeping, so GetAsMessageText has to come before it
 * to name uploaded files.
 */
#include "MessageEditContent.h"

#include "MessageEditContentData.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlEmojiItem.h"
#include "MessageEditCtrlTextItem.h"
#include "PubTools.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <new>
#include <utility>

namespace
{
// Bitmap items of the emoji kind are left out; a null item or one of another class answers null.
const MessageEditCtrlBitmapItem* AsEditImage(const EditItemPtr& item)
{
    auto image = dynamic_cast<const MessageEditCtrlBitmapItem*>(item.get());
    return image && image->kind != MessageEditCtrlBitmapItem::EmojiKind ? image : nullptr;
}
}

MessageEditContent::MessageEditContent() : data(new MessageEditContentData) {}

MessageEditContent::MessageEditContent(MessageEditContentData* data) : data(data) {}

// Leaves other without data, so that its destructor deletes nothing; it may then only be destroyed
// or assigned to.
MessageEditContent::MessageEditContent(MessageEditContent&& other) noexcept : data(other.data)
{
    other.data = nullptr;
}

// Swapping hands this object's old data to other, whose destructor frees it; assigning to itself
// changes nothing.
MessageEditContent& MessageEditContent::operator=(MessageEditContent&& other) noexcept
{
    std::swap(data, other.data);
    return *this;
}

MessageEditContent::~MessageEditContent()
{
    delete data;
}

void MessageEditContent::Clear()
{
    *data = MessageEditContentData();
}

bool MessageEditContent::IsEmpty() const
{
    return data->items.empty();
}

wxString MessageEditContent::SaveBitmapToFile(const wxBitmap& bitmap)
{
    const wxString folder = wxFileName::GetTempDir() + wxFileName::GetPathSeparator();
    wxString path;
    do
        path = folder + PubTools::GenerateUUID() + ".png";
    while (wxFileName::FileExists(path));
    // A failed write is answered by the empty path; the toolkit's own message box is not wanted.
    wxLogNull quiet;
    return bitmap.IsOk() && bitmap.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}

bool MessageEditContent::SaveMemoryImagesToFiles()
{
    bool allSaved = true;
    for (EditItemPtr& item : data->items)
    {
        const MessageEditCtrlBitmapItem* image = AsEditImage(item);
        if (!image || image->kind != MessageEditCtrlBitmapItem::MemoryKind)
            continue;
        const wxString path = SaveBitmapToFile(image->GetFullBitmap());
        if (path.empty())
        {
            allSaved = false;
            continue;
        }
        auto local = std::make_shared<MessageEditCtrlBitmapItem>(MessageEditCtrlBitmapItem::LocalKind);
        local->localPath = path;
        // Only this content's pointer is replaced; whoever shares the old item keeps the memory
        // image.
        item = local;
    }
    return allSaved;
}

std::vector<wxString> MessageEditContent::GetLocalFiles()
{
    // Filled once and then kept, with its flags for known remote names. Being a map, it lists a
    // file used by two items once, in path order.
    if (data->localFiles.empty())
        for (const EditItemPtr& item : data->items)
        {
            const MessageEditCtrlBitmapItem* image = AsEditImage(item);
            if (image && image->kind == MessageEditCtrlBitmapItem::LocalKind)
                data->localFiles.emplace(image->localPath, false);
        }
    std::vector<wxString> paths;
    for (const auto& entry : data->localFiles)
        paths.push_back(entry.first);
    return paths;
}

bool MessageEditContent::CheckLocalImageFileSizes(int maxBytes)
{
    // A negative maxBytes turns into a large limit: -1 becomes 4294967295.
    const wxULongLong limit(static_cast<unsigned long long>(static_cast<unsigned int>(maxBytes)));
    for (const wxString& path : GetLocalFiles())
    {
        wxLogNull quiet;
        const wxULongLong size = wxFileName::GetSize(path);
        // A file that is gone has no size and fails the check like one that is too large.
        if (size == wxInvalidSize || size > limit)
            return false;
    }
    return true;
}

void MessageEditContent::UpdateLocalFileName(const wxString& localPath, const wxString& uploadName)
{
    // emplace keeps the first path given for an upload name.
    data->uploadNames.emplace(uploadName, localPath);
}

// Goes from upload name to local path to mark that file as known, then counts the unmarked ones:
// of three files, the first success leaves 2. A name that was not passed to UpdateLocalFileName
// marks nothing.
unsigned int MessageEditContent::SetCorrespondingRemote(const wxString& uploadName, const wxString& remoteName)
{
    data->remoteNames.emplace(uploadName, remoteName);
    const auto upload = data->uploadNames.find(uploadName);
    if (upload != data->uploadNames.end())
    {
        const auto file = data->localFiles.find(upload->second);
        if (file != data->localFiles.end())
            file->second = true;
    }
    unsigned int pending = 0;
    for (const auto& entry : data->localFiles)
        pending += entry.second ? 0 : 1;
    return pending;
}

wxString MessageEditContent::GetCorrespondingRemote(const wxString& localPath) const
{
    // The map is keyed by upload name, so a path has to be looked for by walking it; the first
    // match decides.
    for (const auto& upload : data->uploadNames)
    {
        if (upload.second != localPath)
            continue;
        const auto remote = data->remoteNames.find(upload.first);
        return remote == data->remoteNames.end() ? wxString() : remote->second;
    }
    return wxString();
}

wxString MessageEditContent::GetAsMessageText() const
{
    wxString message;
    for (const EditItemPtr& item : data->items)
    {
        if (auto text = dynamic_cast<const MessageEditCtrlTextItem*>(item.get()))
        {
            message += text->GetText();
            continue;
        }
        if (auto emoji = dynamic_cast<const MessageEditCtrlEmojiItem*>(item.get()))
        {
            message += "[emo:" + emoji->code + "]";
            continue;
        }
        const MessageEditCtrlBitmapItem* image = AsEditImage(item);
        if (!image)
            continue;
        // Memory images, and local ones whose remote name is not known yet, leave the name empty
        // and add nothing to the message.
        wxString name;
        if (image->kind == MessageEditCtrlBitmapItem::RemoteKind)
            name = image->remoteName;
        else if (image->kind == MessageEditCtrlBitmapItem::LocalKind)
            name = GetCorrespondingRemote(image->localPath);
        if (!name.empty())
            message += "[img:" + name + "]";
    }
    return message;
}

void MessageEditContent::MoveFirst()
{
    data->index = 0;
    data->current.reset();
    data->remoteNames.clear();
    data->uploadNames.clear();
    data->localFiles.clear();
}

// Steps onto the next item, so it has to be called once before the first read. At the end it
// answers false and current stays on the last item.
bool MessageEditContent::MoveNext()
{
    if (data->index >= data->items.size())
        return false;
    data->current = data->items[data->index++];
    return true;
}

bool MessageEditContent::IsText() const
{
    // Before the first MoveNext current is null; dynamic_cast then gives null, and the Is methods
    // answer false.
    return dynamic_cast<const MessageEditCtrlTextItem*>(data->current.get()) != nullptr;
}

bool MessageEditContent::IsEmoji() const
{
    return dynamic_cast<const MessageEditCtrlEmojiItem*>(data->current.get()) != nullptr;
}

bool MessageEditContent::IsImageOfKind(int kind) const
{
    const MessageEditCtrlBitmapItem* image = AsEditImage(data->current);
    return image && image->kind == kind;
}

bool MessageEditContent::IsMemoryImage() const
{
    return IsImageOfKind(MessageEditCtrlBitmapItem::MemoryKind);
}

bool MessageEditContent::IsLocalImage() const
{
    return IsImageOfKind(MessageEditCtrlBitmapItem::LocalKind);
}

bool MessageEditContent::IsRemoteImage() const
{
    return IsImageOfKind(MessageEditCtrlBitmapItem::RemoteKind);
}

wxString MessageEditContent::GetText() const
{
    auto text = dynamic_cast<const MessageEditCtrlTextItem*>(data->current.get());
    return text ? text->GetText() : wxString();
}

wxString MessageEditContent::GetEmoji() const
{
    auto emoji = dynamic_cast<const MessageEditCtrlEmojiItem*>(data->current.get());
    return emoji ? emoji->code : wxString();
}

wxBitmap MessageEditContent::GetMemoryImage() const
{
    return IsMemoryImage() ? AsEditImage(data->current)->GetFullBitmap() : wxNullBitmap;
}

wxString MessageEditContent::GetLocalImageFileName() const
{
    return IsLocalImage() ? AsEditImage(data->current)->localPath : wxString();
}

wxString MessageEditContent::GetRemoteImageFileName() const
{
    return IsRemoteImage() ? AsEditImage(data->current)->remoteName : wxString();
}
