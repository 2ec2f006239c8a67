#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <vector>

struct MessageEditContentData;

// The editor's content taken out for sending: memory images become temporary PNG files, local
// files are size-checked and uploaded, and the message text names their remote names.
class MessageEditContent
{
public:
    MessageEditContent();
    explicit MessageEditContent(MessageEditContentData* data);
    MessageEditContent(MessageEditContent&& other) noexcept;
    MessageEditContent& operator=(MessageEditContent&& other) noexcept;
    MessageEditContent(const MessageEditContent&) = delete;
    MessageEditContent& operator=(const MessageEditContent&) = delete;
    ~MessageEditContent();

    void Clear();
    bool IsEmpty() const;
    // False when an image could not be written; that image then stays a memory image.
    bool SaveMemoryImagesToFiles();
    bool CheckLocalImageFileSizes(int maxBytes);
    std::vector<wxString> GetLocalFiles();
    void UpdateLocalFileName(const wxString& localPath, const wxString& uploadName);
    // Answers how many local files still wait for their remote name.
    unsigned int SetCorrespondingRemote(const wxString& uploadName, const wxString& remoteName);
    wxString GetAsMessageText() const;

    void MoveFirst();
    bool MoveNext();
    bool IsText() const;
    bool IsEmoji() const;
    bool IsMemoryImage() const;
    bool IsLocalImage() const;
    bool IsRemoteImage() const;
    wxString GetText() const;
    wxString GetEmoji() const;
    wxBitmap GetMemoryImage() const;
    wxString GetLocalImageFileName() const;
    wxString GetRemoteImageFileName() const;

private:
    wxString GetCorrespondingRemote(const wxString& localPath) const;
    static wxString SaveBitmapToFile(const wxBitmap& bitmap);
    bool IsImageOfKind(int kind) const;

    MessageEditContentData* data = nullptr;
};
